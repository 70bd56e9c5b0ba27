/*
 * Turns batch-run observer callbacks into one console line per step, and provides the run's
 * summary texts. StepStarted drains the step reporter. StepEnded then takes only what that step
 * reported and picks an outcome word or report. It prefixes the step number and a description
 * built from the step's record. For a merged picture, that description also says which slot, based
 * on the link's picture capacity. Carried-out and skipped steps are printed; the rest go out as
 * notes. EndingText and SummaryText compose the closing line from a BatchRunSummary's counts and
 * ending.
 */
#include "CliStepLines.h"

#include "CliConsole.h"

#include "batch/BatchCmd.h"
#include "batch/BatchStepText.h"
#include "link/DevLink.h"
#include "pictures/SlotField.h"

namespace cli {

using namespace BATCHCMD;

namespace {

// Wraps the text in double quotes without escaping any quote inside it.
QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Where a merged picture goes: its slot, or the screen only when the terminal has no such slot.
QString MergedSlotText(int slot, int slotCapacity) {
    // A range whose highest is below its lowest means the terminal has no picture slots; the
    // second test catches that before the third text would print an empty span. With a range of
    // 1-4, slot 3 gives "slot 3" and slot 7 gives the third text.
    const SlotRange range = SlotRangeForCapacity(slotCapacity);
    if (slot >= range.lowest && slot <= range.highest) {
        return QStringLiteral("slot %1").arg(slot);
    }
    if (range.highest < range.lowest) {
        return QStringLiteral("shown, not stored (slot %1: the terminal stores no pictures)").arg(slot);
    }
    return QStringLiteral("shown, not stored (slot %1 is not one of the terminal's slots %2-%3)")
        .arg(slot)
        .arg(range.lowest)
        .arg(range.highest);
}

// "SendPicture "/tmp/a.png" slot 3" and the like: the kind and what it works with.
// A record loaded unread has only its kind.
QString DescribeStep(const BatchStep& step, int slotCapacity) {
    const CBatchCmdData& r = step.record;
    // A kind with no info entry is shown by its numeric value instead of an element name.
    const BatchCmdKindInfo* info = FindKindInfo(r.kind);
    QString text = info != nullptr ? QString::fromLatin1(info->elementName) : QString::number(int(r.kind));
    if (r.unavailable != SkipReason::None) {
        return text;
    }
    const auto add = [&text](const QString& part) { text += QLatin1Char(' ') + part; };
    switch (r.kind) {
    case CmdKind::SetMode:
        add(QString::number(r.mode));
        break;
    case CmdKind::SetBaud:
    case CmdKind::SetPCBaud:
        add(QString::number(r.baud));
        break;
    case CmdKind::SendPicture:
        add(Quoted(r.path.Text()));
        // Only a step with a positive mergedNumber also names where its picture ends up; otherwise
        // the path alone is shown.
        if (step.mergedNumber > 0) {
            add(MergedSlotText(step.mergedSlot, slotCapacity));
        }
        break;
    case CmdKind::SavePicture:
    case CmdKind::ShowPicture:
    case CmdKind::ClearPicture:
        add(QStringLiteral("slot %1").arg(r.id));
        break;
    case CmdKind::SendFont:
        add(Quoted(r.path.Text()));
        add(QStringLiteral("%1x%2").arg(r.size.width).arg(r.size.height));
        break;
    case CmdKind::ShowText:
        add(QStringLiteral("%1,%2 %3x%4").arg(r.position.x).arg(r.position.y).arg(r.font.width).arg(r.font.height));
        add(Quoted(r.text.Text()));
        break;
    case CmdKind::SetColor:
        add(ColorText(r.fore) + QLatin1Char(' ') + ColorText(r.back));
        break;
    case CmdKind::Anchor:
        add(Quoted(r.name.Text()));
        break;
    case CmdKind::Repeat:
        add(Quoted(r.anchor.Text()));
        break;
    case CmdKind::Message:
        add(Quoted(r.message.Text()));
        break;
    case CmdKind::Pause:
        add(QStringLiteral("%1 ms").arg(r.elapse));
        break;
    case CmdKind::Sound:
        add(Quoted(r.path.Text()));
        break;
    default:
        break;
    }
    return text;
}

QString SkipText(SkipReason reason) {
    switch (reason) {
    case SkipReason::BuiltInFonts:
        return QStringLiteral("terminal has built-in fonts");
    case SkipReason::NoWorkingModes:
        return QStringLiteral("terminal has no working modes");
    case SkipReason::NotConnected:
        return QStringLiteral("no terminal connected");
    case SkipReason::UnknownKind:
    // UnknownKind and None both fall through to the generic text after the switch.
    case SkipReason::None:
        break;
    }
    return QStringLiteral("not a command this tool knows");
}

} // namespace

// "completed", "failed at step 3" and the like.
QString EndingText(const BatchRunSummary& summary) {
    switch (summary.ending) {
    case StepOutcome::Done:
        return QStringLiteral("completed");
    case StepOutcome::Cancelled:
        return QStringLiteral("cancelled at step %1").arg(summary.endStep);
    case StepOutcome::Stopped:
        return QStringLiteral("interrupted at step %1").arg(summary.endStep);
    case StepOutcome::Failed:
    // Failed and Skipped share the failure text after the switch, so a run ending on a skipped
    // step reads as failed at that step.
    case StepOutcome::Skipped:
        break;
    }
    return QStringLiteral("failed at step %1").arg(summary.endStep);
}

// "3 done, 1 skipped" and how the run ended.
QString SummaryText(const BatchRunSummary& summary) {
    // With done 3, skipped 1 and ending Done this gives "3 done, 1 skipped, completed"; with
    // skipped 0 the middle part is left out.
    QString text = QStringLiteral("%1 done").arg(summary.done);
    if (summary.skipped > 0) {
        text += QStringLiteral(", %1 skipped").arg(summary.skipped);
    }
    return text + QStringLiteral(", ") + EndingText(summary);
}

void CStepLines::StepEnded(const BatchStep& step, const StepResult& result) {
    // Take drains the reporter, and StepStarted already drained it, so this is only what this step
    // reported; the console's WithLineCause then works on it before it is used.
    const QString report = m_console.WithLineCause(m_reports.Take());
    QString outcome;
    switch (result.outcome) {
    case StepOutcome::Done:
        // Done, Cancelled and Failed prefer the step's report and fall back to a single word when
        // it is empty; Skipped and Stopped ignore the report.
        outcome = report.isEmpty() ? QStringLiteral("ok") : report;
        break;
    case StepOutcome::Skipped:
        outcome = QStringLiteral("skipped (%1)").arg(SkipText(result.skipped));
        break;
    case StepOutcome::Stopped:
        outcome = QStringLiteral("interrupted at step %1").arg(step.number);
        break;
    case StepOutcome::Cancelled:
        outcome = report.isEmpty() ? QStringLiteral("cancelled") : report;
        break;
    case StepOutcome::Failed:
        outcome = report.isEmpty() ? QStringLiteral("failed") : report;
        break;
    }
    const QString line =
        QStringLiteral("step %1 %2: %3").arg(step.number).arg(DescribeStep(step, m_link.Info().maxPictures), outcome);
    // Carried-out and skipped steps go through Print; stopped, cancelled and failed ones go
    // through Note.
    if (result.outcome == StepOutcome::Done || result.outcome == StepOutcome::Skipped) {
        m_console.Print(line);
    } else {
        m_console.Note(line);
    }
}

} // namespace cli
