#pragma once

#include "CliCommands.h"

namespace cli {

// check-font LIBRARY FILE [--size WxH] [--charset gb2312|ascii]: lists the
// characters of a text file, or of a batch file's ShowText steps, that the
// library cannot show, with their places; no terminal is needed.
std::optional<Action> ParseCheckFont(const QStringList& args, QString& error);

} // namespace cli
