/*
 * Turns batch steps, skip reasons and the end of a run into short texts for the user. StepText
 * joins a kind's name, found through FindKindInfo and LoadString, with StepParameters.
 * StepParameters picks the fields worth showing for each kind and formats them with the file-local
 * helpers for file names, slots, sizes and one-line text. SkipReasonText and RunEndText map enum
 * values to translated sentences, with a generic fallback for values they do not list.
 */
#include "batch/BatchStepText.h"

#include "link/LinkFailures.h"
#include "resources/StringTable.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace BATCHCMD {

namespace {

// Only the last path component is kept, so a step shows the file without its folder.
QString FileName(const CBatchCmdData& record) {
    return QFileInfo(record.path.Text()).fileName();
}

QString SlotText(int slot) {
    return QCoreApplication::translate("BatchStepText", "%1 区").arg(slot);
}

QString SizeText(const CmdSize& size) {
    return QStringLiteral("%1x%2").arg(size.width).arg(size.height);
}

// A text of the file in one line: a long Message stays readable in a row.
QString OneLine(const QString& text) {
    // simplified() first turns line breaks and runs of spaces into single spaces. A 50-character
    // message then shows its first 40 characters followed by an ellipsis.
    QString line = text.simplified();
    constexpr int kLongest = 40;
    return line.size() > kLongest ? line.left(kLongest) + QStringLiteral("…") : line;
}

} // namespace

QString StepParameters(const BatchStep& step) {
    const CBatchCmdData& r = step.record;
    switch (r.kind) {
    case CmdKind::SetMode:
        return QCoreApplication::translate("BatchStepText", "模式 %1").arg(r.mode);
    case CmdKind::SetBaud:
    case CmdKind::SetPCBaud:
        return QString::number(r.baud);
    case CmdKind::SendPicture:
        // A merged picture step also names the slot it ends in; with mergedNumber 0 only the file
        // name is shown.
        return step.mergedNumber > 0 ? FileName(r) + QStringLiteral(" → ") + SlotText(step.mergedSlot) : FileName(r);
    case CmdKind::SavePicture:
    case CmdKind::ShowPicture:
    case CmdKind::ClearPicture:
        return SlotText(r.id);
    case CmdKind::SendFont:
        return FileName(r) + QStringLiteral("  ") + SizeText(r.size);
    case CmdKind::ShowText:
        return QStringLiteral("%1,%2  %3 “%4”")
            .arg(r.position.x)
            .arg(r.position.y)
            .arg(SizeText(r.font), OneLine(r.text.Text()));
    case CmdKind::SetColor:
        return QStringLiteral("■%1 ■%2").arg(ColorText(r.fore), ColorText(r.back));
    case CmdKind::Anchor:
        return OneLine(r.name.Text());
    case CmdKind::Repeat:
        return OneLine(r.anchor.Text());
    case CmdKind::Message:
        return OneLine(r.message.Text());
    case CmdKind::Pause:
        return QStringLiteral("%1 ms").arg(r.elapse);
    case CmdKind::Sound:
        return FileName(r);
    // These kinds have no parameters and reach the empty result, which StepText shows as the name
    // alone.
    case CmdKind::ClearScreen:
    case CmdKind::ClearAllPictures:
        break;
    }
    return {};
}


QString ColorText(quint32 color) {
    // The low byte is read as red, so 0x00336699 becomes "#996633": each byte gives two upper-case
    // hex digits, zero-padded.
    return QStringLiteral("#%1%2%3")
        .arg(color & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((color >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((color >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString StepText(const BatchStep& step) {
    const BatchCmdKindInfo* info = FindKindInfo(step.record.kind);
    // A kind with no info entry is named by the unknown-command text instead.
    QString text = info != nullptr ? LoadString(int(info->nameTextId)) : SkipReasonText(SkipReason::UnknownKind);
    // A record marked unavailable shows only its name; its fields are not formatted.
    if (step.record.unavailable != SkipReason::None) {
        return text;
    }
    const QString parameters = StepParameters(step);
    return parameters.isEmpty() ? text : text + QStringLiteral("  ") + parameters;
}

QString SkipReasonText(SkipReason reason) {
    switch (reason) {
    case SkipReason::BuiltInFonts:
        return QCoreApplication::translate("BatchStepText", "终端有内置字库");
    case SkipReason::NoWorkingModes:
        return QCoreApplication::translate("BatchStepText", "终端没有工作模式");
    case SkipReason::NotConnected:
        return QCoreApplication::translate("BatchStepText", "没有连接终端");
    case SkipReason::UnknownKind:
    // None and UnknownKind share the generic unknown-command text with any unlisted value.
    case SkipReason::None:
        break;
    }
    return QCoreApplication::translate("BatchStepText", "未知的命令");
}

QString RunEndText(const BatchRunSummary& summary, int stepCount, bool uploadCutShort) {
    QString reason;
    switch (summary.ending) {
    case StepOutcome::Done:
        // %n takes its plural form from stepCount.
        return QCoreApplication::translate("BatchStepText", "批处理完成：共 %n 步", nullptr, stepCount);
    case StepOutcome::Cancelled:
        reason = QCoreApplication::translate("BatchStepText", "消息框选择了取消");
        break;
    case StepOutcome::Stopped:
        reason = uploadCutShort ? UploadCutShortText() : QCoreApplication::translate("BatchStepText", "用户停止了运行");
        break;
    case StepOutcome::Failed:
    case StepOutcome::Skipped:
        // An empty summary reason falls back to a generic step-failed text.
        reason = summary.reason.isEmpty() ? QCoreApplication::translate("BatchStepText", "步骤失败") : summary.reason;
        break;
    }
    // Every ending other than Done names the step it stopped at, summary.endStep.
    return QCoreApplication::translate("BatchStepText", "在第 %1 步停止：%2").arg(summary.endStep).arg(reason);
}

} // namespace BATCHCMD
