// Times from "停止" in the window of several terminals to every terminal having
// ended (target at most 100 ms), with three terminals running one file when the
// click comes: one waits for a reply that never comes (DelayTime one minute), two
// are uploading a picture at 115,200 baud. The click goes through the window
// system as the user's would. Run offscreen or under a display.
#include "app/RecentFileList.h"
#include "app/SettingsStore.h"
#include "batch/MultiRunWindow.h"
#include "sim/SimPty.h"
#include "workbench/Workbench.h"

#include "../tests/batch/BatchFileText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr int kStopAfterMs = 1500;

std::unique_ptr<CSimPty> StartSim(SimConfig config) {
    config.baud = 115200;
    config.delayTimeMs = 60000;
    config.headless = true;
    auto sim = std::make_unique<CSimPty>(config);
    QString error;
    return sim->Start(error) ? std::move(sim) : nullptr;
}

// One run: the milliseconds from the click to the run's end, -1 when it did not start.
qint64 TimeOneStop(CWorkbench& bench, const QStringList& ports, const QString& batch) {
    BATCHCMD::CMultiRunWindow window(bench);
    window.show();
    QTest::keyClicks(&window.FileEdit(), batch);
    for (const QString& port : ports) {
        QTest::keyClicks(&window.TypedPortEdit(), port);
        QTest::mouseClick(&window.AddPortButton(), Qt::LeftButton);
    }
    QTest::mouseClick(&window.RunButton(), Qt::LeftButton);
    if (!window.IsRunning()) {
        return -1;
    }
    QTest::qWait(kStopAfterMs);
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(&window.StopButton(), Qt::LeftButton);
    while (window.IsRunning()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return timer.elapsed();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir home;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());

    SimConfig silent;
    silent.faults.noAnswerCommand = 0x32;
    std::vector<std::unique_ptr<CSimPty>> sims;
    sims.push_back(StartSim({}));
    sims.push_back(StartSim(silent));
    sims.push_back(StartSim({}));
    QStringList ports;
    for (const auto& sim : sims) {
        if (!sim) {
            std::fprintf(stderr, "a simulator did not start\n");
            return 1;
        }
        ports << sim->DevicePath();
    }
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString picturePath = home.filePath(QStringLiteral("p.png"));
    picture.save(picturePath);
    // The silent terminal never answers the save; the others go on to the upload.
    const QString batch = WriteBatchFile(
        home.filePath(QStringLiteral("stop.obf")),
        {QStringLiteral("<SavePicture ID=\"1\"/>"),
         QStringLiteral("<SendPicture KeepAspectRatio=\"1\" BkColor=\"0\" Path=\"%1\"/>").arg(picturePath),
         QStringLiteral("<Pause Elapse=\"60000\"/>")});

    CSettingsStore settings;
    settings.WriteInt(QStringLiteral("Settings"), QStringLiteral("Baud"), 115200);
    CRecentFileListMenu recent;
    CWorkbench bench(settings, recent);
    std::vector<qint64> times;
    for (int run = 0; run < kRuns; ++run) {
        const qint64 ms = TimeOneStop(bench, ports, batch);
        if (ms >= 0) {
            times.push_back(ms);
        }
    }
    if (times.empty()) {
        std::printf("the run did not start\n");
        return 1;
    }
    std::sort(times.begin(), times.end());
    std::printf("Stop to every terminal ended, 3 terminals (a reply wait, two uploads at 115,200 baud), median of %zu: "
                "%lld ms (max %lld ms, target <= 100 ms)\n",
                times.size(), static_cast<long long>(times[times.size() / 2]),
                static_cast<long long>(times.back()));
    return 0;
}
