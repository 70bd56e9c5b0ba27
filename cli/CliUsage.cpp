/*
 * Holds the tool's help texts in one static table and answers help requests from it.
 * FindCommandText looks an entry up by exact name. ToolUsage lists every entry in table order
 * under the global options, and ends with notes on ports, logging, language and exit status.
 * CommandUsage formats a single entry. UsageAsked decides, from the raw arguments, whether the
 * command line is nothing but a help request. If so, the caller can print the result and stop
 * without running any command.
 */
#include "CliUsage.h"

namespace cli {

namespace {

// run's texts are kept apart so its table entry stays short. Each continuation line starts with
// six spaces to line up under ToolUsage's description indent.
constexpr const char* kRunSynopsis =
    "run FILE.obf [--answer ok|cancel] [--repeat N] [--no-sound] [--report FILE.jsonl|FILE.csv] [--json]";
constexpr const char* kRunDescription =
    "run a batch file, one line per step. Message and Repeat ask on a terminal (Enter = OK, q = Cancel);\n"
    "      otherwise Message answers --answer (ok) and Repeat answers OK --repeat times (0), then Cancel.\n"
    "      With --port more than once or --all-ports every terminal runs it at the same time.\n"
    "      Exit 1 when a step fails or a Message is cancelled, 2 when the file does not load, 130 when Ctrl+C\n"
    "      and 143 when SIGTERM stopped the run (a second Ctrl+C ends the tool at once).\n"
    "      --report appends one record per terminal to a results file (JSON Lines for .jsonl, otherwise CSV);\n"
    "      --json writes the step lines and the summary as JSON objects, one a line";

// Table order is the order of the help listing; name is matched exactly and case-sensitively by
// FindCommandText.
const CommandText kCommandTexts[] = {
    {"ports", "ports", "list serial ports: friendly name <TAB> device path"},
    {"info", "info", "connect and print the terminal information, one \"Key: value\" line each"},
    {"clear", "clear", "clear the terminal's screen"},
    {"text", "text X Y WxH TEXT", "draw TEXT at X, Y; WxH one of 6x10 8x16 16x16 12x24 24x24 16x32 32x32"},
    {"color", "color FOREGROUND BACKGROUND", "set the text colours, each as #RRGGBB"},
    {"show", "show SLOT", "show the picture stored in SLOT"},
    {"save", "save SLOT", "store the screen in SLOT"},
    {"delete", "delete SLOT", "clear the screen and store the blank screen in SLOT"},
    {"delete-all", "delete-all", "clear the screen and store it in every slot"},
    {"picture", "picture FILE [--slot N] [--stretch] [--background #RRGGBB] [--dither [none|diffusion|ordered]]",
     "fit a picture to the terminal and send it; with --slot also store it there; --dither reduces to 5-6-5 by "
     "error diffusion (the default kind, for photos) or an 8x8 ordered pattern (the same pixels every run, for "
     "interface art); colours 5-6-5 holds exactly stay"},
    {"convert",
     "convert IN... OUT [--preset NAME] [--resolution WxH] [--bits 16|24] [--stretch] [--background #RRGGBB] "
     "[--dither [none|diffusion|ordered]] [--byte-order be|le] [--channel-order rgb|bgr] [--format bin|h|png]",
     "fit pictures as for the terminal without one and write what it would receive: OUT.bin the bytes, OUT.h a C "
     "array with its size and layout as macros, OUT.png the preview; with several inputs OUT is a folder "
     "(--format, default bin); the resolution and bits default to the terminal connected last, else 800x480 at "
     "16. A pixel is a number with red in its top bits (--channel-order bgr: blue) stored high byte first "
     "(--byte-order le: low byte first); by default the terminal's own order: high byte first at 16 bits, low "
     "byte first (blue, green, red) at 24. --preset starts from options saved in the window (the export dialog "
     "saves presets); the other options change them"},
    {"font", "font FILE [--size WxH]", "send a font library; the glyph size comes from the file name unless given"},
    {"check-font", "check-font LIBRARY TEXTFILE|BATCHFILE [--size WxH] [--charset gb2312|ascii]",
     "list the characters of a text file, or of the ShowText steps of a batch file (.obf), that the library "
     "cannot show: outside ASCII and GB2312, or with an empty glyph; exit status 1 when there are any"},
    {"make-font", "make-font --font FAMILY|FILE --size WxH [--charset gb2312|ascii] OUT",
     "make a font library from an installed font or a font file, without a terminal; the charset follows "
     "the size (square from 12x12: gb2312, half as wide as high: ascii); OUT names the size or is a folder"},
    {"time", "time [--utc | --at \"YYYY-MM-DD HH:MM:SS\"]", "set the terminal's clock (local time by default)"},
    {"clock", "clock FORMAT FONT X Y #RRGGBB | clock off",
     "show the clock on the screen (FORMAT 0-8, FONT 0-5) or hide it"},
    {"backlight", "backlight on | off | LEVEL", "switch the backlight or set its level (0-255)"},
    {"touch", "touch MODE | touch calibrate | touch demo on|off",
     "set the touch mode (0 off, 1-4 on), start calibration, or start or stop the touch demonstration"},
    {"mode", "mode 0|1", "switch a terminal with working modes to mode 0 or 1"},
    {"baud", "baud RATE [--wait]",
     "switch the terminal to RATE; later runs connect at RATE; --wait then closes "
     "the port and connects at RATE once the terminal has restarted (up to a minute)"},
    {"pc-baud", "pc-baud RATE", "connect at RATE (for a terminal already switched) and remember it"},
    {"run", kRunSynopsis, kRunDescription},
};

} // namespace

// A linear search. It returns nullptr for an unknown name, otherwise a pointer into the static
// table, which stays valid for the program's life.
const CommandText* FindCommandText(const QString& name) {
    for (const CommandText& command : kCommandTexts) {
        if (name == QLatin1String(command.name)) {
            return &command;
        }
    }
    return nullptr;
}

std::optional<QString> UsageAsked(const QStringList& arguments) {
    const auto isHelp = [](const QString& arg) { return arg == QLatin1String("--help") || arg == QLatin1String("-h"); };
    // Only a lone --help or -h asks for the whole usage; with any other argument beside it, the
    // command line goes on to the commands.
    if (arguments.size() == 1 && isHelp(arguments[0])) {
        return ToolUsage();
    }
    // Per-command help accepts only --help, not -h, and exactly two arguments. So "run --help"
    // gives run's usage, while "bogus --help" or "--port x run --help" gives nothing here.
    if (arguments.size() == 2 && arguments[1] == QLatin1String("--help")) {
        if (const CommandText* command = FindCommandText(arguments[0])) {
            return CommandUsage(*command);
        }
    }
    return std::nullopt;
}

QString ToolUsage() {
    QString usage =
        QStringLiteral("usage: vkt-lcd-cli [--port PORT]... [--all-ports] [--baud RATE] [--log] [--log-time]\n"
                       "                   [--log-file FILE [--log-format text|csv|pcapng]] [--quiet] [--lang zh|en]\n"
                       "                   COMMAND [ARGS]\n"
                       "       vkt-lcd-cli COMMAND --help\n\ncommands:\n");
    for (const CommandText& command : kCommandTexts) {
        // Synopses are read as Latin-1 and descriptions as UTF-8, so only descriptions may carry
        // non-ASCII text.
        usage += QStringLiteral("  %1\n      %2\n")
                     .arg(QLatin1String(command.synopsis), QString::fromUtf8(command.description));
    }
    usage += QStringLiteral("\nPORT is a port list name, a device name (ttyUSB0) or a path. Without --port the\n"
                            "port and rate remembered by the desktop program are tried first, then every port.\n"
                            "--port more than once, or --all-ports, runs a batch on several terminals at once.\n"
                            "--log writes every packet (>) and reply (<) to stderr; --log-time (which implies\n"
                            "--log) puts the seconds since the start in front of each line.\n"
                            "--log-file writes every packet, reply and payload chunk of the run, named and\n"
                            "timed, to FILE as text, CSV or pcapng (by --log-format, else by the extension);\n"
                            "with several terminals each gets FILE with its port name before the extension.\n"
                            "--lang picks the language of the results; without it LANG and LC_MESSAGES decide:\n"
                            "a Chinese locale, C or POSIX gives Chinese, any other locale English.\n"
                            "Exit status: 0 success, 1 the terminal operation failed, 2 bad arguments,\n"
                            "130 stopped by Ctrl+C (SIGINT), 143 stopped by SIGTERM. Either stops whatever the\n"
                            "terminal is doing within a fifth of a second; a second Ctrl+C ends the tool at once.\n");
    return usage;
}

QString CommandUsage(const CommandText& command) {
    // This indents the description two spaces rather than the six of the full listing, so run's
    // six-space continuation lines sit deeper than its first line here.
    return QStringLiteral("usage: vkt-lcd-cli [OPTIONS] %1\n  %2\n")
        .arg(QLatin1String(command.synopsis), QString::fromUtf8(command.description));
}

} // namespace cli
