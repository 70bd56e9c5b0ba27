/*
 * Shows one tree row per terminal of a run on several terminals. Each row's state, timings, upload
 * bar and traffic log are kept in a Row in m_rows, at the same index as its top-level item.
 * SetTerminals builds the rows, Reset prepares a row for a run, the Show methods fill its columns
 * as the run reports, and ShowEnd stores its record. A 200 ms timer refreshes the elapsed time of
 * running rows, and state changes emit StatesChanged for the counters outside. Row indexes are not
 * checked: callers must pass indexes below Count().
 */
#include "batch/MultiRunRows.h"

#include "link/TrafficSink.h"
#include "panes/TrafficTableModel.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QMenu>
#include <QProgressBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace BATCHCMD {

namespace {

// The elapsed-time column of running rows is refreshed this often.
constexpr int kRowClockTickMs = 200;
// A terminal's log keeps fewer records than the main log: there may be dozens of them.
constexpr int kTerminalLogCapacity = 20000;

QString SecondsText(qint64 milliseconds) {
    return QCoreApplication::translate("MultiRunRows", "%1 秒").arg(double(milliseconds) / 1000.0, 0, 'f', 1);
}

QString RateText(double bytesPerSecond) {
    if (bytesPerSecond >= 1024.0) {
        return QCoreApplication::translate("MultiRunRows", "%1 KB/s").arg(bytesPerSecond / 1024.0, 0, 'f', 1);
    }
    return QCoreApplication::translate("MultiRunRows", "%1 B/s").arg(qRound(bytesPerSecond));
}

} // namespace

// Row i in m_rows matches top-level item i; every method that takes a row index relies on that.
struct CMultiRunRows::Row {
    QString name;
    QString devicePath;
    TerminalState state = TerminalState::Waiting;
    QString reason;
    RunRecord record;
    bool hasRecord = false;
    int stepCount = 0;
    QElapsedTimer clock; // runs from the terminal's start to its end
    // Stays -1 until ShowEnd stores the run's length in milliseconds.
    qint64 endMs = -1;
    QElapsedTimer upload; // since the current upload's first progress
    CTrafficLog log{kTerminalLogCapacity};
    // Time origin handed, together with the log, to the table model in ShowLog; Reset moves it to
    // the new run's start.
    qint64 logStartNs = TrafficClockNs();
    QProgressBar* bar = nullptr;
};

CMultiRunRows::CMultiRunRows(QWidget* parent) : QTreeWidget(parent), m_clock(new QTimer(this)) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setHeaderLabels({QCoreApplication::translate("MultiRunRows", "端口"),
                     QCoreApplication::translate("MultiRunRows", "稳定名称"),
                     QCoreApplication::translate("MultiRunRows", "终端"),
                     QCoreApplication::translate("MultiRunRows", "步骤"),
                     QCoreApplication::translate("MultiRunRows", "上传"),
                     QCoreApplication::translate("MultiRunRows", "用时"),
                     QCoreApplication::translate("MultiRunRows", "状态")});
    header()->setStretchLastSection(true);
    setColumnWidth(PortColumn, 150);
    setColumnWidth(StableColumn, 170);
    setColumnWidth(TerminalColumn, 110);
    setColumnWidth(StepColumn, 200);
    setColumnWidth(UploadColumn, 170);
    setColumnWidth(TimeColumn, 70);
    connect(this, &QWidget::customContextMenuRequested, this, &CMultiRunRows::ShowContextMenu);
    connect(m_clock, &QTimer::timeout, this, &CMultiRunRows::TickClocks);
    // The timer runs for the widget's whole life, whether or not anything is running; TickClocks
    // skips rows that are not running.
    m_clock->start(kRowClockTickMs);
}

CMultiRunRows::~CMultiRunRows() {
    CloseLogWindows();
}

void CMultiRunRows::CloseLogWindows() {
    // A log window shows a row's log: it goes before the log does.
    qDeleteAll(findChildren<QDialog*>(QStringLiteral("terminalLog"), Qt::FindDirectChildrenOnly));
}

void CMultiRunRows::SetTerminals(const QStringList& names, const QStringList& devicePaths) {
    // Log windows go first, then the items and the rows, so no window is left showing a row that
    // is being destroyed.
    CloseLogWindows();
    clear();
    m_rows.clear();
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto row = std::make_unique<Row>();
        row->name = names[i];
        // value() gives an empty path when devicePaths is shorter than names.
        row->devicePath = devicePaths.value(i);
        auto* item = new QTreeWidgetItem(this);
        item->setText(PortColumn, row->name);
        item->setToolTip(PortColumn, row->devicePath);
        const QString stable = StableSerialName(row->devicePath);
        item->setText(StableColumn, stable);
        item->setToolTip(StableColumn, stable);
        row->bar = new QProgressBar(this);
        row->bar->setRange(0, 100);
        row->bar->setValue(0);
        row->bar->setFormat(QString());
        row->bar->setTextVisible(true);
        setItemWidget(item, UploadColumn, row->bar);
        m_rows.push_back(std::move(row));
        // SetState does not emit, so a single StatesChanged follows once every row is built.
        SetState(int(m_rows.size()) - 1, TerminalState::Waiting, QString());
    }
    Q_EMIT StatesChanged();
}

QString CMultiRunRows::DevicePath(int row) const {
    return m_rows[size_t(row)]->devicePath;
}

void CMultiRunRows::Reset(int row) {
    Row& r = *m_rows[size_t(row)];
    r.hasRecord = false;
    r.stepCount = 0;
    r.endMs = -1;
    // The clock starts here, so the elapsed time counts from Reset and not from the terminal's
    // connection.
    r.clock.start();
    // An invalid upload timer makes the next ShowUpload start timing afresh.
    r.upload.invalidate();
    r.log.Clear();
    r.logStartNs = TrafficClockNs();
    r.bar->setValue(0);
    r.bar->setFormat(QString());
    QTreeWidgetItem* item = topLevelItem(row);
    item->setText(TerminalColumn, QString());
    item->setText(StepColumn, QString());
    item->setText(TimeColumn, SecondsText(0));
    // Reset leaves the row Running, not Waiting, so the counters count it as running at once.
    SetState(row, TerminalState::Running, QString());
    Q_EMIT StatesChanged();
}

void CMultiRunRows::ShowConnected(int row, const QString& version, int width, int height) {
    topLevelItem(row)->setText(TerminalColumn, QStringLiteral("%1  %2x%3").arg(version).arg(width).arg(height));
}

void CMultiRunRows::ShowStepCount(int row, int stepCount) {
    // The count is only stored here; it becomes the denominator of the next ShowStep, as in "3/12
    // text".
    m_rows[size_t(row)]->stepCount = stepCount;
}

void CMultiRunRows::ShowStep(int row, int number, const QString& text) {
    const Row& r = *m_rows[size_t(row)];
    QTreeWidgetItem* item = topLevelItem(row);
    item->setText(StepColumn, QStringLiteral("%1/%2  %3").arg(number).arg(r.stepCount).arg(text));
    item->setToolTip(StepColumn, text);
}

void CMultiRunRows::ShowUpload(int row, int total, int sent) {
    Row& r = *m_rows[size_t(row)];
    // The rate timer restarts for a new upload: on the first report, on a report of no bytes sent,
    // or after the bar has reached 100.
    if (!r.upload.isValid() || sent <= 0 || r.bar->value() == 100) {
        r.upload.start();
    }
    const double seconds = double(r.upload.nsecsElapsed()) / 1e9;
    // qint64 keeps sent*100 from overflowing int on large files, and qMax guards against a zero
    // total. For example, 512 of 2048 bytes gives 25.
    const int percent = int(qint64(sent) * 100 / qMax(total, 1));
    r.bar->setValue(percent);
    // %p% is the bar's own percentage placeholder. With 512 bytes sent after 0.25 s the rate is
    // 2048 B/s, which RateText shows as 2.0 KB/s.
    r.bar->setFormat(seconds > 0.0 ? QStringLiteral("%p%  ") + RateText(double(sent) / seconds)
                                   : QStringLiteral("%p%"));
}

void CMultiRunRows::ShowEnd(int row, TerminalState state, const QString& reason, const RunRecord& record) {
    Row& r = *m_rows[size_t(row)];
    r.record = record;
    r.hasRecord = true;
    // A row that ends without a Reset has an invalid clock and shows 0.0 s. The time written here
    // stays, because TickClocks only updates Running rows.
    r.endMs = r.clock.isValid() ? r.clock.elapsed() : 0;
    topLevelItem(row)->setText(TimeColumn, SecondsText(r.endMs));
    SetState(row, state, reason);
    Q_EMIT StatesChanged();
}

void CMultiRunRows::AddTraffic(int row, const TrafficRecord& record) {
    m_rows[size_t(row)]->log.Append(record);
}

TerminalState CMultiRunRows::State(int row) const {
    return m_rows[size_t(row)]->state;
}

int CMultiRunRows::CountIn(TerminalState state) const {
    // Scans every row on each call; the counters and the buttons call it after each change.
    return int(std::count_if(m_rows.begin(), m_rows.end(), [state](const auto& row) { return row->state == state; }));
}

std::vector<RunRecord> CMultiRunRows::Records() const {
    std::vector<RunRecord> records;
    for (const auto& row : m_rows) {
        // Rows that have not ended since SetTerminals or Reset add nothing, so the vector can be
        // shorter than Count().
        if (row->hasRecord) {
            records.push_back(row->record);
        }
    }
    return records;
}

const CTrafficLog& CMultiRunRows::Log(int row) const {
    return m_rows[size_t(row)]->log;
}

QProgressBar* CMultiRunRows::UploadBar(int row) const {
    return m_rows[size_t(row)]->bar;
}

QString CMultiRunRows::StateText(TerminalState state, const QString& reason) {
    switch (state) {
    case TerminalState::Waiting:
        return QCoreApplication::translate("MultiRunRows", "等待");
    case TerminalState::Running:
        return QCoreApplication::translate("MultiRunRows", "运行中");
    case TerminalState::Passed:
        return QCoreApplication::translate("MultiRunRows", "通过");
    case TerminalState::Failed:
        // A failure shows its reason after a colon when there is one.
        return reason.isEmpty() ? QCoreApplication::translate("MultiRunRows", "失败")
                                : QCoreApplication::translate("MultiRunRows", "失败：%1").arg(reason);
    case TerminalState::Stopped:
        return QCoreApplication::translate("MultiRunRows", "已停止");
    }
    // A state outside the listed values gives empty text.
    return {};
}

QColor CMultiRunRows::StateColour(TerminalState state) {
    switch (state) {
    case TerminalState::Waiting:
        return QColor(110, 110, 110);
    case TerminalState::Running:
        return QColor(20, 80, 190);
    case TerminalState::Passed:
        return QColor(25, 130, 25);
    case TerminalState::Failed:
        return QColor(190, 0, 30);
    case TerminalState::Stopped:
        return QColor(190, 110, 0);
    }
    return {};
}

void CMultiRunRows::SetState(int row, TerminalState state, const QString& reason) {
    Row& r = *m_rows[size_t(row)];
    r.state = state;
    r.reason = reason;
    QTreeWidgetItem* item = topLevelItem(row);
    const QString text = StateText(state, reason);
    item->setText(StateColumn, text);
    item->setToolTip(StateColumn, text);
    item->setForeground(StateColumn, StateColour(state));
    QFont font = item->font(StateColumn);
    // Every state except Waiting is shown in bold.
    font.setBold(state != TerminalState::Waiting);
    item->setFont(StateColumn, font);
}

void CMultiRunRows::TickClocks() {
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const Row& r = *m_rows[i];
        if (r.state == TerminalState::Running && r.clock.isValid()) {
            topLevelItem(int(i))->setText(TimeColumn, SecondsText(r.clock.elapsed()));
        }
    }
}

void CMultiRunRows::ShowContextMenu(const QPoint& position) {
    QTreeWidgetItem* item = itemAt(position);
    // A click on empty space opens no menu.
    if (item == nullptr) {
        return;
    }
    const int row = indexOfTopLevelItem(item);
    QMenu menu(this);
    menu.addAction(QCoreApplication::translate("MultiRunRows", "显示此终端的通信日志"), this,
                   [this, row] { ShowLog(row); });
    menu.exec(viewport()->mapToGlobal(position));
}

void CMultiRunRows::ShowLog(int row) {
    Row& r = *m_rows[size_t(row)];
    // Each call opens another window. WA_DeleteOnClose frees it on close, and the object name lets
    // CloseLogWindows find and delete the windows still open.
    auto* dialog = new QDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("terminalLog"));
    dialog->setWindowTitle(QCoreApplication::translate("MultiRunRows", "通信日志 - %1").arg(r.name));
    auto* table = new QTableView(dialog);
    // The model is given the row's log and its time origin; a later Reset clears that same log.
    auto* model = new CTrafficTableModel(r.log, r.logStartNs, table);
    table->setModel(model);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setSectionResizeMode(CTrafficTableModel::Hex, QHeaderView::Stretch);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(table);
    dialog->resize(900, 420);
    dialog->show();
}

} // namespace BATCHCMD
