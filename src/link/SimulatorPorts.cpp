#include "link/SimulatorPorts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <unistd.h>

QString SimulatorPortFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        return runtime + QStringLiteral("/vkt-lcd");
    }
    return QStringLiteral("/tmp/vkt-lcd-%1").arg(::getuid());
}

QString SimulatorFriendlyName(const QString& linkName) {
    return QCoreApplication::translate("SimulatorPorts", "VKT-A 模拟终端 (%1)").arg(linkName);
}

QList<PortListEntry> PublishedSimulatorPorts() {
    static const QRegularExpression simName(QStringLiteral("^sim(\\d+)$"));
    QList<std::pair<int, PortListEntry>> found;
    const QDir folder(SimulatorPortFolder());
    const QFileInfoList entries = folder.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QRegularExpressionMatch match = simName.match(entry.fileName());
        // A link whose device is gone belongs to a simulator that did not clean up.
        if (!match.hasMatch() || !entry.isSymLink() || !QFileInfo::exists(entry.symLinkTarget())) {
            continue;
        }
        found.append({match.captured(1).toInt(), {SimulatorFriendlyName(entry.fileName()), entry.absoluteFilePath()}});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<PortListEntry> ports;
    for (const auto& item : found) {
        ports.append(item.second);
    }
    return ports;
}
