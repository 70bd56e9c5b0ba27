/*
 * Keeps a tree of picture and font file entries, each under a bold group row, and mirrors their
 * paths in m_paths to reject duplicates. AddListFile checks a path, creates its entry and tells
 * the host, while AddListFiles adds a batch and reports the counts. Both selection signals funnel
 * into OnSelectionState, which opens an entry only when it is current and selected at once; a
 * click only switches the host's view. While entries are being removed, m_removing keeps the
 * selection signals that removal fires from opening anything.
 */
#include "panes/MyList.h"

#include "app/ResultReporter.h"
#include "toolkit/MyTheme.h"

#include <QCoreApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>

namespace {

// Entries carry their full path and group as item data. Group rows carry only the group role, so
// their path reads as an empty string.
constexpr int kPathRole = Qt::UserRole;
constexpr int kGroupRole = Qt::UserRole + 1;

// Group rows are enabled but not selectable, so clicking a heading never selects it or opens a
// file.
QTreeWidgetItem* MakeGroup(QTreeWidget* tree, const QString& title, FileGroup group) {
    auto* item = new QTreeWidgetItem(tree, {title});
    item->setFlags(Qt::ItemIsEnabled);
    item->setData(0, kGroupRole, int(group));
    QFont font = item->font(0);
    font.setBold(true);
    item->setFont(0, font);
    item->setForeground(0, CMyTheme::Accent());
    item->setExpanded(true);
    return item;
}

FileGroup GroupOf(const QTreeWidgetItem* item) {
    return FileGroup(item->data(0, kGroupRole).toInt());
}

} // namespace

CMyList::CMyList(IFileListHost& host, QWidget* parent) : QTreeWidget(parent), m_host(host) {
    setObjectName(QStringLiteral("FileList"));
    setColumnCount(1);
    setHeaderLabels({QCoreApplication::translate("MyList", "文件列表")});
    header()->hide();
    header()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(10);
    setIconSize(QSize(16, 16));
    setUniformRowHeights(true);
    setFrameShape(QFrame::NoFrame);
    m_pictureGroup = MakeGroup(this, QCoreApplication::translate("MyList", "图象"), FileGroup::Picture);
    m_fontGroup = MakeGroup(this, QCoreApplication::translate("MyList", "字库"), FileGroup::Font);
    UpdateGroupVisibility();
    // The mouse moves the focus before it selects, so both changes are watched.
    connect(this, &QTreeWidget::currentItemChanged, this, &CMyList::OnSelectionState);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CMyList::OnSelectionState);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { OnClicked(item); });
}

QTreeWidgetItem* CMyList::GroupItem(FileGroup group) const {
    return group == FileGroup::Picture ? m_pictureGroup : m_fontGroup;
}

// A group row shows only while it has entries, so an empty list shows neither heading.
void CMyList::UpdateGroupVisibility() {
    m_pictureGroup->setHidden(m_pictureGroup->childCount() == 0);
    m_fontGroup->setHidden(m_fontGroup->childCount() == 0);
}

// The checks run in this order, so a path that is both listed and missing returns kAlreadyListed.
// Only picture paths are checked with the host. The duplicate test is case-sensitive, so two
// spellings of one path become two entries.
int CMyList::AddListFile(const QString& path, FileGroup group) {
    if (path.isEmpty()) {
        return kNoPath;
    }
    if (m_paths.contains(path, Qt::CaseSensitive)) {
        return kAlreadyListed;
    }
    if (group == FileGroup::Picture && !m_host.IsPictureFile(path)) {
        return kNotAccepted;
    }
    const QFileInfo info(path);
    if (!info.exists()) {
        return kNotFound;
    }
    static const QFileIconProvider icons;
    auto* item = new QTreeWidgetItem(GroupItem(group), {info.fileName()});
    item->setIcon(0, icons.icon(info));
    item->setToolTip(0, path);
    item->setData(0, kPathRole, path);
    item->setData(0, kGroupRole, int(group));
    m_paths.append(path);
    UpdateGroupVisibility();
    m_host.OnListFileAdded(path);
    return kAdded;
}

// The reported counts are: all paths, added, already listed, and the rest (empty, not accepted or
// missing). For example, five paths with three added and one already listed report 5, 3, 1, 1. The
// first path is selected even when it was not added; SelectListFile then does nothing if it is not
// listed.
int CMyList::AddListFiles(const QStringList& paths, FileGroup group) {
    if (paths.isEmpty()) {
        return 0;
    }
    int added = 0;
    int present = 0;
    for (const QString& path : paths) {
        const int result = AddListFile(path, group);
        added += result == kAdded ? 1 : 0;
        present += result == kAlreadyListed ? 1 : 0;
    }
    const int all = int(paths.size());
    if (!HasSelection()) {
        SelectListFile(paths.first());
    }
    m_host.Reporter().ShowResultFormatted(ResultKind::Info, 20280, all, added, present, all - added - present);
    return added;
}

QTreeWidgetItem* CMyList::FindEntry(const QString& path) const {
    for (QTreeWidgetItem* group : {m_pictureGroup, m_fontGroup}) {
        for (int i = 0; i < group->childCount(); ++i) {
            if (group->child(i)->data(0, kPathRole).toString() == path) {
                return group->child(i);
            }
        }
    }
    return nullptr;
}

QTreeWidgetItem* CMyList::SelectedEntry() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    for (QTreeWidgetItem* item : selected) {
        if (item->parent() != nullptr) {
            return item;
        }
    }
    return nullptr;
}

QString CMyList::SelectedPath() const {
    const QTreeWidgetItem* item = SelectedEntry();
    return item != nullptr ? item->data(0, kPathRole).toString() : QString();
}

bool CMyList::SelectListFile(const QString& path) {
    QTreeWidgetItem* item = FindEntry(path);
    if (item == nullptr) {
        return false;
    }
    // An entry that is already current and selected is left alone, so no selection signal fires
    // for it.
    if (currentItem() != item || !item->isSelected()) {
        setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
    }
    return true;
}

void CMyList::OnSelectionState() {
    if (m_removing) {
        return;
    }
    QTreeWidgetItem* current = currentItem();
    QTreeWidgetItem* active =
        current != nullptr && current->parent() != nullptr && current->isSelected() ? current : nullptr;
    // One mouse press can fire both signals. Only the first call that finds a new active entry
    // opens its file. Losing the selection just sets m_active to null and does not tell the host.
    if (active == m_active) {
        return;
    }
    m_active = active;
    const QString path = active != nullptr ? active->data(0, kPathRole).toString() : QString();
    if (!path.isEmpty()) {
        m_host.OpenListFile(path, GroupOf(active));
    }
}

void CMyList::OnClicked(QTreeWidgetItem* item) {
    if (item == nullptr || item->parent() == nullptr) {
        return;
    }
    m_host.ShowGroupView(GroupOf(item));
    if (!hasFocus()) {
        setFocus();
    }
}

void CMyList::RemoveSelectedFile() {
    // The flag is set first because clearing the current item and deleting items emit the
    // selection signals, which would otherwise open files.
    m_removing = true;
    QList<QTreeWidgetItem*> doomed;
    for (QTreeWidgetItem* item : selectedItems()) {
        if (item->parent() != nullptr) {
            doomed.append(item);
        }
    }
    // Without a current entry the tree selects no neighbour when an entry goes.
    setCurrentItem(nullptr, 0, QItemSelectionModel::Clear);
    m_active = nullptr;
    for (QTreeWidgetItem* item : doomed) {
        const QString path = item->data(0, kPathRole).toString();
        delete item;
        if (path.isEmpty()) {
            continue;
        }
        m_host.OnListFileRemoved();
        m_host.ShowHomeView();
        // The host is told once per removed entry, and when the last entry goes the list is hidden
        // as well.
        if (m_pictureGroup->childCount() + m_fontGroup->childCount() == 0) {
            m_host.SetFileListShown(false);
        }
        m_paths.removeOne(path);
    }
    UpdateGroupVisibility();
    m_removing = false;
}

void CMyList::ClearFileList() {
    m_removing = true;
    for (QTreeWidgetItem* group : {m_pictureGroup, m_fontGroup}) {
        qDeleteAll(group->takeChildren());
    }
    m_paths.clear();
    m_active = nullptr;
    setCurrentItem(nullptr, 0, QItemSelectionModel::Clear);
    UpdateGroupVisibility();
    m_removing = false;
    m_host.ShowHomeView();
    m_host.SetFileListShown(false);
}
