#pragma once

#include "batch/BatchCmd.h"
#include "link/DevLink.h"

#include <QString>

class CDevCommands;
class IResultReporter;

namespace BATCHCMD {

// How long the loop lets the terminal settle before each step, and after a colour change, in milliseconds.
constexpr int kStepSettleMs = 60;
constexpr int kColorSettleMs = 450;
// How often a Pause tells the observer the time it has left, in milliseconds.
constexpr int kPauseTickMs = 100;

// One step as it is carried out: the record, its number in the file (counted
// from 1, every command of the file counted, skipped ones too) and, for a picture
// stored on the way, the slot and the number of the SavePicture record merged
// into it (-1 and 0 when none was merged).
struct BatchStep {
    const CBatchCmdData& record;
    int number;
    int mergedSlot = -1;
    int mergedNumber = 0;
};

// How one step ended.
enum class StepOutcome {
    Done,      // carried out with success
    Failed,    // the operation failed; the reason says how
    Cancelled, // a Message answered Cancel
    Skipped,   // not carried out: the terminal cannot (SkipReason says why)
    Stopped,   // a stop was requested before or while it ran
};

struct StepResult {
    StepOutcome outcome = StepOutcome::Done;
    QString reason;                        // Failed: what the step reported last, may be empty
    SkipReason skipped = SkipReason::None; // Skipped: why
};

// How a run ended: its last step's outcome (Done when it reached the end of the
// list) and where, with the counts of the steps carried out and skipped.
struct BatchRunSummary {
    StepOutcome ending = StepOutcome::Done;
    int endStep = 0; // the file's number of the step the run ended at; 0 when it reached the end
    QString reason;  // of a failed last step
    int done = 0;    // steps carried out with success, a repeated step each time
    int skipped = 0; // steps skipped, a repeated step each time
    bool Completed() const { return ending == StepOutcome::Done; }
};

// Watches a run step by step: the desktop's run panel, the command-line tool's
// step lines, the tests. Every call comes from the thread that runs the loop.
class IBatchRunObserver {
public:
    virtual ~IBatchRunObserver() = default;

    // The step is about to run (before the settling wait every step starts with).
    virtual void StepStarted(const BatchStep& step) { Q_UNUSED(step); }
    // The step has ended; a skipped step, and one the run stopped at before it
    // started, end without having started.
    virtual void StepEnded(const BatchStep& step, const StepResult& result) {
        Q_UNUSED(step);
        Q_UNUSED(result);
    }
    // A Pause step waits: the milliseconds it has left, first the whole time,
    // then about every kPauseTickMs down to the last slice.
    virtual void PauseRemaining(const BatchStep& step, int remainingMs) {
        Q_UNUSED(step);
        Q_UNUSED(remainingMs);
    }
};

// What the command loop asks of the program that runs it: the desktop window,
// the command-line tool and the tests each carry these out in their own way.
// Every call comes from the thread that runs the loop.
class IBatchRunHost {
public:
    virtual ~IBatchRunHost() = default;

    // Where the PC steps report (the pause and the PC baud rate) and the wait cursor.
    virtual IResultReporter& Reporter() = 0;
    // Why a kind cannot run on the terminal as it is now (None when it can); asked again for every record.
    virtual SkipReason WhySkipped(CmdKind kind) = 0;
    // True once the run is to stop: the loop starts no further step, and a step
    // that fails or a wait that ends while this holds counts as stopped. The
    // terminal operations and Wait end early by themselves when it turns true.
    virtual bool StopRequested() { return false; }
    // What the last step told the user last (its failure text when it failed), for
    // the observer; empty when the host does not keep it.
    virtual QString LastReportText() { return {}; }

    // Recomputes the enabled state of menus and buttons before a step.
    virtual void UpdateCommandStates() {}
    // Waits this many milliseconds, or less once StopRequested turns true.
    virtual void Wait(int milliseconds) = 0;

    // The question of a Repeat step (its text already chosen); true for OK.
    virtual bool AskRepeat(const QString& text) = 0;
    // The box of a Message step with OK and Cancel; true for OK.
    virtual bool ShowMessage(const QString& text) = 0;
    // Starts playing a wave file and returns at once; a file that cannot be played is ignored.
    virtual void PlaySound(const QString& path) = 0;
    // Fits the picture file to the terminal and sends it, storing it in slot (-1: show only); reports itself.
    virtual bool SendPictureFile(const QString& path, bool keepAspect, quint32 background, int slot) = 0;
    // Loads the font library with this glyph size and sends it; reports itself.
    virtual bool SendFont(const QString& path, CmdSize size) = 0;

    // The terminal: whether it answered only the handshake, the rate of the open
    // port (0 when closed), and the reporting operations.
    virtual bool IsLegacyTerminal() = 0;
    virtual int PortBaud() = 0;
    // Changes the rate of the open port only; reports nothing.
    virtual bool SetPcBaud(int baud) = 0;
    virtual bool SetMode(int mode) = 0;
    virtual bool SetBaud(int baud) = 0;
    virtual bool ClearScreen() = 0;
    virtual bool SavePicture(int slot) = 0;
    virtual bool ShowPicture(int slot) = 0;
    virtual bool ClearPicture(int slot) = 0;
    virtual bool ClearAllPictures() = 0;
    virtual bool ShowText(const TextRecord& text) = 0;
    virtual bool SetColor(const ColorPair& colors) = 0;
};

// A host whose terminal is a real link: availability, the port and the
// terminal operations go to the reporting commands of that link.
class CDevCommandsRunHost : public IBatchRunHost {
public:
    explicit CDevCommandsRunHost(CDevCommands& commands) : m_commands(commands) {}

    IResultReporter& Reporter() override;
    SkipReason WhySkipped(CmdKind kind) override;
    // The link's stop token.
    bool StopRequested() override;
    bool IsLegacyTerminal() override;
    int PortBaud() override;
    bool SetPcBaud(int baud) override;
    bool SetMode(int mode) override;
    bool SetBaud(int baud) override;
    bool ClearScreen() override;
    bool SavePicture(int slot) override;
    bool ShowPicture(int slot) override;
    bool ClearPicture(int slot) override;
    bool ClearAllPictures() override;
    bool ShowText(const TextRecord& text) override;
    bool SetColor(const ColorPair& colors) override;

protected:
    CDevCommands& Commands() { return m_commands; }

private:
    CDevCommands& m_commands;
};

// The first Anchor record of the list, counted from its head, whose name equals
// name regardless of letter case (an empty name equals an empty name); end() when none.
CBatchCmdList::const_iterator FindAnchor(const CBatchCmdList& list, QStringView name);

// The text of a Repeat question: the prompt, or the standard question when it is empty.
QString RepeatQuestion(const QString& prompt);

// Carries out the records in order until the end of the list, a step that fails,
// a cancelled Message or a stop, telling the observer about every step. Records
// whose kind the terminal cannot carry out when they are reached (and records
// loaded unread for that reason) are skipped. Runs on the host's thread and
// returns only when the run has ended.
BatchRunSummary RunBatchSteps(const CBatchCmdList& list, IBatchRunHost& host, IBatchRunObserver& observer);
// The same without an observer: true when the end of the list was reached.
bool RunBatchCommands(const CBatchCmdList& list, IBatchRunHost& host);

} // namespace BATCHCMD
