#pragma once

#include <QString>

class QFile;

// The reason given for a path that names a pipe, a device, a socket or a folder
// where a file of data is expected.
QString NotRegularFileText();

// Opens path for reading only when it names a regular file (after symbolic links):
// a pipe or a device would block the open or the reads for ever. The check and the
// open are one step, so nothing can swap the file in between. On failure the file
// stays closed and reason holds why in words for the user ("不是普通文件", or the
// system's words). Any thread.
bool OpenRegularFile(QFile& file, QString* reason);

// Whether path names a regular file, for readers that open it themselves (the
// sound player); reason as for OpenRegularFile.
bool IsRegularFile(const QString& path, QString* reason);
