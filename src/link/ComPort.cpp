/*
 * Queries the port's settable-rate mask and filters the baud table by it; a mask with the any-rate
 * bit yields all 13 rows.
 */
#include "link/ComPort.h"

#include "app/ResultReporter.h"

std::vector<BaudRow> SupportedBauds(const QString& devicePath, const QString& displayText, IResultReporter& reporter) {
    const std::optional<quint32> mask = CMyComPort::SettableBaudMask(devicePath);
    if (!mask) {
        reporter.ShowResultFormatted(ResultKind::Failure, 20514, displayText);
        return {};
    }
    return BaudRowsForMask(*mask);
}
