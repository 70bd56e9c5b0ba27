#include "batch/BatchRun.h"

#include "bars/BarStatus.h"
#include "batch/BatchRunGuard.h"
#include "batch/BatchRunPanel.h"
#include "batch/BatchSoundPlayer.h"
#include "batch/BatchStepText.h"
#include "fonts/MyFontView.h"
#include "link/LinkFailures.h"
#include "pictures/MyPictureView.h"
#include "resources/StringTable.h"
#include "workbench/FrameHost.h"
#include "workbench/Workbench.h"

#include <QEventLoop>
#include <QLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace BATCHCMD {

namespace {

constexpr int kApplicationName = 57344;

// Message boxes of a run carry the application's name and no icon.
bool AskOkCancel(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, LoadString(kApplicationName), text, QMessageBox::Ok | QMessageBox::Cancel,
                    parent);
    return box.exec() == QMessageBox::Ok;
}

// The message pane as a failed step left it: restoring the views reports too
// (a font library's glyph size, a picture that no longer opens), and the step's
// own report is the one the user has to read.
class StatusReportKeeper {
public:
    explicit StatusReportKeeper(CBarStatus& bar) : m_bar(bar) {
        const CMyStatusPane* pane = bar.Pane(CBarStatus::kMessagePane);
        m_text = pane->Text();
        m_state = pane->PaneState();
        m_left = pane->LeftColour();
        m_right = pane->RightColour();
    }
    void PutBack() {
        const CMyStatusPane* pane = m_bar.Pane(CBarStatus::kMessagePane);
        if (pane->Text() == m_text && pane->PaneState() == m_state) {
            return;
        }
        if (m_state == CMyStatusPane::State::Result) {
            m_bar.ShowResultColours(m_text, m_left, m_right);
        } else {
            m_bar.SetPaneText(CBarStatus::kMessagePane, m_text);
        }
    }

private:
    CBarStatus& m_bar;
    QString m_text;
    CMyStatusPane::State m_state;
    QColor m_left;
    QColor m_right;
};

void Prepare(IFrameHost& frame, BatchRunState& state) {
    state.fileListWasVisible = frame.IsFileListShown();
    state.activeView = frame.ActiveView();
    if (state.activeView != nullptr && state.activeView == frame.PictureView()) {
        const auto* view = static_cast<CMyPictureView*>(state.activeView);
        state.viewPath = view->PicturePath();
        state.viewWidth = view->TargetSize().width();
        state.viewHeight = view->TargetSize().height();
    } else if (state.activeView != nullptr && state.activeView == frame.FontView()) {
        const auto* view = static_cast<CMyFontView*>(state.activeView);
        state.viewPath = view->FontPath();
        state.viewWidth = view->Library().GlyphWidth();
        state.viewHeight = view->Library().GlyphHeight();
    }
    if (frame.IsFileListShown()) {
        frame.SetFileListShown(false);
        // The view takes the pane's room now, not when the layout's turn comes.
        if (QLayout* layout = frame.Window().layout()) {
            layout->activate();
        }
    }
    frame.Window().repaint();
}

void Restore(IFrameHost& frame, const BatchRunState& state) {
    StatusReportKeeper report(frame.StatusBar());
    if (state.fileListWasVisible && !frame.IsFileListShown()) {
        frame.SetFileListShown(true);
    }
    // A view that was empty stays empty: opening an empty path would keep the batch's file.
    if (state.activeView != nullptr && state.activeView == frame.PictureView()) {
        auto* view = static_cast<CMyPictureView*>(state.activeView);
        if (state.viewPath.isEmpty()) {
            view->ClosePicture(true);
        } else {
            view->OpenPicture(state.viewPath, state.viewWidth, state.viewHeight);
        }
    } else if (state.activeView != nullptr && state.activeView == frame.FontView()) {
        auto* view = static_cast<CMyFontView*>(state.activeView);
        if (state.viewPath.isEmpty()) {
            view->CloseFontLibrary(true);
        } else {
            view->LoadFontLibrary(state.viewPath, state.viewWidth, state.viewHeight);
        }
    }
    frame.ActivateView(state.activeView);
    report.PutBack();
}

CBatchSoundPlayer& SoundPlayer(QWidget& window) {
    // Kept by the window, so that a sound outlives the run that started it.
    auto* player = window.findChild<CBatchSoundPlayer*>(QString(), Qt::FindDirectChildrenOnly);
    return player != nullptr ? *player : *new CBatchSoundPlayer(&window);
}

// The window's run panel, made on the first run and kept for the next ones.
CBatchRunPanel& RunPanel(IFrameHost& frame) {
    QWidget& window = frame.Window();
    auto* panel = window.findChild<CBatchRunPanel*>(QString(), Qt::FindDirectChildrenOnly);
    if (panel == nullptr) {
        panel = new CBatchRunPanel(frame.Workbench(), &window);
        if (auto* main = qobject_cast<QMainWindow*>(&window)) {
            main->addDockWidget(Qt::RightDockWidgetArea, panel);
        }
    }
    return *panel;
}

ResultKind EndKind(const BatchRunSummary& summary) {
    switch (summary.ending) {
    case StepOutcome::Done:
        return ResultKind::Success;
    case StepOutcome::Cancelled:
        return ResultKind::Info;
    case StepOutcome::Failed:
    case StepOutcome::Skipped:
    case StepOutcome::Stopped:
        break;
    }
    return ResultKind::Failure;
}

// Runs the steps with the run panel showing them and the window guarded; the line that says how the run ended.
void RunWithPanel(IFrameHost& frame, BatchRunState& state) {
    CDevLink& link = frame.Workbench().Link();
    CStopToken stop;
    CBatchRunPanel& panel = RunPanel(frame);
    BatchRunSummary summary;
    bool uploadCutShort = false;
    {
        CBatchRunGuard guard(frame.Window(), panel, link, stop);
        panel.Begin(state.list, guard);
        CFrameBatchHost host(frame, stop);
        summary = RunBatchSteps(state.list, host, panel);
        // The stopped upload's own report carries the restart advice.
        uploadCutShort = summary.ending == StepOutcome::Stopped && link.PayloadCutShort() &&
                         host.LastReportText() == UploadCutShortText();
        Restore(frame, state);
    }
    const QString end = RunEndText(summary, int(state.list.size()), uploadCutShort);
    panel.Finish(end);
    frame.Workbench().Reporter().ShowResultText(EndKind(summary), end);
}

} // namespace

void RunBatch(IFrameHost& frame, BatchRunState& state) {
    if (state.list.empty()) {
        return;
    }
    try {
        if (!frame.Workbench().IsConnected() && !frame.Connect()) {
            return;
        }
        Prepare(frame, state);
        RunWithPanel(frame, state);
    } catch (const std::exception& error) {
        QMessageBox::critical(&frame.Window(), LoadString(kApplicationName), QString::fromLocal8Bit(error.what()));
    }
}

CFrameBatchHost::CFrameBatchHost(IFrameHost& frame, const CStopToken& stop, WaitFunction wait)
    : CDevCommandsRunHost(frame.Workbench().DevCommands()), m_frame(frame), m_stop(stop), m_wait(std::move(wait)) {}

bool CFrameBatchHost::StopRequested() {
    return m_stop.IsRequested();
}

QString CFrameBatchHost::LastReportText() {
    return m_frame.StatusBar().Pane(CBarStatus::kMessagePane)->Text();
}

void CFrameBatchHost::UpdateCommandStates() {
    m_frame.UpdateCommandUi();
}

void CFrameBatchHost::Wait(int milliseconds) {
    if (m_wait) {
        m_wait(milliseconds);
        return;
    }
    if (m_stop.IsRequested()) {
        return;
    }
    // The window goes on painting and answering; the stop is looked at every check period.
    QEventLoop loop;
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop, [this, &loop] {
        if (m_stop.IsRequested()) {
            loop.quit();
        }
    });
    end.start(std::max(milliseconds, 0));
    watch.start(CStopToken::kCheckMs);
    loop.exec();
}

bool CFrameBatchHost::AskRepeat(const QString& text) {
    return AskOkCancel(&m_frame.Window(), text);
}

bool CFrameBatchHost::ShowMessage(const QString& text) {
    return AskOkCancel(&m_frame.Window(), text);
}

void CFrameBatchHost::PlaySound(const QString& path) {
    SoundPlayer(m_frame.Window()).Play(path);
}

bool CFrameBatchHost::SendPictureFile(const QString& path, bool keepAspect, quint32 background, int slot) {
    return CMyPictureView::SendPictureFile(m_frame, path, keepAspect, background, slot);
}

bool CFrameBatchHost::SendFont(const QString& path, CmdSize size) {
    auto* view = dynamic_cast<CMyFontView*>(m_frame.ShowFontView());
    return view != nullptr && view->LoadFontLibrary(path, size.width, size.height) && view->SendFontLibrary();
}

} // namespace BATCHCMD
