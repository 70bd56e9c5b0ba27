#include "app/CheckedSave.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QSaveFile>

#include <cerrno>

namespace {

// The system's text for the failed call: a short write sets no error on the file,
// and a write that fails midway leaves only "Unknown error" there, but errno holds
// the reason. The file's own text serves when errno has none.
QString FailureText(const QSaveFile& file, int systemError) {
    if (systemError != 0) {
        return qt_error_string(systemError);
    }
    if (file.error() != QFileDevice::NoError && !file.errorString().isEmpty()) {
        return file.errorString();
    }
    return QCoreApplication::translate("CheckedSave", "写入不完整");
}

bool Fail(QString* reason, const QString& text) {
    if (reason != nullptr) {
        *reason = text;
    }
    return false;
}

} // namespace

bool WriteFileChecked(const QString& path, const QByteArray& bytes, QString* reason) {
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        return Fail(reason, FailureText(file, errno));
    }
    // commit() renames the file into place even when the last buffered write
    // failed, so every byte is pushed out and checked before it is called.
    errno = 0;
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    const int systemError = errno;
    if (!written || file.error() != QFileDevice::NoError) {
        const QString text = FailureText(file, systemError);
        file.cancelWriting();
        return Fail(reason, text);
    }
    errno = 0;
    if (!file.commit()) {
        return Fail(reason, FailureText(file, errno));
    }
    return true;
}

bool WriteImageChecked(const QString& path, const QImage& image, const char* format, QString* reason) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format)) {
        return Fail(reason,
                    QCoreApplication::translate("CheckedSave", "无法把图象编码为 %1").arg(QString::fromLatin1(format)));
    }
    return WriteFileChecked(path, bytes, reason);
}
