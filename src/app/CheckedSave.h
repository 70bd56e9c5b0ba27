#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file so that it is either complete or untouched: the bytes go to
// a temporary file beside it, which replaces the old file only after every byte
// reached the disk. A write error that appears only when the last buffer is
// flushed (a full disk) cancels the save instead of committing an empty file.
// False with the system's reason in reason ("No space left on device", …).
bool WriteFileChecked(const QString& path, const QByteArray& bytes, QString* reason);
