// Times making a GB2312 font library (8,836 glyphs) from WenQuanYi Micro Hei at
// 16 x 16 and 32 x 32: in-process (rendering only) and as a user runs
// vkt-lcd-cli make-font (process start, rendering and the file written).
#include "fonts/FontMaker.h"

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

const QString kFamily = QStringLiteral("WenQuanYi Micro Hei");
constexpr int kRuns = 3;

double InProcessMs(QSize size) {
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        MadeFontLibrary library;
        QString error;
        QElapsedTimer timer;
        timer.start();
        if (!MakeFontLibrary(kFamily, size, GlyphCharset::Gb2312, library, error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return -1;
        }
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

double ProcessMs(QSize size, const QString& folder) {
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        QProcess cli;
        QElapsedTimer timer;
        timer.start();
        cli.start(QStringLiteral(VKT_CLI_PATH), {"--quiet", "make-font", "--font", kFamily, "--size",
                                                 QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), folder});
        cli.waitForFinished(120000);
        if (cli.exitCode() != 0) {
            std::fprintf(stderr, "make-font failed: %s\n", cli.readAllStandardError().constData());
            return -1;
        }
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (!QFontDatabase::families().contains(kFamily)) {
        std::fprintf(stderr, "WenQuanYi Micro Hei is not installed\n");
        return 1;
    }
    QTemporaryDir folder;
    std::printf("make-font, GB2312 (8,836 glyphs) from %s, best of %d runs\n", qPrintable(kFamily), kRuns);
    for (const QSize size : {QSize(16, 16), QSize(32, 32)}) {
        std::printf("  %2d x %-2d  in-process %7.1f ms   vkt-lcd-cli %7.1f ms\n", size.width(), size.height(),
                    InProcessMs(size), ProcessMs(size, folder.path()));
    }
    return 0;
}
