/*
 * Implements the regular-file checks with POSIX calls. OpenRegularFile opens a descriptor itself,
 * checks it with fstat and only then hands it to the QFile. IsRegularFile runs stat on the path
 * without opening it. Each failure leaves the system's error text for errno or the fixed
 * not-regular text.
 */
#include "app/RegularFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void SetReason(QString* reason, const QString& text) {
    if (reason != nullptr) {
        *reason = text;
    }
}

QString SystemText(int error) {
    return qt_error_string(error);
}

} // namespace

QString NotRegularFileText() {
    return QCoreApplication::translate("RegularFile", "不是普通文件");
}

bool OpenRegularFile(QFile& file, QString* reason) {
    // Without O_NONBLOCK the open of a pipe waits for a writer.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        SetReason(reason, SystemText(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // errno is saved first because close may change it.
        const int error = errno;
        ::close(fd);
        SetReason(reason, SystemText(error));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        SetReason(reason, NotRegularFileText());
        return false;
    }
    // Non-blocking mode is cleared once the file is known to be regular, so later reads block as
    // usual. QFile then owns the descriptor and closes it itself.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const int error = errno;
        ::close(fd);
        // errno can be zero when QFile refuses the descriptor, so EIO is reported in that case.
        SetReason(reason, SystemText(error != 0 ? error : EIO));
        return false;
    }
    return true;
}

bool IsRegularFile(const QString& path, QString* reason) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file passes.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        SetReason(reason, SystemText(errno));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        SetReason(reason, NotRegularFileText());
        return false;
    }
    return true;
}
