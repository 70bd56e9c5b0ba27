// The everyday terminal work in the window: text and colours, a rate change that
// follows through, and the order in which a search tries ports.
#include "ShellTestSupport.h"
#include "SimTestSupport.h"

#include "bars/BarStatus.h"
#include "bars/DlgAwaitRestart.h"
#include "dialogs/ColorButton.h"
#include "dialogs/DlgSendText.h"
#include "dialogs/DlgSetBaud.h"
#include "dialogs/DlgSetColor.h"
#include "link/SimulatorPorts.h"
#include "panes/MyOutput.h"
#include "panes/TrafficTableModel.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

namespace {

// Runs once the modal dialog of type T is up (a menu command's exec() blocks the caller).
template <typename T> void WhenModal(std::function<void(T&)> work) {
    // Polls every 20 ms because the caller is about to block in the command's exec(); the nested
    // event loop of that dialog keeps the timer firing. The dynamic_cast ignores any other modal
    // widget, so handlers for a dialog and for a dialog it opens can be armed together. The timer
    // has no parent, so it stops and schedules its own deletion before work runs; otherwise work
    // would run again on every tick while the dialog stays up.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, work] {
        if (auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            work(*dialog);
            // A failed check inside leaves the dialog open; it must not hold the test.
            if (QTest::currentTestFailed() && dialog->isVisible()) {
                dialog->reject();
            }
        }
    });
    timer->start();
}

// Ctrl+A first selects what the field already holds, so the typed text replaces the current value
// instead of joining it.
void TypeInto(QWidget* field, const QString& text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(field, QString(c));
        } else {
            // A character beyond ASCII comes as typed text, as an input method delivers it.
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// Buttons are found by the object name "ctl" plus their id, e.g. id 1 looks for "ctl1". QVERIFY
// returns only from this helper, so a missing button fails the test but the caller carries on.
void Click(QWidget& dialog, int controlId) {
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("ctl%1").arg(controlId));
    QVERIFY(button != nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The bytes (hex) of the newest packet in the log that starts with prefix.
QString SentLine(CMyOutput& log, const QString& prefix) {
    // Returns the first matching line in the order LogLines gives them, or an empty string when no
    // line starts with prefix.
    for (const QString& line : LogLines(log)) {
        if (line.startsWith(prefix)) {
            return line;
        }
    }
    return {};
}

// The packet the command-line tool sends for arguments, as its --log shows it.
QString CliPacket(const QString& devicePath, const QStringList& arguments, const QString& prefix,
                  const QString& configHome) {
    // The tool gets its own XDG_CONFIG_HOME so its configuration lives in the test directory. It
    // opens the same device at 115200 with --log, and its standard error is scanned for the first
    // line that starts with "> " plus prefix. mid(2) drops that marker, e.g. "> FD 11 …" becomes
    // "FD 11 …", the form SentLine returns. The wait is capped at 60 seconds, and a tool that
    // prints no such line yields an empty string.
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", configHome);
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(VKT_CLI_PATH), QStringList{"--port", devicePath, "--baud", "115200", "--log"} + arguments);
    cli.waitForFinished(60000);
    for (const QString& line : QString::fromUtf8(cli.readAllStandardError()).split('\n')) {
        if (line.startsWith("> " + prefix)) {
            return line.mid(2);
        }
    }
    return {};
}

} // namespace

// Each slot builds its own frame and simulator; the only state the slots share is m_dir and the
// settings that initTestCase points into it.
class TestTerminalWork : public QObject {
    Q_OBJECT

private:
    // Lives for the whole run: initTestCase isolates settings in it, and the first test puts the
    // tool's configuration home under it.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() { IsolateSettings(m_dir); }

    // Drives both dialogs through their commands and records the packets the window logged. It
    // then disconnects, runs the command-line tool with matching arguments on the same simulator
    // device, and requires the tool's packets to match byte for byte.
    void textAndColourDialogsSendWhatTheToolSends() {
        const auto sim = StartSimulator();
        FrameFixture f;
        UsePorts(f.frame.DeviceBar(), {{QStringLiteral("Sim"), sim->DevicePath()}});
        SelectBaud(f.frame.DeviceBar(), 115200);
        QVERIFY(f.frame.Connect());
        f.frame.UpdateCommandUi();

        // Armed before trigger(), because the command's exec() blocks and the dialog can only be
        // worked on from the timer.
        WhenModal<CDlgSendText>([](CDlgSendText& dialog) {
            TypeInto(dialog.findChild<QSpinBox*>("ctl8060"), "10");
            TypeInto(dialog.findChild<QSpinBox*>("ctl8061"), "20");
            auto* size = dialog.findChild<QComboBox*>("ctl8062");
            // The size is picked by its listed text, so Choice().font.width then reads 8.
            size->setCurrentIndex(size->findText("8 x 16"));
            // The plain A goes through key clicks and the second character through the typed-text
            // branch of TypeInto.
            TypeInto(dialog.findChild<QLineEdit*>("ctl8063"), "A你");
            QCOMPARE(dialog.Choice().x, 10);
            QCOMPARE(dialog.Choice().y, 20);
            QCOMPARE(dialog.Choice().font.width, 8);
            QCOMPARE(dialog.Choice().text, QStringLiteral("A你"));
            // The preview puts the box where the terminal draws: one glyph per byte.
            const auto* preview = dynamic_cast<CTextPlacementPreview*>(dialog.findChild<QWidget*>("TextPreview"));
            QVERIFY(preview != nullptr);
            // Worked: the expected width of 3 * 8 = 24 counts the two characters as three bytes,
            // one for A and two for 你; the box is 24 by 16 at (10, 20).
            QCOMPARE(preview->TextBox(), QRect(10, 20, 3 * 8, 16));
            // If any check above failed, the guard in WhenModal rejects the dialog, so trigger()
            // below still returns.
            Click(dialog, 1);
            Click(dialog, 2);
        });
        // trigger() comes back only after the dialog has closed, so the status pane and the log
        // already reflect the send.
        f.frame.CommandTable().Action(CDlgSendText::kCommandId)->trigger();
        QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), LoadString(20620));
        // Kept so it can be compared with the tool's packet after the window has disconnected.
        const QString textPacket = SentLine(f.frame.Log(), "FD 11");

        WhenModal<CDlgSetColor>([](CDlgSetColor& dialog) {
            // Fixed answers replace the colour picker, so no chooser opens. The values are in the
            // byte order that the tool's arguments mirror: 0xFFFFFF matches "#FFFFFF" and 0xFF0000
            // matches "#0000FF".
            dialog.ForegroundButton().SetColorChooser([](QWidget*, quint32) { return 0xFFFFFFu; });
            dialog.BackgroundButton().SetColorChooser([](QWidget*, quint32) { return 0xFF0000u; }); // blue
            QTest::mouseClick(&dialog.ForegroundButton(), Qt::LeftButton);
            QTest::mouseClick(&dialog.BackgroundButton(), Qt::LeftButton);
            Click(dialog, 1);
        });
        f.frame.CommandTable().Action(CDlgSetColor::kCommandId)->trigger();
        QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), LoadString(20630));
        const QString colourPacket = SentLine(f.frame.Log(), "FD 05");

        // Both dialogs open with what was sent last.
        WhenModal<CDlgSendText>([](CDlgSendText& dialog) {
            QCOMPARE(dialog.Choice().x, 10);
            QCOMPARE(dialog.Choice().text, QStringLiteral("A你"));
            Click(dialog, 2);
        });
        f.frame.CommandTable().Action(CDlgSendText::kCommandId)->trigger();
        WhenModal<CDlgSetColor>([](CDlgSetColor& dialog) {
            // The reopened dialog holds the chooser's raw value unchanged.
            QCOMPARE(dialog.Choice().background, 0xFF0000u);
            Click(dialog, 2);
        });
        f.frame.CommandTable().Action(CDlgSetColor::kCommandId)->trigger();

        // The window releases the simulator device before the tool opens it.
        QVERIFY(f.frame.Disconnect());
        const QString config = m_dir.filePath("cli-config");
        // The arguments mirror the dialog inputs: position 10, 20, size "8x16" and the same text.
        // The prefix must be the one passed to SentLine.
        QCOMPARE(textPacket, CliPacket(sim->DevicePath(), {"text", "10", "20", "8x16", "A你"}, "FD 11", config));
        QCOMPARE(colourPacket, CliPacket(sim->DevicePath(), {"color", "#FFFFFF", "#0000FF"}, "FD 05", config));
    }

    // Choosing 57600 and clicking control 1 opens a restart-wait dialog. Its handler records the
    // prompt and whether the link was still open, then restarts the simulator. After that the
    // window is expected to reconnect at the new rate without further input.
    void aRateChangeReconnectsOnceTheTerminalRestarts() {
        const auto sim = StartSimulator();
        FrameFixture f;
        UsePorts(f.frame.DeviceBar(), {{QStringLiteral("Sim"), sim->DevicePath()}});
        SelectBaud(f.frame.DeviceBar(), 115200);
        QVERIFY(f.frame.Connect());
        f.frame.UpdateCommandUi();

        QString prompt;
        // Starts true, so the check below also fails if the wait handler never ran.
        bool connectedWhileWaiting = true;
        WhenModal<CDlgSetBaud>([&](CDlgSetBaud& dialog) {
            auto* rates = dialog.findChild<QComboBox*>("ctl8031");
            rates->setCurrentIndex(rates->findData(57600));
            // Armed before Click, because the wait dialog comes up from inside that click and
            // blocks it.
            WhenModal<CDlgAwaitRestart>([&](CDlgAwaitRestart& wait) {
                prompt = wait.findChild<QLabel*>("Prompt")->text();
                connectedWhileWaiting = f.frame.Workbench().Link().IsConnected();
                // The link has to be closed by this point, as connectedWhileWaiting records;
                // restarting the simulator is what lets the wait end.
                sim->Restart();
            });
            Click(dialog, 1);
        });
        f.frame.CommandTable().Action(32853)->trigger();

        QCOMPARE(prompt, QStringLiteral("请重新启动终端；重启后将以 57600 连接"));
        QVERIFY(!connectedWhileWaiting);
        QVERIFY(f.frame.Workbench().Link().IsConnected());
        // Both sides agree afterwards: the window's port, the simulator's live rate and the device
        // bar all read 57600.
        QCOMPARE(f.frame.Workbench().Link().Port().ConfiguredBaud(), 57600);
        QCOMPARE(sim->Snapshot().state.rate, 57600);
        QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), LoadString(20530));
        QCOMPARE(f.frame.DeviceBar().SelectedBaud(), 57600);
    }

    // Takes the same path as the rate change but cancels the wait without restarting the
    // simulator. The window must stay disconnected, the connect action must read as string 20001,
    // and the status must still mention the new rate.
    void cancellingTheWaitLeavesTheWindowDisconnected() {
        const auto sim = StartSimulator();
        FrameFixture f;
        UsePorts(f.frame.DeviceBar(), {{QStringLiteral("Sim"), sim->DevicePath()}});
        SelectBaud(f.frame.DeviceBar(), 115200);
        QVERIFY(f.frame.Connect());
        f.frame.UpdateCommandUi();

        WhenModal<CDlgSetBaud>([&](CDlgSetBaud& dialog) {
            auto* rates = dialog.findChild<QComboBox*>("ctl8031");
            rates->setCurrentIndex(rates->findData(57600));
            WhenModal<CDlgAwaitRestart>([](CDlgAwaitRestart& wait) {
                QTest::mouseClick(wait.findChild<QPushButton*>("Cancel"), Qt::LeftButton);
            });
            Click(dialog, 1);
        });
        f.frame.CommandTable().Action(32853)->trigger();

        QVERIFY(!f.frame.Workbench().Link().IsConnected());
        QCOMPARE(f.frame.CommandTable().Action(CAppFrame::kConnectId)->text(), LoadString(20001));
        QVERIFY(f.frame.StatusBar().Pane(0)->Text().contains(QStringLiteral("以 57600 连接")));
    }

    void theChosenPortIsSearchedAtEveryRateBeforeAnyOther() {
        // A terminal on the first listed port that never answers at the offered
        // rates, and the chosen one at 9600 while the bar says 115200.
        SimConfig silent;
        silent.baud = 921600;
        const auto other = StartSimulator(silent);
        SimConfig slow;
        slow.baud = 9600;
        const auto chosen = StartSimulator(slow);
        FrameFixture f;
        // Collects each (port name, rate) attempt that Connect makes while it searches.
        DetectionWatcher watcher;
        CBarDev& bar = f.frame.DeviceBar();
        const QList<PortListEntry> ports = {{"A other", other->DevicePath()}, {"B chosen", chosen->DevicePath()}};
        bar.SetPortSource([ports] { return ports; });
        // Every port reports the same rate mask, rates up to 115200.
        bar.SetBaudMaskSource([](const QString&) { return std::optional<quint32>(MaskUpTo115200()); });
        bar.RefreshPorts();
        // Index 1 selects "B chosen", the second listed entry.
        bar.SelectPortByIndex(1);
        QVERIFY(SelectBaud(bar, 57600));

        QVERIFY(f.frame.Connect());
        QList<QPair<QString, int>> expected;
        // Worked order: the selected 57600 comes first, then the other masked rates from 115200
        // downward. The simulator answers at 9600, so the list ends there and "A other" never
        // appears.
        for (int baud : {57600, 115200, 56000, 38400, 19200, 14400, 9600}) {
            expected.append({QStringLiteral("B chosen"), baud});
        }
        QCOMPARE(watcher.attempts, expected);
        QCOMPARE(f.frame.Workbench().Link().Port().ConfiguredBaud(), 9600);
    }

    void searchOrder_data() {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QStringList>("order");
        // With nothing remembered, the simulator port leads, then /dev/ttyUSB0 and /dev/ttyACM0,
        // then /dev/ttyS1 and /dev/ttyXR0; the skip rule drops ttyS0. A remembered port moves to
        // the front, and the skip rule does not drop it.
        QTest::newRow("nothing remembered") << QString() << QStringList{"sim", "usb", "acm", "ttyS1", "ttyS0x"};
        QTest::newRow("a built-in port remembered")
            << "ttyS0" << QStringList{"ttyS0", "sim", "usb", "acm", "ttyS1", "ttyS0x"};
        // The remembered value is matched by friendly name, since "acm" is not its device path.
        QTest::newRow("an adapter remembered") << "acm" << QStringList{"acm", "sim", "usb", "ttyS1", "ttyS0x"};
    }

    void searchOrder() {
        QFETCH(QString, remembered);
        QFETCH(QStringList, order);
        const QList<PortListEntry> ports = {{"ttyS0", "/dev/ttyS0"},  {"ttyS1", "/dev/ttyS1"},
                                            {"usb", "/dev/ttyUSB0"},  {"ttyS0x", "/dev/ttyXR0"},
                                            {"acm", "/dev/ttyACM0"},  {"sim", SimulatorPortFolder() + "/sim0"}};
        // ttyS0 has no UART behind it: searched only when the user chose it.
        const PortSkipRule noUart = [](const PortListEntry& port) { return port.devicePath == "/dev/ttyS0"; };
        QStringList names;
        for (const PortListEntry& port : PortSearchOrder(ports, remembered, noUart)) {
            names.append(port.friendlyName);
        }
        QCOMPARE(names, order);
        // RateSearchOrder puts the given rate first and keeps the rest in order: {115200, 57600,
        // 9600} with 9600 gives {9600, 115200, 57600}. A rate of 0 leaves the list as it is.
        QCOMPARE(RateSearchOrder({115200, 57600, 9600}, 9600), (std::vector<int>{9600, 115200, 57600}));
        QCOMPARE(RateSearchOrder({115200, 57600}, 0), (std::vector<int>{115200, 57600}));
    }
};

QTEST_MAIN(TestTerminalWork)
#include "tst_terminal_work.moc"
