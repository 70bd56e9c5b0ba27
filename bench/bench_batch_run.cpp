// Times the batch runner:
//  - its own time per step, outside the waits it must keep: the command loop with
//    a host whose operations and waits return at once;
//  - "vkt-lcd-cli run" of one batch (clear, an 800 x 480 16-bit picture stored in
//    a slot, text) on one and on four simulators throttled to 921,600 baud, all
//    four at the same time, against the line time of the picture.
#include "batch/BatchRunner.h"
#include "sim/SimPty.h"

#include "app/ResultReporter.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace BATCHCMD;

// Payload of an 800 x 480 picture at two bytes a pixel: 800 x 480 x 2 = 768,000 bytes.
constexpr double kPayloadBytes = 800.0 * 480.0 * 2.0;
// Ten line bits per byte: 921,600 baud / 10 = 92,160 bytes per second, so the picture's line time
// is 768,000 / 92,160 s, about 8,333 ms.
constexpr double kLineBytesPerSecond = 92160.0;
// With three runs, Median takes the middle one of the sorted three (index 1).
constexpr int kRuns = 3;

// Every operation succeeds at once and every wait is only counted.
class InstantHost : public IBatchRunHost, public IResultReporter {
public:
    // Each Wait adds its milliseconds here and returns at once, so waits cost the timed loop
    // nothing.
    qint64 waitedMs = 0;

    // Reports go to this same object, whose ShowResultText discards them.
    IResultReporter& Reporter() override { return *this; }
    SkipReason WhySkipped(CmdKind) override { return SkipReason::None; }
    void Wait(int ms) override { waitedMs += ms; }
    // Post-decrement: with repeats at 4, the first four asks answer yes (4, 3, 2, 1 > 0) and the
    // fifth answers no, so the loop ends.
    bool AskRepeat(const QString&) override { return repeats-- > 0; }
    bool ShowMessage(const QString&) override { return true; }
    void PlaySound(const QString&) override {}
    bool SendPictureFile(const QString&, bool, quint32, int) override { return true; }
    bool SendFont(const QString&, CmdSize) override { return true; }
    bool IsLegacyTerminal() override { return false; }
    int PortBaud() override { return 921600; }
    bool SetPcBaud(int) override { return true; }
    bool SetMode(int) override { return true; }
    bool SetBaud(int) override { return true; }
    bool ClearScreen() override { return true; }
    bool SavePicture(int) override { return true; }
    bool ShowPicture(int) override { return true; }
    bool ClearPicture(int) override { return true; }
    bool ClearAllPictures() override { return true; }
    bool ShowText(const TextRecord&) override { return true; }
    bool SetColor(const ColorPair&) override { return true; }
    void ShowResultText(ResultKind, const QString&) override {}

    // Set by the caller before the run; RunnerMicrosecondsPerStep uses 4.
    int repeats = 0;
};

// The loop's own microseconds per step over a long list of every kind.
double RunnerMicrosecondsPerStep() {
    // 2,000 rounds of the nine kinds below give 18,000 records, plus the closing Repeat: 18,001.
    CBatchCmdList list;
    for (int i = 0; i < 2000; ++i) {
        for (CmdKind kind :
             {CmdKind::ClearScreen, CmdKind::SendPicture, CmdKind::SavePicture, CmdKind::ShowText, CmdKind::SetColor,
              CmdKind::Anchor, CmdKind::Message, CmdKind::Pause, CmdKind::SetPCBaud}) {
            // Every record gets all the fields below whatever its kind, so each kind finds the
            // text, message, rate or name it may read.
            CBatchCmdData record = CBatchCmdData::OfKind(kind);
            record.text = QStringLiteral("text");
            record.message = QStringLiteral("message");
            record.baud = 921600;
            record.name = QStringLiteral("mark%1").arg(i);
            list.push_back(record);
        }
    }
    // Closing Repeat that names an anchor to jump back to; AskRepeat decides each time whether it
    // does.
    CBatchCmdData repeat = CBatchCmdData::OfKind(CmdKind::Repeat);
    repeat.anchor = QStringLiteral("MARK1999");
    list.push_back(repeat);
    InstantHost host;
    host.repeats = 4;
    QElapsedTimer timer;
    timer.start();
    // Runs the whole list against the instant host, so the timer sees only the runner's own work.
    RunBatchCommands(list, host);
    // Nanoseconds / 1e3 gives microseconds.
    const double us = double(timer.nsecsElapsed()) / 1e3;
    // Each OK jumps back to the last mark: mark, message, pause, PC rate and the repeat again.
    const int steps = int(list.size()) + 4 * 5;
    return us / steps;
}

// Res carries the height in the high 16 bits and the width in the low ones: 480 x 65,536 + 800 =
// 31,458,080.
QString BatchFile(const QString& path, const QString& picture) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                              "<Document Ver=\"1.1\" Model=\"VKT-A\" Res=\"%1\"><Commands><ClearScreen/>"
                              "<SendPicture KeepAspectRatio=\"1\" BkColor=\"0\" Path=\"%2\"/><SavePicture ID=\"5\"/>"
                              "<ShowText Font=\"1048584\" Position=\"655370\" Text=\"bench\"/></Commands></Document>")
                   .arg(480 * 65536 + 800)
                   .arg(picture)
                   .toUtf8());
    return path;
}

// Milliseconds of one "run" on these terminals, or -1 when it failed.
double RunCli(const QStringList& devices, const QString& batch) {
    // Every device gets its own --port, so one invocation drives all given terminals in one run.
    QStringList arguments{"--quiet", "--baud", "921600"};
    for (const QString& device : devices) {
        arguments << "--port" << device;
    }
    arguments << "run" << batch << "--no-sound";
    QProcess cli;
    QElapsedTimer timer;
    timer.start();
    cli.start(QStringLiteral(VKT_CLI_PATH), arguments);
    // Waits up to 300 s, far above the roughly 8.3 s line time of the picture.
    cli.waitForFinished(300000);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // A failed run prints the tool's error output and reports -1 instead of a time.
    if (cli.exitCode() != 0) {
        std::fprintf(stderr, "run failed: %s\n", cli.readAllStandardError().constData());
        return -1;
    }
    return ms;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Points the started programs at the temporary directory before any of them runs.
    UseTemporaryHome(dir);

    std::printf("runner's own time per step:       %7.1f us (target under 5000)\n", RunnerMicrosecondsPerStep());

    // Every pixel gets its own colour from x, y and x + y, each taken mod 256.
    QImage picture(800, 480, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
        }
    }
    const QString picturePath = dir.filePath("picture.png");
    // The .png suffix picks the format QImage saves in.
    picture.save(picturePath);
    const QString batch = BatchFile(dir.filePath("bench.obf"), picturePath);

    SimConfig config;
    config.resolution = QSize(800, 480);
    config.baud = 921600;
    // Throttled, each simulator takes bytes no faster than 921,600 baud carries them, so the run
    // is held to line time.
    config.throttle = true;
    config.headless = true;
    std::vector<std::unique_ptr<CSimPty>> sims;
    QStringList devices;
    // Any simulator that fails to start ends the benchmark with exit code 1.
    for (int i = 0; i < 4; ++i) {
        sims.push_back(std::make_unique<CSimPty>(config));
        QString error;
        if (!sims.back()->Start(error)) {
            std::fprintf(stderr, "simulator: %s\n", qPrintable(error));
            return 1;
        }
        devices << sims.back()->DevicePath();
    }
    std::vector<double> one;
    std::vector<double> four;
    // Alternates one-terminal and four-terminal runs; the one-terminal run uses only the first
    // device.
    for (int i = 0; i < kRuns; ++i) {
        one.push_back(RunCli(devices.mid(0, 1), batch));
        four.push_back(RunCli(devices, batch));
    }
    const double lineMs = kPayloadBytes / kLineBytesPerSecond * 1000.0;
    const double oneMs = Median(one);
    const double fourMs = Median(four);
    // The printed waits are three times the runner's settle time.
    std::printf("run on 1 terminal at 921600 baud:  %7.0f ms (line time of the picture %.0f ms, waits %d ms)\n", oneMs,
                lineMs, 3 * kStepSettleMs);
    // Ratio of the two medians: four terminals at once against one.
    std::printf("run on 4 terminals at once:        %7.0f ms = %.3f x one terminal (target at most 1.15)\n", fourMs,
                fourMs / oneMs);
    return 0;
}
