#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The state an update handler computes for one command id: whether it can be
// issued, its check mark and, where the handler says so, its text.
class CCmdUI {
public:
    explicit CCmdUI(int id) : m_id(id) {}

    int Id() const { return m_id; }
    void Enable(bool on = true) { m_enabled = on; }
    void SetCheck(bool on) { m_checked = on; }
    void SetText(const QString& text) { m_text = text; }

    bool IsEnabled() const { return m_enabled; }
    std::optional<bool> Checked() const { return m_checked; }
    std::optional<QString> Text() const { return m_text; }

private:
    int m_id;
    bool m_enabled = true;
    std::optional<bool> m_checked;
    std::optional<QString> m_text;
};

// The command ids one object handles, each with its handler and an optional
// update handler (without one the command is always enabled).
class CCommandMap {
public:
    using Handler = std::function<void(int id)>;
    using Updater = std::function<void(CCmdUI& ui)>;

    void Add(int id, Handler handler, Updater updater = {}) {
        AddRange(id, id, std::move(handler), std::move(updater));
    }
    void AddRange(int first, int last, Handler handler, Updater updater = {});

    bool Handles(int id) const { return Find(id) != nullptr; }
    // Runs the handler; false when the id is not in the map.
    bool Execute(int id) const;
    // Runs the update handler; false when the id is not in the map.
    bool Update(CCmdUI& ui) const;

private:
    struct Entry {
        int first;
        int last;
        Handler handler;
        Updater updater;
    };
    const Entry* Find(int id) const;

    std::vector<Entry> m_entries;
};

// One link of the command route (view, document, frame, application). A target
// that does not handle an id answers false and the route goes on to the next one.
class CCommandTarget {
public:
    virtual ~CCommandTarget() = default;

    virtual bool OnCommand(int id) { return m_commands.Execute(id); }
    virtual bool OnUpdateCommand(CCmdUI& ui) { return m_commands.Update(ui); }

    CCommandMap& Commands() { return m_commands; }

private:
    CCommandMap m_commands;
};
