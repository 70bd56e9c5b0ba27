#pragma once

#include "link/TrafficRecord.h"

#include <QString>

#include <functional>
#include <vector>

// Which records a view shows: by direction, by command and by text.
struct TrafficFilter {
    bool sent = true;     // packets and payload chunks
    bool received = true; // replies
    bool notes = true;    // notes and failures
    int command = -1;     // only this command code, with its replies and payload; -1 for all
    QString text;         // in the name, fields, problem or hex, letter case ignored; empty for all
    // The record's name, fields and problem as a window shows them, when it shows them
    // in another language than the record's: the text is looked for there too.
    std::function<QString(const TrafficRecord&)> shownText;

    bool IsEmpty() const { return sent && received && notes && command < 0 && text.isEmpty(); }
    bool Matches(const TrafficRecord& record) const;
};

// Told about every change of a traffic log before and after it happens, so a
// table model can announce rows removed and inserted.
class ITrafficLogObserver {
public:
    virtual ~ITrafficLogObserver() = default;
    // A record is about to be appended; dropsOldest when the ring is full and row 0 goes first.
    virtual void AboutToAppend(bool dropsOldest) = 0;
    virtual void Appended() = 0;
    virtual void AboutToClear() = 0;
    virtual void Cleared() = 0;
};

// The records of one link's traffic in a ring: the oldest goes when a record
// arrives at the capacity. Rows count from the oldest record held (row 0).
// Appending moves the record in and allocates nothing once the ring is full.
// One thread (the link's).
class CTrafficLog {
public:
    static constexpr int kDefaultCapacity = 100000;

    explicit CTrafficLog(int capacity = kDefaultCapacity);

    void SetObserver(ITrafficLogObserver* observer) { m_observer = observer; }

    void Append(TrafficRecord record);
    void Clear();

    int Capacity() const { return m_capacity; }
    int Size() const { return int(m_records.size()); }
    bool IsEmpty() const { return m_records.empty(); }
    // Row 0 is the oldest record held; row must lie in 0 … Size() − 1.
    const TrafficRecord& At(int row) const;

    // The rows the filter lets through, oldest first.
    std::vector<int> FilteredRows(const TrafficFilter& filter) const;
    // The next row after from (before it when backwards) that the filter lets
    // through, wrapping round the ends; -1 when none does. from may be -1.
    int FindNext(const TrafficFilter& filter, int from, bool backwards) const;

private:
    int m_capacity;
    std::vector<TrafficRecord> m_records;
    size_t m_oldest = 0; // index of row 0 once the ring is full
    ITrafficLogObserver* m_observer = nullptr;
};
