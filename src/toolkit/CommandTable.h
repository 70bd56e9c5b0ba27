#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>

class CCmdUI;
class QAction;
class QWidget;

// The route a command takes: active view, document, frame, application.
class ICommandRouter {
public:
    virtual ~ICommandRouter() = default;
    // Hands the command to the first target on the route that handles it; false when none does.
    virtual bool RouteCommand(int id) = 0;
    // Asks the first target that handles the id for its state; false when none does.
    virtual bool RouteUpdate(CCmdUI& ui) = 0;
};

// One QAction per command id. Menus, toolbar buttons and shortcuts all use these
// actions; their enabled, checked and text state is recomputed from the route by
// UpdateAll, and an id nobody on the route handles is disabled.
class CCommandTable : public QObject {
    Q_OBJECT
public:
    CCommandTable(QWidget* window, ICommandRouter& router);

    // Creates the action of a command with its menu text and shortcut; the status
    // prompt and the tooltip come from the string table.
    QAction* Add(int id, const QString& menuText, const QKeySequence& shortcut = {});
    // The action of the id, nullptr when there is none.
    QAction* Action(int id) const { return m_actions.value(id, nullptr); }
    QList<int> Ids() const { return m_actions.keys(); }

    void UpdateAll();
    void Update(int id);
    // Issues the command the way a menu, button or key does: only when the route
    // enables it at this moment. True when it was carried out.
    bool Execute(int id);

private:
    void Apply(QAction* action, const CCmdUI& ui, bool handled);

    QWidget* m_window;
    ICommandRouter& m_router;
    QHash<int, QAction*> m_actions;
};

// Calls a function whenever the event loop has nothing left to do and is about
// to wait: the moment to recompute command states.
class CIdleHook : public QObject {
    Q_OBJECT
public:
    explicit CIdleHook(std::function<void()> onIdle, QObject* parent = nullptr);

private:
    void OnAboutToBlock();

    std::function<void()> m_onIdle;
    bool m_running = false;
};
