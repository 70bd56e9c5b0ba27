/*
 * Implements the check-font command, which needs no terminal. The parser gathers a library path, a
 * text or batch file and optional size and charset into a request, and checks that both files are
 * readable. It returns an action whose run loads the library, settles the charset, and reads the
 * texts to check. It then prints each character the library cannot show and ends with one success
 * or failure result.
 */
#include "CliCheckFont.h"

#include "CliArguments.h"
#include "CliConsole.h"

#include "batch/BatchFile.h"
#include "fonts/FontLibrary.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace cli {

namespace {

struct CheckRequest {
    QString library;
    QString file;
    FontSize size{0, 0}; // none given: the size the file name names
    // Left empty, the charset is worked out from the loaded glyph size.
    std::optional<GlyphCharset> charset;
};

bool CheckFont(const CheckRequest& request, CConsole& console) {
    CFontLibrary library;
    // A failed load stops here; the library call reports the reason through the console.
    if (!library.LoadFontLibrary(request.library, request.size.width, request.size.height, console)) {
        return false;
    }
    const QSize glyphSize(library.GlyphWidth(), library.GlyphHeight());
    // A given --charset wins; otherwise the size decides, and a size that names no charset ends
    // the check with a request to name one.
    const std::optional<GlyphCharset> charset = request.charset ? request.charset : CharsetForGlyphSize(glyphSize);
    if (!charset) {
        console.ShowResultText(ResultKind::Failure,
                               QCoreApplication::translate(
                                   "CliCheckFont", "看不出 %1 x %2 字库的字符集，请用 --charset gb2312 或 ascii 指定")
                                   .arg(glyphSize.width())
                                   .arg(glyphSize.height()));
        return false;
    }
    QList<PlacedText> texts;
    QString error;
    if (!BATCHCMD::ReadTextsToCheck(request.file, texts, error)) {
        console.ShowResultText(ResultKind::Failure, error);
        return false;
    }
    // The library bytes, glyph size and charset together describe what can be shown; every listed
    // character is printed before the summary line.
    const QList<UnshownCharacter> unshown = FindUnshownCharacters({library.Content(), glyphSize, *charset}, texts);
    for (const UnshownCharacter& character : unshown) {
        console.Print(DescribeUnshown(character));
    }
    // The count goes into the %n plural form, so 3 unshown characters read as 3 in the message.
    if (!unshown.isEmpty()) {
        console.ShowResultText(
            ResultKind::Failure,
            QCoreApplication::translate("CliCheckFont", "%1 中有 %n 个字符 %2 不能显示", nullptr, int(unshown.size()))
                .arg(request.file, request.library));
        return false;
    }
    console.ShowResultText(
        ResultKind::Success,
        QCoreApplication::translate("CliCheckFont", "%1 中的字符 %2 都能显示").arg(request.file, request.library));
    return true;
}

} // namespace

// Options may come before, between or after the two paths; any argument not starting with "--" is
// taken as a path, in order LIBRARY then FILE.
std::optional<Action> ParseCheckFont(const QStringList& args, QString& error) {
    CheckRequest request;
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        const QString& option = args[i];
        if (!option.startsWith(QLatin1String("--"))) {
            files.append(option);
            continue;
        }
        if (option != QLatin1String("--size") && option != QLatin1String("--charset")) {
            error = QStringLiteral("unknown check-font option %1").arg(option);
            return std::nullopt;
        }
        // Checked before reading the value, so "--size" as the last argument is an error rather
        // than an out-of-range read.
        if (i + 1 >= args.size()) {
            error = QStringLiteral("%1 needs a value").arg(option);
            return std::nullopt;
        }
        // The pre-increment consumes the value, so the loop does not treat it as a path.
        const QString& value = args[++i];
        if (option == QLatin1String("--size")) {
            const std::optional<FontSize> size = ParseGlyphSizeText(value, error);
            if (!size) {
                return std::nullopt;
            }
            request.size = *size;
        } else {
            request.charset = CharsetFromName(value);
            if (!request.charset) {
                error = QStringLiteral("charset \"%1\" must be gb2312 or ascii").arg(value);
                return std::nullopt;
            }
        }
    }
    // One path, or three, fails here, for example "check-font lib.bin" alone.
    if (files.size() != 2) {
        error = QStringLiteral("expected LIBRARY and a text or batch file");
        return std::nullopt;
    }
    // Paths are made absolute at parse time, so the run does not depend on the working directory
    // at that point.
    request.library = QFileInfo(files[0]).absoluteFilePath();
    request.file = QFileInfo(files[1]).absoluteFilePath();
    if (!ReadableFile(request.library, error) || !ReadableFile(request.file, error)) {
        return std::nullopt;
    }
    Action action;
    action.needsTerminal = false;
    // The request is captured by copy; the terminal pointer is ignored because needsTerminal is
    // false.
    action.run = [request](CDevCommands*, CConsole& console) { return CheckFont(request, console); };
    return action;
}

} // namespace cli
