#include "batch/BatchCmdCfg.h"

#include "app/RecentFileList.h"
#include "app/RememberedFolders.h"
#include "batch/BatchCmdTree.h"
#include "dialogs/ControlId.h"
#include "link/DevLink.h"
#include "resources/StringTable.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace BATCHCMD {

namespace {

constexpr int kMaxItemTextLength = 63;

QString RecordName(const CBatchCmdData& record) {
    return LoadString(int(record.nameTextId)).left(kMaxItemTextLength);
}

bool IsEnter(const QKeyEvent* event) {
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier);
}

} // namespace

const QString CBatchCmdCfg::kDragFormat = QStringLiteral("application/x-vktlcd-batch-command");

CBatchCmdCfg::CBatchCmdCfg(BatchCfgHost& host, CBatchCmdList batch, const QString& fileName, QWidget* parent)
    : QDialog(parent), m_host(host), m_fileName(fileName), m_selectedList(std::move(batch)),
      m_dragExec([](QDrag& drag, Qt::DropActions allowed) { return drag.exec(allowed); }) {
    setWindowTitle(QCoreApplication::translate("BatchCmdCfg", "批处理配置"));
    setAcceptDrops(true);
    CreateControls();

    FillCatalogue(m_availableList, m_host.link);
    AttachCatalogueTexts(m_selectedList);
    for (CBatchCmdData& record : m_availableList) {
        QTreeWidgetItem* item = AddItem(m_available, record, m_available->topLevelItemCount());
        item->setToolTip(0, LoadString(int(record.descriptionTextId)));
    }
    for (CBatchCmdData& record : m_selectedList) {
        AddItem(m_selected, record, m_selected->topLevelItemCount());
    }
}

CBatchCmdCfg::~CBatchCmdCfg() {
    // The trees refer to the records of the lists, which go first otherwise.
    m_rearranging = true;
    delete m_available;
    delete m_selected;
}

void CBatchCmdCfg::CreateControls() {
    const int dluX = fontMetrics().averageCharWidth();
    const int dluY = fontMetrics().height();

    m_hint = WithControlId(new QLabel(LoadString(20161), this), 8500);
    m_hint->setWordWrap(true);
    m_hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pageArea = new QStackedWidget(this);
    m_pageArea->addWidget(m_hint);
    m_pageArea->setMinimumHeight(dluY * 35 / 8 + dluY);

    m_available = WithControlId(new CBatchCmdTree(this), 8502);
    m_selected = WithControlId(new CBatchCmdTree(this), 8503);
    m_selected->setSelectionModel(new CVetoSelectionModel(
        m_selected->model(), [this](const QModelIndex& row) { return AllowSelection(row); }, m_selected));
    m_available->beginDrag = [this](QTreeWidgetItem* item) { BeginDrag(m_available, item); };
    m_selected->beginDrag = [this](QTreeWidgetItem* item) { BeginDrag(m_selected, item); };
    m_available->keyHandler = [this](QKeyEvent* event) { return OnAvailableKey(event); };
    m_selected->keyHandler = [this](QKeyEvent* event) { return OnSelectedKey(event); };
    connect(m_available, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        InsertCopy(item, m_selected->indexOfTopLevelItem(m_selected->SelectedItem()));
    });
    // The tree's own selection signals stay with the model it was created with; listen to the one in use.
    connect(m_selected->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CBatchCmdCfg::OnSelectionChanged);
    m_selected->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_selected, &QWidget::customContextMenuRequested, this, &CBatchCmdCfg::ShowContextMenu);

    auto* availableLabel = new QLabel(QCoreApplication::translate("BatchCmdCfg", "可用命令(&A)："), this);
    availableLabel->setBuddy(m_available);
    auto* selectedLabel = new QLabel(QCoreApplication::translate("BatchCmdCfg", "已选命令(&E)："), this);
    selectedLabel->setBuddy(m_selected);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* save = WithControlId(new QPushButton(QCoreApplication::translate("BatchCmdCfg", "保存(&S)"), this), 8501);
    auto* close = WithControlId(new QPushButton(QCoreApplication::translate("BatchCmdCfg", "关闭"), this), 2);
    connect(save, &QPushButton::clicked, this, &CBatchCmdCfg::Save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* lists = new QGridLayout;
    lists->addWidget(availableLabel, 0, 0);
    lists->addWidget(selectedLabel, 0, 1);
    lists->addWidget(m_available, 1, 0);
    lists->addWidget(m_selected, 1, 1);
    lists->setColumnStretch(0, 119);
    lists->setColumnStretch(1, 221);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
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
    resize(dluX * 360 / 4 + dluX * 8, dluY * 260 / 8 + dluY * 6);
}

QTreeWidgetItem* CBatchCmdCfg::AddItem(CBatchCmdTree* tree, CBatchCmdData& record, int index) {
    auto* item = new QTreeWidgetItem(QStringList(RecordName(record)));
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&record)));
    tree->insertTopLevelItem(index, item);
    return item;
}

CBatchCmdData* CBatchCmdCfg::RecordOf(const QTreeWidgetItem* item) {
    return item == nullptr ? nullptr : reinterpret_cast<CBatchCmdData*>(item->data(0, Qt::UserRole).value<quintptr>());
}

CBatchCmdList CBatchCmdCfg::Batch() const {
    CBatchCmdList batch;
    for (int i = 0; i < m_selected->topLevelItemCount(); ++i) {
        if (const CBatchCmdData* record = RecordOf(m_selected->topLevelItem(i))) {
            batch.push_back(*record);
        }
    }
    return batch;
}

bool CBatchCmdCfg::StoreShownPage() {
    CBatchCmdData* record = RecordOf(m_selected->SelectedItem());
    if (m_currentPage == nullptr || record == nullptr) {
        return true;
    }
    return m_currentPage->StoreCommand(*record);
}

bool CBatchCmdCfg::AllowSelection(const QModelIndex& row) {
    if (m_rearranging || RecordOf(m_selected->itemFromIndex(row)) == nullptr) {
        return true;
    }
    return StoreShownPage();
}

void CBatchCmdCfg::OnSelectionChanged() {
    const CBatchCmdData* record = RecordOf(m_selected->SelectedItem());
    if (record == nullptr) {
        return;
    }
    const std::optional<BatchPageType> type = PageTypeForKind(record->kind);
    if (!type) {
        return;
    }
    CBatchCmdPage* page = PageFor(*type);
    page->LoadCommand(*record);
    ShowPage(page);
}

CBatchCmdPage* CBatchCmdCfg::PageFor(BatchPageType type) {
    if (CBatchCmdPage* page = m_pages.value(type, nullptr)) {
        return page;
    }
    CBatchCmdPage* page = CreateBatchCmdPage(type, m_host, m_pageArea);
    // The page keeps its controls together at the top of the area, as the hint text does.
    page->layout()->setAlignment(Qt::AlignTop);
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
    }
    m_pageArea->addWidget(page);
    m_pages.insert(type, page);
    return page;
}

void CBatchCmdCfg::ShowPage(CBatchCmdPage* page) {
    m_currentPage = page;
    m_pageArea->setCurrentWidget(page != nullptr ? static_cast<QWidget*>(page) : m_hint);
}

void CBatchCmdCfg::InsertCopy(const QTreeWidgetItem* available, int index) {
    const CBatchCmdData* templateRecord = RecordOf(available);
    if (templateRecord == nullptr || !StoreShownPage()) {
        return;
    }
    if (index < 0 || index > m_selected->topLevelItemCount()) {
        index = m_selected->topLevelItemCount();
    }
    m_selectedList.push_back(*templateRecord);
    QTreeWidgetItem* item = AddItem(m_selected, m_selectedList.back(), index);
    m_selected->setCurrentItem(item);
}

void CBatchCmdCfg::MoveItem(QTreeWidgetItem* item, int beforeIndex) {
    const int from = m_selected->indexOfTopLevelItem(item);
    if (from < 0) {
        return;
    }
    const bool wasSelected = m_selected->SelectedItem() == item;
    QScopedValueRollback<bool> rearranging(m_rearranging, true);
    // Cleared first, or the view would select a neighbour of the row taken out.
    m_selected->selectionModel()->clear();
    m_selected->takeTopLevelItem(from);
    m_selected->insertTopLevelItem(from < beforeIndex ? beforeIndex - 1 : beforeIndex, item);
    if (wasSelected) {
        m_selected->setCurrentItem(item);
    }
}

void CBatchCmdCfg::DeleteCommand(QTreeWidgetItem* item) {
    const CBatchCmdData* record = RecordOf(item);
    if (record == nullptr) {
        return;
    }
    m_selectedList.remove_if([record](const CBatchCmdData& r) { return &r == record; });
    ShowPage(nullptr);
    QScopedValueRollback<bool> rearranging(m_rearranging, true);
    if (m_selected->DropTarget() == item) {
        m_selected->SetDropTarget(nullptr);
    }
    // Selection and current row both go, or the view would select a neighbour of the deleted row.
    m_selected->selectionModel()->clear();
    delete item;
}

void CBatchCmdCfg::DeleteAll() {
    ShowPage(nullptr);
    QScopedValueRollback<bool> rearranging(m_rearranging, true);
    m_selected->SetDropTarget(nullptr);
    m_selected->clear();
    m_selectedList.clear();
}

bool CBatchCmdCfg::BeginDrag(CBatchCmdTree* source, QTreeWidgetItem* item) {
    if (item == nullptr || !StoreShownPage()) {
        return false;
    }
    source->setCurrentItem(item);
    if (source->SelectedItem() != item) {
        return false;
    }
    m_dragItem = item;
    m_dragSource = source;
    auto* data = new QMimeData;
    data->setData(kDragFormat, QByteArray());
    auto* drag = new QDrag(source);
    drag->setMimeData(data);
    m_dragExec(*drag, source == m_available ? Qt::CopyAction : Qt::MoveAction);
    drag->deleteLater();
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
    const bool moving = m_dragSource == m_selected;
    if (!m_selected->rect().contains(m_selected->mapFrom(this, point))) {
        m_selected->SetDropTarget(nullptr);
        return moving ? Qt::MoveAction : Qt::IgnoreAction;
    }
    m_selected->SetDropTarget(m_selected->itemAt(m_selected->viewport()->mapFrom(this, point)));
    return moving ? Qt::MoveAction : Qt::CopyAction;
}

Qt::DropAction CBatchCmdCfg::Drop(const QMimeData* data, const QPoint& point) {
    const Qt::DropAction effect = DragOverEffect(data, point);
    m_selected->SetDropTarget(nullptr);
    if (effect == Qt::IgnoreAction) {
        return effect;
    }
    const QPoint inList = m_selected->viewport()->mapFrom(this, point);
    QTreeWidgetItem* under = m_selected->itemAt(inList);
    if (effect == Qt::CopyAction) {
        InsertCopy(m_dragItem, under != nullptr ? m_selected->indexOfTopLevelItem(under) : -1);
    } else if (!m_selected->viewport()->rect().contains(inList)) {
        DeleteCommand(m_dragItem);
    } else if (under == nullptr) {
        MoveItem(m_dragItem, m_selected->topLevelItemCount());
    } else if (under != m_dragItem) {
        MoveItem(m_dragItem, m_selected->indexOfTopLevelItem(under));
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
    const Qt::DropAction effect = DragOverEffect(event->mimeData(), event->position().toPoint());
    if (effect == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(effect);
    event->accept();
}

void CBatchCmdCfg::dragLeaveEvent(QDragLeaveEvent*) {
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

void CBatchCmdCfg::ShowContextMenu(const QPoint& point) {
    if (QTreeWidgetItem* under = m_selected->itemAt(point)) {
        m_selected->setCurrentItem(under);
    }
    QTreeWidgetItem* item = m_selected->SelectedItem();
    if (item == nullptr) {
        return;
    }
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* remove = menu->addAction(QCoreApplication::translate("BatchCmdCfg", "删除 %1").arg(item->text(0)));
    remove->setObjectName(QStringLiteral("cmd32833"));
    remove->setStatusTip(LoadString(32833).section(QLatin1Char('\n'), 0, 0));
    QAction* removeAll = menu->addAction(QCoreApplication::translate("BatchCmdCfg", "全部删除(&A)"));
    removeAll->setObjectName(QStringLiteral("cmd32834"));
    removeAll->setStatusTip(LoadString(32834).section(QLatin1Char('\n'), 0, 0));
    connect(remove, &QAction::triggered, this, [this] { DeleteCommand(m_selected->SelectedItem()); });
    connect(removeAll, &QAction::triggered, this, &CBatchCmdCfg::DeleteAll);
    menu->popup(m_selected->viewport()->mapToGlobal(point));
}

bool CBatchCmdCfg::OnAvailableKey(QKeyEvent* event) {
    if (!IsEnter(event)) {
        return false;
    }
    InsertCopy(m_available->currentItem(), m_selected->indexOfTopLevelItem(m_selected->SelectedItem()));
    return true;
}

bool CBatchCmdCfg::OnSelectedKey(QKeyEvent* event) {
    QTreeWidgetItem* item = m_selected->SelectedItem();
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        DeleteCommand(item);
        return true;
    }
    const bool up = event->key() == Qt::Key_Up;
    if (event->modifiers() != Qt::ControlModifier || (!up && event->key() != Qt::Key_Down)) {
        return false;
    }
    const int from = m_selected->indexOfTopLevelItem(item);
    if (from < 0 || !StoreShownPage()) {
        return true;
    }
    const int to = up ? from - 1 : from + 2;
    if (to >= 0 && to <= m_selected->topLevelItemCount()) {
        MoveItem(item, to);
    }
    return true;
}

void CBatchCmdCfg::Save() {
    if (!StoreShownPage()) {
        return;
    }
    const CBatchCmdList batch = Batch();
    const QString path =
        m_host.prompts.chooseSaveFile(this, DialogStart(m_host.folders.batch, m_fileName), BatchFileFilter());
    if (path.isEmpty()) {
        return;
    }
    m_fileName = path;
    // A file that was not written is neither a recent batch file nor where the next dialog starts.
    if (!SaveBatchFile(batch, path, m_host.link, m_host.reporter)) {
        return;
    }
    m_host.folders.batch = FolderOfChosenPath(path);
    m_host.recentBatchFiles.Add(path);
}

void CBatchCmdCfg::keyPressEvent(QKeyEvent* event) {
    // Enter does nothing here; Escape closes without asking.
    if (IsEnter(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace BATCHCMD
