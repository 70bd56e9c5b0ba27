#pragma once

#include "batch/BatchCmdPage.h"

class IFrameHost;

namespace BATCHCMD {

// Gives the main window its batch composing commands, enabled while connected:
// 32830 opens the configuration dialog with an empty batch; 32831 asks for a
// batch file, loads it and opens the dialog on it only when it loaded.
void RegisterBatchConfigCommands(IFrameHost& frame, BatchCfgPrompts prompts);

} // namespace BATCHCMD
