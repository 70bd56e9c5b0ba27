/*
 * Shuts the main window to everything but its run panel for as long as one guard object lives. The
 * constructor disables the enabled menu bars and toolbars, makes the stop token's waits process
 * events, hands the link that token and filters every event of the application. The destructor
 * undoes these steps in reverse order. The filter turns closing and Escape into a stop request and
 * swallows input aimed at the window outside the panel.
 */
#include "batch/BatchRunGuard.h"

#include "link/DevLink.h"
#include "link/DlgBulkSend.h"
#include "link/StopToken.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QToolBar>

namespace BATCHCMD {

CBatchRunGuard::CBatchRunGuard(QWidget& window, QWidget& panel, CDevLink& link, CStopToken& stop)
    : m_window(window), m_panel(panel), m_link(link), m_stop(stop), m_previousToken(link.StopToken()) {
    // Only bars that are enabled now are disabled and remembered, so the destructor re-enables no
    // bar that was already off; QPointer lets it skip a bar deleted in the meantime.
    QList<QWidget*> bars;
    for (QMenuBar* bar : m_window.findChildren<QMenuBar*>()) {
        bars << bar;
    }
    for (QToolBar* bar : m_window.findChildren<QToolBar*>()) {
        bars << bar;
    }
    for (QWidget* bar : bars) {
        if (bar->isEnabled()) {
            bar->setEnabled(false);
            m_disabled.emplace_back(bar);
        }
    }
    m_stop.SetWaitHook([] { QCoreApplication::processEvents(); });
    m_link.SetStopToken(&m_stop);
    qApp->installEventFilter(this);
}

CBatchRunGuard::~CBatchRunGuard() {
    qApp->removeEventFilter(this);
    m_link.SetStopToken(m_previousToken);
    m_stop.SetWaitHook({});
    for (const QPointer<QWidget>& bar : m_disabled) {
        if (bar) {
            bar->setEnabled(true);
        }
    }
}

void CBatchRunGuard::RequestStop() {
    m_stop.Request();
}

bool CBatchRunGuard::IsInPanel(QWidget* widget) const {
    return widget == &m_panel || m_panel.isAncestorOf(widget);
}

bool CBatchRunGuard::eventFilter(QObject* watched, QEvent* event) {
    // Closing the window is refused and becomes a stop, so the run ends before the window can go.
    if (watched == &m_window && event->type() == QEvent::Close) {
        RequestStop();
        event->ignore();
        return true;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) {
        return false;
    }
    // Escape in an upload's dialog stops the run at once: the upload ends as the
    // dialog's abort ends it, without the dialog's question.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        qobject_cast<CDlgBulkSend*>(widget->window()) != nullptr) {
        RequestStop();
        return true;
    }
    // Other top-level windows, such as message boxes, get their events untouched.
    if (widget->window() != &m_window) {
        return false;
    }
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taken here, the key comes as a key press instead of reaching a shortcut.
        event->accept();
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            RequestStop();
            return true;
        }
        // Other keys reach only the panel's own widgets.
        return !IsInPanel(widget);
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return !IsInPanel(widget);
    default:
        return false;
    }
}

} // namespace BATCHCMD
