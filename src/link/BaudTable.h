#pragma once

#include <QtGlobal>

#include <span>
#include <vector>

// One baud rate the link supports: the string-table id of its list text, the
// byte that asks the terminal for it, the rate, and the bit of a port's
// settable-rate mask that allows it.
struct BaudRow {
    int textId;
    int terminalCode;
    int baud;
    quint32 capabilityBit;
};

// The bit of a settable-rate mask that means "any rate".
constexpr quint32 kAnyRateCapability = 0x10000000;

// The 13 rows, lowest rate first.
std::span<const BaudRow> BaudTable();

// The row of this rate, or nullptr when the rate is not in the table.
const BaudRow* FindBaudRow(int baud);

// The terminal code of this rate, -1 when the rate is not in the table.
int TerminalCodeForBaud(int baud);

// The rows a port with this settable-rate mask can use, in table order.
std::vector<BaudRow> BaudRowsForMask(quint32 mask);
