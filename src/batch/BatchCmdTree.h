#pragma once

#include <QItemSelectionModel>
#include <QTreeWidget>

#include <functional>
#include <vector>

namespace BATCHCMD {

// A selection model that asks before another row becomes selected; a refusal
// leaves the selection and the current row as they were.
class CVetoSelectionModel : public QItemSelectionModel {
public:
    using AllowFunction = std::function<bool(const QModelIndex& newRow)>;

    CVetoSelectionModel(QAbstractItemModel* model, AllowFunction allow, QObject* parent)
        : QItemSelectionModel(model, parent), m_allow(std::move(allow)) {}

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;
    using QItemSelectionModel::select;

private:
    bool Allows(const QModelIndex& index) const;

    AllowFunction m_allow;
    bool m_deciding = false;
};

// A flat list of batch commands as a tree view: no lines, no expand buttons,
// whole rows selected, the selection shown also without focus. Its own
// drag-and-drop handling is off: a drag it would start goes to beginDrag, and
// the configuration dialog takes every drop, so rows never move twice.
class CBatchCmdTree : public QTreeWidget {
public:
    explicit CBatchCmdTree(QWidget* parent);

    // Called when the user starts dragging item (the row pressed last).
    std::function<void(QTreeWidgetItem* item)> beginDrag;
    // Called with every key press first; true when the key was used.
    std::function<bool(QKeyEvent* event)> keyHandler;

    // Lets Ctrl and Shift clicks select several rows.
    void SetMultiSelect();
    // The current row when it is selected, else the first selected row; nullptr when none is.
    QTreeWidgetItem* SelectedItem() const;
    // The selected rows, ascending.
    std::vector<int> SelectedRows() const;
    // Marks the item a drop would go before, or after when `after` (nullptr: none), and scrolls it into view.
    void SetDropTarget(QTreeWidgetItem* item, bool after = false);
    QTreeWidgetItem* DropTarget() const { return m_dropTarget; }

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // A click always selects the row under it and never deselects it, so a
    // command stays selected (and its page shown) until the program clears it.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    QPersistentModelIndex m_pressed;
    QTreeWidgetItem* m_dropTarget = nullptr;
    bool m_dropAfter = false;
    bool m_multiSelect = false;
};

} // namespace BATCHCMD
