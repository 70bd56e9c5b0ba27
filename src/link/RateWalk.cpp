/*
 * Tries to open the link at each rate that SupportedBauds lists, in reverse of its order. It
 * checks for a stop before each attempt and leaves out skipBaud; the first open that succeeds ends
 * the walk.
 */
#include "link/RateWalk.h"

#include "link/DevLink.h"

#include <algorithm>

bool OpenAtEveryRate(CDevLink& link, const QString& devicePath, const QString& displayText, int skipBaud,
                     IResultReporter& reporter, const std::function<void(int baud)>& attempt) {
    std::vector<BaudRow> rows = SupportedBauds(devicePath, displayText, reporter);
    std::reverse(rows.begin(), rows.end());
    for (const BaudRow& row : rows) {
        if (link.StopRequested()) {
            return false;
        }
        if (row.baud == skipBaud) {
            continue;
        }
        if (attempt) {
            attempt(row.baud);
        }
        if (link.Open({row.baud, devicePath})) {
            return true;
        }
    }
    return false;
}
