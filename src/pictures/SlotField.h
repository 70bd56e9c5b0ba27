#pragma once

#include <QString>

// The stored-picture slots a dialog offers: lowest 0, highest capacity - 1
// (below the lowest when the terminal stores no pictures).
struct SlotRange {
    int lowest = 0;
    int highest = -1;
};

SlotRange SlotRangeForCapacity(int capacity);

// The slot in a slot field's text: an unsigned decimal number within the
// range, otherwise -1.
int ReadSlotField(const QString& text, const SlotRange& range);

// The failure text for a field that holds no valid slot: the range, or that the
// terminal has no slots at all.
QString InvalidSlotText(const SlotRange& range);
