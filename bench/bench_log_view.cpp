// Prints what the communication log pane costs: 100,000 records recorded and
// shown in its table (time and memory), and one repaint of the table scrolled
// to another place. Runs offscreen or under a display.
#include "BenchSupport.h"

#include "app/RecentFileList.h"
#include "app/SettingsStore.h"
#include "panes/MyOutput.h"
#include "panes/TrafficTableModel.h"
#include "workbench/Workbench.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>

#include <cstdio>
#include <ctime>

namespace {

const QByteArray kText = QByteArray::fromHex("FD11000A0A00140048656C6C6F00DDCCBBAA");
const QByteArray kSave = QByteArray::fromHex("FD3200020007DDCCBBAA");
const QByteArray kEcho = QByteArray::fromHex("07");

void Feed(CTrafficRecorder& recorder, TrafficDirection direction, const QByteArray& bytes) {
    recorder.LogTraffic(direction, reinterpret_cast<const quint8*>(bytes.constData()), int(bytes.size()));
}

// 100,000 records as the link hands them over: text, text, save and its echo.
void FeedRecords(CTrafficRecorder& recorder) {
    for (int i = 0; i < CTrafficLog::kDefaultCapacity / 4; ++i) {
        Feed(recorder, TrafficDirection::Sent, kText);
        Feed(recorder, TrafficDirection::Sent, kText);
        Feed(recorder, TrafficDirection::Sent, kSave);
        Feed(recorder, TrafficDirection::Received, kEcho);
    }
}

// Wall-clock and CPU time: on a machine shared with other work the CPU time says what the code costs.
struct Clocks {
    double wallMs = 0;
    double cpuMs = 0;

    static Clocks Now() { return {double(TrafficClockNs()) / 1e6, double(std::clock()) * 1000.0 / CLOCKS_PER_SEC}; }
    Clocks operator-(const Clocks& earlier) const { return {wallMs - earlier.wallMs, cpuMs - earlier.cpuMs}; }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QTemporaryDir settingsDir;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    CSettingsStore settings;
    CRecentFileListMenu recentFiles;
    CWorkbench bench(settings, recentFiles);
    CMyOutput log(bench);
    log.resize(1280, 400);
    log.show();
    QApplication::processEvents();
    QTableView* table = log.Table();

    // 100,000 records as the link hands them over, the table following them, then the last page painted.
    const long before = ResidentKiB();
    const Clocks start = Clocks::Now();
    FeedRecords(bench.TrafficRecorder());
    const Clocks recorded = Clocks::Now() - start;
    log.Model().ShowPending();
    table->viewport()->repaint();
    const Clocks shown = Clocks::Now() - start;
    const long after = ResidentKiB();
    std::printf("%d records added and shown: %.1f ms in all, %.1f ms of CPU (%.1f ms recording, %.1f ms the last "
                "rows and the paint; target 200 ms), %.1f MB resident more (target 40 MB)\n",
                log.Model().rowCount(), shown.wallMs, shown.cpuMs, recorded.wallMs, shown.wallMs - recorded.wallMs,
                double(after - before) / 1024.0);

    // A jump to another part of the table and its repaint, the way a scroll bar drag does it.
    QScrollBar* bar = table->verticalScrollBar();
    std::vector<double> repaints;
    std::vector<double> repaintsCpu;
    const int jumps = 200;
    for (int i = 0; i < jumps; ++i) {
        const Clocks jumpStart = Clocks::Now();
        bar->setValue(int(qint64(bar->maximum()) * ((i * 37) % jumps) / jumps));
        table->viewport()->repaint();
        const Clocks spent = Clocks::Now() - jumpStart;
        repaints.push_back(spent.wallMs);
        repaintsCpu.push_back(spent.cpuMs);
    }
    std::printf("scroll and repaint of the %d-row table (%d rows on screen): %.2f ms median (%.2f ms of CPU), "
                "%.2f ms worst of %d (target 16 ms)\n",
                log.Model().rowCount(), table->viewport()->height() / table->verticalHeader()->defaultSectionSize(),
                Median(repaints), Median(repaintsCpu), *std::max_element(repaints.begin(), repaints.end()), jumps);

    // The same records into a ring no window watches: what the core's part costs.
    {
        CTrafficLog alone;
        CTrafficRecorder recorder;
        recorder.AddConsumer([&alone](const TrafficRecord& record) { alone.Append(record); });
        const Clocks aloneStart = Clocks::Now();
        FeedRecords(recorder);
        const Clocks spent = Clocks::Now() - aloneStart;
        std::printf("%d records recorded into a ring without a window: %.1f ms (%.1f ms of CPU)\n", alone.Size(),
                    spent.wallMs, spent.cpuMs);
    }
    return 0;
}
