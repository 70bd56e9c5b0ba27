// Times vkt-lcd-cli against the simulator as a user runs them:
//  - "clear" against a ready simulator, detection included;
//  - an 800 x 480 16-bit picture (768,000 bytes) to an unthrottled simulator:
//    the payload goes out no faster than the configured 921,600 baud carry it,
//    so the payload phase is set against that line time;
//  - the same picture to a simulator throttled to 921,600 baud, against the
//    line time of 768,000 bytes at 92,160 bytes per second.
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double kPayloadBytes = 800.0 * 480.0 * 2.0;
constexpr double kLineBytesPerSecond = 92160.0;

struct Simulator {
    QProcess process;
    QString device;
};

bool StartSimulator(Simulator& sim, const QStringList& options) {
    sim.device = StartSimulatorProgram(sim.process, QStringLiteral(VKT_SIM_PATH),
                                       QStringList{"--resolution", "800x480", "--baud", "921600"} + options);
    return !sim.device.isEmpty();
}

// Milliseconds the tool took, or -1 when it failed; the payload phase's own
// milliseconds from the tool's log go to payloadMs when asked for.
double RunCli(const QString& device, const QStringList& arguments, double* payloadMs = nullptr) {
    QProcess cli;
    QElapsedTimer timer;
    timer.start();
    cli.start(QStringLiteral(VKT_CLI_PATH), QStringList{"--quiet", "--port", device, "--baud", "921600"} + arguments);
    cli.waitForFinished(120000);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const QByteArray log = cli.readAllStandardError();
    if (cli.exitCode() != 0) {
        std::fprintf(stderr, "vkt-lcd-cli %s failed: %s\n", qPrintable(arguments.join(' ')), log.constData());
        return -1;
    }
    if (payloadMs != nullptr) {
        const int at = log.indexOf("# payload ");
        const int in = log.indexOf(" in ", at);
        *payloadMs = at >= 0 && in > at ? log.mid(in + 4).split(' ').first().toDouble() : -1;
    }
    return ms;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    UseTemporaryHome(dir);
    QImage picture(800, 480, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
        }
    }
    const QString picturePath = dir.filePath("picture.png");
    picture.save(picturePath);

    Simulator fast;
    if (!StartSimulator(fast, {})) {
        std::fprintf(stderr, "could not start the simulator\n");
        return 1;
    }
    std::vector<double> clears;
    std::vector<double> infos;
    std::vector<double> pictures;
    std::vector<double> payloads;
    for (int i = 0; i < 5; ++i) {
        clears.push_back(RunCli(fast.device, {"clear"}));
        infos.push_back(RunCli(fast.device, {"info"}));
        double payloadMs = 0;
        pictures.push_back(RunCli(fast.device, {"--log", "picture", picturePath}, &payloadMs));
        payloads.push_back(payloadMs);
    }
    fast.process.kill();
    fast.process.waitForFinished();
    const double payloadMs = Median(payloads);
    std::printf("clear, detection included:        %7.0f ms (target at most 1500)\n", Median(clears));
    std::printf("800x480 picture, whole command:   %7.0f ms (info alone %.0f ms)\n", Median(pictures), Median(infos));
    std::printf("payload phase, 768000 bytes:      %7.1f ms against %.0f ms of line time = %.3f x\n", payloadMs,
                kPayloadBytes / kLineBytesPerSecond * 1000.0,
                payloadMs / (kPayloadBytes / kLineBytesPerSecond * 1000.0));

    Simulator throttled;
    if (!StartSimulator(throttled, {"--throttle"})) {
        std::fprintf(stderr, "could not start the throttled simulator\n");
        return 1;
    }
    const double lineMs = kPayloadBytes / kLineBytesPerSecond * 1000.0;
    const double throttledMs = RunCli(throttled.device, {"picture", picturePath});
    throttled.process.kill();
    throttled.process.waitForFinished();
    std::printf(
        "throttled at 921600 baud:         %7.0f ms against %.0f ms of line time = %.3f x (target at most 1.05)\n",
        throttledMs, lineMs, throttledMs / lineMs);
    return 0;
}
