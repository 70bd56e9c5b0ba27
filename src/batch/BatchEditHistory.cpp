/*
 * Keeps bounded undo and redo stacks of whole editor states and edits a command list by row index.
 * Push records the state before an edit and empties the redo stack; Undo and Redo each pop one
 * stack and push the caller's present state onto the other. The row edits clean their rows with
 * ValidRows, and MoveRows is built from CopyRows, RemoveRows and InsertRecords.
 */
#include "batch/BatchEditHistory.h"

#include <algorithm>
#include <iterator>

namespace BATCHCMD {

namespace {

// The rows that exist, ascending, each once.
std::vector<int> ValidRows(std::vector<int> rows, size_t size) {
    // Sorting first lets unique drop every duplicate; for example {5, 2, 2, -1, 9} on a list of 6
    // becomes {2, 5}.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [size](int row) { return row < 0 || size_t(row) >= size; }),
               rows.end());
    return rows;
}

} // namespace

void CBatchEditHistory::Push(BatchEditState before) {
    m_undo.push_back(std::move(before));
    if (m_undo.size() > kMaxSteps) {
        m_undo.erase(m_undo.begin());
    }
    m_redo.clear();
}

std::optional<BatchEditState> CBatchEditHistory::Undo(BatchEditState now) {
    if (m_undo.empty()) {
        return std::nullopt;
    }
    BatchEditState back = std::move(m_undo.back());
    m_undo.pop_back();
    m_redo.push_back(std::move(now));
    return back;
}

std::optional<BatchEditState> CBatchEditHistory::Redo(BatchEditState now) {
    if (m_redo.empty()) {
        return std::nullopt;
    }
    BatchEditState forward = std::move(m_redo.back());
    m_redo.pop_back();
    m_undo.push_back(std::move(now));
    return forward;
}

std::vector<int> InsertRecords(CBatchCmdList& list, int at, const CBatchCmdList& records) {
    if (at < 0 || size_t(at) > list.size()) {
        at = int(list.size());
    }
    list.insert(std::next(list.begin(), at), records.begin(), records.end());
    std::vector<int> rows(records.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i] = at + int(i);
    }
    return rows;
}

std::vector<int> MoveRows(CBatchCmdList& list, std::vector<int> rows, int before) {
    rows = ValidRows(std::move(rows), list.size());
    const CBatchCmdList moved = CopyRows(list, rows);
    // The place counts the rows above it that leave.
    const int above = int(std::count_if(rows.begin(), rows.end(), [before](int row) { return row < before; }));
    RemoveRows(list, rows);
    return InsertRecords(list, before - above, moved);
}

void RemoveRows(CBatchCmdList& list, std::vector<int> rows) {
    rows = ValidRows(std::move(rows), list.size());
    // Erasing from the highest row down keeps the indexes still to be erased valid.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        list.erase(std::next(list.begin(), *row));
    }
}

CBatchCmdList CopyRows(const CBatchCmdList& list, std::vector<int> rows) {
    CBatchCmdList copies;
    for (int row : ValidRows(std::move(rows), list.size())) {
        copies.push_back(*std::next(list.begin(), row));
    }
    return copies;
}

} // namespace BATCHCMD
