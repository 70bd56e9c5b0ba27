/*
 * Filters the widget until its Show event, then moves the filter to the platform window and waits
 * for its first Expose. On that Expose it posts the queued work as zero-delay timers in queue
 * order. Later Queue calls post the work at once. Timers use the window as context, so work still
 * pending when the window is destroyed does not run.
 */
#include "toolkit/FirstPaintHook.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

CFirstPaintHook::CFirstPaintHook(QWidget& window) : QObject(&window), m_window(window) {
    m_window.installEventFilter(this);
}

void CFirstPaintHook::Queue(std::function<void()> work) {
    if (m_painted) {
        QTimer::singleShot(0, &m_window, std::move(work));
    } else {
        m_queued.push_back(std::move(work));
    }
}

bool CFirstPaintHook::eventFilter(QObject* watched, QEvent* event) {
    // The platform window exists once the window is shown; its expose comes after that.
    if (watched == &m_window && event->type() == QEvent::Show && m_window.windowHandle() != nullptr) {
        m_window.removeEventFilter(this);
        m_window.windowHandle()->installEventFilter(this);
    } else if (watched != &m_window && event->type() == QEvent::Expose) {
        watched->removeEventFilter(this);
        m_painted = true;
        for (std::function<void()>& work : m_queued) {
            QTimer::singleShot(0, &m_window, std::move(work));
        }
        m_queued.clear();
    }
    return false;
}
