#pragma once

#include "CliUsage.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CDevCommands;
class CStopToken;

namespace cli {

class CConsole;
struct GlobalOptions;

// What a command line asks for, parsed and checked before any port is touched.
struct Action {
    // Runs against the connected terminal (commands is nullptr when needsTerminal
    // is false); true on success.
    std::function<bool(CDevCommands* commands, CConsole& console)> run;
    bool needsTerminal = true;
    // Connect at exactly this rate, without searching (0: the usual search).
    int connectBaud = 0;
    // The rate the terminal runs at after a successful run (0: unchanged).
    int rememberBaud = 0;
    // When set, runs the whole session instead (connecting included, on one port or
    // several) and answers the exit status; a stop requested on the token ends it early.
    std::function<int(const GlobalOptions& options, CConsole& console, const CStopToken& stop)> session;
};

// A command's name (its texts are in CliUsage.h) and how its arguments are read.
struct CommandSpec {
    const char* name;
    std::function<std::optional<Action>(const QStringList& args, QString& error)> parse;
};

const CommandSpec* FindCommand(const QString& name);
QString CommandUsage(const CommandSpec& command);

} // namespace cli
