/*
 * Runs the frame's detection against simulated terminals, each on a pseudo-terminal of its own
 * with a fixed rate. The test checks the exact order of the port and rate attempts and the toolbar
 * and status panes afterwards. It also checks that a later connect reuses the result without
 * searching again.
 */
#include "ShellTestSupport.h"
#include "SimTestSupport.h"

#include "bars/BarStatus.h"
#include "resources/StringTable.h"

#include <QComboBox>
#include <QtTest>

namespace {

// A simulated terminal running at this rate on a pseudo-terminal of its own.
std::unique_ptr<CSimPty> StartSimulatorAt(int baud) {
    SimConfig config;
    config.baud = baud;
    return StartSimulator(config);
}

} // namespace

class TestDetect : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() { IsolateSettings(m_dir); }

    // Sim A answers at none of its ten rates. Sim B answers at its seventh, 9600. That makes 10 +
    // 7 = 17 attempts in all.
    void aTerminalAt9600OnTheSecondPortIsFoundAfterSeventeenAttempts() {
        // The first terminal runs at a rate the ports do not offer, so it never answers.
        const auto first = StartSimulatorAt(921600);
        const auto second = StartSimulatorAt(9600);
        FrameFixture f;
        DetectionWatcher watcher;
        CBarDev& bar = f.frame.DeviceBar();
        const QList<PortListEntry> ports = {{"Sim A", first->DevicePath()}, {"Sim B", second->DevicePath()}};
        bar.SetPortSource([ports] { return ports; });
        bar.SetBaudMaskSource([](const QString&) { return std::optional<quint32>(MaskUpTo115200()); });
        bar.RefreshPorts();
        bar.SelectPortByIndex(0);

        QVERIFY(f.frame.Connect());
        QCOMPARE(watcher.shown, 1);
        QList<QPair<QString, int>> expected;
        // The rates in MaskUpTo115200, tried from highest to lowest.
        for (int baud : {115200, 57600, 56000, 38400, 19200, 14400, 9600, 4800, 2400, 1200}) {
            expected.append({QStringLiteral("Sim A"), baud});
        }
        for (int baud : {115200, 57600, 56000, 38400, 19200, 14400, 9600}) {
            expected.append({QStringLiteral("Sim B"), baud});
        }
        QCOMPARE(watcher.attempts, expected);
        QCOMPARE(bar.PortBox()->currentText(), QStringLiteral("Sim B"));
        QCOMPARE(bar.BaudBox()->currentText(), QStringLiteral("9600"));
        QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), LoadString(20530));
        // The status panes are only refreshed by UpdateCommandUi.
        f.frame.UpdateCommandUi();
        QCOMPARE(f.frame.StatusBar().PaneById(32802)->Text(), LoadString(32802) + " 9600 ");
        QCOMPARE(f.frame.StatusBar().PaneById(32800)->Text(), LoadString(32800) + " 320 x 240 ");

        QVERIFY(f.frame.Disconnect());
        // The result text is cleared so that the check below proves the second connect wrote its
        // own message.
        f.frame.ShowResultText(ResultKind::Plain, QString());
        QVERIFY(f.frame.Connect());
        // The dialog count stays at 1, so the second connect used the found port and rate
        // directly.
        QCOMPARE(watcher.shown, 1);
        QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), LoadString(20530));
    }
};

QTEST_MAIN(TestDetect)
#include "tst_detect.moc"
