#include "sim/SimPortPublisher.h"

#include "link/SimulatorPorts.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// More simultaneous simulators than anyone runs; the search stops there.
constexpr int kMaxLinks = 1000;

QString ErrnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A link whose device is gone was left by a simulator that did not end cleanly.
bool IsStaleLink(const QString& path) {
    const QFileInfo info(path);
    return info.isSymLink() && !QFileInfo::exists(info.symLinkTarget());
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
    const QByteArray target = QFile::encodeName(devicePath);
    for (int n = 0; n < kMaxLinks; ++n) {
        const QString name = QStringLiteral("sim%1").arg(n);
        const QString path = folder + QLatin1Char('/') + name;
        if (IsStaleLink(path)) {
            QFile::remove(path);
        }
        if (::symlink(target.constData(), QFile::encodeName(path).constData()) == 0) {
            m_devicePath = devicePath;
            m_linkName = name;
            m_linkPath = path;
            return true;
        }
        if (errno != EEXIST) {
            error = QStringLiteral("cannot create %1: %2").arg(path, ErrnoText());
            return false;
        }
    }
    error = QStringLiteral("no free link name in %1").arg(folder);
    return false;
}

void CSimPortPublisher::Unpublish() {
    if (m_linkPath.isEmpty()) {
        return;
    }
    // Another simulator may have taken the name over after a stale link was cleared.
    if (QFileInfo(m_linkPath).symLinkTarget() == QFileInfo(m_devicePath).absoluteFilePath()) {
        QFile::remove(m_linkPath);
    }
    m_linkPath.clear();
    m_linkName.clear();
    m_devicePath.clear();
}
