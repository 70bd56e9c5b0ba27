#pragma once

#include "batch/BatchRunPanel.h"

#include <QObject>
#include <QPointer>

#include <vector>

class CDevLink;
class CStopToken;

namespace BATCHCMD {

// Keeps a window usable but undisturbed while a run goes on its thread. The link
// works synchronously on the GUI thread; its waits (replies, pacing, sleeps) run
// the stop token's wait hook every CStopToken::kCheckMs, and the hook handles the
// window's events there, so the window paints and the stop button and Escape
// answer within that time. Whatever would start other work meanwhile is shut:
// the menu bar and the toolbars are disabled, and every key, click, drop and
// shortcut aimed at the window outside the run panel is swallowed (Escape asks
// the run to stop); closing the window stops the run instead. Message boxes and
// the upload dialog are windows of their own and work as usual, except that
// Escape in the upload dialog stops the run (and so the upload) without asking.
class CBatchRunGuard : public QObject, public IBatchRunControl {
public:
    // The link watches stop from now on; the previous token comes back on destruction.
    CBatchRunGuard(QWidget& window, QWidget& panel, CDevLink& link, CStopToken& stop);
    ~CBatchRunGuard() override;

    void RequestStop() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsInPanel(QWidget* widget) const;

    QWidget& m_window;
    QWidget& m_panel;
    CDevLink& m_link;
    CStopToken& m_stop;
    const CStopToken* m_previousToken;
    std::vector<QPointer<QWidget>> m_disabled;
};

} // namespace BATCHCMD
