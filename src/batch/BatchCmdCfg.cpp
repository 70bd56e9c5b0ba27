/*
 * Edits a batch in a dialog with two trees: the available tree lists the catalogue templates and
 * the selected tree shows the batch, each item holding the address of its record in
 * m_availableList or m_selectedList. Choosing one selected row loads its record into a page of its
 * kind in the page area, and valid page edits go into the record at once. Changes to the list go
 * through Edit, which stores the shown page, pushes the old BatchEditState onto the history and
 * rebuilds the selected tree with ShowState. Drags begun in either tree drop into the selected
 * tree as copies or moves, scrolling near its edges.
 */
#include "batch/BatchCmdCfg.h"

#include "batch/BatchCmdTree.h"
#include "batch/BatchMessageLine.h"
#include "batch/BatchStepText.h"
#include "dialogs/ControlId.h"
#include "link/DevLink.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace BATCHCMD {

namespace {

constexpr int kMaxItemTextLength = 63;
// How near an edge of the list a drag scrolls it, in pixels, and how often.
constexpr int kAutoScrollMargin = 24;
constexpr int kAutoScrollMs = 60;

enum RowColumn { kNumberColumn, kNameColumn, kParametersColumn };

// The name comes from the string table by the record's nameTextId and is cut to kMaxItemTextLength
// characters.
QString RecordName(const CBatchCmdData& record) {
    return LoadString(int(record.nameTextId)).left(kMaxItemTextLength);
}

// Two swatches for a colour step: foreground and background side by side.
QIcon ColorPairIcon(const CBatchCmdData& record, int side) {
    // The pixmap holds two squares of side pixels with a 2-pixel gap; for side 10 it is 22 x 10,
    // with the foreground at x 0 and the background at x 12.
    QPixmap pixmap(side * 2 + 2, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    for (const auto& [colour, x] : {std::pair{record.fore, 0}, std::pair{record.back, side + 2}}) {
        // Colours are 0x00BBGGRR, so the low byte is red, the next green and the third blue.
        painter.setBrush(QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)));
        painter.drawRect(x, 0, side - 1, side - 1);
    }
    return QIcon(pixmap);
}

} // namespace

// The drag payload is empty: the format only marks a drag as this dialog's, and the dragged item
// is kept in m_dragItem.
const QString CBatchCmdCfg::kDragFormat = QStringLiteral("application/x-vktlcd-batch-command");
const QString CBatchCmdCfg::kClipboardFormat = QStringLiteral("application/x-vktlcd-batch-commands");

// The page host gets the absolute folder of the batch file, or an empty folder for a new batch;
// dragging runs through m_dragExec, QDrag::exec by default.
CBatchCmdCfg::CBatchCmdCfg(const BatchCfgHost& host, CBatchCmdList batch, const QString& fileName,
                           BatchEditorServices services, QWidget* parent)
    : QDialog(parent), m_message(new CBatchMessageLine(this)),
      m_host{host.link, *m_message, host.folders, host.recentBatchFiles, host.prompts,
             fileName.isEmpty() ? QString() : QFileInfo(fileName).absolutePath()},
      m_services(std::move(services)), m_fileName(fileName), m_selectedList(std::move(batch)),
      m_dragExec([](QDrag& drag, Qt::DropActions allowed) { return drag.exec(allowed); }) {
    if (!m_services.askUnsaved) {
        m_services.askUnsaved = AskUnsavedChanges;
    }
    setAcceptDrops(true);
    CreateControls();
    CreateActions();

    FillCatalogue(m_availableList, m_host.link);
    // Text numbers are attached before the saved copy is taken, so a loaded list and its copy
    // compare equal.
    AttachCatalogueTexts(m_selectedList);
    m_savedList = m_fileName.isEmpty() ? CBatchCmdList() : m_selectedList;
    for (CBatchCmdData& record : m_availableList) {
        QTreeWidgetItem* item = AddItem(m_available, record, m_available->topLevelItemCount());
        item->setToolTip(0, LoadString(int(record.descriptionTextId)));
    }
    for (CBatchCmdData& record : m_selectedList) {
        AddItem(m_selected, record, m_selected->topLevelItemCount());
    }
    RefreshRows();
    UpdateTitle();
    if (parent != nullptr) {
        parent->installEventFilter(this);
    }
}

CBatchCmdCfg::~CBatchCmdCfg() {
    // The trees refer to the records of the lists, which go first otherwise.
    m_rearranging = true;
    // m_rearranging is set first so that selection callbacks raised while the trees are deleted
    // return at once instead of reaching pages or records.
    delete m_available;
    delete m_selected;
}

void CBatchCmdCfg::CreateControls() {
    // Sizes scale with the dialog font: dluX is the average character width and dluY the line
    // height.
    const int dluX = fontMetrics().averageCharWidth();
    const int dluY = fontMetrics().height();

    m_hint = WithControlId(new QLabel(LoadString(20161), this), 8500);
    m_hint->setWordWrap(true);
    m_hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pageArea = new QStackedWidget(this);
    m_pageArea->addWidget(m_hint);
    // The page area is at least 35/8 lines plus one line high; with a 16-pixel line that is 70 +
    // 16 = 86 pixels.
    m_pageArea->setMinimumHeight(dluY * 35 / 8 + dluY);

    m_available = WithControlId(new CBatchCmdTree(this), 8502);
    m_selected = WithControlId(new CBatchCmdTree(this), 8503);
    m_selected->SetMultiSelect();
    m_selected->setColumnCount(3);
    m_selected->setHeaderHidden(false);
    m_selected->setHeaderLabels({QStringLiteral("#"), QCoreApplication::translate("BatchCmdCfg", "命令"),
                                 QCoreApplication::translate("BatchCmdCfg", "参数")});
    m_selected->header()->setSectionResizeMode(kNumberColumn, QHeaderView::ResizeToContents);
    m_selected->header()->setSectionResizeMode(kNameColumn, QHeaderView::ResizeToContents);
    m_selected->header()->setStretchLastSection(true);
    // AllowSelection, which stores the shown page, is handed to the selection model as its test
    // for each row.
    m_selected->setSelectionModel(new CVetoSelectionModel(
        m_selected->model(), [this](const QModelIndex& row) { return AllowSelection(row); }, m_selected));
    m_available->beginDrag = [this](QTreeWidgetItem* item) { BeginDrag(m_available, item); };
    m_selected->beginDrag = [this](QTreeWidgetItem* item) { BeginDrag(m_selected, item); };
    m_available->keyHandler = [this](QKeyEvent* event) { return OnAvailableKey(event); };
    m_selected->keyHandler = [this](QKeyEvent* event) { return OnSelectedKey(event); };
    // Double-clicking a catalogue row inserts a copy at the row InsertionRow gives.
    connect(m_available, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { InsertCopy(item, InsertionRow()); });
    // The tree's own selection signals stay with the model it was created with; listen to the one in use.
    connect(m_selected->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CBatchCmdCfg::OnSelectionChanged);
    connect(m_selected->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CBatchCmdCfg::OnSelectionChanged);
    m_selected->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_selected, &QWidget::customContextMenuRequested, this, &CBatchCmdCfg::ShowContextMenu);
    m_scrollTimer = new QTimer(this);
    m_scrollTimer->setInterval(kAutoScrollMs);
    connect(m_scrollTimer, &QTimer::timeout, this, &CBatchCmdCfg::AutoScroll);

    auto* availableLabel = new QLabel(QCoreApplication::translate("BatchCmdCfg", "可用命令(&A)："), this);
    availableLabel->setBuddy(m_available);
    auto* selectedLabel = new QLabel(QCoreApplication::translate("BatchCmdCfg", "已选命令(&E)："), this);
    selectedLabel->setBuddy(m_selected);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* run = WithControlId(new QPushButton(QCoreApplication::translate("BatchCmdCfg", "运行(&R)"), this), 8505);
    run->setToolTip(QCoreApplication::translate("BatchCmdCfg", "在连接的终端上运行编辑中的批处理，不必先保存 (F5)"));
    // Run is only enabled when the caller gave a way to run a list.
    run->setEnabled(static_cast<bool>(m_services.runList));
    auto* save = WithControlId(new QPushButton(QCoreApplication::translate("BatchCmdCfg", "保存(&S)"), this), 8501);
    auto* saveAs =
        WithControlId(new QPushButton(QCoreApplication::translate("BatchCmdCfg", "另存为(&V)..."), this), 8504);
    auto* close = WithControlId(new QPushButton(QCoreApplication::translate("BatchCmdCfg", "关闭"), this), 2);
    m_relativePaths = WithControlId(
        new QCheckBox(QCoreApplication::translate("BatchCmdCfg", "保存相对路径(&L)"), this), 8506);
    m_relativePaths->setToolTip(QCoreApplication::translate(
        "BatchCmdCfg", "批处理文件所在文件夹里的文件以相对路径保存，整个文件夹可以移动或共享"));
    m_relativePaths->setChecked(m_services.relativePaths);
    // The choice is handed on at once when a rememberRelativePaths service was given.
    connect(m_relativePaths, &QCheckBox::toggled, this, [this](bool on) {
        if (m_services.rememberRelativePaths) {
            m_services.rememberRelativePaths(on);
        }
    });
    connect(run, &QPushButton::clicked, this, [this] { Run(); });
    connect(save, &QPushButton::clicked, this, &CBatchCmdCfg::Save);
    connect(saveAs, &QPushButton::clicked, this, &CBatchCmdCfg::SaveAs);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* lists = new QGridLayout;
    lists->addWidget(availableLabel, 0, 0);
    lists->addWidget(selectedLabel, 0, 1);
    lists->addWidget(m_available, 1, 0);
    lists->addWidget(m_selected, 1, 1);
    // The catalogue column and the batch column share the width 119 : 281.
    lists->setColumnStretch(0, 119);
    lists->setColumnStretch(1, 281);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_message, 1);
    buttons->addWidget(m_relativePaths);
    buttons->addWidget(run);
    buttons->addWidget(save);
    buttons->addWidget(saveAs);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pageArea);
    layout->addLayout(lists, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);

    // Enter must never click a button: the dialog has no default button.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
    }
    // With an average character width of 7 and a line height of 16, the dialog starts 7·420/4 + 56
    // = 791 by 16·260/8 + 96 = 616 pixels.
    resize(dluX * 420 / 4 + dluX * 8, dluY * 260 / 8 + dluY * 6);
}

void CBatchCmdCfg::CreateActions() {
    // Each shortcut is an action of the dialog itself, so with Qt's default window context it
    // works whichever child has the focus.
    const auto add = [this](QKeySequence keys, auto slot) {
        auto* action = new QAction(this);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    add(QKeySequence::Save, [this] { Save(); });
    add(QKeySequence(Qt::Key_F5), [this] { Run(); });
    add(QKeySequence::Undo, [this] { Undo(); });
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { Redo(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { Redo(); });
    add(QKeySequence::Copy, [this] { CopyRows(); });
    add(QKeySequence::Paste, [this] { PasteRows(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_D), [this] { DuplicateRows(); });
}

// The batch tree shows the name in its name column, and the single-column catalogue tree in column
// 0. Column 0's user data holds the record's address, which stays valid as long as the record
// stays in its std::list.
QTreeWidgetItem* CBatchCmdCfg::AddItem(CBatchCmdTree* tree, CBatchCmdData& record, int index) {
    auto* item = new QTreeWidgetItem;
    item->setText(tree == m_selected ? kNameColumn : 0, RecordName(record));
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&record)));
    tree->insertTopLevelItem(index, item);
    return item;
}

// Turns the stored address back into the record; a null item gives nullptr.
CBatchCmdData* CBatchCmdCfg::RecordOf(const QTreeWidgetItem* item) {
    return item == nullptr ? nullptr : reinterpret_cast<CBatchCmdData*>(item->data(0, Qt::UserRole).value<quintptr>());
}

void CBatchCmdCfg::RefreshRows() {
    const int side = fontMetrics().height() * 2 / 3;
    // Numbers are 1-based and every row is redone, since an insert, move or delete shifts the
    // numbers of the rows after it.
    for (int row = 0; row < m_selected->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_selected->topLevelItem(row);
        const CBatchCmdData* record = RecordOf(item);
        const BatchStep step{*record, row + 1};
        item->setText(kNumberColumn, QString::number(row + 1));
        item->setText(kParametersColumn, StepParameters(step));
        item->setToolTip(kParametersColumn, StepParameters(step));
        item->setIcon(kParametersColumn, record->kind == CmdKind::SetColor ? ColorPairIcon(*record, side) : QIcon());
    }
}

CBatchCmdList CBatchCmdCfg::Batch() const {
    return m_selectedList;
}

BatchEditState CBatchCmdCfg::State() const {
    // current stays -1 when the tree has no selected item.
    BatchEditState state{m_selectedList, m_selected->SelectedRows(), -1};
    if (QTreeWidgetItem* current = m_selected->SelectedItem()) {
        state.current = m_selected->indexOfTopLevelItem(current);
    }
    return state;
}

void CBatchCmdCfg::ShowState(const BatchEditState& state) {
    {
        // While m_rearranging is set, selection callbacks return at once, so clearing and
        // refilling the tree neither stores nor loads a page.
        QScopedValueRollback<bool> rearranging(m_rearranging, true);
        m_selected->SetDropTarget(nullptr);
        m_selected->selectionModel()->clear();
        m_selected->clear();
        // The records are about to be replaced by copies from state.list, so the page must not
        // keep the old record's address.
        m_pageRecord = nullptr;
        m_pageEditOpen = false;
        m_selectedList = state.list;
        for (CBatchCmdData& record : m_selectedList) {
            AddItem(m_selected, record, m_selected->topLevelItemCount());
        }
        RefreshRows();
        if (state.current >= 0 && state.current < m_selected->topLevelItemCount()) {
            // NoUpdate makes the row current without selecting it; the selected rows follow one by
            // one, and rows past the end give no item and are skipped.
            m_selected->setCurrentItem(m_selected->topLevelItem(state.current), 0, QItemSelectionModel::NoUpdate);
        }
        for (int row : state.selected) {
            if (QTreeWidgetItem* item = m_selected->topLevelItem(row)) {
                item->setSelected(true);
            }
        }
    }
    // Runs once with the flag cleared, to show the page of the new current row.
    OnSelectionChanged();
    if (QTreeWidgetItem* current = m_selected->SelectedItem()) {
        m_selected->scrollToItem(current);
    }
    UpdateTitle();
}

// edit gets the present state and returns the wanted one. Nothing happens when the shown page
// refuses to store. When the list is unchanged nothing is recorded, so results that change only
// the selection leave no undo step.
bool CBatchCmdCfg::Edit(const std::function<BatchEditState(BatchEditState)>& edit) {
    if (!StoreShownPage()) {
        return false;
    }
    BatchEditState before = State();
    BatchEditState after = edit(before);
    if (after.list == before.list) {
        return false;
    }
    m_history.Push(std::move(before));
    ShowState(after);
    m_message->ClearFailure();
    return true;
}

bool CBatchCmdCfg::StoreShownPage() {
    // With no page shown, or a page without a record, there is nothing to store.
    if (m_currentPage == nullptr || m_pageRecord == nullptr) {
        return true;
    }
    const CBatchCmdData before = *m_pageRecord;
    // A page that refuses its input makes the caller abandon its selection change, edit or drag.
    if (!m_currentPage->StoreCommand(*m_pageRecord)) {
        return false;
    }
    if (!(before == *m_pageRecord)) {
        // Stored without a live edit (a value changed without a signal): one undo step of its own.
        BatchEditState state = State();
        // The pushed state is the current one with the page's record put back to its value before
        // storing; for the third row the distance is 2, so the third element of the copy is reset.
        const auto page = std::find_if(m_selectedList.begin(), m_selectedList.end(),
                                       [this](const CBatchCmdData& r) { return &r == m_pageRecord; });
        *std::next(state.list.begin(), std::distance(m_selectedList.begin(), page)) = before;
        m_history.Push(std::move(state));
        RefreshRows();
        UpdateTitle();
    }
    m_message->ClearFailure();
    return true;
}

void CBatchCmdCfg::OnPageEdited() {
    if (m_currentPage == nullptr || m_pageRecord == nullptr) {
        return;
    }
    // Every change that makes a valid command is taken at once: the row and the
    // title follow while the user types, and undo takes back the page's edits as one step.
    const StoreResult result = m_currentPage->Check(*m_pageRecord);
    // Check returns a result without writing the record; only an accepted result that differs from
    // the record is taken.
    if (!result.IsAccepted() || result.Record() == *m_pageRecord) {
        return;
    }
    // The first change pushes the state before it; later ones join that step until
    // OnSelectionChanged or ShowState clears m_pageEditOpen.
    if (!m_pageEditOpen) {
        m_history.Push(State());
        m_pageEditOpen = true;
    }
    *m_pageRecord = result.Record();
    RefreshRows();
    UpdateTitle();
    m_message->ClearFailure();
}

bool CBatchCmdCfg::AllowSelection(const QModelIndex& row) {
    // While rearranging, and for rows without a record, selection is allowed without storing.
    if (m_rearranging || RecordOf(m_selected->itemFromIndex(row)) == nullptr) {
        return true;
    }
    return StoreShownPage();
}

void CBatchCmdCfg::OnSelectionChanged() {
    if (m_rearranging) {
        return;
    }
    CBatchCmdData* record = RecordOf(m_selected->SelectedItem());
    // Reloading the page for the record it already shows would throw away input the page has not
    // stored, so it is kept.
    if (record != nullptr && record == m_pageRecord && m_currentPage != nullptr) {
        return;
    }
    m_pageEditOpen = false;
    const std::optional<BatchPageType> type =
        record != nullptr ? PageTypeForKind(record->kind) : std::optional<BatchPageType>();
    // No row, or a row of a kind without a page, shows the hint.
    if (!type) {
        m_pageRecord = nullptr;
        ShowPage(nullptr);
        return;
    }
    CBatchCmdPage* page = PageFor(*type);
    m_pageRecord = record;
    page->Load(*record);
    ShowPage(page);
}

CBatchCmdPage* CBatchCmdCfg::PageFor(BatchPageType type) {
    // Pages are made once per type and kept in m_pages; later records of that type reuse the page
    // through Load.
    if (CBatchCmdPage* page = m_pages.value(type, nullptr)) {
        return page;
    }
    CBatchCmdPage* page = CreateBatchCmdPage(type, m_host, m_pageArea);
    // The page keeps its controls together at the top of the area, as the hint text does.
    page->layout()->setAlignment(Qt::AlignTop);
    // Page buttons lose their default behaviour too, so Enter clicks none of them.
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
    }
    page->WatchEdits([this] { OnPageEdited(); });
    m_pageArea->addWidget(page);
    m_pages.insert(type, page);
    return page;
}

void CBatchCmdCfg::ShowPage(CBatchCmdPage* page) {
    m_currentPage = page;
    m_pageArea->setCurrentWidget(page != nullptr ? static_cast<QWidget*>(page) : m_hint);
}

bool CBatchCmdCfg::BeginDrag(CBatchCmdTree* source, QTreeWidgetItem* item) {
    // The shown page is stored first, so a page that refuses its input also refuses the drag.
    if (item == nullptr || !StoreShownPage()) {
        return false;
    }
    // A drag from a multiple selection takes the whole selection along.
    if (!item->isSelected() || source != m_selected) {
        // The row is made current; if the selection did not follow it there, the drag is refused.
        source->setCurrentItem(item);
        if (source->SelectedItem() != item) {
            return false;
        }
    }
    m_dragItem = item;
    m_dragSource = source;
    auto* data = new QMimeData;
    data->setData(kDragFormat, QByteArray());
    auto* drag = new QDrag(source);
    drag->setMimeData(data);
    // Catalogue rows are copied and batch rows moved; with QDrag::exec the call returns once the
    // drag has ended.
    m_dragExec(*drag, source == m_available ? Qt::CopyAction : Qt::MoveAction);
    drag->deleteLater();
    m_scrollTimer->stop();
    m_selected->SetDropTarget(nullptr);
    m_dragItem = nullptr;
    m_dragSource = nullptr;
    return true;
}

Qt::DropAction CBatchCmdCfg::DragOverEffect(const QMimeData* data, const QPoint& point) {
    // Only a drag that this dialog started: other programs' data and files are refused.
    if (data == nullptr || !data->hasFormat(kDragFormat) || m_dragItem == nullptr) {
        return Qt::IgnoreAction;
    }
    // A move is a drag from the batch tree; a copy comes from the catalogue.
    const bool moving = m_dragSource == m_selected;
    const QPoint inList = m_selected->viewport()->mapFrom(this, point);
    if (!m_selected->rect().contains(m_selected->mapFrom(this, point))) {
        m_selected->SetDropTarget(nullptr);
        m_scrollTimer->stop();
        // Outside the batch tree a move stays allowed, since Drop turns it into deleting the rows,
        // while a copy is refused.
        return moving ? Qt::MoveAction : Qt::IgnoreAction;
    }
    QTreeWidgetItem* under = m_selected->itemAt(inList);
    const bool lowerHalf = under != nullptr && inList.y() > m_selected->visualItemRect(under).center().y();
    m_selected->SetDropTarget(under, lowerHalf);
    // Resting near the top or bottom edge scrolls the list, so a far place can be reached.
    const int height = m_selected->viewport()->height();
    // Example: with a 300-pixel viewport the list scrolls up above y 24 and down below y 276;
    // between them the timer stops.
    m_scrollStep = inList.y() < kAutoScrollMargin ? -1 : (inList.y() > height - kAutoScrollMargin ? 1 : 0);
    if (m_scrollStep != 0 && !m_scrollTimer->isActive()) {
        m_scrollTimer->start();
    } else if (m_scrollStep == 0) {
        m_scrollTimer->stop();
    }
    return moving ? Qt::MoveAction : Qt::CopyAction;
}

void CBatchCmdCfg::AutoScroll() {
    QScrollBar* bar = m_selected->verticalScrollBar();
    // Each tick moves one single step of the scroll bar in m_scrollStep's direction, every 60 ms.
    bar->setValue(bar->value() + m_scrollStep * bar->singleStep());
}

Qt::DropAction CBatchCmdCfg::Drop(const QMimeData* data, const QPoint& point) {
    const Qt::DropAction effect = DragOverEffect(data, point);
    m_scrollTimer->stop();
    m_selected->SetDropTarget(nullptr);
    if (effect == Qt::IgnoreAction) {
        return effect;
    }
    const QPoint inList = m_selected->viewport()->mapFrom(this, point);
    QTreeWidgetItem* under = m_selected->itemAt(inList);
    // A drop on the lower half of a row goes after it.
    int place = m_selected->topLevelItemCount();
    if (under != nullptr) {
        place = m_selected->indexOfTopLevelItem(under) +
                (inList.y() > m_selected->visualItemRect(under).center().y() ? 1 : 0);
    }
    if (effect == Qt::CopyAction) {
        InsertCopy(m_dragItem, place);
    } else if (!m_selected->viewport()->rect().contains(inList)) {
        DeleteRows();
    } else if (under == nullptr || !under->isSelected()) {
        MoveSelected(place);
    }
    m_selected->setFocus();
    return effect;
}

void CBatchCmdCfg::dragEnterEvent(QDragEnterEvent* event) {
    // The enter is taken for every drag of ours, so that the moves that follow
    // arrive even where nothing can be dropped yet (over the available list).
    if (event->mimeData()->hasFormat(kDragFormat) && m_dragItem != nullptr) {
        event->setDropAction(DragOverEffect(event->mimeData(), event->position().toPoint()));
        event->accept();
        return;
    }
    event->ignore();
}

void CBatchCmdCfg::dragMoveEvent(QDragMoveEvent* event) {
    // Drags that are not this dialog's, and copies outside the batch tree, are refused while
    // moving.
    const Qt::DropAction effect = DragOverEffect(event->mimeData(), event->position().toPoint());
    if (effect == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(effect);
    event->accept();
}

void CBatchCmdCfg::dragLeaveEvent(QDragLeaveEvent*) {
    // Leaving the dialog stops the scrolling and clears the drop marker.
    m_scrollTimer->stop();
    m_selected->SetDropTarget(nullptr);
}

void CBatchCmdCfg::dropEvent(QDropEvent* event) {
    const Qt::DropAction effect = Drop(event->mimeData(), event->position().toPoint());
    if (effect == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(effect);
    event->accept();
}

} // namespace BATCHCMD
