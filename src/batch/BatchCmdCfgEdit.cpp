// The batch editor's edits of its rows: inserting, moving, deleting, the
// clipboard, undo and redo, the keyboard and the context menu.
#include "batch/BatchCmdCfg.h"

#include "batch/BatchCmdTree.h"
#include "batch/BatchFile.h"
#include "batch/BatchMessageLine.h"
#include "batch/BatchStepText.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace BATCHCMD {

namespace {

// Both the main Enter key and the keypad one count, but only with no modifier (the keypad key
// brings KeypadModifier), so Shift+Enter or Ctrl+Enter is not treated as Enter.
bool IsEnter(const QKeyEvent* event) {
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier);
}

// Makes rows the state's selection with the first of them current; an empty list gives current -1,
// which is how the deletes below leave nothing selected.
BatchEditState Selecting(BatchEditState state, std::vector<int> rows) {
    state.current = rows.empty() ? -1 : rows.front();
    state.selected = std::move(rows);
    return state;
}

} // namespace

// The row after the last entry of SelectedRows: with rows 2 and 5 selected that is 6; with nothing
// selected it is the row count, so the new command is appended.
int CBatchCmdCfg::InsertionRow() const {
    const std::vector<int> rows = m_selected->SelectedRows();
    return rows.empty() ? m_selected->topLevelItemCount() : rows.back() + 1;
}

void CBatchCmdCfg::InsertCopy(const QTreeWidgetItem* available, int index) {
    // An item that has no record adds nothing and makes no undo step.
    const CBatchCmdData* templateRecord = RecordOf(available);
    if (templateRecord == nullptr) {
        return;
    }
    Edit([&](BatchEditState state) {
        // The rows InsertRecords answers become the selection, so the new copy is the selected
        // row.
        std::vector<int> rows = InsertRecords(state.list, index, {*templateRecord});
        return Selecting(std::move(state), std::move(rows));
    });
}

void CBatchCmdCfg::MoveSelected(int before) {
    Edit([&](BatchEditState state) {
        // The rows MoveRows answers become the selection, so the moved block stays selected at its
        // new place.
        std::vector<int> rows = MoveRows(state.list, state.selected, before);
        return Selecting(std::move(state), std::move(rows));
    });
}

void CBatchCmdCfg::DeleteRows() {
    Edit([](BatchEditState state) {
        RemoveRows(state.list, state.selected);
        return Selecting(std::move(state), {});
    });
}

void CBatchCmdCfg::DeleteAll() {
    // Empties the batch as one undo step, so Undo brings every row back.
    Edit([](BatchEditState state) {
        state.list.clear();
        return Selecting(std::move(state), {});
    });
}

void CBatchCmdCfg::DuplicateRows() {
    Edit([](BatchEditState state) {
        const CBatchCmdList copies = BATCHCMD::CopyRows(state.list, state.selected);
        // The copies go right after the last selected row of the state; with nothing selected the
        // place is 0, the top.
        const int after = state.selected.empty() ? 0 : state.selected.back() + 1;
        std::vector<int> rows = InsertRecords(state.list, after, copies);
        return Selecting(std::move(state), std::move(rows));
    });
}

void CBatchCmdCfg::CopyRows() {
    // Stores the shown page first, so the copies carry its latest edits; a page that refuses stops
    // the copy. Copying reads the list directly and makes no undo step.
    if (!StoreShownPage()) {
        return;
    }
    const std::vector<int> rows = m_selected->SelectedRows();
    const CBatchCmdList copies = BATCHCMD::CopyRows(m_selectedList, rows);
    if (copies.empty()) {
        return;
    }
    QString error;
    const QByteArray bytes = BatchCommandsToBytes(copies, error);
    // An empty result counts as failure, and error holds the text shown.
    if (bytes.isEmpty()) {
        m_message->ShowResultText(ResultKind::Failure, error);
        return;
    }
    // The private format for another editor, and the rows' texts for anything else.
    auto* data = new QMimeData;
    data->setData(kClipboardFormat, bytes);
    QStringList lines;
    // Each row is copied as its number, kind and parameters joined by tabs, with one line per row.
    for (int row : rows) {
        const QTreeWidgetItem* item = m_selected->topLevelItem(row);
        lines.append(item->text(0) + QLatin1Char('\t') + item->text(1) + QLatin1Char('\t') + item->text(2));
    }
    data->setText(lines.join(QLatin1Char('\n')));
    // The clipboard takes ownership of data.
    QApplication::clipboard()->setMimeData(data);
    m_message->ShowResultText(ResultKind::Info,
                              QCoreApplication::translate("BatchCmdCfg", "已复制 %1 条命令").arg(copies.size()));
}

void CBatchCmdCfg::PasteRows() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    CBatchCmdList pasted;
    // Only the private format is accepted: plain text, a document that cannot be read and an empty
    // batch all give the same message and make no edit.
    if (data == nullptr || !data->hasFormat(kClipboardFormat) ||
        !BatchCommandsFromBytes(data->data(kClipboardFormat), m_host.link, pasted) || pasted.empty()) {
        m_message->ShowResultText(ResultKind::Failure,
                                  QCoreApplication::translate("BatchCmdCfg", "剪贴板上没有可用的批处理命令"));
        return;
    }
    AttachCatalogueTexts(pasted);
    // The place is read from the tree's selection before the edit starts.
    const int at = InsertionRow();
    Edit([&](BatchEditState state) {
        std::vector<int> rows = InsertRecords(state.list, at, pasted);
        return Selecting(std::move(state), std::move(rows));
    });
}

void CBatchCmdCfg::Undo() {
    if (!StoreShownPage()) {
        return;
    }
    // The history is handed the state as shown and answers the state to show, or nothing when
    // there is no step left.
    if (std::optional<BatchEditState> back = m_history.Undo(State())) {
        ShowState(*back);
    }
}

void CBatchCmdCfg::Redo() {
    if (!StoreShownPage()) {
        return;
    }
    if (std::optional<BatchEditState> forward = m_history.Redo(State())) {
        ShowState(*forward);
    }
}

void CBatchCmdCfg::ShowContextMenu(const QPoint& point) {
    // A right click on an unselected row makes it current first, so the menu acts on that row; a
    // click inside the selection keeps the whole selection.
    if (QTreeWidgetItem* under = m_selected->itemAt(point); under != nullptr && !under->isSelected()) {
        m_selected->setCurrentItem(under);
    }
    QTreeWidgetItem* item = m_selected->SelectedItem();
    if (item == nullptr) {
        return;
    }
    auto* menu = new QMenu(this);
    // The menu frees itself once it closes, because popup returns at once.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* remove = menu->addAction(QCoreApplication::translate("BatchCmdCfg", "删除 %1").arg(item->text(1)));
    remove->setObjectName(QStringLiteral("cmd32833"));
    // Each status tip is the first line of the loaded string.
    remove->setStatusTip(LoadString(32833).section(QLatin1Char('\n'), 0, 0));
    QAction* removeAll = menu->addAction(QCoreApplication::translate("BatchCmdCfg", "全部删除(&A)"));
    removeAll->setObjectName(QStringLiteral("cmd32834"));
    removeAll->setStatusTip(LoadString(32834).section(QLatin1Char('\n'), 0, 0));
    connect(remove, &QAction::triggered, this, &CBatchCmdCfg::DeleteRows);
    connect(removeAll, &QAction::triggered, this, &CBatchCmdCfg::DeleteAll);
    menu->addSeparator();
    const auto add = [&](const QString& text, const QKeySequence& keys, auto slot) {
        QAction* action = menu->addAction(text);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(QCoreApplication::translate("BatchCmdCfg", "复制(&C)"), QKeySequence::Copy, [this] { CopyRows(); });
    add(QCoreApplication::translate("BatchCmdCfg", "粘贴(&P)"), QKeySequence::Paste, [this] { PasteRows(); });
    add(QCoreApplication::translate("BatchCmdCfg", "复制一份(&D)"), QKeySequence(Qt::CTRL | Qt::Key_D),
        [this] { DuplicateRows(); });
    // The run entries appear only when a runList service was given.
    if (m_services.runList) {
        menu->addSeparator();
        add(QCoreApplication::translate("BatchCmdCfg", "运行(&R)"), QKeySequence(Qt::Key_F5), [this] { Run(); });
        add(QCoreApplication::translate("BatchCmdCfg", "从此步运行"), QKeySequence(), [this] { Run(true); });
    }
    // point is in viewport coordinates, so it is mapped to the screen before the menu pops up.
    menu->popup(m_selected->viewport()->mapToGlobal(point));
}

bool CBatchCmdCfg::OnAvailableKey(QKeyEvent* event) {
    if (!IsEnter(event)) {
        return false;
    }
    // The current available command goes after the selected rows; keys other than Enter are passed
    // on by answering false.
    InsertCopy(m_available->currentItem(), InsertionRow());
    return true;
}

bool CBatchCmdCfg::OnSelectedKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        DeleteRows();
        return true;
    }
    const bool up = event->key() == Qt::Key_Up;
    if (event->modifiers() != Qt::ControlModifier || (!up && event->key() != Qt::Key_Down)) {
        return false;
    }
    const std::vector<int> rows = m_selected->SelectedRows();
    if (rows.empty()) {
        return true;
    }
    // The target is a place before a row of the list as it stands. For rows 3–4 in a list of 6, Up
    // gives 2 and Down gives 6, the end. Row 0 moving up (−1) or row 5 moving down (7) is out of
    // range and nothing moves. The key is taken either way.
    const int to = up ? rows.front() - 1 : rows.back() + 2;
    if (to >= 0 && to <= m_selected->topLevelItemCount()) {
        MoveSelected(to);
    }
    return true;
}

void CBatchCmdCfg::keyPressEvent(QKeyEvent* event) {
    // Enter does nothing here; Escape closes, asking first when there are unsaved changes.
    if (IsEnter(event)) {
        // Accepting the key stops QDialog from treating Enter as a press of its default button.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace BATCHCMD
