/*
 * Finds the terminal simulators a user is running by scanning the per-user folder for "simN"
 * links, and maps a simulator's port name between its translated and untranslated forms.
 * PublishedSimulatorPorts keeps an entry only when the folder, the link's owner, its
 * pseudo-terminal target and its lock all pass, then orders the entries by N. The friendly-name
 * functions share one translatable pattern, so CurrentPortName can recognise a name in either
 * language and rebuild it in the current one.
 */
#include "link/SimulatorPorts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

QString SimulatorPortFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        return runtime + QStringLiteral("/vkt-lcd");
    }
    // Without a runtime folder the user id goes into the name so users do not share one; the
    // folder is still refused later unless the user owns it and it is closed to everyone else.
    return QStringLiteral("/tmp/vkt-lcd-%1").arg(::getuid());
}

namespace {
const char* const kSimulatorName = QT_TRANSLATE_NOOP("SimulatorPorts", "VKT-A 模拟终端 (%1)");

// The link name in text shaped as pattern ("… (%1)"), or nothing.
QString LinkNameIn(const QString& text, const QString& pattern) {
    // The pattern must contain "%1" exactly once: for "VKT-A 模拟终端 (sim0)" against the source
    // pattern the parts are "VKT-A 模拟终端 (" and ")", and "sim0" is returned; the length test
    // refuses an empty name between them.
    const QStringList parts = pattern.split(QStringLiteral("%1"));
    if (parts.size() != 2 || !text.startsWith(parts[0]) || !text.endsWith(parts[1]) ||
        text.size() <= parts[0].size() + parts[1].size()) {
        return {};
    }
    return text.mid(parts[0].size(), text.size() - parts[0].size() - parts[1].size());
}
} // namespace

QString SimulatorFriendlyName(const QString& linkName) {
    return QCoreApplication::translate("SimulatorPorts", kSimulatorName).arg(linkName);
}

QString CurrentPortName(const QString& text) {
    const QString source = QString::fromUtf8(kSimulatorName);
    const QString shown = QCoreApplication::translate("SimulatorPorts", kSimulatorName);
    for (const QString& pattern : {shown, source}) {
        if (const QString link = LinkNameIn(text, pattern); !link.isEmpty()) {
            return SimulatorFriendlyName(link);
        }
    }
    return text;
}

QString SimulatorLockPath(const QString& linkPath) {
    return linkPath + QStringLiteral(".lock");
}

bool IsSimulatorLockHeld(const QString& linkPath) {
    // O_NOFOLLOW refuses a lock path that is itself a symbolic link; a lock file that cannot be
    // opened counts as not held.
    const int fd = ::open(QFile::encodeName(SimulatorLockPath(linkPath)).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // A shared non-blocking lock fails with EWOULDBLOCK only while another descriptor holds an
    // exclusive lock; success or any other error reads as free, and close releases the probe's own
    // lock.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

namespace {

// The folder is the user's and closed to everyone else, so nobody else can have put a link there.
bool IsPrivateFolder(const QString& folder) {
    struct stat st {};
    // lstat does not follow links, so a folder that is a symbolic link is refused; the 077 mask
    // requires no group or other permission bits.
    return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

bool IsOwnLink(const QFileInfo& entry) {
    struct stat st {};
    return ::lstat(QFile::encodeName(entry.absoluteFilePath()).constData(), &st) == 0 && S_ISLNK(st.st_mode) &&
           st.st_uid == ::getuid();
}

// A pseudo-terminal that exists: the only kind of device a simulator publishes.
bool IsPseudoTerminal(const QString& target) {
    static const QRegularExpression pts(QStringLiteral("^/dev/pts/\\d+$"));
    struct stat st {};
    return pts.match(target).hasMatch() && ::stat(QFile::encodeName(target).constData(), &st) == 0 &&
           S_ISCHR(st.st_mode);
}

} // namespace

QList<PortListEntry> PublishedSimulatorPorts() {
    static const QRegularExpression simName(QStringLiteral("^sim(\\d+)$"));
    QList<std::pair<int, PortListEntry>> found;
    const QString folderPath = SimulatorPortFolder();
    if (!IsPrivateFolder(folderPath)) {
        return {};
    }
    const QDir folder(folderPath);
    // QDir::System is needed because links to character devices are not regular files, and Files
    // alone leaves them out.
    const QFileInfoList entries = folder.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QRegularExpressionMatch match = simName.match(entry.fileName());
        if (!match.hasMatch() || !IsOwnLink(entry) || !IsPseudoTerminal(entry.symLinkTarget()) ||
            !IsSimulatorLockHeld(entry.absoluteFilePath())) {
            continue;
        }
        found.append({match.captured(1).toInt(), {SimulatorFriendlyName(entry.fileName()), entry.absoluteFilePath()}});
    }
    // Sorting on the captured number puts sim2 before sim10, which a sort by name would not.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<PortListEntry> ports;
    for (const auto& item : found) {
        ports.append(item.second);
    }
    return ports;
}
