// The main window when its terminal goes away while connected.
#include "ShellTestSupport.h"
#include "SimTestSupport.h"

#include "bars/BarStatus.h"
#include "dialogs/DlgSetBaud.h"
#include "panes/MyOutput.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Each test starts a simulated terminal and connects the frame to it, then ends or changes the
// terminal to see how the frame and workbench react.
class TestLinkLoss : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() { IsolateSettings(m_dir); }

    void aTerminalThatGoesAwayDisconnectsTheWindow() {
        const auto sim = StartSimulator();
        FrameFixture f;
        UsePorts(f.frame.DeviceBar(), {{QStringLiteral("Sim"), sim->DevicePath()}});
        SelectBaud(f.frame.DeviceBar(), 115200);
        QVERIFY(f.frame.Connect());
        // The action of kConnectId is checked while connected.
        QAction* connect = f.frame.CommandTable().Action(CAppFrame::kConnectId);
        QVERIFY(connect->isChecked());

        // Once the simulator is stopped, the next command sent fails, and that failure disconnects
        // the frame and shows the device path in the status text.
        sim->Stop();
        const qsizetype linesBefore = LogLines(f.frame.Log()).size();
        QVERIFY(f.frame.ExecuteCommand(32857)); // clear screen

        const QString gone = QStringLiteral("终端连接已断开（%1：设备已移除）").arg(sim->DevicePath());
        QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), gone);
        QTRY_COMPARE(connect->text(), LoadString(20001));
        QVERIFY(!connect->isChecked());
        QVERIFY(!f.frame.Workbench().Link().IsConnected());
        f.frame.UpdateCommandUi();
        QVERIFY(!f.frame.CommandTable().Action(32857)->isEnabled());
        // The log holds the packet and, as a line of its own, why it failed.
        const QStringList lines = LogLines(f.frame.Log());
        // More than one new line is needed: the failed packet plus a separate line that gives the
        // reason.
        QVERIFY(lines.size() > linesBefore + 1);
        QVERIFY(lines.first().contains(QStringLiteral("发送失败")));
    }

    void aTerminalThatGoesAwayDuringAnUploadEndsIt() {
        SimConfig config;
        config.baud = 9600;
        config.throttle = true;
        config.resolution = QSize(48, 32); // 3 KB: three seconds on the line
        const auto sim = StartSimulator(config);
        FrameFixture f;
        UsePorts(f.frame.DeviceBar(), {{QStringLiteral("Sim"), sim->DevicePath()}});
        SelectBaud(f.frame.DeviceBar(), 9600);
        QVERIFY(f.frame.Connect());

        // The simulator ends while the progress dialog runs.
        QTimer::singleShot(1000, [&sim] { sim->Stop(); });
        // The simulator is stopped about a second into a transfer of 48 x 32 x 2 = 3072 bytes that
        // needs about three; SendPicture must then report failure.
        QByteArray pixels(48 * 32 * 2, '\x5A');
        QVERIFY(!f.frame.Workbench().DevCommands().SendPicture(reinterpret_cast<quint8*>(pixels.data()), int(pixels.size()), 1,
                                                   QStringLiteral("p.png")));
        QCOMPARE(f.frame.StatusBar().Pane(0)->Text(),
                 QStringLiteral("终端连接已断开（%1：设备已移除）").arg(sim->DevicePath()));
        QTRY_COMPARE(f.frame.CommandTable().Action(CAppFrame::kConnectId)->text(), LoadString(20001));
        QVERIFY(!f.frame.Workbench().Link().IsConnected());
    }

    void aNewTerminalRateIsTriedAtTheNextConnect() {
        const auto sim = StartSimulator();
        FrameFixture f;
        UsePorts(f.frame.DeviceBar(), {{QStringLiteral("Sim"), sim->DevicePath()}});
        SelectBaud(f.frame.DeviceBar(), 115200);
        QVERIFY(f.frame.Connect());

        CDlgSetBaud dialog(f.frame.Workbench().DevCommands(), &f.frame);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Picks 57600 and clicks the dialog's button; the device bar takes the new rate and the
        // status text asks for a terminal restart.
        dialog.findChild<QComboBox*>()->setCurrentText(QStringLiteral("57600"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(), Qt::LeftButton);
        QCOMPARE(f.frame.DeviceBar().SelectedBaud(), 57600);
        QVERIFY(f.frame.StatusBar().Pane(0)->Text().contains(QStringLiteral("重新启动终端")));

        // The terminal holds the rate as pending until it restarts; only then does it run at
        // 57600, and a reconnect configures the port to match.
        QTRY_COMPARE(sim->Snapshot().state.pendingRate, 57600);
        sim->Restart();
        QTRY_COMPARE(sim->Snapshot().state.rate, 57600);
        QVERIFY(f.frame.Disconnect());
        QVERIFY(f.frame.Connect());
        QCOMPARE(f.frame.Workbench().Link().Port().ConfiguredBaud(), 57600);
    }
};

QTEST_MAIN(TestLinkLoss)
#include "tst_linkloss.moc"
