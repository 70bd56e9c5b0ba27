/*
 * Holds the fixed table of baud rates and answers lookups by rate or by a port's settable-rate
 * mask. Each lookup scans the 13 rows in order. FindBaudRow returns a pointer into the static
 * array, which stays valid for the whole run.
 */
#include "link/BaudTable.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<BaudRow, 13> kRows = {{
    {20031, 0, 1200, 0x00000040},
    {20032, 1, 2400, 0x00000100},
    {20033, 2, 4800, 0x00000200},
    {20034, 3, 9600, 0x00000800},
    {20035, 4, 14400, 0x00001000},
    {20036, 5, 19200, 0x00002000},
    {20037, 6, 38400, 0x00004000},
    {20038, 7, 56000, 0x00008000},
    {20039, 8, 57600, 0x00040000},
    {20040, 255, 115200, 0x00020000},
    {20041, 139, 230400, kAnyRateCapability},
    {20042, 141, 460800, kAnyRateCapability},
    {20043, 143, 921600, kAnyRateCapability},
}};

} // namespace

std::span<const BaudRow> BaudTable() {
    return kRows;
}

const BaudRow* FindBaudRow(int baud) {
    const auto it = std::find_if(kRows.begin(), kRows.end(), [baud](const BaudRow& row) { return row.baud == baud; });
    return it != kRows.end() ? &*it : nullptr;
}

int TerminalCodeForBaud(int baud) {
    const BaudRow* row = FindBaudRow(baud);
    return row != nullptr ? row->terminalCode : -1;
}

std::vector<BaudRow> BaudRowsForMask(quint32 mask) {
    std::vector<BaudRow> rows;
    for (const BaudRow& row : kRows) {
        // The any-rate bit keeps every row. Otherwise only rows whose own bit is in the mask are
        // kept: mask 0x00000840 yields the 1200 and 9600 rows. The three fastest rows need the
        // any-rate bit.
        if ((mask & kAnyRateCapability) != 0 || (mask & row.capabilityBit) != 0) {
            rows.push_back(row);
        }
    }
    return rows;
}
