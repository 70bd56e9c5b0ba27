/*
 * Implements a selection model that vetoes row changes and the command list view built on it.
 * CVetoSelectionModel consults its allow function only when a different, unselected row would
 * become selected or current. The m_deciding flag keeps the nested select() call made by the base
 * setCurrentIndex from asking a second time. CBatchCmdTree records the pressed row in
 * mousePressEvent so that startDrag can pass it to beginDrag. SetDropTarget stores a target and
 * repaints, and paintEvent draws the insertion line from that state.
 */
#include "batch/BatchCmdTree.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace BATCHCMD {

bool CVetoSelectionModel::Allows(const QModelIndex& index) const {
    // Invalid indexes, rows already selected, and calls made during an allowed change pass without
    // asking, so clicking the selected row again never prompts.
    if (m_deciding || !index.isValid() || isRowSelected(index.row(), index.parent())) {
        return true;
    }
    return m_allow(index);
}

void CVetoSelectionModel::setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) {
    // A NoUpdate request only moves the cursor, so it needs no permission.
    if (command != QItemSelectionModel::NoUpdate && !Allows(index)) {
        return;
    }
    // The base class selects through select(); the decision is made already.
    m_deciding = true;
    // The flag is set around the base call because that call selects through the overridden
    // select(), which would otherwise ask again.
    QItemSelectionModel::setCurrentIndex(index, command);
    m_deciding = false;
}

void CVetoSelectionModel::select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) {
    // Only requests that add to the selection are checked, and the first index stands for the row.
    // Clearing and deselecting always pass.
    if ((command & QItemSelectionModel::Select) && !selection.isEmpty() && !Allows(selection.indexes().value(0))) {
        // A click moves the current row before it selects; a refusal puts it back on the selected row.
        QItemSelectionModel::setCurrentIndex(selectedRows().value(0), QItemSelectionModel::NoUpdate);
        return;
    }
    QItemSelectionModel::select(selection, command);
}

CBatchCmdTree::CBatchCmdTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Drags may start here, but the view itself accepts no drops; dropping is handled elsewhere.
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    QPalette colours = palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    }
    setPalette(colours);
}

void CBatchCmdTree::SetMultiSelect() {
    // Besides the mode, the flag makes selectionCommand use the base behaviour, so Ctrl and Shift
    // clicks work.
    m_multiSelect = true;
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

QTreeWidgetItem* CBatchCmdTree::SelectedItem() const {
    // The current row takes precedence; otherwise the lowest selected row is used, because
    // SelectedRows is sorted.
    if (QTreeWidgetItem* current = currentItem(); current != nullptr && current->isSelected()) {
        return current;
    }
    const std::vector<int> rows = SelectedRows();
    return rows.empty() ? nullptr : topLevelItem(rows.front());
}

std::vector<int> CBatchCmdTree::SelectedRows() const {
    std::vector<int> rows;
    // The model lists rows in the order they were selected, not by position, hence the sort.
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CBatchCmdTree::SetDropTarget(QTreeWidgetItem* item, bool after) {
    // A repeated call with the same target returns early, with no scroll and no repaint.
    if (item == m_dropTarget && after == m_dropAfter) {
        return;
    }
    m_dropTarget = item;
    m_dropAfter = after;
    if (item != nullptr) {
        scrollToItem(item);
    }
    // The whole viewport is repainted so that the line at the old target disappears.
    viewport()->update();
}

void CBatchCmdTree::startDrag(Qt::DropActions) {
    // The row pressed last is used, not the current one. If that row has been removed, the
    // persistent index is invalid, the item is nullptr and nothing is called. The base drag never
    // runs.
    if (QTreeWidgetItem* item = itemFromIndex(m_pressed); beginDrag && item != nullptr) {
        beginDrag(item);
    }
}

void CBatchCmdTree::mousePressEvent(QMouseEvent* event) {
    // Recorded before the base handler runs; a press on empty space stores an invalid index.
    m_pressed = indexAt(event->position().toPoint());
    QTreeWidget::mousePressEvent(event);
}

void CBatchCmdTree::keyPressEvent(QKeyEvent* event) {
    // The handler sees each key first; only keys it declines reach the tree's own navigation.
    if (keyHandler && keyHandler(event)) {
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CBatchCmdTree::paintEvent(QPaintEvent* event) {
    QTreeWidget::paintEvent(event);
    if (m_dropTarget == nullptr) {
        return;
    }
    // A line above the target row (or below it): the dragged command goes in there.
    const QRect row = visualItemRect(m_dropTarget);
    QPainter painter(viewport());
    // Both cases keep the 2-pixel line inside the row: for a row spanning y 40 to 59, after draws
    // at 58–59 and before at 40–41.
    const int y = m_dropAfter ? row.bottom() - 1 : row.top();
    painter.fillRect(QRect(row.left(), y, viewport()->width(), 2), palette().color(QPalette::Highlight));
}

QItemSelectionModel::SelectionFlags CBatchCmdTree::selectionCommand(const QModelIndex& index,
                                                                    const QEvent* event) const {
    // A click below the last row changes nothing, so the selection is kept.
    if (!index.isValid()) {
        return QItemSelectionModel::NoUpdate;
    }
    if (m_multiSelect) {
        return QTreeWidget::selectionCommand(index, event);
    }
    // In single-select mode every click, Ctrl-click included, clears the selection and selects the
    // whole row.
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

} // namespace BATCHCMD
