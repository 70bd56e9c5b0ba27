#pragma once

#include <QObject>

#include <functional>
#include <vector>

class QWidget;

// Holds back work until a window has first painted itself, so that work the user
// does not need in order to see the window waits until the window is there. It
// watches the window's platform window: the first expose paints the window before
// control returns to the event loop, which then runs the work in the order queued.
class CFirstPaintHook : public QObject {
public:
    explicit CFirstPaintHook(QWidget& window);

    // Runs the work after the first paint; once the window has painted, as soon as the event loop runs.
    void Queue(std::function<void()> work);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    std::vector<std::function<void()>> m_queued;
    bool m_painted = false;
};
