/*
 * Turns port box text into device paths and orders listed ports and rates for a terminal search.
 * The remembered port comes first, then the others by likelihood rank.
 */
#include "link/PortNames.h"

#include "link/SimulatorPorts.h"

#include <QFileInfo>

#include <algorithm>

std::optional<ResolvedPort> ResolvePortName(const QString& text, const QList<PortListEntry>& ports) {
    const QString name = CurrentPortName(text.trimmed());
    if (name.isEmpty()) {
        return std::nullopt;
    }
    for (const PortListEntry& entry : ports) {
        if (entry.friendlyName == name) {
            return ResolvedPort{entry.devicePath, true};
        }
    }
    // A listed port's own device name ("sim0" of a published simulator) is typed like "ttyUSB0".
    for (const PortListEntry& entry : ports) {
        // Matches only names without a slash, against the last part of each device path.
        if (!name.contains(QLatin1Char('/')) && entry.devicePath.section(QLatin1Char('/'), -1) == name) {
            return ResolvedPort{entry.devicePath, false};
        }
    }
    const int number = ComPortNumber(name);
    // A name that is not a valid COMn gives 0 here and goes to the typed-name rule.
    return ResolvedPort{number > 0 ? ComPortDevicePath(number) : TypedPortDevicePath(name), false};
}

int ComPortNumber(const QString& text) {
    // Compared against the formatted name so that "COM012" or "COM+1" do not count.
    if (!text.startsWith(QLatin1String("COM"))) {
        return 0;
    }
    bool ok = false;
    const int number = text.mid(3).toInt(&ok);
    // "COM012" parses as 12 but formats as "COM12", so it is rejected; "COM256" is out of range.
    if (!ok || number < 1 || number > 255 || QStringLiteral("COM%1").arg(number) != text) {
        return 0;
    }
    return number;
}

int PortLikelihoodRank(const PortListEntry& port) {
    if (port.devicePath.startsWith(SimulatorPortFolder() + QLatin1Char('/'))) {
        return 0;
    }
    const QString device = QFileInfo(port.devicePath).fileName();
    if (device.startsWith(QLatin1String("ttyUSB")) || device.startsWith(QLatin1String("ttyACM"))) {
        return 1;
    }
    return 2;
}

QList<PortListEntry> PortSearchOrder(const QList<PortListEntry>& ports, const QString& remembered,
                                     const PortSkipRule& skip) {
    QList<PortListEntry> order;
    // An empty remembered name matches no port. A remembered port is never passed to skip.
    auto isRemembered = [name = CurrentPortName(remembered)](const PortListEntry& port) {
        return !name.isEmpty() && port.friendlyName == name;
    };
    for (const PortListEntry& port : ports) {
        if (isRemembered(port)) {
            order.append(port);
        }
    }
    // One pass over the list for each rank, so ports of equal rank keep their list order.
    for (int rank = 0; rank <= 2; ++rank) {
        for (const PortListEntry& port : ports) {
            if (!isRemembered(port) && PortLikelihoodRank(port) == rank && !(skip && skip(port))) {
                order.append(port);
            }
        }
    }
    return order;
}

std::vector<int> RateSearchOrder(const std::vector<int>& rates, int first) {
    std::vector<int> order;
    // first is placed ahead only when it is in rates. Duplicates among the other rates are kept.
    if (std::find(rates.begin(), rates.end(), first) != rates.end()) {
        order.push_back(first);
    }
    for (int rate : rates) {
        if (rate != first) {
            order.push_back(rate);
        }
    }
    return order;
}
