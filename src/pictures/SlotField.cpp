/*
 * Turns a terminal's picture capacity into a slot range and reads a slot number from a dialog
 * field against it.
 */
#include "pictures/SlotField.h"

#include "dialogs/NumberField.h"
#include "link/DevCommands.h"

#include <QCoreApplication>

SlotRange SlotRangeForCapacity(int capacity) {
    // A capacity of 0 gives {0, -1}, an empty range.
    return {0, capacity - 1};
}

int ReadSlotField(const QString& text, const SlotRange& range) {
    if (range.highest < range.lowest) {
        return -1;
    }
    const std::optional<int> slot = ParseUnsignedNumber(text, range.highest);
    // The parser enforces the upper limit and this line the lower one; with capacity 8, "7" gives
    // 7 and "8" gives -1.
    return slot && *slot >= range.lowest ? *slot : -1;
}

QString InvalidSlotText(const SlotRange& range) {
    return InvalidSlotRangeText(range.lowest, range.highest);
}
