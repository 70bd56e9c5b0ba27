#pragma once

#include "batch/BatchCmd.h"

#include <optional>
#include <vector>

namespace BATCHCMD {

// A batch as the editor shows it: the commands in order and which rows are selected.
struct BatchEditState {
    CBatchCmdList list;
    std::vector<int> selected; // rows, ascending
    int current = -1;          // the row whose page is shown; -1 for none
};

// The undo and redo stacks of the batch editor. Every edit pushes the state
// before it; undo hands back the state to show and keeps the present one for redo.
class CBatchEditHistory {
public:
    // Remembers the state before an edit; a new edit ends what could be redone.
    void Push(BatchEditState before);
    // The state to go back to, or nothing; now becomes redoable.
    std::optional<BatchEditState> Undo(BatchEditState now);
    // The state to go forward to, or nothing; now becomes undoable.
    std::optional<BatchEditState> Redo(BatchEditState now);
    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }

private:
    // Enough for an afternoon's edits; the oldest go first.
    static constexpr size_t kMaxSteps = 500;

    std::vector<BatchEditState> m_undo;
    std::vector<BatchEditState> m_redo;
};

// Row edits on a batch in order. Rows are indexes into the list; out-of-range
// rows are ignored. Each answers the rows the edited commands have afterwards.

// Inserts the records before row `at` (at the end when out of range).
std::vector<int> InsertRecords(CBatchCmdList& list, int at, const CBatchCmdList& records);
// Moves the rows, in their order, to the place before row `before` of the list as it is now.
std::vector<int> MoveRows(CBatchCmdList& list, std::vector<int> rows, int before);
// Removes the rows.
void RemoveRows(CBatchCmdList& list, std::vector<int> rows);
// Copies of the rows' records in list order.
CBatchCmdList CopyRows(const CBatchCmdList& list, std::vector<int> rows);

} // namespace BATCHCMD
