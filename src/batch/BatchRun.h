#pragma once

#include "batch/BatchFile.h"
#include "batch/BatchRunner.h"

#include <QString>

#include <functional>

class CBatchSoundPlayer;
class CMyViewBase;
class IFrameHost;
class QWidget;

namespace BATCHCMD {

// What a run of the main window remembers to put the window back as it was.
struct BatchRunState {
    bool fileListWasVisible = false;
    QString viewPath;  // file shown by the active picture or font view, else empty
    int viewWidth = 0; // the picture view's target size or the font view's glyph size
    int viewHeight = 0;
    CMyViewBase* activeView = nullptr;
    CBatchCmdList list;
};

// Runs a loaded list in the main window: connects when needed, hides the file
// list and remembers the active view, runs the commands with the run panel
// showing them (the window paints and "停止" or Escape stops the run), then shows
// the file list again, puts the view back and shows how the run ended in the
// status bar and the panel. An empty list does nothing.
void RunBatch(IFrameHost& frame, BatchRunState& state);

// The main window as the host of the command loop: message boxes, the picture and
// font views for uploads, repaints between steps and blocking waits.
class CFrameBatchHost : public CDevCommandsRunHost {
public:
    using WaitFunction = std::function<void(int milliseconds)>;

    // The run stops when stop is requested. wait replaces the event loop that
    // waits (tests look at the window while it waits).
    CFrameBatchHost(IFrameHost& frame, const CStopToken& stop, WaitFunction wait = {});

    bool StopRequested() override;
    // The status bar's message: what the last step reported.
    QString LastReportText() override;
    void UpdateCommandStates() override;
    void Wait(int milliseconds) override;
    // The Repeat question and the Message text in a box with OK and Cancel, no icon.
    bool AskRepeat(const QString& text) override;
    bool ShowMessage(const QString& text) override;
    void PlaySound(const QString& path) override;
    bool SendPictureFile(const QString& path, bool keepAspect, quint32 background, int slot) override;
    bool SendFont(const QString& path, CmdSize size) override;

private:
    IFrameHost& m_frame;
    const CStopToken& m_stop;
    WaitFunction m_wait;
};

} // namespace BATCHCMD
