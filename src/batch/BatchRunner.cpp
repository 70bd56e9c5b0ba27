#include "batch/BatchRunner.h"

#include "app/RegularFile.h"
#include "app/ResultReporter.h"
#include "link/DevCommands.h"
#include "resources/StringTable.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <unordered_map>

namespace BATCHCMD {

namespace {

constexpr int kStandardRepeatQuestion = 20164;
constexpr int kPausing = 20165;
constexpr int kIdleText = 57345;
constexpr int kPcBaudSet = 20542;
constexpr int kPcBaudFailed = 20543;

// The cursor of a run: the record to carry out next.
using Cursor = CBatchCmdList::const_iterator;

// The file's number of every record: repeats move the cursor anywhere, so each
// record's number is looked up rather than counted.
using StepNumbers = std::unordered_map<const CBatchCmdData*, int>;

// Whether a SendPicture record stores into the slot of a SavePicture record right
// after it, which then runs no more on its own. A terminal that answered only the
// handshake has no stored upload, so there the two stay separate steps.
void TakeMergedSlot(const CBatchCmdList& list, Cursor& cursor, IBatchRunHost& host, const StepNumbers& numbers,
                    BatchStep& step) {
    if (cursor == list.end() || cursor->kind != CmdKind::SavePicture || cursor->unavailable != SkipReason::None ||
        host.IsLegacyTerminal()) {
        return;
    }
    step.mergedSlot = cursor->id;
    step.mergedNumber = numbers.at(&*cursor);
    ++cursor;
}

// Waits the pause's time in slices, telling the observer what is left; false when a stop cut it short.
bool RunPause(const BatchStep& step, IBatchRunHost& host, IBatchRunObserver& observer) {
    const int elapse = step.record.elapse;
    if (elapse < 0) {
        return true;
    }
    IResultReporter& reporter = host.Reporter();
    CWaitCursor wait(reporter);
    reporter.ShowResult(ResultKind::Info, kPausing);
    // The wait may handle no window messages, so the report is painted now.
    reporter.RepaintMainWindow();
    int left = elapse;
    do {
        observer.PauseRemaining(step, left);
        const int slice = std::min(left, kPauseTickMs);
        host.Wait(slice);
        left -= slice;
    } while (left > 0 && !host.StopRequested());
    reporter.ShowResultText(ResultKind::Plain, LoadString(kIdleText));
    return !host.StopRequested();
}

bool RunPcBaud(const CBatchCmdData& record, IBatchRunHost& host) {
    const bool ok = host.PortBaud() == record.baud || host.SetPcBaud(record.baud);
    host.Reporter().ShowResult(ok ? ResultKind::Success : ResultKind::Failure, ok ? kPcBaudSet : kPcBaudFailed);
    return ok;
}

// A missing or unplayable sound is no failure, but a pipe or a device would hold
// the player (and the program with it) for ever, so it is never handed over.
bool RunSound(const CBatchCmdData& record, IBatchRunHost& host) {
    const QString path = record.path.Text();
    QString reason;
    if (QFileInfo::exists(path) && !IsRegularFile(path, &reason)) {
        host.Reporter().ShowResultText(
            ResultKind::Failure,
            QCoreApplication::translate("BatchRunner", "无法播放声音文件 %1：%2").arg(path, reason));
        return false;
    }
    host.PlaySound(path);
    return true;
}

// Carries out one record; Repeat may move the cursor back or forward.
bool RunStep(const CBatchCmdList& list, const BatchStep& step, Cursor& cursor, IBatchRunHost& host,
             IBatchRunObserver& observer) {
    const CBatchCmdData& record = step.record;
    switch (record.kind) {
    case CmdKind::SetMode:
        return host.SetMode(record.mode);
    case CmdKind::SetBaud:
        return host.SetBaud(record.baud);
    case CmdKind::ClearScreen:
        return host.ClearScreen();
    case CmdKind::SendPicture:
        return host.SendPictureFile(record.path.Text(), record.keepAspectRatio != 0, record.bkColor, step.mergedSlot);
    case CmdKind::SavePicture:
        return host.SavePicture(record.id);
    case CmdKind::ShowPicture:
        return host.ShowPicture(record.id);
    case CmdKind::ClearPicture:
        return host.ClearPicture(record.id);
    case CmdKind::ClearAllPictures:
        return host.ClearAllPictures();
    case CmdKind::SendFont:
        return host.SendFont(record.path.Text(), record.size);
    case CmdKind::ShowText:
        return host.ShowText(TextRecord{
            record.position.x, record.position.y, {record.font.width, record.font.height}, record.text.Text()});
    case CmdKind::SetColor: {
        const bool ok = host.SetColor(ColorPair{record.fore, record.back});
        host.Wait(kColorSettleMs);
        return ok;
    }
    case CmdKind::Anchor:
        return true;
    case CmdKind::Repeat:
        if (host.AskRepeat(RepeatQuestion(record.prompt.Text()))) {
            if (const Cursor anchor = FindAnchor(list, record.anchor.Text()); anchor != list.end()) {
                cursor = anchor;
            }
        }
        return true;
    case CmdKind::Message:
        return record.message.IsEmpty() || host.ShowMessage(record.message.Text());
    case CmdKind::Pause:
        return RunPause(step, host, observer);
    case CmdKind::Sound:
        return RunSound(record, host);
    case CmdKind::SetPCBaud:
        return RunPcBaud(record, host);
    }
    return true;
}

// The outcome of a step that ran: a failure while a stop was requested is the stop's doing.
StepResult ResultOf(bool ok, const BatchStep& step, IBatchRunHost& host) {
    if (ok) {
        return {};
    }
    if (host.StopRequested()) {
        return {StepOutcome::Stopped, {}, SkipReason::None};
    }
    // A Message fails only when it is answered Cancel.
    if (step.record.kind == CmdKind::Message) {
        return {StepOutcome::Cancelled, {}, SkipReason::None};
    }
    return {StepOutcome::Failed, host.LastReportText(), SkipReason::None};
}

// Settles, then carries out a step that can run; a stop before it or during the settling ends it unstarted.
StepResult CarryOut(const CBatchCmdList& list, BatchStep& step, Cursor& cursor, IBatchRunHost& host,
                    IBatchRunObserver& observer, const StepNumbers& numbers) {
    if (host.StopRequested()) {
        return {StepOutcome::Stopped, {}, SkipReason::None};
    }
    if (step.record.kind == CmdKind::SendPicture) {
        TakeMergedSlot(list, cursor, host, numbers, step);
    }
    observer.StepStarted(step);
    host.UpdateCommandStates();
    host.Reporter().RepaintMainWindow();
    host.Wait(kStepSettleMs);
    if (host.StopRequested()) {
        return {StepOutcome::Stopped, {}, SkipReason::None};
    }
    return ResultOf(RunStep(list, step, cursor, host, observer), step, host);
}

} // namespace

IResultReporter& CDevCommandsRunHost::Reporter() {
    return m_commands.Reporter();
}

SkipReason CDevCommandsRunHost::WhySkipped(CmdKind kind) {
    return WhyUnavailable(kind, m_commands.Link());
}

bool CDevCommandsRunHost::StopRequested() {
    return m_commands.Link().StopRequested();
}

bool CDevCommandsRunHost::IsLegacyTerminal() {
    const CDevLink& link = m_commands.Link();
    return link.IsConnected() && link.Info().legacyTerminal != 0;
}

int CDevCommandsRunHost::PortBaud() {
    return m_commands.Link().Port().ConfiguredBaud();
}

bool CDevCommandsRunHost::SetPcBaud(int baud) {
    return m_commands.Link().SetPcBaud(baud);
}

bool CDevCommandsRunHost::SetMode(int mode) {
    return m_commands.SetMode(mode);
}

bool CDevCommandsRunHost::SetBaud(int baud) {
    return m_commands.SetBaud(baud);
}

bool CDevCommandsRunHost::ClearScreen() {
    return m_commands.ClearScreen();
}

bool CDevCommandsRunHost::SavePicture(int slot) {
    return m_commands.SavePicture(slot);
}

bool CDevCommandsRunHost::ShowPicture(int slot) {
    return m_commands.ShowPicture(slot);
}

bool CDevCommandsRunHost::ClearPicture(int slot) {
    return m_commands.ClearPicture(slot);
}

bool CDevCommandsRunHost::ClearAllPictures() {
    return m_commands.ClearAllPictures();
}

bool CDevCommandsRunHost::ShowText(const TextRecord& text) {
    return m_commands.ShowText(text);
}

bool CDevCommandsRunHost::SetColor(const ColorPair& colors) {
    return m_commands.SetColor(colors);
}

CBatchCmdList::const_iterator FindAnchor(const CBatchCmdList& list, QStringView name) {
    return std::find_if(list.begin(), list.end(), [name](const CBatchCmdData& record) {
        return record.kind == CmdKind::Anchor && name.compare(record.name.Text(), Qt::CaseInsensitive) == 0;
    });
}

QString RepeatQuestion(const QString& prompt) {
    return prompt.isEmpty() ? LoadString(kStandardRepeatQuestion) : prompt;
}

BatchRunSummary RunBatchSteps(const CBatchCmdList& list, IBatchRunHost& host, IBatchRunObserver& observer) {
    StepNumbers numbers;
    for (const CBatchCmdData& record : list) {
        numbers.emplace(&record, int(numbers.size()) + 1);
    }
    BatchRunSummary summary;
    Cursor cursor = list.begin();
    while (cursor != list.end()) {
        const CBatchCmdData& record = *cursor;
        BatchStep step{record, numbers.at(&record)};
        ++cursor;
        const SkipReason why =
            record.unavailable != SkipReason::None ? record.unavailable : host.WhySkipped(record.kind);
        if (why != SkipReason::None && !host.StopRequested()) {
            ++summary.skipped;
            observer.StepEnded(step, {StepOutcome::Skipped, {}, why});
            continue;
        }
        const StepResult result = CarryOut(list, step, cursor, host, observer, numbers);
        observer.StepEnded(step, result);
        if (result.outcome != StepOutcome::Done) {
            summary.ending = result.outcome;
            summary.endStep = step.number;
            summary.reason = result.reason;
            return summary;
        }
        ++summary.done;
    }
    return summary;
}

bool RunBatchCommands(const CBatchCmdList& list, IBatchRunHost& host) {
    IBatchRunObserver none;
    return RunBatchSteps(list, host, none).Completed();
}

} // namespace BATCHCMD
