/*
 * Presents the traffic log's records as table rows through a filter, keeping for each shown row a
 * key rather than a log index. Keys keep counting as the log's ring overwrites its oldest records.
 * m_firstKey is the key of log row 0, m_endKey is one past the newest, and m_seenKey marks how far
 * new records have been offered to the table. The log calls AboutToAppend and Appended around each
 * record and AboutToClear and Cleared around a clear. ShowPending, at most once per
 * kAnnounceIntervalMs unless a search or the timer forces it, drops rows whose records are gone
 * and appends the fresh records that match. SetFilter rebuilds all rows in a model reset.
 */
#include "panes/TrafficTableModel.h"

#include "link/TrafficDecoder.h"
#include "link/TrafficFiles.h"
#include "panes/TrafficScreenText.h"
#include "toolkit/MyTheme.h"

#include <QColor>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QIcon>

#include <algorithm>

namespace {

// How a record's kind shows: its direction mark, its colour and its icon.
struct KindLook {
    const char* mark;
    QRgb colour;
    const char* icon; // nullptr for none
};

// Indexed by the kind's int value, so the table must list the kinds in TrafficKind's order.
// Packets and payload chunks share the blue "sent" look; notes are grey with no icon, and failures
// are red.
const KindLook& LookOf(const TrafficRecord& record) {
    // In the order of TrafficKind: packet, reply, payload chunk, note, failure.
    static constexpr KindLook kLooks[] = {{"→", qRgb(0x1d, 0x4e, 0xc8), "log-sent"},
                                          {"←", qRgb(0x16, 0x7a, 0x3a), "log-received"},
                                          {"→", qRgb(0x1d, 0x4e, 0xc8), "log-sent"},
                                          {"!", qRgb(0x6b, 0x72, 0x80), nullptr},
                                          {"!", qRgb(0xc0, 0x20, 0x20), "log-error"}};
    return kLooks[int(record.kind)];
}

// An empty icon for a kind with none, such as a note, leaves the direction cell with only its
// mark.
QIcon KindIcon(const TrafficRecord& record) {
    const char* name = LookOf(record).icon;
    return name != nullptr ? CMyTheme::Icon(QString::fromLatin1(name)) : QIcon();
}

// The fields and what is wrong with them, in the window's language.
QString FieldsText(const TrafficRecord& record) {
    const QString fields = TrafficScreenFields(record.decode.fields);
    // A well-formed record shows its fields as they are; a malformed one adds "错误：" and the
    // problem after two spaces, or shows the problem alone when there are no fields.
    if (!record.IsMalformed()) {
        return fields;
    }
    const QString problem =
        QCoreApplication::translate("TrafficTableModel", "错误：%1").arg(TrafficScreenProblem(record.decode.problem));
    return fields.isEmpty() ? problem : fields + QStringLiteral("  ") + problem;
}

QString ShownHex(const TrafficRecord& record) {
    // The cell shows at most kHexShownBytes bytes, and longer data ends in " …"; the Hex tooltip
    // in data() gives all the bytes.
    if (record.bytes.size() <= CTrafficTableModel::kHexShownBytes) {
        return TrafficHex(record.bytes);
    }
    return TrafficHex(record.bytes.left(CTrafficTableModel::kHexShownBytes)) + QStringLiteral(" …");
}

QString LatencyText(const TrafficRecord& record) {
    // Nanoseconds to milliseconds with three decimals: 1,234,567 ns gives "1.235 ms".
    return QStringLiteral("%1 ms").arg(double(record.latencyNs) / 1e6, 0, 'f', 3);
}

} // namespace

CTrafficTableModel::CTrafficTableModel(CTrafficLog& log, qint64 startMonotonicNs, QObject* parent)
    : QAbstractTableModel(parent), m_log(log), m_startMonotonicNs(startMonotonicNs),
      m_fixedFont(QFontDatabase::systemFont(QFontDatabase::FixedFont)) {
    // Records already in the log count as seen, so the first ShowPending adds only records that
    // arrive later.
    m_endKey = m_seenKey = m_log.Size();
    for (int row : m_log.FilteredRows(m_filter)) {
        m_rows.push_back(row);
    }
    // The timer fires ShowPending once for a batch of appends that came too soon after the last
    // announcement.
    m_announceTimer.setSingleShot(true);
    connect(&m_announceTimer, &QTimer::timeout, this, &CTrafficTableModel::ShowPending);
    // The model registers as observer only after its rows are filled; the destructor unregisters
    // it so the log never calls a destroyed model.
    m_log.SetObserver(this);
}

CTrafficTableModel::~CTrafficTableModel() {
    m_log.SetObserver(nullptr);
}

int CTrafficTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CTrafficTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

int CTrafficTableModel::LogRow(qint64 key) const {
    // A key below m_firstKey belongs to an overwritten record and gives -1. With m_firstKey 100,
    // key 105 is log row 5 and key 99 gives -1.
    return key >= m_firstKey ? int(key - m_firstKey) : -1;
}

// Null both for a row outside the table and for a row whose record the ring has overwritten but
// ShowPending has not yet removed; data() and TextLine then give empty values.
const TrafficRecord* CTrafficTableModel::RecordAt(int row) const {
    if (row < 0 || row >= rowCount()) {
        return nullptr;
    }
    const int logRow = LogRow(m_rows[size_t(row)]);
    return logRow >= 0 ? &m_log.At(logRow) : nullptr;
}

QString CTrafficTableModel::TextLine(int row) const {
    const TrafficRecord* record = RecordAt(row);
    return record != nullptr ? TrafficTextLine(*record, m_startMonotonicNs) : QString();
}

QString CTrafficTableModel::TimeText(int row, const TrafficRecord& record) const {
    switch (m_timeMode) {
    case TrafficTimeMode::Absolute:
        // The date is in the tooltip; the column keeps the time of day.
        return TrafficLocalTime(record.wallNs).mid(11);
    case TrafficTimeMode::SinceStart:
        return TrafficSinceStart(record, m_startMonotonicNs);
    // The SincePrevious case falls through to time the record from the row above it in the table,
    // which under a filter need not be the log's previous record. The first row, or a row whose
    // previous record is gone, gets an empty cell.
    case TrafficTimeMode::SincePrevious:
        break;
    }
    const TrafficRecord* previous = RecordAt(row - 1);
    return previous != nullptr ? TrafficSinceStart(record, previous->monotonicNs) : QString();
}

QVariant CTrafficTableModel::data(const QModelIndex& index, int role) const {
    const TrafficRecord* record = index.isValid() ? RecordAt(index.row()) : nullptr;
    if (record == nullptr) {
        return {};
    }
    const int column = index.column();
    switch (role) {
    // Every display text is computed on demand from the record, so a change of language or time
    // mode shows on the next paint.
    case Qt::DisplayRole:
        switch (column) {
        case Number:
            return QString::number(record->number);
        case Time:
            return TimeText(index.row(), *record);
        case Direction:
            return QString::fromUtf8(LookOf(*record).mark);
        case Name:
            return TrafficScreenName(record->decode.name);
        case Fields:
            return FieldsText(*record);
        case Hex:
            return ShownHex(*record);
        case Latency:
            // The latency cell stays empty for a record nothing answered (answers 0).
            return record->answers > 0 ? LatencyText(*record) : QString();
        default:
            return {};
        }
    case Qt::ToolTipRole:
        switch (column) {
        case Time:
            return TrafficLocalTime(record->wallNs) + QLatin1Char(' ') + TrafficSinceStart(*record, m_startMonotonicNs);
        case Name:
        case Fields: {
            const QString name = TrafficScreenName(record->decode.name);
            const QString fields = FieldsText(*record);
            return fields.isEmpty() ? name : name + QLatin1Char('\n') + fields;
        }
        case Hex:
            return record->bytes.isEmpty() ? QVariant() : TrafficHex(record->bytes);
        case Latency:
            return record->answers > 0 ? QVariant(QCoreApplication::translate("TrafficTableModel", "应答 #%1，%2")
                                                      .arg(record->answers)
                                                      .arg(LatencyText(*record)))
                                       : QVariant();
        default:
            return {};
        }
    case Qt::DecorationRole:
        return column == Direction ? QVariant(KindIcon(*record)) : QVariant();
    case Qt::ForegroundRole:
        // The kind's colour applies to every column of the row.
        return QColor(LookOf(*record).colour);
    case Qt::BackgroundRole:
        // Malformed records get a pale red background across the row.
        return record->IsMalformed() ? QVariant(QColor(0xfd, 0xec, 0xea)) : QVariant();
    case Qt::FontRole:
        // Hex and time use the fixed-width font so their digits line up down the column.
        return column == Hex || column == Time ? QVariant(m_fixedFont) : QVariant();
    case Qt::TextAlignmentRole:
        return column == Number || column == Latency ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    default:
        return {};
    }
}

QVariant CTrafficTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // QT_TRANSLATE_NOOP only marks the titles; they are translated on each request, so a language
    // change shows. The order must match the column enum.
    static const char* const kTitles[ColumnCount] = {
        QT_TRANSLATE_NOOP("TrafficTableModel", "序号"), QT_TRANSLATE_NOOP("TrafficTableModel", "时间"),
        QT_TRANSLATE_NOOP("TrafficTableModel", "方向"), QT_TRANSLATE_NOOP("TrafficTableModel", "名称"),
        QT_TRANSLATE_NOOP("TrafficTableModel", "字段"), QT_TRANSLATE_NOOP("TrafficTableModel", "数据"),
        QT_TRANSLATE_NOOP("TrafficTableModel", "应答")};
    return section >= 0 && section < ColumnCount ? QCoreApplication::translate("TrafficTableModel", kTitles[section])
                                                 : QString();
}

void CTrafficTableModel::SetFilter(const TrafficFilter& filter) {
    // The pending timer is stopped because the reset below also covers records not yet announced.
    m_announceTimer.stop();
    beginResetModel();
    m_filter = filter;
    m_rows.clear();
    for (int row : m_log.FilteredRows(m_filter)) {
        // The filter yields log rows; adding m_firstKey turns each one into its key, so later
        // drops do not shift it.
        m_rows.push_back(m_firstKey + row);
    }
    // Every record up to m_endKey was just considered, so ShowPending must not add any of them
    // again.
    m_seenKey = m_endKey;
    endResetModel();
}

void CTrafficTableModel::SetTimeMode(TrafficTimeMode mode) {
    // Only the Time column's display text depends on the mode, so an unchanged mode needs no
    // repaint.
    if (mode == m_timeMode) {
        return;
    }
    m_timeMode = mode;
    if (!m_rows.empty()) {
        emit dataChanged(index(0, Time), index(rowCount() - 1, Time), {Qt::DisplayRole});
    }
}

int CTrafficTableModel::RowAtOrAfterKey(qint64 key) const {
    // m_rows is in ascending key order, so a binary search works; it returns rowCount() when every
    // key is smaller.
    return int(std::lower_bound(m_rows.begin(), m_rows.end(), key) - m_rows.begin());
}

int CTrafficTableModel::FindRow(const QString& text, int from, bool backwards) {
    // Announcing pending records first lets the search reach rows the timer would otherwise have
    // added later.
    ShowPending();
    if (text.isEmpty() || m_rows.empty()) {
        return -1;
    }
    // Only the text is swapped into the table's own filter, so a hit already passes the direction
    // and command choices.
    TrafficFilter wanted = m_filter;
    wanted.text = text;
    // The log looks through its records; a record it finds that the table does not
    // show (the filter holds another text) is passed over until the search comes round.
    int logRow = from >= 0 && from < rowCount() ? LogRow(m_rows[size_t(from)]) : -1;
    int firstFound = -1;
    while (true) {
        logRow = m_log.FindNext(wanted, logRow, backwards);
        // firstFound stops the loop when the log's search returns to the first hidden hit it gave,
        // since that means a full round found no shown row.
        if (logRow < 0 || logRow == firstFound) {
            return -1;
        }
        const qint64 key = m_firstKey + logRow;
        const int row = RowAtOrAfterKey(key);
        // A hit counts only if its key is in m_rows; otherwise it was filtered out, for example by
        // a different filter text.
        if (row < rowCount() && m_rows[size_t(row)] == key) {
            return row;
        }
        if (firstFound < 0) {
            firstFound = logRow;
        }
    }
}

void CTrafficTableModel::ShowPending() {
    m_announceTimer.stop();
    m_sinceAnnounce.start();
    // Overwritten records always sit at the front, because keys are ascending and only the oldest
    // records are dropped.
    size_t dropped = 0;
    while (dropped < m_rows.size() && m_rows[dropped] < m_firstKey) {
        ++dropped;
    }
    if (dropped > 0) {
        beginRemoveRows({}, 0, int(dropped) - 1);
        m_rows.erase(m_rows.begin(), m_rows.begin() + qsizetype(dropped));
        endRemoveRows();
    }
    std::vector<qint64> fresh;
    // Starting at the larger of m_seenKey and m_firstKey skips records that were overwritten
    // before they were ever announced.
    for (qint64 key = std::max(m_seenKey, m_firstKey); key < m_endKey; ++key) {
        if (m_filter.Matches(m_log.At(LogRow(key)))) {
            fresh.push_back(key);
        }
    }
    m_seenKey = m_endKey;
    if (!fresh.empty()) {
        const int first = rowCount();
        // New matches always go at the end, which keeps m_rows sorted for RowAtOrAfterKey.
        beginInsertRows({}, first, first + int(fresh.size()) - 1);
        m_rows.insert(m_rows.end(), fresh.begin(), fresh.end());
        endInsertRows();
    }
}

void CTrafficTableModel::AboutToAppend(bool dropsOldest) {
    // The ring overwrites its oldest record next; a row still showing it reads nothing until it goes.
    if (dropsOldest) {
        // The key count goes on while m_firstKey moves up by one, so every remaining key still
        // maps to its record and the dropped key maps to -1.
        ++m_firstKey;
    }
}

void CTrafficTableModel::Appended() {
    ++m_endKey;
    // The first append, or any append at least kAnnounceIntervalMs after the last announcement,
    // shows at once. Otherwise the timer is set for the time left, so after 30 ms it waits the
    // interval minus 30 ms, and later appends join that batch.
    if (!m_sinceAnnounce.isValid() || m_sinceAnnounce.elapsed() >= kAnnounceIntervalMs) {
        ShowPending();
    } else if (!m_announceTimer.isActive()) {
        m_announceTimer.start(int(kAnnounceIntervalMs - m_sinceAnnounce.elapsed()));
    }
}

void CTrafficTableModel::AboutToClear() {
    // The reset begins before the log empties, so views stop reading rows whose records are about
    // to go.
    m_announceTimer.stop();
    beginResetModel();
}

void CTrafficTableModel::Cleared() {
    m_rows.clear();
    // Keys start again at zero. The log must call Cleared after AboutToClear, or the model reset
    // is never ended.
    m_firstKey = m_endKey = m_seenKey = 0;
    endResetModel();
}
