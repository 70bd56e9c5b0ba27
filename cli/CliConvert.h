#pragma once

#include "CliCommands.h"

namespace cli {

// convert IN... OUT [options]: fits pictures to a terminal screen and writes the
// bytes the terminal would receive (.bin), a C header (.h) or the preview (.png),
// without a terminal.
std::optional<Action> ParseConvert(const QStringList& args, QString& error);

} // namespace cli
