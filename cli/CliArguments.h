#pragma once

#include "link/DevLink.h"
#include "link/TrafficFiles.h"

#include <QString>
#include <QStringList>

#include <optional>

enum class DitherKind; // pictures/FittedPicture.h

// Parsing of the command-line tool's arguments: each function takes the text as
// typed and answers the value, or nothing with a one-line reason in `error`.
namespace cli {

struct GlobalOptions {
    QString port; // empty: the remembered port
    int baud = 0; // 0: the remembered rate
    bool log = false;
    bool logTime = false;                       // --log lines start with the seconds since the start
    QString logFile;                            // every record of the run goes to this file
    std::optional<TrafficFileFormat> logFormat; // none: from the file's extension
    bool quiet = false;
    bool help = false;
    // "zh" or "en" from --lang; empty: the language LANG and LC_MESSAGES give.
    QString language;
    // Every --port in order, and --all-ports: the batch runner serves several terminals at once.
    QStringList ports;
    bool allPorts = false;
};

struct Invocation {
    GlobalOptions options;
    QString command;
    QStringList arguments;
};

// Splits the global options off the command and its arguments.
std::optional<Invocation> ParseInvocation(const QStringList& arguments, QString& error);

// A file that exists and can be read; otherwise the reason, naming the path.
bool ReadableFile(const QString& path, QString& error);
// A whole decimal number (a leading minus allowed), nothing else.
std::optional<int> ParseInteger(const QString& text, const QString& what, QString& error);
// A picture slot: a non-negative decimal number.
std::optional<int> ParseSlot(const QString& text, QString& error);
// One of the seven text font sizes, "8x16".
std::optional<FontSize> ParseTextFontSize(const QString& text, QString& error);
// A glyph size "WxH" with both sides 4 … 128.
std::optional<FontSize> ParseGlyphSizeText(const QString& text, QString& error);
// "#RRGGBB" as a colour value 0x00BBGGRR.
std::optional<quint32> ParseColor(const QString& text, QString& error);
// --dither at args[i]: the kind named after it (none, diffusion, ordered), taken
// by moving i on; alone it means diffusion, as it did before there were kinds.
DitherKind TakeDitherKind(const QStringList& args, int& i);
// A rate of the baud table.
std::optional<int> ParseBaud(const QString& text, QString& error);
// "YYYY-MM-DD HH:MM:SS" as a clock record.
std::optional<ClockTimeRecord> ParseClockTime(const QString& text, QString& error);

} // namespace cli
