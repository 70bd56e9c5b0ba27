/*
 * Turns the command line's words into checked values. ParseInvocation reads global options from
 * the front until the first word that does not start with "--", which becomes the command, and
 * every later word goes to the command. Each parser answers std::nullopt and fills error with a
 * one-line reason. ParseSlot and ParseBaud build on ParseInteger, and both font-size parsers share
 * ParseSize. TakeDitherKind never fails: it moves i on only when the next word names a kind.
 */
#include "CliArguments.h"

#include "app/ColorRef.h"
#include "link/BaudTable.h"
#include "link/ClockTime.h"
#include "pictures/PicturePreset.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

namespace cli {

std::optional<Invocation> ParseInvocation(const QStringList& arguments, QString& error) {
    Invocation invocation;
    // i lives outside the loop so that, after the break, it still points at the command word.
    int i = 0;
    for (; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        const bool takesValue = arg == QLatin1String("--port") || arg == QLatin1String("--baud") ||
                                arg == QLatin1String("--lang") || arg == QLatin1String("--log-file") ||
                                arg == QLatin1String("--log-format");
        // Checked before any value is read, so "--port" as the last word is refused rather than
        // read past the end.
        if (takesValue && i + 1 >= arguments.size()) {
            error = QStringLiteral("%1 needs a value").arg(arg);
            return std::nullopt;
        }
        if (arg == QLatin1String("--port")) {
            // Each --port overwrites port, so it ends up holding the last one, while ports keeps
            // all of them in order: "--port A --port B" gives port B and ports [A, B].
            invocation.options.port = arguments[++i];
            invocation.options.ports.append(invocation.options.port);
        } else if (arg == QLatin1String("--baud")) {
            // ParseBaud writes its own reason into error, so the failure only needs to be passed
            // on.
            const std::optional<int> baud = ParseBaud(arguments[++i], error);
            if (!baud) {
                return std::nullopt;
            }
            invocation.options.baud = *baud;
        } else if (arg == QLatin1String("--lang")) {
            invocation.options.language = arguments[++i];
            if (invocation.options.language != QLatin1String("zh") &&
                invocation.options.language != QLatin1String("en")) {
                error = QStringLiteral("--lang must be zh or en, not \"%1\"").arg(invocation.options.language);
                return std::nullopt;
            }
        } else if (arg == QLatin1String("--all-ports")) {
            invocation.options.allPorts = true;
        } else if (arg == QLatin1String("--log")) {
            invocation.options.log = true;
        } else if (arg == QLatin1String("--log-time")) {
            // --log-time also switches on --log.
            invocation.options.log = true;
            invocation.options.logTime = true;
        } else if (arg == QLatin1String("--log-file")) {
            invocation.options.logFile = arguments[++i];
        } else if (arg == QLatin1String("--log-format")) {
            invocation.options.logFormat = TrafficFileFormatNamed(arguments[++i]);
            if (!invocation.options.logFormat) {
                // After ++i, arguments[i] is the value that was refused.
                error = QStringLiteral("--log-format takes text, csv or pcapng, not \"%1\"").arg(arguments[i]);
                return std::nullopt;
            }
        } else if (arg == QLatin1String("--quiet")) {
            invocation.options.quiet = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            invocation.options.help = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            error = QStringLiteral("unknown option %1").arg(arg);
            return std::nullopt;
        } else {
            break;
        }
    }
    if (i < arguments.size()) {
        invocation.command = arguments[i];
        invocation.arguments = arguments.mid(i + 1);
        // "COMMAND --help" asks for the command's usage.
        if (invocation.arguments.removeAll(QStringLiteral("--help")) > 0) {
            invocation.options.help = true;
        }
    } else if (!invocation.options.help) {
        error = QStringLiteral("no command given");
        return std::nullopt;
    }
    // This is checked after the loop, so --log-format and --log-file may come in either order.
    if (invocation.options.logFormat && invocation.options.logFile.isEmpty()) {
        error = QStringLiteral("--log-format needs --log-file");
        return std::nullopt;
    }
    return invocation;
}

std::optional<int> ParseInteger(const QString& text, const QString& what, QString& error) {
    // The pattern allows at most ten digits and an optional minus, with no plus sign and no
    // spaces. toInt then refuses values outside int: "9999999999" matches the pattern but leaves
    // ok false.
    static const QRegularExpression number(QStringLiteral("^-?\\d{1,10}$"));
    bool ok = false;
    // When the pattern does not match, ok stays false and the same error follows.
    const int value = number.match(text).hasMatch() ? text.toInt(&ok) : 0;
    if (!ok) {
        error = QStringLiteral("%1 must be a whole number, not \"%2\"").arg(what, text);
        return std::nullopt;
    }
    return value;
}

std::optional<int> ParseSlot(const QString& text, QString& error) {
    const std::optional<int> slot = ParseInteger(text, QStringLiteral("SLOT"), error);
    // When ParseInteger fails, its own reason stays in error.
    if (slot && *slot < 0) {
        error = QStringLiteral("SLOT must not be negative, not \"%1\"").arg(text);
        return std::nullopt;
    }
    return slot;
}

namespace {

std::optional<FontSize> ParseSize(const QString& text) {
    // One to three digits on each side of an x or X, with spaces allowed around it. Since the text
    // is trimmed, " 8 x 16 " gives {8, 16}. No range is checked here.
    static const QRegularExpression size(QStringLiteral("^(\\d{1,3})\\s*[xX]\\s*(\\d{1,3})$"));
    const QRegularExpressionMatch match = size.match(text.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return FontSize{match.captured(1).toInt(), match.captured(2).toInt()};
}

} // namespace

std::optional<FontSize> ParseTextFontSize(const QString& text, QString& error) {
    const std::optional<FontSize> size = ParseSize(text);
    // A negative TextCommandForFont means the link has no text command for that size.
    if (!size || CDevLink::TextCommandForFont(*size) < 0) {
        error =
            QStringLiteral("unknown font size \"%1\": use 6x10, 8x16, 16x16, 12x24, 24x24, 16x32 or 32x32").arg(text);
        return std::nullopt;
    }
    return size;
}

std::optional<FontSize> ParseGlyphSizeText(const QString& text, QString& error) {
    const std::optional<FontSize> size = ParseSize(text);
    // Both bounds are inclusive: 4x128 passes and 3x16 does not.
    if (!size || size->width < 4 || size->width > 128 || size->height < 4 || size->height > 128) {
        error = QStringLiteral("glyph size \"%1\" must be WxH with both sides 4 to 128").arg(text);
        return std::nullopt;
    }
    return size;
}

std::optional<quint32> ParseColor(const QString& text, QString& error) {
    static const QRegularExpression color(QStringLiteral("^#([0-9A-Fa-f]{6})$"));
    const QRegularExpressionMatch match = color.match(text);
    if (!match.hasMatch()) {
        error = QStringLiteral("colour \"%1\" must be written #RRGGBB").arg(text);
        return std::nullopt;
    }
    // The six digits are read as 0xRRGGBB, so "#FF8000" is red FF, green 80 and blue 00 before
    // ColorRefFrom reorders them.
    return ColorRefFrom(QColor::fromRgb(match.captured(1).toUInt(nullptr, 16)));
}

bool ReadableFile(const QString& path, QString& error) {
    const QFileInfo info(path);
    // Existence is tested first so a missing path and a directory or unreadable file get different
    // reasons.
    if (!info.exists()) {
        error = QStringLiteral("%1: no such file").arg(path);
        return false;
    }
    if (!info.isFile() || !info.isReadable()) {
        error = QStringLiteral("%1: not a readable file").arg(path);
        return false;
    }
    return true;
}

DitherKind TakeDitherKind(const QStringList& args, int& i) {
    if (i + 1 < args.size()) {
        // Only looks at the next word. If it names no kind, i is left alone and that word is
        // parsed as usual.
        if (const std::optional<DitherKind> kind = DitherKindFromName(args[i + 1])) {
            ++i;
            return *kind;
        }
    }
    return DitherKind::Diffusion;
}

std::optional<int> ParseBaud(const QString& text, QString& error) {
    const std::optional<int> baud = ParseInteger(text, QStringLiteral("RATE"), error);
    if (!baud) {
        return std::nullopt;
    }
    // A rate that is missing from the table gets an error listing every rate of the table, in
    // table order.
    if (FindBaudRow(*baud) == nullptr) {
        QStringList rates;
        for (const BaudRow& row : BaudTable()) {
            rates.append(QString::number(row.baud));
        }
        error = QStringLiteral("rate %1 is not one of %2").arg(text, rates.join(QLatin1String(", ")));
        return std::nullopt;
    }
    return baud;
}

std::optional<ClockTimeRecord> ParseClockTime(const QString& text, QString& error) {
    // The layout must match exactly after trimming. Out-of-range fields such as month 13 leave the
    // time invalid.
    const QDateTime time = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!time.isValid()) {
        error = QStringLiteral("time \"%1\" must be written \"YYYY-MM-DD HH:MM:SS\"").arg(text);
        return std::nullopt;
    }
    return ClockTimeFrom(time);
}

} // namespace cli
