/*
 * Connects the link to a terminal and records what was found. Connect first tries the named or
 * remembered port at the given or remembered rate; when that fails and searching is allowed, it
 * builds a candidate list and hands each candidate to WalkPort, which tries every rate of that
 * port. Each success goes through Remember, which writes the screen, port name and rate to the
 * settings and flushes them. A stop requested on the link is checked between candidates and after
 * the search, and it ends the attempt without any report.
 */
#include "CliConnector.h"

#include "CliConsole.h"

#include "link/DevLink.h"
#include "link/PortOpenFailure.h"
#include "link/RateWalk.h"
#include "link/RememberedTerminal.h"

#include "app/SettingsStore.h"

#include <QCoreApplication>

#include <algorithm>

namespace cli {

namespace {

// The rate used when the settings hold no Baud, or hold one that FindBaudRow does not know.
constexpr int kDefaultBaud = 115200;

const QString kSection = QStringLiteral("Settings");

int RememberedBaud(const CSettingsStore& settings) {
    const int baud = settings.GetInt(kSection, QStringLiteral("Baud"), kDefaultBaud);
    // For example, a stored 12345 with no row in the rate table gives 115200.
    return FindBaudRow(baud) != nullptr ? baud : kDefaultBaud;
}

} // namespace

bool CConnector::Connect(const GlobalOptions& options, bool walk) {
    const QList<PortListEntry> ports = CMyComPort::EnumeratePorts();
    // An empty --port means the Port value from the settings is used.
    const QString portText =
        options.port.isEmpty() ? m_settings.GetString(kSection, QStringLiteral("Port")) : options.port;
    const int baud = options.baud > 0 ? options.baud : RememberedBaud(m_settings);

    const std::optional<ResolvedPort> port = ResolvePortName(portText, ports);
    if (port && m_link.Open({baud, port->devicePath})) {
        // Only a name that resolved to a listed entry is kept; a typed device path keeps no name,
        // but the rate is still stored.
        Remember(port->listed ? portText.trimmed() : QString(), baud);
        return true;
    }
    // A port that cannot be opened at all (no permission, missing, busy) answers at no rate.
    const QString reason =
        port ? PortOpenFailureReason(port->devicePath, m_link.Port().LastError(), m_link.Port().LastErrorText())
             : QString();
    // With a port named on the command line that cannot be opened, there is no search and its
    // reason is reported; the remembered port's reason does not stop the search over other ports.
    if (walk && options.baud == 0 && (reason.isEmpty() || options.port.isEmpty())) {
        // The remembered or named port first, at its other rates; without a name, then
        // simulators, USB adapters and the other ports last, as PortSearchOrder puts them.
        QList<PortListEntry> candidates;
        // The port itself is walked first, but only when it could be opened.
        if (port && reason.isEmpty()) {
            candidates.append({portText.trimmed(), port->devicePath});
        }
        if (options.port.isEmpty()) {
            const PortSkipRule noUart = [](const PortListEntry& p) {
                return CMyComPort::IsBuiltinPortWithoutUart(p.devicePath);
            };
            for (const PortListEntry& entry : PortSearchOrder(ports, portText.trimmed(), noUart)) {
                // Skips the first port, so that it is never walked twice.
                if (!port || entry.devicePath != port->devicePath) {
                    candidates.append(entry);
                }
            }
        }
        for (const PortListEntry& entry : candidates) {
            if (m_link.StopRequested()) {
                return false;
            }
            const int triedBaud = port && entry.devicePath == port->devicePath ? baud : 0;
            if (WalkPort(entry.devicePath, entry.friendlyName, triedBaud)) {
                const bool listed = std::any_of(ports.begin(), ports.end(), [&](const PortListEntry& p) {
                    return p.friendlyName == entry.friendlyName;
                });
                // Stores the rate the walk settled on, not the rate tried first.
                Remember(listed ? entry.friendlyName : QString(), m_link.Port().ConfiguredBaud());
                return true;
            }
        }
    }
    if (m_link.StopRequested()) {
        return false;
    }
    // An unopenable port is reported as message 20531 followed by its reason.
    if (!reason.isEmpty()) {
        m_console.ShowResultText(
            ResultKind::Failure,
            QCoreApplication::translate("CliConnector", "%1（%2）").arg(LoadString(20531), reason));
        return false;
    }
    // Before the plain failure, a note gives the device's last error when there is one.
    if (port && !m_link.Port().LastErrorText().isEmpty() && m_link.Port().LastError() != 0) {
        m_console.Note(QStringLiteral("%1: %2").arg(port->devicePath, m_link.Port().LastErrorText()));
    }
    m_console.ShowResult(ResultKind::Failure, 20531);
    return false;
}

bool CConnector::WalkPort(const QString& devicePath, const QString& displayText, int triedBaud) {
    // A port the user may not open is skipped with what to do about it.
    const QString reason = PortRefusalReason(devicePath);
    if (!reason.isEmpty()) {
        m_console.Note(reason);
        return false;
    }
    // Before each rate is tried, a note names the rate and the port.
    return OpenAtEveryRate(m_link, devicePath, displayText, triedBaud, m_console, [&](int baud) {
        m_console.Note(QCoreApplication::translate("CliConnector", "正在以 %1 检测 %2").arg(baud).arg(displayText));
    });
}

void CConnector::Remember(const QString& listedName, int baud) {
    // The screen is remembered even when no port name is kept.
    RememberTerminalScreen(m_settings, m_link.Info());
    // The desktop program keeps only ports it listed; a typed name is not kept.
    if (!listedName.isEmpty()) {
        m_settings.WriteString(kSection, QStringLiteral("Port"), listedName);
    }
    m_settings.WriteInt(kSection, QStringLiteral("Baud"), baud);
    QString reason;
    // A failed flush counts as a console failure, and RememberFailed then reports it.
    m_rememberFailed = !m_settings.Flush(&reason);
    if (m_rememberFailed) {
        m_console.ShowResultText(
            ResultKind::Failure,
            QCoreApplication::translate("CliConnector", "未能记住端口和波特率 %1：%2").arg(baud).arg(reason));
    }
}

} // namespace cli
