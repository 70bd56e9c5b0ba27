/*
 * Makes file writes fail for disk-full tests. `FullFileSystem` mounts a 64 KiB tmpfs on a folder
 * inside a private mount namespace, then `Fill` packs it so only the requested bytes stay free;
 * `Mount` must succeed before `Fill`, which writes under the mounted folder. `FileSizeLimit`
 * lowers the soft `RLIMIT_FSIZE` with `SIGXFSZ` ignored and restores both when destroyed, while
 * `ApplyInChild` sets the same limit in a child process without saving anything.
 */
#include "FullDisk.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Reads `errno`, so it must be called straight after the failing system call.
QString SystemText(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

// One private mount namespace for the whole test process.
bool EnterOwnMountNamespace(QString& why) {
    // -1 means not yet tried, 0 failed, 1 entered; the attempt is made once per process, and later
    // calls reuse the cached result and reason.
    static int result = -1;
    static QString reason;
    if (result < 0) {
        // Making `/` recursively private keeps the tmpfs mount from spreading to the parent
        // namespace.
        result = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        if (result == 0) {
            reason = SystemText("cannot make a mount namespace of the test's own");
        }
    }
    why = reason;
    return result == 1;
}

} // namespace

// Unmounts only if `Mount` succeeded; `MNT_DETACH` detaches the mount even while files in it are
// still open.
FullFileSystem::~FullFileSystem() {
    if (!m_folder.isEmpty()) {
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
}

bool FullFileSystem::Mount(const QString& folder, QString& why) {
    if (!EnterOwnMountNamespace(why)) {
        return false;
    }
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k,mode=0777") != 0) {
        why = SystemText("cannot mount a tmpfs");
        return false;
    }
    m_folder = folder;
    return true;
}

bool FullFileSystem::Fill(qint64 leaveFree, QString& why) {
    const QByteArray path = QFile::encodeName(m_folder + QStringLiteral("/filler"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = SystemText("cannot create the filler");
        return false;
    }
    static const char block[4096] = {};
    qint64 size = 0;
    // Writes zeroed 4 KiB blocks until a write fails, adding up every byte written.
    for (;;) {
        const ssize_t n = ::write(fd, block, sizeof block);
        if (n <= 0) {
            break;
        }
        size += n;
    }
    // Only `ENOSPC` counts as full, so a write that fails for any other reason makes `Fill` fail.
    const bool full = errno == ENOSPC;
    // Shrinks the filler by `leaveFree`, clamped at zero: if 65536 bytes were written and
    // `leaveFree` is 100000, the file is truncated to 0.
    const bool freed = ::ftruncate(fd, std::max<qint64>(size - leaveFree, 0)) == 0;
    ::close(fd);
    if (!full || !freed) {
        why = SystemText("cannot fill the file system");
        return false;
    }
    return true;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_saved);
    // The previous handler and limit are saved before the limit changes, and only the soft limit
    // is lowered.
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_saved;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_savedHandler);
}

void FileSizeLimit::ApplyInChild(rlim_t bytes) {
    // No state is saved here, since the limit applies only to the child process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}
