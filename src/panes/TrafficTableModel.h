#pragma once

#include "link/TrafficLog.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QFont>
#include <QTimer>

#include <deque>

// What the time column counts from.
enum class TrafficTimeMode : int {
    Absolute,      // the local wall-clock time
    SinceStart,    // seconds since the log's start
    SincePrevious, // seconds since the row above
};

// The records of a traffic log as table rows, oldest first: only those the filter
// lets through. It watches the log and announces new records at once when the last
// announcement is at least 16 ms old, else together when those 16 ms are over, so
// a burst of thousands costs a handful of insertions while a record arriving on its
// own shows even though the link keeps the thread busy. GUI thread only.
class CTrafficTableModel : public QAbstractTableModel, private ITrafficLogObserver {
    Q_OBJECT
public:
    enum Column { Number, Time, Direction, Name, Fields, Hex, Latency, ColumnCount };
    // The hex column shows this many bytes; its tooltip holds them all.
    static constexpr int kHexShownBytes = 48;
    static constexpr int kAnnounceIntervalMs = 16;

    CTrafficTableModel(CTrafficLog& log, qint64 startMonotonicNs, QObject* parent = nullptr);
    ~CTrafficTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The record of a row; nullptr when the ring has just dropped it (the row goes at the next announcement).
    const TrafficRecord* RecordAt(int row) const;
    // The row as a line of the text log format; empty for a dropped record.
    QString TextLine(int row) const;

    const TrafficFilter& Filter() const { return m_filter; }
    // Shows only the records the filter lets through (every record the log holds is looked at again).
    void SetFilter(const TrafficFilter& filter);
    TrafficTimeMode TimeMode() const { return m_timeMode; }
    void SetTimeMode(TrafficTimeMode mode);

    // Identifies a row's record across filter changes: a key never reused while the log is not cleared.
    qint64 RowKey(int row) const { return m_rows[size_t(row)]; }
    // The first row whose key is at least key; rowCount() when none.
    int RowAtOrAfterKey(qint64 key) const;

    // The next row after from (before it when backwards), wrapping round the ends,
    // whose record also holds the text (letter case ignored); -1 when none does.
    // Announces what is pending first. from may be -1.
    int FindRow(const QString& text, int from, bool backwards);

    // Announces now every record of the log that is not a row yet.
    void ShowPending();

private:
    void AboutToAppend(bool dropsOldest) override;
    void Appended() override;
    void AboutToClear() override;
    void Cleared() override;

    // The log row of a key; -1 when the ring has dropped its record.
    int LogRow(qint64 key) const;
    QString TimeText(int row, const TrafficRecord& record) const;

    CTrafficLog& m_log;
    qint64 m_startMonotonicNs;
    TrafficFilter m_filter;
    TrafficTimeMode m_timeMode = TrafficTimeMode::Absolute;
    // A record's key counts the records appended before it since the last clear.
    qint64 m_firstKey = 0; // key of the log's row 0
    qint64 m_endKey = 0;   // key the next record will get
    qint64 m_seenKey = 0;  // records from here on are not looked at yet
    std::deque<qint64> m_rows;
    QElapsedTimer m_sinceAnnounce;
    QTimer m_announceTimer;
    QFont m_fixedFont;
};
