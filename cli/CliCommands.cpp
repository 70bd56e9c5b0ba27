/*
 * Maps each command-line command name to a parser that checks its arguments and returns an Action,
 * or sets an error text and returns nothing. Parsing only validates and captures values. Anything
 * that depends on the connected terminal, such as slot range, brightness limits, mode or font
 * support, is checked inside the action's run, after connecting. Most actions are built with Run,
 * which hands the run a terminal command object. The ones marked as not needing a terminal take
 * only the console. FindCommand looks a name up in the table, and CommandUsage returns the help
 * text registered for it.
 */
#include "CliCommands.h"

#include "CliArguments.h"
#include "CliBatchRun.h"
#include "CliBaudWait.h"
#include "CliCheckFont.h"
#include "CliConsole.h"
#include "CliConvert.h"

#include "fonts/FontLibrary.h"
#include "fonts/FontMaker.h"
#include "link/ClockTime.h"
#include "link/ComPort.h"
#include "link/DevCommands.h"
#include "pictures/PictureTransfer.h"
#include "pictures/SlotField.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <QDateTime>

#include <array>

namespace cli {

namespace {

// Both bounds are inclusive; with max 1 and arguments "a b c", the error lists the extras as "too
// many arguments: b c".
bool ArgumentCount(const QStringList& args, int min, int max, QString& error) {
    if (args.size() < min) {
        error = QStringLiteral("missing arguments");
        return false;
    }
    if (args.size() > max) {
        error = QStringLiteral("too many arguments: %1").arg(args.mid(max).join(QLatin1Char(' ')));
        return false;
    }
    return true;
}

// The run dereferences the commands pointer, so this wrapper is only used for actions that keep
// needsTerminal unchanged.
Action Run(std::function<bool(CDevCommands&)> run) {
    Action action;
    action.run = [run](CDevCommands* commands, CConsole&) { return run(*commands); };
    return action;
}

// Commands that report nothing through the result texts print a line of their own.
bool Plain(bool ok, CDevCommands& commands, const QString& done) {
    // Success prints the given text through the reporter; failure goes through ReportFailure with
    // a fixed message, and the flag is passed back unchanged.
    if (ok) {
        commands.Reporter().ShowResultText(ResultKind::Success, done);
    } else {
        commands.ReportFailure(QCoreApplication::translate("CliCommands", "命令发送失败，请查看通信日志"));
    }
    return ok;
}

// A slot the connected terminal has: otherwise says which slots it has.
bool SlotExists(CDevCommands& commands, int slot) {
    // The range comes from the terminal's maxPictures and both ends are inclusive, so this can
    // only run after connecting.
    const SlotRange range = SlotRangeForCapacity(commands.Link().Info().maxPictures);
    if (slot >= range.lowest && slot <= range.highest) {
        return true;
    }
    commands.Reporter().ShowResultText(ResultKind::Failure, InvalidSlotText(range));
    return false;
}

std::optional<Action> ParsePorts(const QStringList& args, QString& error) {
    if (!ArgumentCount(args, 0, 0, error)) {
        return std::nullopt;
    }
    Action action;
    action.needsTerminal = false;
    // Prints one line per port, the friendly name and the device path separated by a tab.
    action.run = [](CDevCommands*, CConsole& console) {
        for (const PortListEntry& port : CMyComPort::EnumeratePorts()) {
            console.Print(port.friendlyName + QLatin1Char('\t') + port.devicePath);
        }
        return true;
    };
    return action;
}

std::optional<Action> ParseInfo(const QStringList& args, QString& error) {
    if (!ArgumentCount(args, 0, 0, error)) {
        return std::nullopt;
    }
    Action action;
    // Each line is a fixed English key, then a colon, then the value read from the link's
    // information.
    action.run = [](CDevCommands* commands, CConsole& console) {
        const CDevLink& link = commands->Link();
        const CDevInfo& info = link.Info();
        const auto line = [&console](const char* key, const QString& value) {
            console.Print(QStringLiteral("%1: %2").arg(QLatin1String(key), value));
        };
        line("Port baud", QString::number(link.Port().ConfiguredBaud()));
        // Any nonzero legacyTerminal value is shown as a handshake-only terminal.
        line("Terminal type",
             info.legacyTerminal != 0 ? QStringLiteral("handshake only") : QStringLiteral("information query"));
        line("Version", info.versionText.trimmed());
        line("Resolution", QStringLiteral("%1 x %2").arg(info.width).arg(info.height));
        line("MaxPictures", QString::number(info.maxPictures));
        line("BitsPixel", QString::number(info.bitsPixel));
        line("Baudrate", QString::number(info.terminalBaud));
        line("MaxBaud", QString::number(info.maxBaud));
        line("HardFont", QString::number(info.hardFont));
        line("CmdSizeField", QString::number(info.cmdSizeField));
        // DelayTime is the product of read attempts and poll interval, for example 10 attempts at
        // 50 give 500.
        line("DelayTime", QString::number(link.ReadAttempts() * link.PollInterval()));
        return true;
    };
    return action;
}

std::optional<Action> ParseClear(const QStringList& args, QString& error) {
    if (!ArgumentCount(args, 0, 0, error)) {
        return std::nullopt;
    }
    return Run([](CDevCommands& c) { return c.ClearScreen(); });
}

std::optional<Action> ParseText(const QStringList& args, QString& error) {
    if (!ArgumentCount(args, 4, 4, error)) {
        return std::nullopt;
    }
    const std::optional<int> x = ParseInteger(args[0], QStringLiteral("X"), error);
    // Each parse runs only if the one before it succeeded, so error keeps the first failure's text
    // and checking the last result covers all three.
    const std::optional<int> y = x ? ParseInteger(args[1], QStringLiteral("Y"), error) : std::nullopt;
    const std::optional<FontSize> font = y ? ParseTextFontSize(args[2], error) : std::nullopt;
    if (!font) {
        return std::nullopt;
    }
    // The text must arrive as one argument, so text with spaces has to be quoted on the command
    // line.
    const TextRecord record{*x, *y, *font, args[3]};
    return Run([record](CDevCommands& c) { return c.ShowText(record); });
}

std::optional<Action> ParseColorCommand(const QStringList& args, QString& error) {
    if (!ArgumentCount(args, 2, 2, error)) {
        return std::nullopt;
    }
    const std::optional<quint32> fore = ParseColor(args[0], error);
    // Same chaining as in ParseText: the background is parsed only when the foreground parsed.
    const std::optional<quint32> back = fore ? ParseColor(args[1], error) : std::nullopt;
    if (!back) {
        return std::nullopt;
    }
    const ColorPair colors{*fore, *back};
    return Run([colors](CDevCommands& c) { return c.SetColor(colors); });
}

// Shared by show, save and delete, which differ only in the member function applied to the slot.
std::optional<Action> ParseSlotCommand(const QStringList& args, QString& error, bool (CDevCommands::*operation)(int)) {
    if (!ArgumentCount(args, 1, 1, error)) {
        return std::nullopt;
    }
    const std::optional<int> slot = ParseSlot(args[0], error);
    if (!slot) {
        return std::nullopt;
    }
    const int value = *slot;
    // The range check runs first, and the && skips the operation when the slot is outside the
    // terminal's range.
    return Run([operation, value](CDevCommands& c) { return SlotExists(c, value) && (c.*operation)(value); });
}

std::optional<Action> ParseDeleteAll(const QStringList& args, QString& error) {
    if (!ArgumentCount(args, 0, 0, error)) {
        return std::nullopt;
    }
    return Run([](CDevCommands& c) { return c.ClearAllPictures(); });
}

std::optional<Action> ParseTime(const QStringList& args, QString& error) {
    if (!ArgumentCount(args, 0, 2, error)) {
        return std::nullopt;
    }
    std::optional<ClockTimeRecord> fixed;
    bool utc = false;
    // The accepted forms are no arguments (local time), "--utc" alone, or "--at" followed by one
    // time text; "--utc" with any other argument is rejected.
    if (args.size() == 1 && args[0] == QLatin1String("--utc")) {
        utc = true;
    } else if (args.size() == 2 && args[0] == QLatin1String("--at")) {
        fixed = ParseClockTime(args[1], error);
        if (!fixed) {
            return std::nullopt;
        }
    } else if (!args.isEmpty()) {
        error = QStringLiteral("expected --utc or --at \"YYYY-MM-DD HH:MM:SS\"");
        return std::nullopt;
    }
    // The clock is read when the command runs, after connecting.
    return Run([fixed, utc](CDevCommands& c) {
        // A fixed --at time makes this reading unused; otherwise the local or UTC time is taken at
        // run time, after connecting.
        const QDateTime now = utc ? QDateTime::currentDateTimeUtc() : QDateTime::currentDateTime();
        return c.SetClockTime(fixed ? *fixed : ClockTimeFrom(now));
    });
}

std::optional<Action> ParseClock(const QStringList& args, QString& error) {
    // Only the exact single argument "off" closes the display; any other call needs all five
    // values.
    if (args.size() == 1 && args[0] == QLatin1String("off")) {
        Action action;
        action.run = [](CDevCommands* c, CConsole&) {
            return Plain(c->Link().CloseRtc(), *c, QCoreApplication::translate("CliCommands", "终端RTC显示已经关闭"));
        };
        return action;
    }
    if (!ArgumentCount(args, 5, 5, error)) {
        return std::nullopt;
    }
    std::array<int, 4> numbers{};
    const std::array<const char*, 4> names = {"FORMAT", "FONT", "X", "Y"};
    // The names only label the error text, so a bad third argument is reported as X.
    for (int i = 0; i < 4; ++i) {
        const std::optional<int> n = ParseInteger(args[i], QLatin1String(names[i]), error);
        if (!n) {
            return std::nullopt;
        }
        numbers[i] = *n;
    }
    // Range checks happen before the colour is parsed, so an out-of-range FORMAT is reported even
    // when COLOR is also bad.
    if (numbers[0] < 0 || numbers[0] > 8 || numbers[1] < 0 || numbers[1] > 5) {
        error = QStringLiteral("FORMAT must be 0 to 8 and FONT 0 to 5");
        return std::nullopt;
    }
    const std::optional<quint32> color = ParseColor(args[4], error);
    if (!color) {
        return std::nullopt;
    }
    const ClockDisplayRecord display{numbers[0], numbers[1], numbers[2], numbers[3], *color};
    return Run([display](CDevCommands& c) { return c.SetClockDisplay(display); });
}

std::optional<Action> ParseBacklight(const QStringList& args, QString& error) {
    if (!ArgumentCount(args, 1, 1, error)) {
        return std::nullopt;
    }
    Action action;
    // The words on and off are tested before a number, so they never reach the LEVEL parse.
    if (args[0] == QLatin1String("on")) {
        action.run = [](CDevCommands* c, CConsole&) {
            return Plain(c->Link().BacklightOn(), *c, QCoreApplication::translate("CliCommands", "背光打开命令已发出"));
        };
        return action;
    }
    if (args[0] == QLatin1String("off")) {
        action.run = [](CDevCommands* c, CConsole&) {
            return Plain(c->Link().BacklightOff(), *c,
                         QCoreApplication::translate("CliCommands", "背光关闭命令已发出"));
        };
        return action;
    }
    const std::optional<int> level = ParseInteger(args[0], QStringLiteral("LEVEL"), error);
    if (!level) {
        return std::nullopt;
    }
    // 0 to 255 is checked at parse time; the terminal's own narrower limits are checked in the run
    // below.
    if (*level < 0 || *level > 255) {
        error = QStringLiteral("LEVEL must be 0 to 255");
        return std::nullopt;
    }
    const int value = *level;
    action.run = [value](CDevCommands* c, CConsole& console) {
        const CDevInfo& info = c->Link().Info();
        // Out of the terminal's brightnessMin to brightnessMax range, nothing is sent and the
        // range is shown.
        if (value < info.brightnessMin || value > info.brightnessMax) {
            console.ShowResultText(ResultKind::Failure,
                                   QCoreApplication::translate("CliCommands", "亮度超出范围 (%1-%2)")
                                       .arg(info.brightnessMin)
                                       .arg(info.brightnessMax));
            return false;
        }
        return Plain(c->Link().SetBrightness(value), *c,
                     QCoreApplication::translate("CliCommands", "亮度设置命令已发出"));
    };
    return action;
}

std::optional<Action> ParseTouch(const QStringList& args, QString& error) {
    // "demo" must be followed by exactly on or off; "touch demo" alone or with extra words is an
    // error.
    if (!args.isEmpty() && args[0] == QLatin1String("demo")) {
        if (args.size() == 2 && args[1] == QLatin1String("on")) {
            return Run([](CDevCommands& c) { return c.TouchExperience(); });
        }
        if (args.size() == 2 && args[1] == QLatin1String("off")) {
            return Run([](CDevCommands& c) { return c.StopTouchExperience(); });
        }
        error = QStringLiteral("expected touch demo on | off");
        return std::nullopt;
    }
    if (!ArgumentCount(args, 1, 1, error)) {
        return std::nullopt;
    }
    // "calibrate" is matched before the number parse, so it never reaches the MODE check.
    if (args[0] == QLatin1String("calibrate")) {
        return Run([](CDevCommands& c) { return c.TouchCalibrate(); });
    }
    const std::optional<int> mode = ParseInteger(args[0], QStringLiteral("MODE"), error);
    if (!mode) {
        return std::nullopt;
    }
    if (*mode < 0 || *mode > 4) {
        error = QStringLiteral("MODE must be 0 to 4");
        return std::nullopt;
    }
    const int value = *mode;
    return Run([value](CDevCommands& c) { return c.SetTouchMode(value); });
}

std::optional<Action> ParseMode(const QStringList& args, QString& error) {
    if (!ArgumentCount(args, 1, 1, error)) {
        return std::nullopt;
    }
    // Only the literal texts "0" and "1" pass, so "01" or " 1" are rejected and toInt below cannot
    // fail.
    if (args[0] != QLatin1String("0") && args[0] != QLatin1String("1")) {
        error = QStringLiteral("MODE must be 0 or 1");
        return std::nullopt;
    }
    const int mode = args[0].toInt();
    return Run([mode](CDevCommands& c) {
        // A terminal reporting modeSupport 0 gets a failure result without any mode command being
        // sent.
        if (c.Link().Info().modeSupport == 0) {
            c.Reporter().ShowResultText(ResultKind::Failure,
                                        QCoreApplication::translate("CliCommands", "该终端没有工作模式"));
            return false;
        }
        return c.SetMode(mode);
    });
}

std::optional<Action> ParseBaudCommand(const QStringList& given, QString& error) {
    QStringList args = given;
    // Every "--wait" is removed, wherever it appears, and any count counts as one; exactly one
    // rate must then remain.
    const bool wait = args.removeAll(QStringLiteral("--wait")) > 0;
    if (!ArgumentCount(args, 1, 1, error)) {
        return std::nullopt;
    }
    const std::optional<int> baud = ParseBaud(args[0], error);
    if (!baud) {
        return std::nullopt;
    }
    const int value = *baud;
    Action action = Run([value, wait](CDevCommands& c) { return SetTerminalBaud(c, value, wait); });
    // The new rate is also kept on the action itself, apart from the run that sends it.
    action.rememberBaud = value;
    return action;
}

std::optional<Action> ParsePcBaud(const QStringList& args, QString& error) {
    if (!ArgumentCount(args, 1, 1, error)) {
        return std::nullopt;
    }
    const std::optional<int> baud = ParseBaud(args[0], error);
    if (!baud) {
        return std::nullopt;
    }
    Action action;
    // The rate is only placed on the action as its connect rate; the run sends nothing and just
    // reports a fixed success result.
    action.connectBaud = *baud;
    action.run = [](CDevCommands* c, CConsole&) {
        c->Reporter().ShowResult(ResultKind::Success, 20530);
        return true;
    };
    return action;
}

std::optional<Action> ParsePicture(const QStringList& args, QString& error) {
    if (args.isEmpty()) {
        error = QStringLiteral("missing arguments");
        return std::nullopt;
    }
    // The first argument is always the picture file; options are read from the second argument on.
    const QString path = QFileInfo(args[0]).absoluteFilePath();
    if (!ReadableFile(path, error)) {
        return std::nullopt;
    }
    int slot = -1;
    bool stretch = false;
    DitherKind dither = DitherKind::None;
    quint32 background = kNoBackground;
    for (int i = 1; i < args.size(); ++i) {
        const QString& option = args[i];
        const bool takesValue = option == QLatin1String("--slot") || option == QLatin1String("--background");
        // Checked before the index is advanced, so "--slot" at the end gives an error rather than
        // reading past the list.
        if (takesValue && i + 1 >= args.size()) {
            error = QStringLiteral("%1 needs a value").arg(option);
            return std::nullopt;
        }
        if (option == QLatin1String("--slot")) {
            const std::optional<int> value = ParseSlot(args[++i], error);
            if (!value) {
                return std::nullopt;
            }
            slot = *value;
        } else if (option == QLatin1String("--background")) {
            const std::optional<quint32> value = ParseColor(args[++i], error);
            if (!value) {
                return std::nullopt;
            }
            background = *value;
        } else if (option == QLatin1String("--stretch")) {
            stretch = true;
        } else if (option == QLatin1String("--dither")) {
            dither = TakeDitherKind(args, i);
        } else {
            error = QStringLiteral("unknown picture option %1").arg(option);
            return std::nullopt;
        }
    }
    return Run([path, slot, stretch, background, dither](CDevCommands& c) {
        // A slot of -1 means none was given, and only a given slot is checked against the
        // terminal's range.
        if (slot >= 0 && !SlotExists(c, slot)) {
            return false;
        }
        const CDevInfo& info = c.Link().Info();
        // The size and pixel format come from the connected terminal; the last field gets the
        // inverse of --stretch.
        PictureFit fit{info.width, info.height, info.pixelFormat, background, !stretch};
        fit.dither = dither;
        std::optional<CFittedPicture> picture = OpenFittedPicture(path, fit, c.Reporter());
        // A picture that fails to open ends the run with false, and nothing is sent.
        return picture && SendFittedPicture(*picture, path, slot, c);
    });
}

std::optional<Action> ParseFont(const QStringList& args, QString& error) {
    // Accepts "FILE" or "FILE --size WxH"; "FILE --size" with no value gets its own error text.
    if (args.size() != 1 && !(args.size() == 3 && args[1] == QLatin1String("--size"))) {
        error = args.size() == 2 && args[1] == QLatin1String("--size") ? QStringLiteral("--size needs a value")
                                                                       : QStringLiteral("expected FILE [--size WxH]");
        return std::nullopt;
    }
    const QString path = QFileInfo(args[0]).absoluteFilePath();
    if (!ReadableFile(path, error)) {
        return std::nullopt;
    }
    FontSize size{0, 0}; // none given: the size the file name names
    if (args.size() == 3) {
        const std::optional<FontSize> given = ParseGlyphSizeText(args[2], error);
        if (!given) {
            return std::nullopt;
        }
        size = *given;
    }
    return Run([path, size](CDevCommands& c) {
        CFontLibrary library;
        // The library is loaded and reported on before the built-in font check, so a bad file
        // fails first.
        if (!library.LoadFontLibrary(path, size.width, size.height, c.Reporter())) {
            return false;
        }
        if (c.Link().Info().hardFont != 0) {
            c.Reporter().ShowResultText(ResultKind::Failure,
                                        QCoreApplication::translate("CliCommands", "终端使用内置字库，不接受字库文件"));
            return false;
        }
        return library.SendFontLibrary(c);
    });
}

std::optional<Action> ParseMakeFont(const QStringList& args, QString& error) {
    QString font;
    std::optional<FontSize> size;
    std::optional<GlyphCharset> charset;
    QStringList outputs;
    // As in check-font, options may appear anywhere, and every other argument is collected as an
    // output path.
    for (int i = 0; i < args.size(); ++i) {
        const QString& option = args[i];
        if (!option.startsWith(QLatin1String("--"))) {
            outputs.append(option);
            continue;
        }
        if (option != QLatin1String("--font") && option != QLatin1String("--size") &&
            option != QLatin1String("--charset")) {
            error = QStringLiteral("unknown make-font option %1").arg(option);
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = QStringLiteral("%1 needs a value").arg(option);
            return std::nullopt;
        }
        const QString& value = args[++i];
        if (option == QLatin1String("--font")) {
            font = value;
        } else if (option == QLatin1String("--size")) {
            size = ParseGlyphSizeText(value, error);
            if (!size) {
                return std::nullopt;
            }
        } else {
            charset = CharsetFromName(value);
            if (!charset) {
                error = QStringLiteral("charset \"%1\" must be gb2312 or ascii").arg(value);
                return std::nullopt;
            }
        }
    }
    // More than one output gets the "too many arguments" text; any other shortfall gets the usage
    // text.
    if (font.isEmpty() || !size || outputs.size() != 1) {
        error = outputs.size() > 1 ? QStringLiteral("too many arguments: %1").arg(outputs.mid(1).join(' '))
                                   : QStringLiteral("expected --font FAMILY|FILE --size WxH OUT");
        return std::nullopt;
    }
    const QSize glyphSize(size->width, size->height);
    // With no --charset, the glyph size decides; a size CharsetForGlyphSize cannot place is
    // rejected before any font is made.
    if (!charset) {
        charset = CharsetForGlyphSize(glyphSize);
        if (!charset) {
            error = QStringLiteral(
                        "give --charset: %1x%2 is neither square from 12x12 (gb2312) nor half as wide as high (ascii)")
                        .arg(glyphSize.width())
                        .arg(glyphSize.height());
            return std::nullopt;
        }
    }
    const QString out = outputs.first();
    // The font view and the font command take the glyph size from the path, so the path must name it
    // (a folder's own pair, such as 2010-12, would come first).
    if (ParseGlyphSize(MadeFontLibraryPath(out, QString(), glyphSize, *charset)) != glyphSize) {
        error = QStringLiteral("the first WxH in the path %1 must be the glyph size, as in name_%2x%3.bin "
                               "(or give a folder and a name is made)")
                    .arg(QFileInfo(out).absoluteFilePath())
                    .arg(glyphSize.width())
                    .arg(glyphSize.height());
        return std::nullopt;
    }
    Action action;
    action.needsTerminal = false;
    // The charset is captured unwrapped, and the lambda's own charset name hides the outer
    // optional.
    action.run = [font, glyphSize, charset = *charset, out](CDevCommands*, CConsole& console) {
        MadeFontLibrary library;
        QString reason;
        if (!MakeFontLibrary(font, glyphSize, charset, library, reason)) {
            console.ShowResultText(ResultKind::Failure,
                                   QCoreApplication::translate("CliCommands", "生成字库失败：%1").arg(reason));
            return false;
        }
        const QString path = MadeFontLibraryPath(out, library.family, glyphSize, charset);
        if (!WriteWholeFile(path, library.bytes, reason)) {
            console.ShowResultText(ResultKind::Failure,
                                   QCoreApplication::translate("CliCommands", "保存字库失败 %1").arg(reason));
            return false;
        }
        console.ShowResultText(ResultKind::Success, MadeFontLibraryMessage(path, library, glyphSize, charset));
        return true;
    };
    return action;
}

// FindCommand scans this table in order and returns the first match, so each name must appear
// once.
const CommandSpec kCommands[] = {
    {"ports", ParsePorts},
    {"info", ParseInfo},
    {"clear", ParseClear},
    {"text", ParseText},
    {"color", ParseColorCommand},
    {"show", [](const QStringList& a, QString& e) { return ParseSlotCommand(a, e, &CDevCommands::ShowPicture); }},
    {"save", [](const QStringList& a, QString& e) { return ParseSlotCommand(a, e, &CDevCommands::SavePicture); }},
    {"delete", [](const QStringList& a, QString& e) { return ParseSlotCommand(a, e, &CDevCommands::ClearPicture); }},
    {"delete-all", ParseDeleteAll},
    {"picture", ParsePicture},
    {"convert", ParseConvert},
    {"font", ParseFont},
    {"check-font", ParseCheckFont},
    {"make-font", ParseMakeFont},
    {"time", ParseTime},
    {"clock", ParseClock},
    {"backlight", ParseBacklight},
    {"touch", ParseTouch},
    {"mode", ParseMode},
    {"baud", ParseBaudCommand},
    {"pc-baud", ParsePcBaud},
    {"run", ParseRun},
};

} // namespace

// The comparison is exact and case-sensitive; an unknown name returns nullptr.
const CommandSpec* FindCommand(const QString& name) {
    for (const CommandSpec& command : kCommands) {
        if (name == QLatin1String(command.name)) {
            return &command;
        }
    }
    return nullptr;
}

// A command with no registered help text gets an empty string.
QString CommandUsage(const CommandSpec& command) {
    const CommandText* text = FindCommandText(QLatin1String(command.name));
    return text != nullptr ? CommandUsage(*text) : QString();
}

} // namespace cli
