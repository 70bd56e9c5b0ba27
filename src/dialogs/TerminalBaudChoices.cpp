/*
 * Filters the baud table to the rates the terminal can take and picks the rate to preselect.
 */
#include "dialogs/TerminalBaudChoices.h"

namespace {

constexpr int kFallbackBaud = 19200;

} // namespace

std::vector<BaudRow> TerminalBaudRows(int maxBaud) {
    std::vector<BaudRow> rows;
    for (const BaudRow& row : BaudTable()) {
        // Table rates of zero or less are skipped, and a maxBaud of 0 or less leaves the list
        // empty; the order is the table's.
        if (row.baud > 0 && row.baud <= maxBaud) {
            rows.push_back(row);
        }
    }
    return rows;
}

int PreselectedTerminalBaud(int terminalBaud) {
    return terminalBaud > 0 ? terminalBaud : kFallbackBaud;
}
