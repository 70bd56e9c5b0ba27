/*
 * Shows the traffic log as a table, with a filter bar above it and the full text of the current
 * row below, and saves the log to a file. Rows come from CTrafficTableModel over the workbench's
 * log. Insertions and removals drive the automatic scroll to the newest row, called following
 * here. Scrolls the code makes itself set m_scrolling, so the scroll bar's handler treats only the
 * user's scrolling as pausing or resuming following. An event filter on the table, the detail line
 * and the bar's children claims the find and copy keys ahead of the window's shortcuts.
 */
#include "panes/MyOutput.h"

#include "app/CheckedSave.h"
#include "link/PacketCommands.h"
#include "panes/TrafficFilterBar.h"
#include "panes/TrafficScreenText.h"
#include "panes/TrafficTableModel.h"
#include "resources/StringTable.h"
#include "workbench/Workbench.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The status tip is the prompt text with the given id.
QAction* MakeAction(const QString& text, int id, QObject* parent) {
    auto* action = new QAction(text, parent);
    action->setStatusTip(LoadPrompt(id));
    return action;
}

struct SaveType {
    const char* filter;
    const char* suffix;
    TrafficFileFormat format;
};

// The file types the log is saved as, in the order the save dialog offers them.
const SaveType kSaveTypes[] = {
    {QT_TRANSLATE_NOOP("MyOutput", "文本文件 (*.txt *.log)"), "txt", TrafficFileFormat::Text},
    {QT_TRANSLATE_NOOP("MyOutput", "CSV 文件 (*.csv)"), "csv", TrafficFileFormat::Csv},
    {QT_TRANSLATE_NOOP("MyOutput", "pcapng 文件，可用 Wireshark 打开 (*.pcapng)"), "pcapng", TrafficFileFormat::Pcapng},
};

// Matching is by translated filter text, because the dialog reports the filter as shown. A filter
// that matches nothing falls back to the first type, text.
const SaveType& SaveTypeOfFilter(const QString& filter) {
    for (const SaveType& type : kSaveTypes) {
        if (filter == QCoreApplication::translate("MyOutput", type.filter)) {
            return type;
        }
    }
    return kSaveTypes[0];
}

} // namespace

// The model's times count from the recorder's start, the same origin that SaveTo gives the file
// writer.
CMyOutput::CMyOutput(CWorkbench& bench, QWidget* parent)
    : QWidget(parent), m_bench(bench),
      m_model(new CTrafficTableModel(bench.TrafficLog(), bench.TrafficRecorder().StartMonotonicNs(), this)),
      m_bar(new CTrafficFilterBar(this)), m_table(new QTableView(this)), m_detail(new QLineEdit(this)),
      m_copy(MakeAction(QCoreApplication::translate("MyOutput", "复制(&C)"), 32840, this)),
      m_selectAll(MakeAction(QCoreApplication::translate("MyOutput", "全选(&A)"), 32841, this)),
      m_clear(MakeAction(QCoreApplication::translate("MyOutput", "清空(&D)"), 32842, this)),
      m_save(MakeAction(QCoreApplication::translate("MyOutput", "保存通信日志..."), kSaveLogId, this)) {
    setObjectName(QStringLiteral("Log"));
    m_detail->setObjectName(QStringLiteral("LogDetail"));
    m_detail->setReadOnly(true);
    m_detail->setFrame(false);
    m_detail->setPlaceholderText(QCoreApplication::translate("MyOutput", "选中一行，这里显示它的全部内容"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_detail);
    SetUpTable();
    WatchScrolling();

    connect(m_bar, &CTrafficFilterBar::FilterChanged, this, &CMyOutput::ApplyFilter);
    connect(m_bar, &CTrafficFilterBar::FindRequested, this, &CMyOutput::FindNext);
    connect(m_bar, &CTrafficFilterBar::TimeModeChanged, m_model, &CTrafficTableModel::SetTimeMode);
    connect(m_bar, &CTrafficFilterBar::FollowToggled, this, &CMyOutput::SetFollowing);
    connect(m_copy, &QAction::triggered, this, &CMyOutput::CopySelectedLines);
    connect(m_selectAll, &QAction::triggered, this, &CMyOutput::SelectAllLines);
    connect(m_clear, &QAction::triggered, this, &CMyOutput::ClearLines);
    connect(m_save, &QAction::triggered, this, &CMyOutput::ChooseSaveFile);

    // The log's keys (Ctrl+F, F3) win over the window's while the keyboard is in the log.
    m_table->installEventFilter(this);
    m_detail->installEventFilter(this);
    // Only the bar's children that exist at this point get the filter; widgets added to the bar
    // later do not.
    for (QWidget* child : m_bar->findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

// Wide enough for every command's name in the language shown, within reason: the
// fields beside it need the room more than a rare long name does.
int CMyOutput::NameColumnWidth() const {
    constexpr int kNarrowest = 130;
    constexpr int kWidest = 220;
    constexpr int kCellPadding = 16;
    // Each command name is measured as the table shows it, plus padding. For example, a widest
    // name of 180 px gives 196, which is kept; 250 would be cut to 220, and 100 raised to 130.
    int widest = 0;
    for (const protocol::PacketCommand& command : protocol::PacketCommands()) {
        const QString name = TrafficScreenName(QString::fromUtf8(command.name));
        widest = std::max(widest, m_table->fontMetrics().horizontalAdvance(name) + kCellPadding);
    }
    return std::clamp(widest, kNarrowest, kWidest);
}

void CMyOutput::SetUpTable() {
    m_table->setObjectName(QStringLiteral("LogTable"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setWordWrap(false);
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(true);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->setIconSize(QSize(12, 12));
    QHeaderView* rows = m_table->verticalHeader();
    rows->hide();
    // Rows of one height: the table never measures 100,000 rows.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is the font height plus 6 pixels, so it follows the table's font.
    rows->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    QHeaderView* columns = m_table->horizontalHeader();
    columns->setHighlightSections(false);
    // Each column holds its content's usual width, and at least its title in the language shown.
    const QList<std::pair<int, int>> widths = {{CTrafficTableModel::Number, 64},
                                               {CTrafficTableModel::Time, 130},
                                               {CTrafficTableModel::Direction, 48},
                                               {CTrafficTableModel::Name, NameColumnWidth()},
                                               {CTrafficTableModel::Fields, 300},
                                               {CTrafficTableModel::Latency, 90}};
    for (const auto& [column, width] : widths) {
        m_table->setColumnWidth(column, qMax(width, columns->sectionSizeHint(column)));
    }
    // The hex column absorbs whatever width the fixed columns leave.
    columns->setSectionResizeMode(CTrafficTableModel::Hex, QHeaderView::Stretch);
    connect(m_table, &QWidget::customContextMenuRequested, this, &CMyOutput::ShowContextMenu);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &CMyOutput::ShowDetail);
    // A reset of the model refreshes the detail as well, since the current index can then change
    // without currentRowChanged firing.
    connect(m_model, &QAbstractItemModel::modelReset, this, &CMyOutput::ShowDetail);
}

void CMyOutput::WatchScrolling() {
    QScrollBar* bar = m_table->verticalScrollBar();
    // The user's scrolling decides: up from the last row pauses following, back down to it resumes.
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        // Scrolls made by the code are ignored here. For example, a user dragging the bar to the
        // bottom reaches value == maximum and resumes following.
        if (!m_scrolling) {
            SetFollowing(value >= bar->maximum());
        }
    });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        // When new rows grow the range while following, the bar jumps to the new maximum. The
        // guard keeps that jump from being read as the user's scrolling.
        if (m_following) {
            const QScopedValueRollback guard(m_scrolling, true);
            bar->setValue(maximum);
        }
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &CMyOutput::OnRowsInserted);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { OnRowsRemoved(last - first + 1); });
}

bool CMyOutput::IsFollowing() const {
    return m_following;
}

void CMyOutput::SetFollowing(bool following) {
    // The bar's toggle is updated too, so it stays in step with scrolling, and turning following
    // on scrolls at once.
    m_following = following;
    m_bar->ShowFollowing(following);
    if (following) {
        ScrollToNewest();
    }
}

void CMyOutput::ScrollToNewest() {
    // QScopedValueRollback restores the previous value when the guard leaves scope, so a guarded
    // scroll nested in another does not clear the flag early.
    const QScopedValueRollback guard(m_scrolling, true);
    m_table->scrollToBottom();
}

void CMyOutput::OnRowsInserted() {
    if (m_following) {
        ScrollToNewest();
    }
    // The link may keep the thread busy for a long exchange; the new rows must show
    // then too, though a burst need not be painted more often than the eye follows.
    if (m_table->isVisible() && (!m_sincePaint.isValid() || m_sincePaint.elapsed() >= kBusyPaintIntervalMs)) {
        // m_sincePaint starts invalid, so the first insertion paints at once. After that, a
        // repaint is forced at most once per kBusyPaintIntervalMs, and rows in between show at the
        // next forced or normal paint.
        m_sincePaint.start();
        m_table->viewport()->repaint();
    }
}

void CMyOutput::OnRowsRemoved(int count) {
    // The ring dropped its oldest rows: a paused table keeps showing the same records.
    if (!m_following) {
        const QScopedValueRollback guard(m_scrolling, true);
        QScrollBar* bar = m_table->verticalScrollBar();
        // With the table scrolling by rows, the value moves up by the number of dropped rows but
        // not below 0. For example, at 500 with 20 rows dropped it moves to 480, keeping the same
        // records in view.
        bar->setValue(std::max(0, bar->value() - count));
    }
}

void CMyOutput::ApplyFilter() {
    const QModelIndex current = m_table->currentIndex();
    // The current record's key is taken before filtering because row numbers change with the
    // filter; -1 means there was no current row.
    const qint64 anchor = current.isValid() ? m_model->RowKey(current.row()) : -1;
    const QScopedValueRollback guard(m_scrolling, true);
    m_model->SetFilter(m_bar->Filter());
    m_table->doItemsLayout();
    if (anchor >= 0 && m_model->rowCount() > 0) {
        // The record that was current, or the next one shown, stays current.
        const int row = std::min(m_model->RowAtOrAfterKey(anchor), m_model->rowCount() - 1);
        const QModelIndex index = m_model->index(row, CTrafficTableModel::Name);
        m_table->selectionModel()->setCurrentIndex(index,
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (!m_following) {
            m_table->scrollTo(index, QAbstractItemView::PositionAtCenter);
        }
    }
    // While following, the bottom stays in view whether or not a row was kept current.
    if (m_following) {
        m_table->scrollToBottom();
    }
}

bool CMyOutput::FindNext(bool backwards) {
    const QString text = m_bar->FindText();
    // An empty search text only moves the focus to the find box.
    if (text.isEmpty()) {
        m_bar->FocusFind();
        return false;
    }
    // The search goes on from the selected current row, else from the ends.
    const QModelIndex current = m_table->currentIndex();
    // A current row that is no longer selected does not count, so after the selection is cleared
    // the search starts again from an end.
    const bool fromCurrent = current.isValid() && m_table->selectionModel()->isRowSelected(current.row());
    const int row = m_model->FindRow(text, fromCurrent ? current.row() : -1, backwards);
    if (row < 0) {
        m_bench.Reporter().ShowResultText(ResultKind::Info,
                                          QCoreApplication::translate("MyOutput", "通信日志中找不到“%1”").arg(text));
        return false;
    }
    // A match is a place to read: the table stops following.
    SetFollowing(false);
    const QModelIndex index = m_model->index(row, CTrafficTableModel::Name);
    m_table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The guard keeps the centring scroll from turning following back on when the match lies near
    // the bottom.
    const QScopedValueRollback guard(m_scrolling, true);
    m_table->scrollTo(index, QAbstractItemView::PositionAtCenter);
    return true;
}

void CMyOutput::ShowDetail() {
    const QModelIndex current = m_table->currentIndex();
    m_detail->setText(current.isValid() ? m_model->TextLine(current.row()) : QString());
    // The cursor goes back to the start so that a long line shows its beginning.
    m_detail->setCursorPosition(0);
}

void CMyOutput::CopySelectedLines() {
    QModelIndexList rows = m_table->selectionModel()->selectedRows();
    // selectedRows need not come in row order, so the rows are sorted to copy the lines in table
    // order, each ending in CR LF.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QString text;
    for (const QModelIndex& row : rows) {
        text += m_model->TextLine(row.row()) + QStringLiteral("\r\n");
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(text);
    }
}

void CMyOutput::SelectAllLines() {
    // Updates are switched off around selectAll, so a large table is painted once at the end.
    m_table->setUpdatesEnabled(false);
    m_table->selectAll();
    m_table->setUpdatesEnabled(true);
}

void CMyOutput::ClearLines() {
    // This clears the log itself, not just the view, so the table, a later save and the menu's
    // enabled state all see it empty.
    m_bench.TrafficLog().Clear();
}

void CMyOutput::ChooseSaveFile() {
    // The dialog opens in the folder of the last successful save, otherwise in the home folder,
    // with a name stamped with the current time.
    const QString folder = m_lastSavePath.isEmpty() ? QDir::homePath() : QFileInfo(m_lastSavePath).absolutePath();
    const QString name = QCoreApplication::translate("MyOutput", "通信日志-%1")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QFileDialog dialog(window(), QCoreApplication::translate("MyOutput", "保存通信日志"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const SaveType& type : kSaveTypes) {
        filters.append(QCoreApplication::translate("MyOutput", type.filter));
    }
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QString::fromLatin1(kSaveTypes[0].suffix));
    dialog.selectFile(name);
    // A name typed without an extension gets the chosen type's.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(QString::fromLatin1(SaveTypeOfFilter(filter).suffix));
    });
    // A cancelled dialog, or one with no file chosen, saves nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    // The wait cursor lasts while SaveTo builds and writes the whole file.
    CWaitCursor wait(m_bench.Reporter());
    SaveTo(dialog.selectedFiles().constFirst(), SaveTypeOfFilter(dialog.selectedNameFilter()).format);
}

bool CMyOutput::SaveTo(const QString& path, TrafficFileFormat format) {
    const CTrafficLog& log = m_bench.TrafficLog();
    TrafficFileSource source;
    source.port = m_bench.Link().Port().DevicePath();
    source.startMonotonicNs = m_bench.TrafficRecorder().StartMonotonicNs();
    // Every record in the log is written, regardless of the table's filter, with times counted
    // from the recorder's start. The file is built in memory and written in one call.
    CTrafficFileWriter writer(format, source);
    for (int row = 0; row < log.Size(); ++row) {
        writer.Add(log.At(row));
    }
    QString reason;
    if (!WriteFileChecked(path, writer.Bytes(), &reason)) {
        m_bench.Reporter().ShowResultText(
            ResultKind::Failure, QCoreApplication::translate("MyOutput", "通信日志保存失败 %1：%2").arg(path, reason));
        return false;
    }
    // Only a successful save changes the folder the next dialog opens in.
    m_lastSavePath = path;
    m_bench.Reporter().ShowResultText(
        ResultKind::Success,
        QCoreApplication::translate("MyOutput", "通信日志已保存 %1（%n 条记录）", nullptr, log.Size()).arg(path));
    return true;
}

void CMyOutput::UpdateMenuActions() {
    const bool hasRecords = !m_bench.TrafficLog().IsEmpty();
    // Copy needs a selection and Select All needs visible rows, while Clear and Save depend on the
    // whole log, filtered or not.
    m_copy->setEnabled(m_table->selectionModel()->hasSelection());
    m_selectAll->setEnabled(m_model->rowCount() > 0);
    m_clear->setEnabled(hasRecords);
    m_save->setEnabled(hasRecords);
}

void CMyOutput::ShowContextMenu(const QPoint& position) {
    // The actions are refreshed just before the menu opens, so their enabled state matches this
    // moment.
    UpdateMenuActions();
    QMenu menu(this);
    menu.addAction(m_copy);
    menu.addAction(m_selectAll);
    menu.addAction(m_clear);
    menu.addSeparator();
    menu.addAction(m_save);
    menu.exec(m_table->viewport()->mapToGlobal(position));
}

CMyOutput::LogKey CMyOutput::LogKeyOf(const QKeyEvent& key, const QObject* receiver) const {
    if (key.matches(QKeySequence::Find)) {
        return LogKey::Find;
    }
    if (key.matches(QKeySequence::FindNext)) {
        return LogKey::FindNext;
    }
    if (key.matches(QKeySequence::FindPrevious)) {
        return LogKey::FindPrevious;
    }
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    // Shift+Enter in the find box searches backwards; plain Enter is not claimed here.
    if (receiver == m_bar->FindBox() && enter && key.modifiers() == Qt::ShiftModifier) {
        return LogKey::FindPrevious;
    }
    // The table copies whole rows; the find box and the detail line copy their own text.
    if (receiver == m_table && key.matches(QKeySequence::Copy)) {
        return LogKey::Copy;
    }
    return LogKey::None;
}

bool CMyOutput::eventFilter(QObject* watched, QEvent* event) {
    // Two event types are handled: ShortcutOverride decides whether the window's shortcut fires,
    // and KeyPress does the work. Every other event passes through.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const LogKey key = LogKeyOf(*static_cast<QKeyEvent*>(event), watched);
    if (key == LogKey::None) {
        return QWidget::eventFilter(watched, event);
    }
    // Accepting the override keeps the window's shortcut on the same key from firing.
    event->accept();
    // The action runs only on KeyPress, so a key that produces both events acts once.
    if (event->type() == QEvent::KeyPress) {
        switch (key) {
        case LogKey::Find:
            m_bar->FocusFind();
            break;
        case LogKey::FindNext:
        case LogKey::FindPrevious:
            FindNext(key == LogKey::FindPrevious);
            break;
        case LogKey::Copy:
            CopySelectedLines();
            break;
        case LogKey::None:
            break;
        }
    }
    // Returning true also keeps the watched widget from handling the key itself.
    return true;
}
