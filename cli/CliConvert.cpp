/*
 * Turns the convert command's arguments into an Action that needs no terminal. ParseConvert
 * applies a --preset first, wherever it stands, then lets the other options change it; the last
 * positional argument is the output and the ones before it are the inputs. PlanOutputs gives each
 * input an output path, either the named file or a file in a folder, and OutputsSpareInputs
 * rejects any output that would overwrite an input. When the action runs, ConvertAll takes the
 * resolution and format from the options or from the remembered terminal screen, makes the output
 * folder, then fits and exports each input and carries on past failures.
 */
#include "CliConvert.h"

#include "CliArguments.h"
#include "CliConsole.h"

#include "app/LargePages.h"
#include "app/SettingsStore.h"
#include "link/RememberedTerminal.h"
#include "pictures/PictureExport.h"
#include "pictures/PicturePreset.h"
#include "pictures/PictureTransfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <sys/stat.h>

namespace cli {

namespace {

// The largest side a module's screen has.
constexpr int kLargestSide = 4096;

// inputs and outputs run in parallel: outputs[i] is written from inputs[i], and both hold absolute
// paths.
struct ConvertJob {
    QStringList inputs;
    QStringList outputs;
    std::optional<QSize> resolution; // none: the remembered terminal's
    std::optional<QImage::Format> format;
    PicturePreset options; // the fit, dither and layout; --preset fills it, the other options then change it
};

std::optional<QSize> ParseResolution(const QString& text, QString& error) {
    // Up to five digits on each side of an x or X, with optional spaces around it. "800x480" gives
    // 800 by 480; "0x480", "5000x10" and text that does not match (read as 0 by 0) all fail the
    // range check.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})\\s*[xX]\\s*(\\d{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    const int width = match.hasMatch() ? match.captured(1).toInt() : 0;
    const int height = match.hasMatch() ? match.captured(2).toInt() : 0;
    if (width < 1 || width > kLargestSide || height < 1 || height > kLargestSide) {
        error = QStringLiteral("resolution \"%1\" must be WxH with both sides 1 to %2").arg(text).arg(kLargestSide);
        return std::nullopt;
    }
    return QSize(width, height);
}

std::optional<QImage::Format> ParseBits(const QString& text, QString& error) {
    // Only the exact texts "16" and "24" are accepted.
    if (text == QLatin1String("16")) {
        return QImage::Format_RGB16;
    }
    if (text == QLatin1String("24")) {
        return QImage::Format_BGR888;
    }
    error = QStringLiteral("--bits must be 16 or 24");
    return std::nullopt;
}

// One output per input: OUT itself for one input that is not a folder, else
// OUT/<input name>.<kind> (the folder is made when missing). A path ending in
// '/' or without an extension names a folder.
bool IsFolderOutput(qsizetype inputs, const QString& out) {
    const QFileInfo target(out);
    // Two inputs, an existing folder, "out/" or "out" with no extension all mean a folder;
    // "pic.png" with one input means a file.
    return inputs > 1 || target.isDir() || out.endsWith(QLatin1Char('/')) || target.suffix().isEmpty();
}

// IN... OUT as given on the command line.
bool IsFolderOutput(const QStringList& positional) {
    // Needs at least one positional argument; the caller calls it only when there are at least
    // two.
    return IsFolderOutput(positional.size() - 1, positional.last());
}

bool PlanOutputs(ConvertJob& job, const QString& out, const QString& kind, QString& error) {
    const QFileInfo target(out);
    const bool toFolder = IsFolderOutput(job.inputs.size(), out);
    if (!toFolder) {
        // For a single file the extension decides the kind, so an explicit kind is an error here.
        if (!kind.isEmpty()) {
            error = QStringLiteral("--format is for an output folder; the file name's extension decides");
            return false;
        }
        if (!ExportKindForPath(out)) {
            error = QStringLiteral("%1: the output must end in .bin, .h or .png").arg(out);
            return false;
        }
        job.outputs.append(target.absoluteFilePath());
        return true;
    }
    // With no kind given, a folder receives .bin files.
    const QString extension = kind.isEmpty() ? QStringLiteral("bin") : kind;
    // Checks the kind by testing a dummy name ending in that extension.
    if (!ExportKindForPath(QStringLiteral("x.") + extension)) {
        error = QStringLiteral("--format must be bin, h or png");
        return false;
    }
    QSet<QString> taken;
    const QDir folder(target.absoluteFilePath());
    for (const QString& input : job.inputs) {
        // completeBaseName drops only the last suffix: "a.b.png" becomes "a.b.bin", while "a.png"
        // and "a.jpg" would both become "a.bin" and be rejected below.
        const QString path = folder.filePath(QFileInfo(input).completeBaseName() + QLatin1Char('.') + extension);
        if (taken.contains(path)) {
            error = QStringLiteral("two inputs would both be written to %1").arg(path);
            return false;
        }
        taken.insert(path);
        job.outputs.append(path);
    }
    return true;
}

// An output that is one of the inputs would replace a picture with its preview.
bool OutputsSpareInputs(const ConvertJob& job, QString& error) {
    QSet<QString> inputs;
    for (const QString& input : job.inputs) {
        inputs.insert(QFileInfo(input).canonicalFilePath());
    }
    for (const QString& output : job.outputs) {
        const QString existing = QFileInfo(output).canonicalFilePath();
        if (!existing.isEmpty() && inputs.contains(existing)) {
            error = QStringLiteral("%1 is one of the inputs and would be overwritten").arg(output);
            return false;
        }
    }
    return true;
}

// Makes the folder and the missing ones above it; false with the system's reason.
bool MakeFolder(const QString& path, QString& reason) {
    const QFileInfo folder(path);
    if (folder.isDir()) {
        return true;
    }
    // Makes the parents first, recursively; a path that is a dangling link is not recursed into.
    if (!folder.exists() && !folder.isSymLink() && !MakeFolder(folder.absolutePath(), reason)) {
        return false;
    }
    // EEXIST is tolerated, and the check below then makes sure the path really is a folder: a
    // plain file in the way gives ENOTDIR.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0 && errno != EEXIST) {
        reason = qt_error_string(errno);
        return false;
    }
    if (!QFileInfo(path).isDir()) {
        reason = qt_error_string(ENOTDIR);
        return false;
    }
    return true;
}

// Small pictures convert in a few milliseconds, most of them page faults, which
// the prepared heap saves; for large files the decoding dominates, and the
// heap's large pages would only add to their peak memory.
bool QuickConversion(const QStringList& inputs) {
    // The limit is 2 MiB for all inputs together; a file whose size cannot be read counts as 0.
    constexpr qint64 kQuickConversionBytes = 2 * 1024 * 1024;
    qint64 total = 0;
    for (const QString& input : inputs) {
        total += QFileInfo(input).size();
    }
    return total <= kQuickConversionBytes;
}

bool ConvertAll(const ConvertJob& job, CConsole& console) {
    if (QuickConversion(job.inputs)) {
        PrepareHeapForLargeBuffers();
    }
    const CSettingsStore settings;
    const TerminalScreen remembered = RememberedTerminalScreen(settings);
    // The resolution and the format each fall back to the remembered screen on their own.
    const QSize size = job.resolution.value_or(remembered.resolution);
    const QImage::Format format = job.format.value_or(remembered.pixelFormat);
    // One fit serves every input.
    const PictureFit fit = job.options.FitFor(size, format);
    QString folderReason;
    // Every output of a folder lies in that folder, and the single output of a file lies in the
    // file's folder, so the first output gives the folder to make.
    const QString folder = job.outputs.isEmpty() ? QString() : QFileInfo(job.outputs.first()).absolutePath();
    if (!folder.isEmpty() && !MakeFolder(folder, folderReason)) {
        console.ShowResultText(ResultKind::Failure,
                               QCoreApplication::translate("CliConvert", "无法建立文件夹 %1：%2").arg(folder, folderReason));
        return false;
    }
    bool allDone = true;
    // A failed input clears allDone and the loop moves on, so the others are still exported.
    for (qsizetype i = 0; i < job.inputs.size(); ++i) {
        std::optional<CFittedPicture> picture = OpenFittedPicture(job.inputs[i], fit, console);
        QString reason;
        // A picture that does not open writes no text here; only its export step reports.
        if (!picture) {
            allDone = false;
        } else if (!ExportPicture(*picture, format, job.outputs[i], &reason, job.options.layout)) {
            console.ShowResultText(
                ResultKind::Failure,
                QCoreApplication::translate("CliConvert", "图象导出失败 %1：%2").arg(job.outputs[i], reason));
            allDone = false;
        } else {
            console.ShowResultText(ResultKind::Success,
                                   QCoreApplication::translate("CliConvert", "图象已导出 %1").arg(job.outputs[i]));
        }
    }
    return allDone;
}

// Starts from the preset named on the command line, wherever it stands, so that the other options change it.
bool TakePreset(const QStringList& args, ConvertJob& job, QString& error) {
    // Only the first --preset is applied; the loop skips the value of any later one without
    // effect.
    const qsizetype at = args.indexOf(QStringLiteral("--preset"));
    if (at < 0) {
        return true;
    }
    if (at + 1 >= args.size()) {
        error = QStringLiteral("--preset needs a value");
        return false;
    }
    const QString& name = args[at + 1];
    const CSettingsStore settings;
    const std::optional<PicturePreset> preset = LoadPicturePreset(settings, name);
    if (!preset) {
        // The error lists the saved names, or "none".
        const QStringList names = PicturePresetNames(settings);
        error = QStringLiteral("no preset \"%1\" is saved (saved: %2)")
                    .arg(name, names.isEmpty() ? QStringLiteral("none") : names.join(QLatin1String(", ")));
        return false;
    }
    job.options = *preset;
    return true;
}

// choices appears only in the error text; fromName alone decides what is accepted.
template <typename Value>
bool ParseNamed(const QString& text, std::optional<Value> (*fromName)(const QString&), const char* choices,
                Value& value, QString& error) {
    const std::optional<Value> parsed = fromName(text);
    if (!parsed) {
        error = QStringLiteral("\"%1\" is not one of %2").arg(text, QLatin1String(choices));
        return false;
    }
    value = *parsed;
    return true;
}

} // namespace

std::optional<Action> ParseConvert(const QStringList& args, QString& error) {
    ConvertJob job;
    QStringList positional;
    QString kind;
    // Taking the preset first means "--dither none --preset X" still ends with dithering set to
    // none.
    if (!TakePreset(args, job, error)) {
        return std::nullopt;
    }
    const bool presetGiven = args.contains(QStringLiteral("--preset"));
    for (int i = 0; i < args.size(); ++i) {
        const QString& option = args[i];
        // Any argument that does not start with "--" counts as positional, including one with a
        // single dash.
        if (!option.startsWith(QLatin1String("--"))) {
            positional.append(option);
            continue;
        }
        static const QStringList kValued = {"--resolution", "--bits",       "--background",   "--format",
                                            "--preset",     "--byte-order", "--channel-order"};
        // Checked before args[++i] reads the value, so that the index never runs past the end.
        if (kValued.contains(option) && i + 1 >= args.size()) {
            error = QStringLiteral("%1 needs a value").arg(option);
            return std::nullopt;
        }
        if (option == QLatin1String("--resolution")) {
            job.resolution = ParseResolution(args[++i], error);
            if (!job.resolution) {
                return std::nullopt;
            }
        } else if (option == QLatin1String("--bits")) {
            job.format = ParseBits(args[++i], error);
            if (!job.format) {
                return std::nullopt;
            }
        } else if (option == QLatin1String("--background")) {
            const std::optional<quint32> colour = ParseColor(args[++i], error);
            if (!colour) {
                return std::nullopt;
            }
            job.options.background = *colour;
        } else if (option == QLatin1String("--format")) {
            // Lowercased here and validated later, in PlanOutputs.
            kind = args[++i].toLower();
        } else if (option == QLatin1String("--preset")) {
            // The value has already been applied by TakePreset.
            ++i;
        } else if (option == QLatin1String("--byte-order")) {
            PixelByteOrder order{};
            if (!ParseNamed(args[++i], &ByteOrderFromName, "be, le", order, error)) {
                return std::nullopt;
            }
            job.options.layout.byteOrder = order;
        } else if (option == QLatin1String("--channel-order")) {
            if (!ParseNamed(args[++i], &ChannelOrderFromName, "rgb, bgr", job.options.layout.channelOrder, error)) {
                return std::nullopt;
            }
        } else if (option == QLatin1String("--stretch")) {
            job.options.keepAspect = false;
        } else if (option == QLatin1String("--dither")) {
            // --dither is not in kValued, so no value is required before TakeDitherKind is called.
            job.options.dither = TakeDitherKind(args, i);
        } else {
            error = QStringLiteral("unknown convert option %1").arg(option);
            return std::nullopt;
        }
    }
    // A preset's output kind serves an output folder, as --format does.
    if (presetGiven && kind.isEmpty() && positional.size() >= 2 && IsFolderOutput(positional)) {
        kind = ExportKindName(job.options.format);
    }
    if (positional.size() < 2) {
        error = QStringLiteral("expected IN... OUT");
        return std::nullopt;
    }
    const QString out = positional.takeLast();
    for (const QString& input : positional) {
        const QString path = QFileInfo(input).absoluteFilePath();
        // Each input is made absolute and must be a readable regular file.
        if (!QFileInfo(path).isFile() || !QFileInfo(path).isReadable()) {
            error = QStringLiteral("%1: no such readable file").arg(input);
            return std::nullopt;
        }
        job.inputs.append(path);
    }
    // Outputs must be planned before they can be compared with the inputs.
    if (!PlanOutputs(job, out, kind, error) || !OutputsSpareInputs(job, error)) {
        return std::nullopt;
    }
    Action action;
    action.needsTerminal = false;
    // The job is captured by value, so the action keeps its own copy after parsing returns.
    action.run = [job](CDevCommands*, CConsole& console) { return ConvertAll(job, console); };
    return action;
}

} // namespace cli
