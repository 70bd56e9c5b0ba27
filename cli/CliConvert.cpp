#include "CliConvert.h"

#include "CliArguments.h"
#include "CliConsole.h"

#include "app/SettingsStore.h"
#include "link/RememberedTerminal.h"
#include "pictures/PictureExport.h"
#include "pictures/PictureTransfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace cli {

namespace {

// The largest side a module's screen has.
constexpr int kLargestSide = 4096;

struct ConvertJob {
    QStringList inputs;
    QStringList outputs;
    std::optional<QSize> resolution; // none: the remembered terminal's
    std::optional<QImage::Format> format;
    quint32 background = kNoBackground;
    bool stretch = false;
    bool dither = false;
};

std::optional<QSize> ParseResolution(const QString& text, QString& error) {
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
// OUT/<input name>.<kind> (the folder is made when missing).
bool PlanOutputs(ConvertJob& job, const QString& out, const QString& kind, QString& error) {
    const QFileInfo target(out);
    const bool toFolder = job.inputs.size() > 1 || target.isDir() || out.endsWith(QLatin1Char('/'));
    if (!toFolder) {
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
    const QString extension = kind.isEmpty() ? QStringLiteral("bin") : kind;
    if (!ExportKindForPath(QStringLiteral("x.") + extension)) {
        error = QStringLiteral("--format must be bin, h or png");
        return false;
    }
    QSet<QString> taken;
    const QDir folder(target.absoluteFilePath());
    for (const QString& input : job.inputs) {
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

bool ConvertAll(const ConvertJob& job, CConsole& console) {
    const CSettingsStore settings;
    const TerminalScreen remembered = RememberedTerminalScreen(settings);
    const QSize size = job.resolution.value_or(remembered.resolution);
    const QImage::Format format = job.format.value_or(remembered.pixelFormat);
    PictureFit fit{size.width(), size.height(), format, job.background, !job.stretch};
    fit.dither = job.dither;
    if (!job.outputs.isEmpty() && !QDir().mkpath(QFileInfo(job.outputs.first()).absolutePath())) {
        console.ShowResultText(ResultKind::Failure, QCoreApplication::translate("CliConvert", "无法建立文件夹 %1")
                                                        .arg(QFileInfo(job.outputs.first()).absolutePath()));
        return false;
    }
    bool allDone = true;
    for (qsizetype i = 0; i < job.inputs.size(); ++i) {
        std::optional<CFittedPicture> picture = OpenFittedPicture(job.inputs[i], fit, console);
        QString reason;
        if (!picture) {
            allDone = false;
        } else if (!ExportPicture(*picture, format, job.outputs[i], &reason)) {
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

} // namespace

std::optional<Action> ParseConvert(const QStringList& args, QString& error) {
    ConvertJob job;
    QStringList positional;
    QString kind;
    for (int i = 0; i < args.size(); ++i) {
        const QString& option = args[i];
        if (!option.startsWith(QLatin1String("--"))) {
            positional.append(option);
            continue;
        }
        const bool takesValue = option == QLatin1String("--resolution") || option == QLatin1String("--bits") ||
                                option == QLatin1String("--background") || option == QLatin1String("--format");
        if (takesValue && i + 1 >= args.size()) {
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
            job.background = *colour;
        } else if (option == QLatin1String("--format")) {
            kind = args[++i].toLower();
        } else if (option == QLatin1String("--stretch")) {
            job.stretch = true;
        } else if (option == QLatin1String("--dither")) {
            job.dither = true;
        } else {
            error = QStringLiteral("unknown convert option %1").arg(option);
            return std::nullopt;
        }
    }
    if (positional.size() < 2) {
        error = QStringLiteral("expected IN... OUT");
        return std::nullopt;
    }
    const QString out = positional.takeLast();
    for (const QString& input : positional) {
        const QString path = QFileInfo(input).absoluteFilePath();
        if (!QFileInfo(path).isFile() || !QFileInfo(path).isReadable()) {
            error = QStringLiteral("%1: no such readable file").arg(input);
            return std::nullopt;
        }
        job.inputs.append(path);
    }
    if (!PlanOutputs(job, out, kind, error)) {
        return std::nullopt;
    }
    Action action;
    action.needsTerminal = false;
    action.run = [job](CDevCommands*, CConsole& console) { return ConvertAll(job, console); };
    return action;
}

} // namespace cli
