// Paints a 1920 x 1080 font view full of 16 x 16 glyphs (about 4,300 cells) and
// prints the milliseconds of one full repaint (median of warm repetitions), and
// the milliseconds of loading an 8,000-glyph library with the view's layout and
// of the first paint after it.
#include "BenchSupport.h"
#include "app/RecentFileList.h"
#include "app/SettingsStore.h"
#include "fonts/MyFontView.h"
#include "frame/AppFrame.h"
#include "frame/DocBase.h"
#include "workbench/Workbench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// 8,000 glyphs x 32 bytes make a 256,000-byte library.
constexpr int kGlyphs = 8000;
// 16 x 16 one-bit pixels = 256 bits = 32 bytes a glyph.
constexpr int kGlyphBytes = 32; // 16 x 16
constexpr int kRepaints = 30;
// Nine libraries, each loaded once; the median is the fifth of the sorted nine.
constexpr int kLoads = 9;
constexpr double kRepaintLimitMs = 3.5;
constexpr double kLoadLimitMs = 50;


// The fixed seed gives every library the same bytes; an empty path means the file could not be
// written in full.
QString WriteLibrary(const QTemporaryDir& dir, int index) {
    QByteArray bytes(kGlyphs * kGlyphBytes, Qt::Uninitialized);
    QRandomGenerator random(20240601);
    for (char& byte : bytes) {
        byte = char(random.bounded(256));
    }
    const QString path = dir.filePath(QStringLiteral("library%1.bin").arg(index));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return QString();
    }
    return path;
}

double Milliseconds(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    // Runs without a display unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    // Test mode keeps the run away from the user's own standard paths.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    CSettingsStore settings;
    CRecentFileListMenu recentFiles;
    CWorkbench bench(settings, recentFiles);
    CAppFrame frame(bench, {});

    std::vector<QString> paths;
    // Any library that cannot be written ends the run with exit code 1.
    for (int i = 0; i < kLoads; ++i) {
        paths.push_back(WriteLibrary(dir, i));
        if (paths.back().isEmpty()) {
            std::fprintf(stderr, "cannot write a library into %s\n", qPrintable(dir.path()));
            return 1;
        }
    }

    CMyFontView view(bench, frame);
    view.ResizeClient(QSize(1920, 1080));
    view.show();
    // The canvas takes the view's whole size, so each render covers all of it.
    QImage canvas(view.size(), QImage::Format_ARGB32_Premultiplied);

    std::vector<double> loads;
    std::vector<double> firstPaints;
    for (const QString& path : paths) {
        QElapsedTimer timer;
        timer.start();
        // Load and first paint are timed apart, so the load time holds the layout work and not the
        // painting.
        view.LoadFontLibrary(path, 16, 16);
        loads.push_back(Milliseconds(timer));
        timer.start();
        view.render(&canvas);
        firstPaints.push_back(Milliseconds(timer));
    }

    std::vector<double> repaints;
    // These renders follow the nine loads, so they measure warm repaints of the last library.
    for (int i = 0; i < kRepaints; ++i) {
        QElapsedTimer timer;
        timer.start();
        view.render(&canvas);
        repaints.push_back(Milliseconds(timer));
    }

    // Visible rows round up, capped by the glyph count: a 1,080-pixel height with 25-pixel cells
    // gives (1080 + 24) / 25 = 44 rows.
    const int cells = std::min(
        view.Library().GlyphCount(),
        view.Columns() * ((view.ClientRect().height() + view.CellSize().height() - 1) / view.CellSize().height()));
    const double repaint = Median(repaints);
    const double load = Median(loads);
    std::printf("font view %d x %d, %d x %d glyphs, %d columns, %d cells shown\n", view.ClientRect().width(),
                view.ClientRect().height(), view.Library().GlyphWidth(), view.Library().GlyphHeight(), view.Columns(),
                cells);
    std::printf("full repaint:                       %7.2f ms (median of %d; target %.1f ms)\n", repaint, kRepaints,
                kRepaintLimitMs);
    std::printf("load %d glyphs with the layout:   %7.2f ms (median of %d; target %.0f ms)\n", kGlyphs, load, kLoads,
                kLoadLimitMs);
    std::printf("first paint after a load:           %7.2f ms (median of %d)\n", Median(firstPaints), kLoads);
    return 0;
}
