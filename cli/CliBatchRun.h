#pragma once

#include "CliCommands.h"

#include <QStringList>

#include <optional>

namespace cli {

// "run FILE.obf [--answer ok|cancel] [--repeat N] [--no-sound]": runs a batch file
// on one terminal, or on every terminal given at the same time.
std::optional<Action> ParseRun(const QStringList& args, QString& error);

} // namespace cli
