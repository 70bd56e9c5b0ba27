/*
 * Runs one batch file on several terminals from a single worker thread. For each terminal,
 * RunOnEveryTerminal calls back with an index, and the callback builds a CTrafficRecorder, a
 * CPostingTerminal and a CDevLink for that terminal alone. Every piece of news is wrapped as a
 * call on IMultiRunView and queued by Post onto the context object's thread, so the view is only
 * touched there. Questions go through AskView, which polls a shared reply until the view answers
 * or the stop token fires. Start refuses to overlap a running run, and the destructor requests a
 * stop before joining.
 */
#include "batch/MultiTerminalRun.h"

#include "batch/BatchStepText.h"
#include "link/BulkUpload.h"
#include "link/DevLink.h"
#include "link/PortOpenFailure.h"
#include "link/RateWalk.h"
#include "link/TrafficRecorder.h"
#include "resources/StringTable.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <mutex>

namespace BATCHCMD {

namespace {

// String table id loaded as the failure reason when the port never opened and nothing more
// specific was recorded.
constexpr int kNoTerminalMessage = 20531;

// One terminal's side of the run, on its thread: connects, and tells the view
// about the steps, the uploads and the traffic; keeps the last failure it was
// told, as the reason a terminal did not pass.
class CPostingTerminal : public ITerminalRunSide,
                         public IBatchRunObserver,
                         public IUploadMonitor,
                         public IResultReporter,
                         public IBatchFileAlerts {
public:
    using Post = std::function<void(std::function<void(IMultiRunView&)>)>;

    // row is stamped on every post so the view knows which line to update. A firstBaud of zero or
    // less skips the first open and goes straight to OpenAtEveryRate.
    CPostingTerminal(int row, QString port, int firstBaud, Post post)
        : m_row(row), m_port(std::move(port)), m_firstBaud(firstBaud), m_post(std::move(post)) {}

    bool Connect(CDevLink& link) override {
        bool connected = m_firstBaud > 0 && link.Open({m_firstBaud, m_port});
        // A stop makes the failure final at once. Otherwise a port the system refuses fails with
        // that refusal instead of trying every rate.
        if (!connected && !link.StopRequested()) {
            const QString refusal = PortRefusalReason(m_port);
            if (!refusal.isEmpty()) {
                m_failure = refusal;
                return false;
            }
            connected = OpenAtEveryRate(link, m_port, m_port, m_firstBaud, *this);
        }
        // kNoTerminalMessage is only a fallback, so a reason already set during the rate walk is
        // kept.
        if (!connected) {
            if (m_failure.isEmpty()) {
                m_failure = LoadString(kNoTerminalMessage);
            }
            return false;
        }
        const CDevInfo& info = link.Info();
        // Everything is captured by value, because the link and its info are gone by the time the
        // queued call runs on the view's thread.
        m_post([row = m_row, version = info.versionText.trimmed(), width = info.width, height = info.height,
                slotCount = info.maxPictures](IMultiRunView& view) {
            view.TerminalConnected(row, version, width, height, slotCount);
        });
        return true;
    }
    IResultReporter& Reporter() override { return *this; }
    IBatchFileAlerts& Alerts() override { return *this; }
    // The step reporter is kept so that StepEnded can Peek its text when a failed step carries no
    // reason of its own.
    IBatchRunObserver& Observer(const CDevLink&, CStepReporter& steps, const CBatchCmdList& list) override {
        m_steps = &steps;
        m_post([row = m_row, count = int(list.size())](IMultiRunView& view) { view.TerminalLoaded(row, count); });
        return *this;
    }
    QString EndingStepText() override { return m_endingStep; }

    void StepStarted(const BatchStep& step) override {
        m_post([row = m_row, number = step.number, text = StepText(step)](IMultiRunView& view) {
            view.StepStarted(row, number, text);
        });
    }
    // Done and Skipped leave the failure untouched. Any other outcome records the step's text and
    // then a reason, taken in this order: the cancel note, the result's own reason, or the
    // reporter's current text.
    void StepEnded(const BatchStep& step, const StepResult& result) override {
        if (result.outcome == StepOutcome::Done || result.outcome == StepOutcome::Skipped) {
            return;
        }
        m_endingStep = StepText(step);
        if (result.outcome == StepOutcome::Cancelled) {
            m_failure = QCoreApplication::translate("MultiTerminalRun", "消息被取消");
            return;
        }
        m_failure = result.reason.isEmpty() && m_steps != nullptr ? m_steps->Peek() : result.reason;
    }

    // Resume starts the upload, and the loop waits in kCheckMs slices until WaitFinished reports
    // true. m_lastPercent is reset so the first progress of each upload is always posted.
    void Watch(CBulkUpload& job) override {
        m_lastPercent = -1;
        job.Resume();
        // The worker ends by itself: after the last byte, a failed write or the stop.
        while (!job.WaitFinished(CStopToken::kCheckMs)) {
        }
    }
    void Progress(UploadMode, int total, int sent) override {
        // A post per percent keeps the view's queue short whatever the chunk size.
        const int percent = int(qint64(sent) * 100 / qMax(total, 1));
        // exchange stores the new percent and returns the old one. If they are equal, that percent
        // was already posted and this call is dropped.
        if (percent == m_lastPercent.exchange(percent)) {
            return;
        }
        m_post([row = m_row, total, sent](IMultiRunView& view) { view.UploadProgress(row, total, sent); });
    }

    // Only Failure texts are kept, and a later failure overwrites an earlier one.
    void ShowResultText(ResultKind kind, const QString& text) override {
        if (kind == ResultKind::Failure) {
            m_failure = text;
        }
    }
    void ShowBatchFileError(int messageId) override { m_failure = LoadString(messageId); }

    // Why the terminal did not pass; empty when it did.
    QString Reason(const TerminalRunOutcome& outcome) const {
        // A terminal passes only when it reached the Ran stage and its summary completed. An
        // "interrupted" record then reads as stopped whatever failure text was kept.
        if (outcome.stage == TerminalRunOutcome::Stage::Ran && outcome.summary.Completed()) {
            return QString();
        }
        if (outcome.record.result == QLatin1String("interrupted")) {
            return QCoreApplication::translate("MultiTerminalRun", "已停止");
        }
        return m_failure;
    }

private:
    int m_row;
    QString m_port;
    int m_firstBaud;
    Post m_post;
    CStepReporter* m_steps = nullptr;
    QString m_failure;
    QString m_endingStep;
    std::atomic<int> m_lastPercent{-1};
};

} // namespace

CMultiTerminalRun::CMultiTerminalRun(IMultiRunView& view, QObject& context) : m_view(view), m_context(context) {}

// The stop is requested before joining so that waits on m_stop end within kCheckMs and the worker
// can return.
CMultiTerminalRun::~CMultiTerminalRun() {
    m_stop.Request();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

bool CMultiTerminalRun::Start(const QString& batchFile, const std::vector<MultiRunTerminal>& terminals,
                              int firstBaud, const protocol::ProtocolConstants& constants) {
    // If the last run finished but was not joined, it is joined here. Assigning to a joinable
    // std::thread would call std::terminate.
    if (m_running) {
        return false;
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // Reset clears the previous stop; without it, a run after Stop would end at once. The
    // arguments are copied into the thread, so the caller's vector may change after Start returns.
    m_stop.Reset();
    m_running = true;
    m_thread = std::thread(&CMultiTerminalRun::Run, this, batchFile, terminals, firstBaud, constants);
    return true;
}

void CMultiTerminalRun::Post(std::function<void(IMultiRunView&)> call) {
    // The queued connection runs the call from m_context's event loop, never inline on the worker
    // thread.
    QMetaObject::invokeMethod(
        &m_context, [this, call = std::move(call)] { call(m_view); }, Qt::QueuedConnection);
}

// Blocks the calling worker until the view answers, and returns false (Cancel) when a stop comes
// first. The reply lives in a shared pointer because the answer callback may fire after AskView
// has already returned.
bool CMultiTerminalRun::AskView(Question question, const QString& text) {
    struct Reply {
        std::mutex mutex;
        bool done = false;
        bool ok = false;
    };
    auto reply = std::make_shared<Reply>();
    Post([reply, question, text](IMultiRunView& view) {
        view.Ask(question, text, [reply](bool ok) {
            std::lock_guard lock(reply->mutex);
            reply->done = true;
            reply->ok = ok;
        });
    });
    while (m_stop.SleepFor(CStopToken::kCheckMs)) {
        std::lock_guard lock(reply->mutex);
        if (reply->done) {
            return reply->ok;
        }
    }
    return false;
}

void CMultiTerminalRun::Run(QString batchFile, std::vector<MultiRunTerminal> terminals, int firstBaud,
                            protocol::ProtocolConstants constants) {
    // A single CRunAnswers is shared by every terminal through TerminalRunShared, so each question
    // goes out through one AskView.
    CRunAnswers answers([this](Question question, const QString& text) { return AskView(question, text); }, m_stop);
    TerminalRunShared shared{batchFile, answers};
    const auto post = [this](std::function<void(IMultiRunView&)> call) { Post(std::move(call)); };
    RunOnEveryTerminal(int(terminals.size()), [&](int i) {
        const MultiRunTerminal& terminal = terminals[size_t(i)];
        // The link goes first: it closes the port before what it reports to goes.
        CTrafficRecorder recorder(constants);
        recorder.AddConsumer([&post, row = terminal.row](const TrafficRecord& record) {
            post([row, record](IMultiRunView& view) { view.TrafficRecorded(row, record); });
        });
        CPostingTerminal side(terminal.row, terminal.port, firstBaud, post);
        CDevLink link(constants);
        link.SetStopToken(&m_stop);
        link.SetTrafficSink(&recorder);
        link.SetUploadMonitor(&side);
        const TerminalRunOutcome outcome = RunBatchOnTerminal(link, terminal.port, shared, side);
        // Reason is computed here, before side is destroyed at the end of the callback, and the
        // result travels by value in the post.
        post([row = terminal.row, outcome, reason = side.Reason(outcome)](IMultiRunView& view) {
            view.TerminalEnded(row, outcome, reason);
        });
    });
    // Read only after every terminal has returned. The atomic lets the GUI thread read it safely.
    m_pictureDecodes = shared.pictures.DecodeCount();
    // m_running is cleared inside the queued call, so IsRunning turns false on the view's thread
    // together with RunEnded, after every earlier TerminalEnded.
    Post([this](IMultiRunView& view) {
        m_running = false;
        view.RunEnded();
    });
}

} // namespace BATCHCMD
