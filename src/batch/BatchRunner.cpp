#include "batch/BatchRunner.h"

#include "app/RegularFile.h"
#include "app/ResultReporter.h"
#include "link/DevCommands.h"
#include "resources/StringTable.h"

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

// The slot a SendPicture record stores into: that of a SavePicture record right
// after it, which then runs no more on its own. A terminal that answered only the
// handshake has no stored upload, so there the two stay separate steps.
int TakeMergedSlot(const CBatchCmdList& list, Cursor& cursor, IBatchRunHost& host) {
    if (cursor == list.end() || cursor->kind != CmdKind::SavePicture || host.IsLegacyTerminal()) {
        return -1;
    }
    return (cursor++)->id;
}

bool RunPause(const CBatchCmdData& record, IBatchRunHost& host) {
    if (record.elapse < 0) {
        return true;
    }
    IResultReporter& reporter = host.Reporter();
    CWaitCursor wait(reporter);
    reporter.ShowResult(ResultKind::Info, kPausing);
    // The wait handles no window messages, so the report is painted now or not at all.
    reporter.RepaintMainWindow();
    host.Wait(record.elapse);
    reporter.ShowResultText(ResultKind::Plain, LoadString(kIdleText));
    return true;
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
        host.Reporter().ShowResultText(ResultKind::Failure,
                                       QStringLiteral("无法播放声音文件 %1：%2").arg(path, reason));
        return false;
    }
    host.PlaySound(path);
    return true;
}

// Carries out one record; Repeat may move the cursor back or forward.
bool RunStep(const CBatchCmdList& list, const BatchStep& step, Cursor& cursor, IBatchRunHost& host) {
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
        return RunPause(record, host);
    case CmdKind::Sound:
        return RunSound(record, host);
    case CmdKind::SetPCBaud:
        return RunPcBaud(record, host);
    }
    return true;
}

} // namespace

IResultReporter& CDevCommandsRunHost::Reporter() {
    return m_commands.Reporter();
}

bool CDevCommandsRunHost::IsAvailable(CmdKind kind) {
    return IsBatchCmdAvailable(kind, m_commands.Link());
}

bool CDevCommandsRunHost::IsLegacyTerminal() {
    const CDevLink& link = m_commands.Link();
    return link.IsConnected() && link.Info().legacyTerminal != 0;
}

int CDevCommandsRunHost::PortBaud() {
    return m_commands.Link().Port().ConfiguredBaud();
}

bool CDevCommandsRunHost::SetPcBaud(int baud) {
    return m_commands.Link().Port().SetPcBaud(baud);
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

bool RunBatchCommands(const CBatchCmdList& list, IBatchRunHost& host) {
    // Repeats move the cursor anywhere, so each record's position is looked up rather than counted.
    std::unordered_map<const CBatchCmdData*, int> numbers;
    for (const CBatchCmdData& record : list) {
        numbers.emplace(&record, int(numbers.size()) + 1);
    }
    Cursor cursor = list.begin();
    bool result = true;
    while (cursor != list.end() && result) {
        const CBatchCmdData& record = *cursor;
        const int number = numbers[&record];
        ++cursor;
        if (!host.IsAvailable(record.kind)) {
            continue;
        }
        const int mergedSlot = record.kind == CmdKind::SendPicture ? TakeMergedSlot(list, cursor, host) : -1;
        const BatchStep step{record, number, mergedSlot};
        if (!host.BeginStep(step)) {
            return false;
        }
        host.UpdateCommandStates();
        host.Reporter().RepaintMainWindow();
        host.Wait(kStepSettleMs);
        result = RunStep(list, step, cursor, host);
        host.EndStep(step, result);
    }
    return result;
}

} // namespace BATCHCMD
