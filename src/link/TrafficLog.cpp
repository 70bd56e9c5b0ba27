/*
 * Keeps one link's traffic records in a ring of fixed capacity and selects rows through a
 * TrafficFilter. Append and Clear tell the observer before and after each change. At maps a row,
 * counted from the oldest record, onto the ring's storage. FilteredRows and FindNext scan rows
 * through At.
 */
#include "link/TrafficLog.h"

#include "link/TrafficDecoder.h"

#include "app/LargePages.h"

#include <algorithm>
#include <cstdint>

bool TrafficFilter::Matches(const TrafficRecord& record) const {
    // A record must pass the direction check, then the command check, then the text check.
    switch (record.kind) {
    case TrafficKind::Packet:
    case TrafficKind::Payload:
        if (!sent) {
            return false;
        }
        break;
    case TrafficKind::Reply:
        if (!received) {
            return false;
        }
        break;
    case TrafficKind::Note:
    case TrafficKind::Failure:
        if (!notes) {
            return false;
        }
        break;
    }
    if (command >= 0 && record.decode.command != command) {
        return false;
    }
    if (text.isEmpty()) {
        return true;
    }
    const TrafficDecode& d = record.decode;
    return d.name.contains(text, Qt::CaseInsensitive) || d.fields.contains(text, Qt::CaseInsensitive) ||
           d.problem.contains(text, Qt::CaseInsensitive) ||
           (!record.bytes.isEmpty() && TrafficHex(record.bytes).contains(text, Qt::CaseInsensitive)) ||
           (shownText && shownText(record).contains(text, Qt::CaseInsensitive));
}

// A capacity below 1 becomes 1, so the ring always has room for a record.
CTrafficLog::CTrafficLog(int capacity) : m_capacity(std::max(capacity, 1)) {
    // Address space only: pages are touched as records arrive, and appending never moves the ring.
    m_records.reserve(size_t(m_capacity));
    // Filled once from empty: in 2 MiB pages its 17 MB cost a few faults instead of thousands.
    AdviseLargePages(m_records.data(), m_records.capacity() * sizeof(TrafficRecord));
}

void CTrafficLog::Append(TrafficRecord record) {
    // Fullness is checked before the observer is told, so it knows whether row 0 will be dropped.
    const bool full = int(m_records.size()) == m_capacity;
    if (m_observer != nullptr) {
        m_observer->AboutToAppend(full);
    }
    if (full) {
        // For example, with capacity 3, slots 0 to 2 filled and m_oldest 0, the new record
        // overwrites slot 0 and m_oldest becomes 1, so row 0 is now slot 1.
        m_records[m_oldest] = std::move(record);
        m_oldest = (m_oldest + 1) % m_records.size();
    } else {
        m_records.push_back(std::move(record));
    }
    if (m_observer != nullptr) {
        m_observer->Appended();
    }
}

void CTrafficLog::Clear() {
    if (m_observer != nullptr) {
        m_observer->AboutToClear();
    }
    m_records.clear();
    // Resetting m_oldest makes row 0 map to slot 0 again as the ring refills.
    m_oldest = 0;
    if (m_observer != nullptr) {
        m_observer->Cleared();
    }
}

const TrafficRecord& CTrafficLog::At(int row) const {
    // Until the ring fills, m_oldest is 0 and each row is its own index.
    return m_records[(m_oldest + size_t(row)) % m_records.size()];
}

std::vector<int> CTrafficLog::FilteredRows(const TrafficFilter& filter) const {
    std::vector<int> rows;
    const int size = Size();
    for (int row = 0; row < size; ++row) {
        if (filter.Matches(At(row))) {
            rows.push_back(row);
        }
    }
    return rows;
}

int CTrafficLog::FindNext(const TrafficFilter& filter, int from, bool backwards) const {
    const int size = Size();
    if (size == 0) {
        return -1;
    }
    // A step of size − 1 moves back one row, modulo size.
    const int step = backwards ? size - 1 : 1;
    // The search starts one step before the first row it tests, so from −1 the first row tested is
    // 0 going forwards or the last row going backwards. With size 5 and from 2 going forwards, the
    // rows tested are 3, 4, 0, 1, 2, so from itself is tested last.
    int row = from < 0 ? (backwards ? 0 : size - 1) : from % size;
    for (int i = 0; i < size; ++i) {
        row = (row + step) % size;
        if (filter.Matches(At(row))) {
            return row;
        }
    }
    return -1;
}
