// Times making a GB2312 font library at 16 x 16 and 32 x 32 from the WenQuanYi
// Micro Hei file as a user runs it (vkt-lcd-cli make-font: process start,
// rendering, the file written) against otf2bdf rendering the same characters
// of the same file at the same pixel size into a BDF font. The two run in
// turn (A B A B ...) and the medians are compared; a busy machine shows in the
// processor time, printed beside the wall time.
#include "BenchSupport.h"
#include "fonts/FontMaker.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

const QString kFontFile = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
constexpr int kRuns = 7;

// otf2bdf's subset: the characters' code points as decimal ranges "a_b".
QString Gb2312Subset(int& characters) {
    QList<uint> codes;
    for (int index = 0; index < CharsetGlyphCount(GlyphCharset::Gb2312); ++index) {
        const QString character = GlyphCodeAt(GlyphCharset::Gb2312, index)->character;
        if (!character.isEmpty()) {
            codes.append(character.at(0).unicode());
        }
    }
    std::sort(codes.begin(), codes.end());
    characters = int(codes.size());
    QStringList ranges;
    for (qsizetype i = 0; i < codes.size();) {
        qsizetype j = i;
        while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1) {
            ++j;
        }
        ranges << (i == j ? QString::number(codes[i]) : QStringLiteral("%1_%2").arg(codes[i]).arg(codes[j]));
        i = j + 1;
    }
    return ranges.join(' ');
}

struct Times {
    double wallMs = -1;
    double cpuMs = -1;
};

// Runs the program to its end; otf2bdf answers 8 when some code points have no glyph.
Times RunOnce(const QString& program, const QStringList& arguments, bool anyExitCode) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    rusage before{};
    ::getrusage(RUSAGE_CHILDREN, &before);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        (!anyExitCode && process.exitCode() != 0)) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        return {};
    }
    const double wall = double(timer.nsecsElapsed()) / 1e6;
    rusage after{};
    ::getrusage(RUSAGE_CHILDREN, &after);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return {wall, ms(after.ru_utime) + ms(after.ru_stime) - ms(before.ru_utime) - ms(before.ru_stime)};
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    UseTemporaryHome(dir);
    const QString otf2bdf = QStandardPaths::findExecutable(QStringLiteral("otf2bdf"));
    if (!QFileInfo::exists(kFontFile) || otf2bdf.isEmpty()) {
        std::fprintf(stderr, "needs %s and otf2bdf (scripts/setup installs both)\n", qPrintable(kFontFile));
        return 1;
    }
    int characters = 0;
    const QString subset = Gb2312Subset(characters);
    std::printf("make-font, GB2312 (%d characters) from %s against otf2bdf, whole processes,\n"
                "in turn, median of %d runs each (wall; processor time in brackets)\n",
                characters, qPrintable(kFontFile), kRuns);
    for (const int side : {16, 32}) {
        const QString size = QStringLiteral("%1x%1").arg(side);
        std::vector<double> ours, oursCpu, theirs, theirsCpu;
        for (int run = 0; run < kRuns; ++run) {
            const Times a = RunOnce(QStringLiteral(VKT_CLI_PATH),
                                    {"--quiet", "make-font", "--font", kFontFile, "--size", size, dir.path()}, false);
            const Times b = RunOnce(otf2bdf,
                                    {"-p", QString::number(side), "-r", "72", "-l", subset, "-o",
                                     dir.filePath(QStringLiteral("font.bdf")), kFontFile},
                                    true);
            if (a.wallMs < 0 || b.wallMs < 0) {
                return 1;
            }
            ours.push_back(a.wallMs);
            oursCpu.push_back(a.cpuMs);
            theirs.push_back(b.wallMs);
            theirsCpu.push_back(b.cpuMs);
        }
        std::printf("  %2d x %-2d  vkt-lcd-cli %7.1f ms (%6.1f)   otf2bdf %7.1f ms (%6.1f)   ratio %.2f (%.2f)\n", side,
                    side, Median(ours), Median(oursCpu), Median(theirs), Median(theirsCpu),
                    Median(ours) / Median(theirs), Median(oursCpu) / Median(theirsCpu));
    }
    return 0;
}
