#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the tool says about itself: its commands and their usage. Qt Core only,
// so that the tool can answer a usage request without loading its commands.
namespace cli {

struct CommandText {
    const char* name;
    const char* synopsis;
    const char* description;
};

const CommandText* FindCommandText(const QString& name);
QString ToolUsage();
QString CommandUsage(const CommandText& command);

// The usage the command line asks for when it asks for nothing else: --help
// (or -h) alone, or a known COMMAND followed by --help.
std::optional<QString> UsageAsked(const QStringList& arguments);

} // namespace cli
