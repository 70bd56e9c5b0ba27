#pragma once

#include "app/ResultReporter.h"
#include "batch/BatchFile.h"
#include "batch/BatchRunner.h"
#include "batch/RunRecords.h"
#include "pictures/SharedPictures.h"

#include <QString>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

class CBatchSoundPlayer;
class CDevCommands;
class CDevLink;
class CStopToken;

// A batch run on one terminal or on several at once, each terminal with a link
// and a thread of its own: the command-line tool and the desktop's window of
// several terminals both run their terminals through here.
namespace BATCHCMD {

// Keeps what a step reported last, for its line and for the reason of a failure.
class CStepReporter : public IResultReporter {
public:
    void ShowResultText(ResultKind kind, const QString& text) override {
        if (kind == ResultKind::Info || kind == ResultKind::Success || kind == ResultKind::Failure) {
            m_text = text;
        }
    }
    QString Take() { return std::exchange(m_text, QString()); }
    const QString& Peek() const { return m_text; }

private:
    QString m_text;
};

enum class Question { Repeat, Message };

// The answers of a run's Message and Repeat steps, one for every terminal: the
// first terminal that reaches its n-th question asks it, and every terminal gets
// that answer to its own n-th question (all run the same file, so the n-th
// question is the same step for all). A terminal waiting for an answer while the
// stop is requested gets Cancel.
class CRunAnswers {
public:
    // Asks the question on the asking terminal's thread and returns true for OK.
    using Asker = std::function<bool(Question question, const QString& text)>;

    CRunAnswers(Asker asker, const CStopToken& stop) : m_asker(std::move(asker)), m_stop(stop) {}

    // The answer to a terminal's question number (0 for its first one).
    bool Answer(int number, Question question, const QString& text);

private:
    struct Entry {
        bool answered = false;
        bool ok = false;
    };

    Asker m_asker;
    const CStopToken& m_stop;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<int, Entry> m_answers; // present: asked (answered or not yet)
};

// What the terminals of one run share.
struct TerminalRunShared {
    QString batchFile;
    CRunAnswers& answers;
    CBatchSoundPlayer* sound = nullptr; // nullptr: Sound steps play nothing
    CSharedPictures pictures = {};
};

// The host of one terminal of a run: the terminal's link, the shared answers, the
// pictures decoded once for all terminals, waits that the link's stop cuts short.
class CTerminalRunHost : public CDevCommandsRunHost {
public:
    CTerminalRunHost(CDevCommands& commands, CStepReporter& reports, TerminalRunShared& shared)
        : CDevCommandsRunHost(commands), m_reports(reports), m_shared(shared) {}

    QString LastReportText() override { return m_reports.Peek(); }
    void Wait(int milliseconds) override;
    bool AskRepeat(const QString& text) override;
    bool ShowMessage(const QString& text) override;
    void PlaySound(const QString& path) override;
    bool SendPictureFile(const QString& path, bool keepAspect, quint32 background, int slot) override;
    bool SendFont(const QString& path, CmdSize size) override;

private:
    CStepReporter& m_reports;
    TerminalRunShared& m_shared;
    int m_questions = 0;
};

// What the caller does for one terminal of a run; every call comes from that terminal's thread.
class ITerminalRunSide {
public:
    virtual ~ITerminalRunSide() = default;

    // Finds the terminal and connects the link; reports why not. Ends early once
    // the link's stop is requested.
    virtual bool Connect(CDevLink& link) = 0;
    // Where the batch file's loader reports.
    virtual IResultReporter& Reporter() = 0;
    virtual IBatchFileAlerts& Alerts() = 0;
    // Watches the steps once the file has loaded; steps is where the steps report.
    virtual IBatchRunObserver& Observer(const CDevLink& link, CStepReporter& steps, const CBatchCmdList& list) = 0;
    // The words for the step the run ended at, for the results file.
    virtual QString EndingStepText() = 0;
};

// How the run on one terminal ended.
struct TerminalRunOutcome {
    enum class Stage { NoTerminal, Interrupted, NotLoaded, Ran };
    Stage stage = Stage::NoTerminal;
    BatchRunSummary summary;
    bool restartAdvised = false; // an upload stopped midway: the terminal waits for the rest until restarted
    RunRecord record;            // every field filled in
};

// Connects the link at port, loads the batch file and runs it; the link's stop
// token ends it early. Runs on the caller's thread and returns when the run has ended.
TerminalRunOutcome RunBatchOnTerminal(CDevLink& link, const QString& port, TerminalRunShared& shared,
                                      ITerminalRunSide& side);

// Calls run(0) … run(count − 1) each on a thread of its own and returns once all have returned.
void RunOnEveryTerminal(int count, const std::function<void(int index)>& run);

} // namespace BATCHCMD
