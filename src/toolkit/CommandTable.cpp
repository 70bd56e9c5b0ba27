/*
 * Keeps one QAction per command id on a window. Each action starts disabled, and its state comes
 * from asking the router's targets through CCmdUI. Triggering an action goes through Execute,
 * which checks the route's current state before routing the command and then updates every action.
 * CIdleHook runs a callback each time the event loop is about to wait, and does not run it again
 * while a call is still in progress.
 */
#include "toolkit/CommandTable.h"

#include "resources/StringTable.h"
#include "toolkit/CommandTarget.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QWidget>

CCommandTable::CCommandTable(QWidget* window, ICommandRouter& router)
    : QObject(window), m_window(window), m_router(router) {}

QAction* CCommandTable::Add(int id, const QString& menuText, const QKeySequence& shortcut) {
    // The action belongs to the window and is added to it, so its WindowShortcut works whenever
    // that window is active.
    auto* action = new QAction(menuText, m_window);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setStatusTip(LoadPrompt(id));
    action->setToolTip(LoadTooltip(id));
    action->setData(id);
    // Stays disabled until the first Update finds a target on the route that handles the id.
    action->setEnabled(false);
    m_window->addAction(action);
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    m_actions.insert(id, action);
    return action;
}

// Each property is changed only when it differs. An action becomes checkable once an updater sets
// a check state, and its text changes only when an updater set one.
void CCommandTable::Apply(QAction* action, const CCmdUI& ui, bool handled) {
    // An id no target handles is disabled, even though CCmdUI starts out enabled.
    const bool enabled = handled && ui.IsEnabled();
    if (action->isEnabled() != enabled) {
        action->setEnabled(enabled);
    }
    if (const auto checked = ui.Checked()) {
        if (!action->isCheckable()) {
            action->setCheckable(true);
        }
        if (action->isChecked() != *checked) {
            action->setChecked(*checked);
        }
    }
    if (const auto text = ui.Text(); text && action->text() != *text) {
        action->setText(*text);
    }
}

void CCommandTable::Update(int id) {
    QAction* action = Action(id);
    if (action == nullptr) {
        return;
    }
    CCmdUI ui(id);
    const bool handled = m_router.RouteUpdate(ui);
    Apply(action, ui, handled);
}

void CCommandTable::UpdateAll() {
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        Update(it.key());
    }
}

bool CCommandTable::Execute(int id) {
    CCmdUI ui(id);
    // A shortcut can still fire an action whose state is out of date. In that case the command is
    // not run and the action's state is refreshed instead.
    if (!m_router.RouteUpdate(ui) || !ui.IsEnabled()) {
        Update(id);
        return false;
    }
    const bool done = m_router.RouteCommand(id);
    // A command may change the state of any other command, so every action is updated.
    UpdateAll();
    return done;
}

CIdleHook::CIdleHook(std::function<void()> onIdle, QObject* parent) : QObject(parent), m_onIdle(std::move(onIdle)) {
    // Without an event dispatcher at construction, the callback is never connected.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CIdleHook::OnAboutToBlock);
    }
}

void CIdleHook::OnAboutToBlock() {
    // A modal loop started by the idle work itself must not run it again.
    if (m_running) {
        return;
    }
    m_running = true;
    m_onIdle();
    m_running = false;
}
