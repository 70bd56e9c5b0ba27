#include "toolkit/CommandTarget.h"

#include <algorithm>

// The range is inclusive at both ends, and a range whose first is greater than its last matches no
// id.
void CCommandMap::AddRange(int first, int last, Handler handler, Updater updater) {
    m_entries.push_back({first, last, std::move(handler), std::move(updater)});
}

const CCommandMap::Entry* CCommandMap::Find(int id) const {
    // The latest registration wins, so a handler can be replaced by adding it again.
    const auto it = std::find_if(m_entries.rbegin(), m_entries.rend(),
                                 [id](const Entry& e) { return id >= e.first && id <= e.last; });
    return it != m_entries.rend() ? &*it : nullptr;
}

// Returns true for any mapped id, even when the entry has no handler, which ends the route at this
// target.
bool CCommandMap::Execute(int id) const {
    const Entry* entry = Find(id);
    if (entry == nullptr) {
        return false;
    }
    if (entry->handler) {
        entry->handler(id);
    }
    return true;
}

// A mapped id without an updater leaves the CCmdUI as it was: enabled, with no check state or
// text.
bool CCommandMap::Update(CCmdUI& ui) const {
    const Entry* entry = Find(ui.Id());
    if (entry == nullptr) {
        return false;
    }
    if (entry->updater) {
        entry->updater(ui);
    }
    return true;
}
