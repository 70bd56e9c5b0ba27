#pragma once

#include "batch/BatchRunner.h"

#include <QString>

namespace BATCHCMD {

// How a run shows its steps and its end to the user: the run panel, and later
// the batch editor's run and the window of several terminals.

// A colour of a batch file as "#RRGGBB".
QString ColorText(quint32 color);
// "发送图象  logo.png → 3 区": the kind's name and what the step works with. A
// record loaded unread (the terminal cannot carry it out) has only its name.
QString StepText(const BatchStep& step);
// What a step works with, in short ("logo.png → 3 区"); empty for a step without parameters.
QString StepParameters(const BatchStep& step);
// Why a step was skipped, in the user's words.
QString SkipReasonText(SkipReason reason);
// "批处理完成：共 n 步" or "在第 n 步停止：<reason>". uploadCutShort: the stop left
// the terminal waiting for the rest of an upload.
QString RunEndText(const BatchRunSummary& summary, int stepCount, bool uploadCutShort);

} // namespace BATCHCMD
