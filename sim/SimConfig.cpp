/*
 * Turns the simulator's command line into a SimConfig. ParseSimArguments declares every option on
 * a QCommandLineParser and stops on a parse error, a help request or a stray positional argument.
 * It then passes each valued option that is set to its kChecks entry, which parses the text into
 * the config or reports the expected form. Fault options go through ParseSimFault one at a time,
 * and the plain switches and the screen file are copied last. Options not given keep whatever the
 * caller's SimConfig already held, so its defaults survive.
 */
#include "sim/SimConfig.h"

#include "link/BaudTable.h"
#include "link/Protocol.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace {

constexpr int kMaxSide = protocol::kMaxScreenSide;
constexpr int kMaxSlots = protocol::kMaxPictureSlots;
constexpr int kDefaultSplitDelayMs = 150;

// A number in decimal or, with 0x in front, hexadecimal.
bool ParseNumber(const QString& text, int& value) {
    bool ok = false;
    const QString t = text.trimmed();
    // For example, "0x1F" or "0X1F" gives 31 and " 42 " gives 42. Text that overflows or is not a
    // number sets ok to false, and value is still written.
    value = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? t.mid(2).toInt(&ok, 16) : t.toInt(&ok, 10);
    return ok;
}

bool ParseRange(const QString& text, int low, int high, int& value) {
    int parsed = 0;
    // value is left untouched unless the number parses and lies within low … high inclusive.
    if (!ParseNumber(text, parsed) || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

bool ParseResolution(const QString& text, QSize& size) {
    // Each side may have up to five digits, spaces are allowed, and either x or X separates them,
    // so " 800 X 480 " matches. The check below then limits each side to 1 … kMaxSide.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,5})\\s*[xX]\\s*(\\d{1,5})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return false;
    }
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).toInt();
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        return false;
    }
    size = QSize(width, height);
    return true;
}

bool ParseVersion(const QString& text, int& major, int& minor) {
    // After trimming, the text must be digits, a dot and digits, each part at most four long:
    // "1.5" gives major 1 and minor 5.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,4})\\.(\\d{1,4})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch()) {
        return false;
    }
    major = match.captured(1).toInt();
    minor = match.captured(2).toInt();
    return true;
}

// Ties an option name to the function that parses its value into a SimConfig, and to the form
// quoted in the error message when parsing fails.
struct OptionCheck {
    const char* name;
    bool (*apply)(const QString& value, SimConfig& config);
    const char* expected;
};

// Options are checked in this order, and the first one that fails ends the parse. One entry can
// fill several fields, as version does.
const OptionCheck kChecks[] = {
    {"resolution", [](const QString& v, SimConfig& c) { return ParseResolution(v, c.resolution); }, "WxH"},
    {"bits",
     [](const QString& v, SimConfig& c) {
         int bits = 0;
         // Only 16 or 24 is accepted, so BytesPerPixel then yields 2 or 3.
         if (!ParseNumber(v, bits) || (bits != 16 && bits != 24)) {
             return false;
         }
         c.bitsPixel = bits;
         return true;
     },
     "16 or 24"},
    {"slots", [](const QString& v, SimConfig& c) { return ParseRange(v, 0, kMaxSlots, c.maxPictures); }, "0 … 65535"},
    {"version", [](const QString& v, SimConfig& c) { return ParseVersion(v, c.versionMajor, c.versionMinor); },
     "MAJOR.MINOR"},
    {"hardfont", [](const QString& v, SimConfig& c) { return ParseRange(v, 0, 1, c.hardFont); }, "0 or 1"},
    {"cmd-size-field", [](const QString& v, SimConfig& c) { return ParseRange(v, 0, 1, c.cmdSizeField); }, "0 or 1"},
    {"delay-time", [](const QString& v, SimConfig& c) { return ParseRange(v, 0, INT_MAX, c.delayTimeMs); },
     "milliseconds"},
    {"max-baud", [](const QString& v, SimConfig& c) { return ParseRange(v, 1, INT_MAX, c.maxBaud); },
     "a positive rate"},
    {"baud",
     [](const QString& v, SimConfig& c) {
         int baud = 0;
         // Accepted only when the baud table has a row for this exact rate.
         if (!ParseNumber(v, baud) || FindBaudRow(baud) == nullptr) {
             return false;
         }
         c.baud = baud;
         return true;
     },
     "a rate of the baud table (1200 … 921600)"},
    {"handshake-ack",
     [](const QString& v, SimConfig& c) {
         int ack = 0;
         if (!ParseRange(v, 0, 255, ack)) {
             return false;
         }
         // The range check comes first, so narrowing to quint8 keeps the value intact.
         c.constants.handshakeAck = quint8(ack);
         return true;
     },
     "0 … 255"},
    {"command-guard",
     [](const QString& v, SimConfig& c) { return protocol::ParseCommandGuard(v, c.constants.commandGuard); },
     "four hexadecimal bytes such as \"5A A5 5A A5\""},
};

} // namespace

bool ParseSimFault(const QString& text, SimFaults& faults, QString& error) {
    // The kind is the text before the first @, trimmed and lower-cased, so "Stall@10" and
    // "stall@10" are treated alike.
    const QString kind = text.section(QLatin1Char('@'), 0, 0).trimmed().toLower();
    const bool hasValue = text.contains(QLatin1Char('@'));
    int value = 0;
    // The number runs from the first @ to the end, so a second @ makes it invalid. With no @,
    // value stays 0.
    if (hasValue && !ParseRange(text.section(QLatin1Char('@'), 1), 0, INT_MAX, value)) {
        error = QStringLiteral("--fault %1: the number after @ is not valid").arg(text);
        return false;
    }
    // no-answer needs a code of at most 0xFF; without an @ it falls through to the error below.
    if (kind == QLatin1String("no-answer") && hasValue && value <= 0xFF) {
        faults.noAnswerCommand = value;
    } else if (kind == QLatin1String("bad-ready") && !hasValue) {
        faults.badReady = true;
    } else if (kind == QLatin1String("bad-echo") && !hasValue) {
        faults.badEcho = true;
    } else if (kind == QLatin1String("stall")) {
        faults.stallAfter = value;
    } else if (kind == QLatin1String("hangup")) {
        faults.hangUpAfter = value;
    } else if (kind == QLatin1String("split")) {
        faults.splitDelayMs = hasValue ? value : kDefaultSplitDelayMs;
    } else {
        error = QStringLiteral("--fault %1: expected no-answer@CODE, bad-ready, bad-echo, stall[@BYTES], "
                               "hangup[@BYTES] or split[@MS]")
                    .arg(text);
        return false;
    }
    // Repeated faults accumulate, and a later fault of the same kind overwrites the earlier value.
    return true;
}

bool ParseSimArguments(const QStringList& arguments, SimConfig& config, QString& message, bool& helpRequested) {
    helpRequested = false;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A virtual VKT-A terminal on a pseudo-terminal. It prints its device path and publishes it for the "
        "port list of vkt-lcd. SIGUSR1 (or Ctrl+R in its window) restarts it: a baud rate set by the host "
        "takes effect, and a half-received upload is dropped."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    parser.addOption(help);
    const QList<QCommandLineOption> valued = {
        {QStringLiteral("resolution"), QStringLiteral("Screen size (default 320x240)."), QStringLiteral("WxH")},
        {QStringLiteral("bits"), QStringLiteral("Bits per pixel, 16 or 24 (default 16)."), QStringLiteral("N")},
        {QStringLiteral("slots"), QStringLiteral("Picture slots (default 64)."), QStringLiteral("N")},
        {QStringLiteral("version"), QStringLiteral("Firmware version (default 1.5)."), QStringLiteral("M.m")},
        {QStringLiteral("hardfont"), QStringLiteral("1: fonts built in, no font uploads (default 0)."),
         QStringLiteral("0|1")},
        {QStringLiteral("cmd-size-field"), QStringLiteral("0: packets without the length field (default 1)."),
         QStringLiteral("0|1")},
        {QStringLiteral("delay-time"), QStringLiteral("DelayTime reported, in ms (default 15000)."),
         QStringLiteral("MS")},
        {QStringLiteral("max-baud"), QStringLiteral("MaxBaud reported (default 921600)."), QStringLiteral("N")},
        {QStringLiteral("baud"), QStringLiteral("The terminal's own line rate (default 115200)."), QStringLiteral("N")},
        {QStringLiteral("handshake-ack"), QStringLiteral("Handshake acknowledgement byte (default: settings)."),
         QStringLiteral("N")},
        {QStringLiteral("command-guard"), QStringLiteral("Command guard bytes (default: settings)."),
         QStringLiteral("HEX")},
        {QStringLiteral("screen"), QStringLiteral("Write the screen to this PNG after every change."),
         QStringLiteral("FILE")},
        {QStringLiteral("fault"),
         QStringLiteral("Inject a fault: no-answer@CODE, bad-ready, bad-echo, stall[@BYTES], hangup[@BYTES], "
                        "split[@MS]. May be repeated."),
         QStringLiteral("KIND[@N]")},
    };
    parser.addOptions(valued);
    const QCommandLineOption legacy(QStringLiteral("legacy"), QStringLiteral("Answer only the handshake."));
    const QCommandLineOption throttle(QStringLiteral("throttle"),
                                      QStringLiteral("Take bytes no faster than the line rate."));
    const QCommandLineOption headless(QStringLiteral("headless"), QStringLiteral("Run without a window."));
    parser.addOptions({legacy, throttle, headless});

    // parse() is used rather than process(), so an error comes back in message instead of ending
    // the program.
    if (!parser.parse(arguments)) {
        message = parser.errorText();
        return false;
    }
    // Help is answered before any value is checked, so --help prints its text even when other
    // options are bad.
    if (parser.isSet(help)) {
        helpRequested = true;
        message = parser.helpText();
        return false;
    }
    // The simulator takes no positional arguments, and the first one given is named in the
    // message.
    if (!parser.positionalArguments().isEmpty()) {
        message = QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first());
        return false;
    }
    for (const OptionCheck& check : kChecks) {
        const QString name = QString::fromLatin1(check.name);
        // Only options present on the command line are applied. A failed one reports its name, the
        // value given and the expected form.
        if (parser.isSet(name) && !check.apply(parser.value(name), config)) {
            message =
                QStringLiteral("--%1 %2: expected %3").arg(name, parser.value(name), QString::fromUtf8(check.expected));
            return false;
        }
    }
    for (const QString& fault : parser.values(QStringLiteral("fault"))) {
        if (!ParseSimFault(fault, config.faults, message)) {
            return false;
        }
    }
    // value() yields an empty string when --screen is absent.
    config.screenFile = parser.value(QStringLiteral("screen"));
    config.legacy = parser.isSet(legacy);
    config.throttle = parser.isSet(throttle);
    config.headless = parser.isSet(headless);
    return true;
}
