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
// list and remembers the active view, runs the commands, then shows the file list
// again and puts the view back. An empty list does nothing.
void RunBatch(IFrameHost& frame, BatchRunState& state);

// The main window as the host of the command loop: message boxes, the picture and
// font views for uploads, repaints between steps and blocking waits.
class CFrameBatchHost : public CDevCommandsRunHost {
public:
    using WaitFunction = std::function<void(int milliseconds)>;

    // wait replaces the blocking sleep (tests look at the window while it waits).
    explicit CFrameBatchHost(IFrameHost& frame, WaitFunction wait = {});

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
    WaitFunction m_wait;
};

} // namespace BATCHCMD
