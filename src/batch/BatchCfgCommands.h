#pragma once

#include "batch/BatchCmdPage.h"

class IFrameHost;

namespace BATCHCMD {

// Gives the main window its batch composing commands, enabled while connected:
// 32830 opens the configuration dialog with an empty batch; 32831 asks for a
// batch file, loads it and opens the dialog on it only when it loaded. The
// dialog stays open beside the window (several can be open) and runs its batch
// in the window's run panel.
void RegisterBatchConfigCommands(IFrameHost& frame, BatchCfgPrompts prompts);

} // namespace BATCHCMD
