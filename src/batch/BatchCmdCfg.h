#pragma once

#include "batch/BatchCmd.h"
#include "batch/BatchCmdPage.h"

#include <QDialog>
#include <QMap>

#include <functional>

class QDrag;
class QLabel;
class QMimeData;
class QStackedWidget;
class QTreeWidgetItem;

namespace BATCHCMD {

class CBatchCmdTree;

// The dialog in which the user composes a batch: the available commands on the
// left, the batch on the right (its item order is the batch order), the page of
// the selected command on top, commands added, moved and removed by dragging
// (or from the keyboard), and the batch saved to a batch file.
class CBatchCmdCfg : public QDialog {
    Q_OBJECT
public:
    // Runs a drag and answers the action it ended with; QDrag::exec unless replaced.
    using DragExecFunction = std::function<Qt::DropAction(QDrag& drag, Qt::DropActions allowed)>;

    // The private format of a drag between the two lists. It carries no data:
    // the dialog remembers what is being dragged.
    static const QString kDragFormat;

    // batch: the commands to edit (a new batch is empty); fileName: where they came from, or empty.
    CBatchCmdCfg(BatchCfgHost& host, CBatchCmdList batch, const QString& fileName, QWidget* parent = nullptr);
    ~CBatchCmdCfg() override;

    // The path the batch was loaded from or last saved to; empty for a new batch.
    const QString& FileName() const { return m_fileName; }
    // The batch in the order of the selected list.
    CBatchCmdList Batch() const;
    CBatchCmdTree* AvailableTree() const { return m_available; }
    CBatchCmdTree* SelectedTree() const { return m_selected; }
    // The page now shown, or nullptr while the hint is shown.
    CBatchCmdPage* CurrentPage() const { return m_currentPage; }

    // Drag and drop in steps. BeginDrag stores the shown page (a refusal starts no
    // drag), then runs the drag through the exec function; the dialog's drag
    // events answer DragOverEffect and carry out Drop.
    bool BeginDrag(CBatchCmdTree* source, QTreeWidgetItem* item);
    void SetDragExec(DragExecFunction exec) { m_dragExec = std::move(exec); }
    // The effect a drag with this data has at a point of the dialog.
    Qt::DropAction DragOverEffect(const QMimeData* data, const QPoint& point);
    // Drops the dragged command at a point of the dialog; answers the effect, IgnoreAction when refused.
    Qt::DropAction Drop(const QMimeData* data, const QPoint& point);

    // Stores the shown page into the selected command; false when the page refuses.
    bool StoreShownPage();
    // Saves the batch in list order through the save dialog; the dialog stays open.
    void Save();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateControls();
    QTreeWidgetItem* AddItem(CBatchCmdTree* tree, CBatchCmdData& record, int index);
    static CBatchCmdData* RecordOf(const QTreeWidgetItem* item);
    bool AllowSelection(const QModelIndex& row);
    void OnSelectionChanged();
    CBatchCmdPage* PageFor(BatchPageType type);
    void ShowPage(CBatchCmdPage* page);
    // Copies an available command into the batch before the row at index (append when out of range).
    void InsertCopy(const QTreeWidgetItem* available, int index);
    void MoveItem(QTreeWidgetItem* item, int beforeIndex);
    void DeleteCommand(QTreeWidgetItem* item);
    void DeleteAll();
    void ShowContextMenu(const QPoint& point);
    bool OnAvailableKey(QKeyEvent* event);
    bool OnSelectedKey(QKeyEvent* event);

    BatchCfgHost& m_host;
    QString m_fileName;
    CBatchCmdList m_availableList;
    CBatchCmdList m_selectedList;
    QStackedWidget* m_pageArea = nullptr;
    QLabel* m_hint = nullptr;
    CBatchCmdTree* m_available = nullptr;
    CBatchCmdTree* m_selected = nullptr;
    QMap<BatchPageType, CBatchCmdPage*> m_pages;
    CBatchCmdPage* m_currentPage = nullptr;
    QTreeWidgetItem* m_dragItem = nullptr;
    CBatchCmdTree* m_dragSource = nullptr;
    DragExecFunction m_dragExec;
    // Set while the dialog itself rearranges the selected list: no page is stored or loaded twice.
    bool m_rearranging = false;
};

} // namespace BATCHCMD
