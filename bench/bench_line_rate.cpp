// Times vkt-lcd-cli uploading a 160 x 120 16-bit picture (38,400 bytes) to a
// simulator throttled at 19,200 baud: the whole command, detection included,
// against the line time of the payload, 38,400 bytes at 1,920 bytes per second (20 s).
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// 19,200 baud at ten bits a byte carries 1,920 bytes per second.
constexpr int kBaud = 19200;
// 160 x 120 pixels x 2 bytes = 38,400 bytes.
constexpr double kPayloadBytes = 160.0 * 120.0 * 2.0;

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    UseTemporaryHome(dir);
    QImage picture(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // x < 160 and y < 120 keep x, y and x ^ y within 0–255.
            picture.setPixel(x, y, qRgb(x, y, x ^ y));
        }
    }
    const QString path = dir.filePath("picture.png");
    picture.save(path);

    QProcess sim;
    // Eight slots on the simulator, so the upload's slot 3 lies within them.
    const QString device = StartSimulatorProgram(
        sim, QStringLiteral(VKT_SIM_PATH),
        {"--throttle", "--resolution", "160x120", "--baud", QString::number(kBaud), "--slots", "8"});
    if (device.isEmpty()) {
        std::fprintf(stderr, "could not start the simulator\n");
        return 1;
    }
    QProcess cli;
    QElapsedTimer timer;
    timer.start();
    cli.start(QStringLiteral(VKT_CLI_PATH),
              {"--port", device, "--baud", QString::number(kBaud), "picture", path, "--slot", "3"});
    // Waits up to 120 s against the 20 s line time of the payload.
    cli.waitForFinished(120000);
    // Time is taken before the simulator is stopped, so its shutdown stays out of the measurement.
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    sim.kill();
    sim.waitForFinished();
    const QString out = QString::fromUtf8(cli.readAllStandardOutput()).trimmed();
    if (cli.exitCode() != 0) {
        std::fprintf(stderr, "vkt-lcd-cli failed: %s\n", cli.readAllStandardError().constData());
        return 1;
    }
    // 38,400 / (19,200 / 10) x 1,000 = 20,000 ms.
    const double lineMs = kPayloadBytes / (kBaud / 10.0) * 1000.0;
    std::printf("%s\n", qUtf8Printable(out));
    std::printf(
        "160x120 at %d baud, throttled:    %7.0f ms against %.0f ms of line time = %.3f x (target at most 1.03)\n",
        kBaud, ms, lineMs, ms / lineMs);
    return 0;
}
