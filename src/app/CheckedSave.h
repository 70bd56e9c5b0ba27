#pragma once

#include <QByteArray>
#include <QString>

class QImage;

// Writes bytes to path through a temporary file beside it, which replaces the old
// file only once every byte has been written and flushed to the disk. On failure
// the old file stays as it was, the temporary file is removed, and reason (when
// given) holds what went wrong in the system's words ("No space left on device").
// Every file the program writes goes through here. Any thread.
bool WriteFileChecked(const QString& path, const QByteArray& bytes, QString* reason);

// Encodes the picture in the format ("PNG") and writes it as WriteFileChecked does.
bool WriteImageChecked(const QString& path, const QImage& image, const char* format, QString* reason);
