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

// One step as it is carried out: the record, its position in the list (counted
// from 1) and, for a picture stored on the way, the slot of the SavePicture
// record merged into it (-1 when none was merged).
struct BatchStep {
    const CBatchCmdData& record;
    int number;
    int mergedSlot = -1;
};

// What the command loop asks of the program that runs it: the desktop window,
// the command-line tool and the tests each carry these out in their own way.
// Every call comes from the thread that runs the loop.
class IBatchRunHost {
public:
    virtual ~IBatchRunHost() = default;

    // Where the PC steps report (the pause and the PC baud rate) and the wait cursor.
    virtual IResultReporter& Reporter() = 0;
    // Whether a kind can run on the terminal as it is now; asked again for every record.
    virtual bool IsAvailable(CmdKind kind) = 0;

    // A step is about to run; false stops the run here (the user interrupted it).
    virtual bool BeginStep(const BatchStep& step) {
        Q_UNUSED(step);
        return true;
    }
    // The step has run; ok is its outcome.
    virtual void EndStep(const BatchStep& step, bool ok) {
        Q_UNUSED(step);
        Q_UNUSED(ok);
    }
    // Recomputes the enabled state of menus and buttons before a step.
    virtual void UpdateCommandStates() {}
    // Blocks for this many milliseconds without handling window messages.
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
    bool IsAvailable(CmdKind kind) override;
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

// Carries out the records in order until the end of the list (true), a step that
// fails, a cancelled Message or an interruption (false). Records whose kind is
// not available when they are reached are skipped. Runs on the host's thread
// and returns only when the run has ended.
bool RunBatchCommands(const CBatchCmdList& list, IBatchRunHost& host);

} // namespace BATCHCMD
