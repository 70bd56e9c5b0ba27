// Times from Escape to a batch run in the main window having stopped, for each
// kind of step the run may be in when the key comes (target at most 100 ms):
//  - a Pause of one minute;
//  - a reply wait (the terminal never answers a save, DelayTime one minute);
//  - clearing every one of 65,535 slots at 9,600 baud;
//  - the search for the terminal a run starts with when the window is not connected
//    (the terminal answers at 1,200 baud only, the rate tried last).
// The key goes through the window system as the user's would. Run offscreen or under a display.
#include "app/FileFilters.h"
#include "app/RecentFileList.h"
#include "app/SettingsStore.h"
#include "bars/BarDev.h"
#include "bars/DlgOpenPort.h"
#include "frame/AppFrame.h"
#include "frame/DocBase.h"
#include "link/BaudTable.h"
#include "sim/SimPty.h"
#include "workbench/Workbench.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr int kEscapeAfterMs = 1500;

struct Kind {
    const char* name;
    SimConfig config;
    QString element;
};

QString WriteBatch(const QString& path, const QString& element, QSize resolution) {
    QFile file(path);
    const QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<Document Ver=\"1.1\" Model=\"VKT-A\" Res=\"%1\"><Commands>%2</Commands></Document>")
            .arg(resolution.height() * 65536 + resolution.width())
            .arg(element);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) {
        return {};
    }
    return path;
}

// Milliseconds from Escape to the end of one run, or -1 when the run did not start.
// Without connecting first, the key ends the search for the terminal instead.
qint64 TimeOneStop(const Kind& kind, const QString& batch, bool connectFirst = true) {
    CSettingsStore settings;
    CRecentFileListMenu recentFiles;
    CWorkbench bench(settings, recentFiles);
    PictureFileRules rules{[](const QString&) { return false; }, [] { return QString(); }};
    CAppFrame frame(bench, rules);
    CMyDocBase document;
    CCommandTarget application;
    frame.SetRouteTargets(&document, &application);
    frame.resize(1000, 700);
    frame.show();
    CSimPty sim(kind.config);
    QString error;
    if (!sim.Start(error)) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(error));
        return -1;
    }
    CBarDev& bar = frame.DeviceBar();
    bar.SetPortSource([&sim] { return QList<PortListEntry>{{QStringLiteral("Simulator"), sim.DevicePath()}}; });
    bar.SetBaudMaskSource([](const QString&) { return std::optional<quint32>(kAnyRateCapability); });
    bar.RefreshPorts();
    bar.SelectPortByIndex(0);
    // Not connected, the run tries the bar's rate and then searches the others.
    bar.SelectBaudByIndex(bar.BaudBox()->findData(connectFirst ? kind.config.baud : 921600));
    if (connectFirst && !frame.Connect()) {
        return -1;
    }
    QElapsedTimer sinceEscape;
    QTimer::singleShot(kEscapeAfterMs, &frame, [&] {
        sinceEscape.start();
        QWidget* search = QApplication::activeModalWidget();
        QTest::keyClick(qobject_cast<CDlgOpenPort*>(search) != nullptr ? search->windowHandle() : frame.windowHandle(),
                        Qt::Key_Escape);
    });
    frame.RunBatchFile(batch);
    return sinceEscape.isValid() ? sinceEscape.elapsed() : -1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir home;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());

    SimConfig fast;
    fast.baud = 921600;
    fast.delayTimeMs = 60000;
    SimConfig silent = fast;
    silent.faults.noAnswerCommand = 0x32;
    SimConfig manySlots;
    manySlots.baud = 9600;
    manySlots.throttle = true;
    manySlots.maxPictures = 65535;
    manySlots.delayTimeMs = 60000;
    SimConfig slowest = fast;
    slowest.baud = 1200;
    const std::vector<Kind> kinds = {
        {"pause of 60 s", fast, QStringLiteral("<Pause Elapse=\"60000\"/>")},
        {"reply wait", silent, QStringLiteral("<SavePicture ID=\"1\"/>")},
        {"clear all of 65,535 slots", manySlots, QStringLiteral("<ClearAllPictures/>")},
        {"search for the terminal", slowest, QStringLiteral("<ClearScreen/>")},
    };
    std::printf("Escape to stopped run, median of %d (target <= 100 ms)\n", kRuns);
    for (const Kind& kind : kinds) {
        const QString batch =
            WriteBatch(home.filePath(QStringLiteral("stop.obf")), kind.element, kind.config.resolution);
        std::vector<qint64> times;
        for (int run = 0; run < kRuns; ++run) {
            const qint64 ms = TimeOneStop(kind, batch, &kind != &kinds.back());
            if (ms >= 0) {
                times.push_back(ms);
            }
        }
        if (times.empty()) {
            std::printf("  %-28s  did not run\n", kind.name);
            continue;
        }
        std::sort(times.begin(), times.end());
        std::printf("  %-28s  %5lld ms  (max %lld ms)\n", kind.name, static_cast<long long>(times[times.size() / 2]),
                    static_cast<long long>(times.back()));
    }
    return 0;
}
