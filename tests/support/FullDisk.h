#pragma once

#include <QString>

#include <sys/resource.h>

// A small tmpfs (64 KiB) mounted on a folder and filled up, in a mount namespace
// of the test process's own: nothing outside the test sees it, and it goes when
// the process ends. Mounting needs the right to (root in CI); Mount() says why
// it could not, and the test then skips that case.
class FullFileSystem {
public:
    FullFileSystem() = default;
    ~FullFileSystem();
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;

    bool Mount(const QString& folder, QString& why);
    // Fills the file system with a file of its own, then frees `leaveFree` bytes of it.
    bool Fill(qint64 leaveFree, QString& why);

private:
    QString m_folder;
};

// While it lives, files this process writes may not grow beyond `bytes`
// (RLIMIT_FSIZE), and SIGXFSZ is ignored, so a write beyond the limit fails with
// EFBIG the way a write onto a full disk fails with ENOSPC.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // The same limit for a child process, from QProcess::setChildProcessModifier.
    static void ApplyInChild(rlim_t bytes);

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};
