#include "sim/SimPortPublisher.h"

#include "link/SimulatorPorts.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// More simultaneous simulators than anyone runs; the search stops there.
constexpr int kMaxLinks = 1000;

QString ErrnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Opens and locks the lock file of a link name; -1 when a running simulator holds
// it. The lock is taken on the file the path names after the lock, so a lock file
// that its last holder removed in between is not taken.
int LockName(const QString& linkPath, QString& error) {
    const QByteArray lockPath = QFile::encodeName(SimulatorLockPath(linkPath));
    for (;;) {
        const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            error = QStringLiteral("cannot create %1: %2").arg(QFile::decodeName(lockPath), ErrnoText());
            return -1;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return -1;
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && ::stat(lockPath.constData(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev) {
            return fd;
        }
        ::close(fd);
    }
}

} // namespace

bool CSimPortPublisher::Publish(const QString& devicePath, QString& error) {
    Unpublish();
    const QString folder = SimulatorPortFolder();
    const QByteArray folderBytes = QFile::encodeName(folder);
    if (::mkdir(folderBytes.constData(), 0700) != 0 && errno != EEXIST) {
        error = QStringLiteral("cannot create %1: %2").arg(folder, ErrnoText());
        return false;
    }
    struct stat st {};
    if (::lstat(folderBytes.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        error = QStringLiteral("%1 is not a folder of this user").arg(folder);
        return false;
    }
    // The port lists trust only a folder nobody else may enter.
    if ((st.st_mode & 077) != 0 && ::chmod(folderBytes.constData(), 0700) != 0) {
        error = QStringLiteral("cannot close %1 to other users: %2").arg(folder, ErrnoText());
        return false;
    }
    const QByteArray target = QFile::encodeName(devicePath);
    for (int n = 0; n < kMaxLinks; ++n) {
        const QString name = QStringLiteral("sim%1").arg(n);
        const QString path = folder + QLatin1Char('/') + name;
        QString lockError;
        const int lock = LockName(path, lockError);
        if (lock < 0) {
            if (!lockError.isEmpty()) {
                error = lockError;
                return false;
            }
            continue;
        }
        // The name is ours: a link still there was left by a simulator that died.
        const QByteArray pathBytes = QFile::encodeName(path);
        ::unlink(pathBytes.constData());
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        if (::symlink(target.constData(), pathBytes.constData()) != 0 || ::ftruncate(lock, 0) != 0 ||
            ::write(lock, pid.constData(), size_t(pid.size())) != pid.size()) {
            error = QStringLiteral("cannot create %1: %2").arg(path, ErrnoText());
            ::unlink(QFile::encodeName(SimulatorLockPath(path)).constData());
            ::close(lock);
            return false;
        }
        m_lockFd = lock;
        m_devicePath = devicePath;
        m_linkName = name;
        m_linkPath = path;
        return true;
    }
    error = QStringLiteral("no free link name in %1").arg(folder);
    return false;
}

void CSimPortPublisher::Unpublish() {
    if (m_linkPath.isEmpty()) {
        return;
    }
    // The lock keeps the name ours until both files are gone.
    QFile::remove(m_linkPath);
    QFile::remove(SimulatorLockPath(m_linkPath));
    ::close(m_lockFd);
    m_lockFd = -1;
    m_linkPath.clear();
    m_linkName.clear();
    m_devicePath.clear();
}
