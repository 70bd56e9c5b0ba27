/*
 * Runs one batch file on one terminal, with each terminal on a thread of its own.
 * RunBatchOnTerminal times RunConnected and then fills the run record. RunConnected connects
 * through the caller's side, loads the file and runs its steps through a CTerminalRunHost. The
 * host passes questions, sounds and pictures to what the terminals share. CRunAnswers is the one
 * piece of state the threads touch together, keyed by each terminal's question count.
 */
#include "batch/TerminalRun.h"

#include "batch/BatchSoundPlayer.h"
#include "fonts/FontLibrary.h"
#include "link/DevCommands.h"
#include "link/DevLink.h"
#include "link/SlotCatalogue.h"
#include "link/StopToken.h"
#include "pictures/PictureTransfer.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <chrono>
#include <thread>
#include <vector>

namespace BATCHCMD {

// The first caller for a number inserts an unanswered entry and asks; any later caller for that
// number waits for the answer. For example, if terminal A reaches question 0 first it asks, and B
// blocks until A's answer is stored. Asking is skipped, giving false, once the stop is requested.
bool CRunAnswers::Answer(int number, Question question, const QString& text) {
    std::unique_lock lock(m_mutex);
    if (m_answers.try_emplace(number).second) {
        // The lock is released while the asker runs, so other terminals can record or wait on
        // their own questions meanwhile.
        lock.unlock();
        const bool ok = !m_stop.IsRequested() && m_asker(question, text);
        lock.lock();
        m_answers[number] = {true, ok};
        m_changed.notify_all();
        return ok;
    }
    // This reference stays valid while the lock is dropped in wait_for, because std::map does not
    // move entries when others are inserted.
    const Entry& entry = m_answers[number];
    while (!entry.answered) {
        if (m_stop.IsRequested()) {
            return false;
        }
        // A timed wait lets a waiter notice the stop even when nobody notifies.
        m_changed.wait_for(lock, std::chrono::milliseconds(CStopToken::kCheckMs));
    }
    return entry.ok;
}

void CTerminalRunHost::Wait(int milliseconds) {
    SleepUnlessStopped(Commands().Link().StopToken(), milliseconds);
}

// Repeat and Message share one counter, so the n-th question of either kind lines up across
// terminals.
bool CTerminalRunHost::AskRepeat(const QString& text) {
    return m_shared.answers.Answer(m_questions++, Question::Repeat, text);
}

bool CTerminalRunHost::ShowMessage(const QString& text) {
    return m_shared.answers.Answer(m_questions++, Question::Message, text);
}

void CTerminalRunHost::PlaySound(const QString& path) {
    if (m_shared.sound != nullptr) {
        m_shared.sound->Play(path);
    }
}

// The picture is fitted to the connected terminal's reported size and pixel format. False when the
// shared pictures give none, and then nothing is sent.
bool CTerminalRunHost::SendPictureFile(const QString& path, bool keepAspect, quint32 background, int slot) {
    const CDevInfo& info = Commands().Link().Info();
    const PictureFit fit{info.width, info.height, info.pixelFormat, background, keepAspect};
    std::optional<CFittedPicture> picture = m_shared.pictures.Open(path, fit, Reporter());
    return picture && SendFittedPicture(*picture, path, slot, Commands());
}

// Nothing is sent when loading the font fails.
bool CTerminalRunHost::SendFont(const QString& path, CmdSize size) {
    CFontLibrary library;
    return library.LoadFontLibrary(path, size.width, size.height, Reporter()) &&
           library.SendFontLibrary(Commands());
}

namespace {

// Each way out sets the stage. A failed connect counts as Interrupted only if the stop was
// requested.
void RunConnected(CDevLink& link, TerminalRunShared& shared, ITerminalRunSide& side, TerminalRunOutcome& outcome) {
    RunRecord& record = outcome.record;
    if (!side.Connect(link)) {
        const bool stopped = link.StopRequested();
        outcome.stage = stopped ? TerminalRunOutcome::Stage::Interrupted : TerminalRunOutcome::Stage::NoTerminal;
        record.result = stopped ? QStringLiteral("interrupted") : QStringLiteral("no terminal");
        return;
    }
    record.version = link.Info().versionText;
    record.width = link.Info().width;
    record.height = link.Info().height;
    record.slotCount = link.Info().maxPictures;
    // This is set before loading, so a file that fails to load leaves "failed" in the record.
    record.result = QStringLiteral("failed");

    CBatchCmdList list;
    if (!LoadBatchFileToRun(list, shared.batchFile, link, side.Alerts(), side.Reporter())) {
        outcome.stage = TerminalRunOutcome::Stage::NotLoaded;
        return;
    }
    CStepReporter steps;
    CDevCommands commands(link, steps);
    CSlotCatalogue catalogue(link, CSlotCatalogue::DefaultFolder());
    commands.SetSlotCatalogue(&catalogue);
    CTerminalRunHost host(commands, steps, shared);
    const BatchRunSummary summary = RunBatchSteps(list, host, side.Observer(link, steps, list));
    outcome.stage = TerminalRunOutcome::Stage::Ran;
    outcome.summary = summary;
    // Completed gives "passed", a Stopped ending gives "interrupted", and any other ending gives
    // "failed".
    record.result = summary.Completed()                      ? QStringLiteral("passed")
                    : summary.ending == StepOutcome::Stopped ? QStringLiteral("interrupted")
                                                             : QStringLiteral("failed");
    if (!summary.Completed()) {
        record.failedStep = summary.endStep;
        record.failedStepText = side.EndingStepText();
    }
    // Restart is advised only when the run was stopped and the link reports its payload cut short.
    outcome.restartAdvised = summary.ending == StepOutcome::Stopped && link.PayloadCutShort();
}

} // namespace

// The record's time, duration and identity fields are filled whatever stage the run reached,
// including when no terminal connected.
TerminalRunOutcome RunBatchOnTerminal(CDevLink& link, const QString& port, TerminalRunShared& shared,
                                      ITerminalRunSide& side) {
    TerminalRunOutcome outcome;
    const QDateTime started = QDateTime::currentDateTime();
    QElapsedTimer timer;
    timer.start();
    RunConnected(link, shared, side, outcome);
    RunRecord& record = outcome.record;
    record.time = started;
    record.durationMs = timer.elapsed();
    record.host = HostName();
    // The link's device path is preferred, and the given port is used when the link reports an
    // empty one.
    record.port = link.Port().DevicePath().isEmpty() ? port : link.Port().DevicePath();
    record.stableName = StableSerialName(record.port);
    record.batchFile = shared.batchFile;
    record.batchSha256 = FileSha256(shared.batchFile);
    return outcome;
}

// A count of zero or less starts no thread and returns at once. qMax keeps a negative count from
// becoming a huge reserve.
void RunOnEveryTerminal(int count, const std::function<void(int index)>& run) {
    std::vector<std::thread> threads;
    threads.reserve(size_t(qMax(count, 0)));
    for (int i = 0; i < count; ++i) {
        threads.emplace_back(run, i);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

} // namespace BATCHCMD
