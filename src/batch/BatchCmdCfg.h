#pragma once

#include "batch/BatchCmd.h"
#include "batch/BatchCmdPage.h"
#include "batch/BatchEditHistory.h"

#include <QDialog>
#include <QMap>

#include <functional>

class QAction;
class QCheckBox;
class QDrag;
class QLabel;
class QMimeData;
class QStackedWidget;
class QTimer;
class QTreeWidgetItem;

namespace BATCHCMD {

class CBatchCmdTree;
class CBatchMessageLine;

// The answers to the question asked before unsaved changes would be lost.
enum class UnsavedAnswer { Save, Discard, Cancel };

// What the batch editor needs beyond its pages: the unsaved-changes question
// (replaceable so that tests answer it) and the run of a list in the window.
struct BatchEditorServices {
    std::function<UnsavedAnswer(QWidget* parent, const QString& fileName)> askUnsaved;
    // Runs the list on the connected terminal in the run panel; unset: no run.
    std::function<void(const CBatchCmdList& list)> runList;
    // Whether files below the batch file's folder are stored relative to it, and where the choice is remembered.
    bool relativePaths = false;
    std::function<void(bool relativePaths)> rememberRelativePaths;
};

// The question with the buttons 保存, 不保存 and 取消.
UnsavedAnswer AskUnsavedChanges(QWidget* parent, const QString& fileName);

// The dialog in which the user composes a batch: the available commands on the
// left, the batch on the right (one readable row per command: number, kind and
// what it works with), the page of the selected command on top, a message line,
// and the batch saved to a batch file or run as it stands. Commands are added
// after the selected row, moved and removed by dragging or from the keyboard,
// several at once, copied between editors, and every edit can be undone. It is
// not modal, so it can stay open beside the window.
class CBatchCmdCfg : public QDialog {
    Q_OBJECT
public:
    // Runs a drag and answers the action it ended with; QDrag::exec unless replaced.
    using DragExecFunction = std::function<Qt::DropAction(QDrag& drag, Qt::DropActions allowed)>;

    // The private format of a drag between the two lists. It carries no data:
    // the dialog remembers what is being dragged.
    static const QString kDragFormat;
    // The private clipboard format: the commands as a batch document.
    static const QString kClipboardFormat;

    // batch: the commands to edit (a new batch is empty); fileName: where they came from, or empty.
    // The dialog reports through its own message line, not through host.reporter.
    CBatchCmdCfg(const BatchCfgHost& host, CBatchCmdList batch, const QString& fileName,
                 BatchEditorServices services = {}, QWidget* parent = nullptr);
    ~CBatchCmdCfg() override;

    // The path the batch was loaded from or last saved to; empty for a new batch.
    const QString& FileName() const { return m_fileName; }
    // The batch in row order.
    CBatchCmdList Batch() const;
    // Whether the batch differs from the file (or is new and not empty).
    bool IsModified() const;
    CBatchCmdTree* AvailableTree() const { return m_available; }
    CBatchCmdTree* SelectedTree() const { return m_selected; }
    CBatchMessageLine* MessageLine() const { return m_message; }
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

    // Stores the shown page into its command; false when the page refuses.
    bool StoreShownPage();
    // Writes the batch to its file; asks for a name first when it has none. The dialog stays open.
    bool Save();
    // Asks for a name, then writes the batch there.
    bool SaveAs();
    // Runs the batch as it stands from its first row, or from the selected row.
    void Run(bool fromSelected = false);

    void Undo();
    void Redo();
    void CopyRows();
    void PasteRows();
    void DuplicateRows();
    void DeleteRows();

public slots:
    // Closing asks first when there are unsaved changes; 取消 keeps the dialog open.
    void reject() override;

protected:
    // The window the editor stays beside closing takes the editor along: unsaved changes are asked about first.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateControls();
    void CreateActions();
    QTreeWidgetItem* AddItem(CBatchCmdTree* tree, CBatchCmdData& record, int index);
    static CBatchCmdData* RecordOf(const QTreeWidgetItem* item);
    bool AllowSelection(const QModelIndex& row);
    void OnSelectionChanged();
    void OnPageEdited();
    CBatchCmdPage* PageFor(BatchPageType type);
    void ShowPage(CBatchCmdPage* page);
    // The row texts of every row: number, kind and parameters.
    void RefreshRows();
    void UpdateTitle();

    // The batch and selection as shown, and showing one (rebuilding the rows).
    BatchEditState State() const;
    void ShowState(const BatchEditState& state);
    // Stores the shown page, then carries out an edit of the list as one undo step.
    bool Edit(const std::function<BatchEditState(BatchEditState)>& edit);

    // Copies an available command into the batch before the row at index (append when out of range).
    void InsertCopy(const QTreeWidgetItem* available, int index);
    // The place after the selected rows, where a chosen command goes.
    int InsertionRow() const;
    void MoveSelected(int before);
    void DeleteAll();
    void ShowContextMenu(const QPoint& point);
    bool OnAvailableKey(QKeyEvent* event);
    bool OnSelectedKey(QKeyEvent* event);
    void AutoScroll();
    bool WriteTo(const QString& path);
    // Asks about unsaved changes (saving when told to); false when the editor is to stay open.
    bool MayClose();

    // Made first: the pages' host reports through it.
    CBatchMessageLine* m_message;
    BatchCfgHost m_host;
    BatchEditorServices m_services;
    QString m_fileName;
    CBatchCmdList m_availableList;
    CBatchCmdList m_selectedList; // the batch in row order
    CBatchCmdList m_savedList;    // the batch as its file holds it
    CBatchEditHistory m_history;
    QStackedWidget* m_pageArea = nullptr;
    QLabel* m_hint = nullptr;
    QCheckBox* m_relativePaths = nullptr;
    CBatchCmdTree* m_available = nullptr;
    CBatchCmdTree* m_selected = nullptr;
    QMap<BatchPageType, CBatchCmdPage*> m_pages;
    CBatchCmdPage* m_currentPage = nullptr;
    CBatchCmdData* m_pageRecord = nullptr; // the command the shown page edits
    bool m_pageEditOpen = false;           // the page's edits since it was loaded are one undo step
    QTreeWidgetItem* m_dragItem = nullptr;
    CBatchCmdTree* m_dragSource = nullptr;
    DragExecFunction m_dragExec;
    QTimer* m_scrollTimer = nullptr;
    int m_scrollStep = 0; // rows per tick while a drag rests near an edge
    bool m_running = false;
    // Set while the dialog itself rearranges the selected list: no page is stored or loaded twice.
    bool m_rearranging = false;
};

} // namespace BATCHCMD
