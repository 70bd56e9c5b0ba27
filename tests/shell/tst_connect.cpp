/*
 * Tests how the application frame connects to a terminal: a direct connect with the toolbar's
 * choice, the detection search over ports and rates with its dialog, the failure texts in the
 * status pane, and disconnecting. Each test builds a fresh FrameFixture, while ScriptedPeer stands
 * in for the terminal on its own device path. DetectionWatcher counts how often the detection
 * dialog appeared and records each port and rate it tried. A second CMyComPort that holds a port
 * open makes the frame's own open of that port fail, which moves the search on to its next attempt
 * at once. Settings live in a temporary folder set up once, and init clears them before each test
 * so that a remembered port or rate cannot carry over.
 */
#include "ShellTestSupport.h"

#include "bars/BarStatus.h"
#include "bars/Connect.h"
#include "panes/MyOutput.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <cerrno>

// The text a combo box showed when it was last painted.
class PaintedText : public QObject {
public:
    // Installs itself as the box's event filter, so it sees every event sent to the box from then
    // on.
    explicit PaintedText(QComboBox* box) : m_box(box) { box->installEventFilter(this); }
    // Empty until the box has been painted once after the filter was installed.
    QString last;

protected:
    // Records the box's current text at each paint and returns false, so the paint still goes
    // ahead and the box is drawn as usual.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            last = m_box->currentText();
        }
        return false;
    }

private:
    QComboBox* m_box;
};

class TestConnect : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Result messages are shown in pane 0 of the status bar, which is where every test reads them.
    static QString Message(CAppFrame& frame) { return frame.StatusBar().Pane(0)->Text(); }

private Q_SLOTS:
    void initTestCase() { IsolateSettings(m_dir); }

    void init() {
        CSettingsStore store;
        store.Settings().clear();
    }

    // ConnectScripted connects with the port the toolbar already shows, so the watcher must report
    // that no detection dialog was shown.
    void theToolbarsChoiceConnectsWithoutTheDialog() {
        FrameFixture f;
        DetectionWatcher watcher;
        ScriptedPeer peer;
        QVERIFY(ConnectScripted(f.frame, peer));
        QCOMPARE(watcher.shown, 0);
        QCOMPARE(Message(f.frame), LoadString(20530));
        QCOMPARE(f.frame.StatusBar().Pane(0)->PaneState(), CMyStatusPane::State::Result);
        QCOMPARE(f.frame.StatusBar().Pane(0)->LeftColour(), CBarStatus::ResultColours(ResultKind::Success).first);
        const QStringList log = LogLines(f.frame.Log());
        QVERIFY(log.size() >= 2);
        // The last line in the log is the query packet, written as hex.
        QCOMPARE(log.last(), ToHex(QueryInfoPacket()));

        // The marker proves that a second Connect made while already connected still returns true
        // and leaves the status message alone.
        f.frame.ShowResultText(ResultKind::Plain, QStringLiteral("marker"));
        QVERIFY(f.frame.Connect());
        QCOMPARE(Message(f.frame), QStringLiteral("marker"));
        // The peer received only the packets it was told to expect.
        QVERIFY(peer.Mismatches().isEmpty());
    }

    // What the link refuses of the terminal's reply stands in the log as a line of text.
    void aSlotCountBeyondTheSlotFieldIsNotedInTheLog() {
        FrameFixture f;
        ScriptedPeer peer;
        // 70000 does not fit in a 16-bit field, so the stored count is capped at 65535, the
        // largest such value.
        QVERIFY(ConnectScripted(f.frame, peer, DefaultInfoText().replace("MaxPictures = 8", "MaxPictures = 70000")));
        QCOMPARE(f.frame.Workbench().Link().Info().maxPictures, 65535);
        const QStringList lines = LogLines(f.frame.Log());
        // Exactly one log line mentions the refused value; if the check fails, the whole log is
        // printed.
        QVERIFY2(lines.filter(QStringLiteral("70000")).size() == 1, qPrintable(lines.join(QLatin1Char('\n'))));
    }

    // After the first Disconnect the link's info is reset, so the width reads 0. The second
    // Disconnect still returns true and writes no new message over the marker.
    void disconnectingTwiceIsHarmless() {
        FrameFixture f;
        ScriptedPeer peer;
        QVERIFY(ConnectScripted(f.frame, peer));
        f.frame.ShowResultText(ResultKind::Plain, QStringLiteral("marker"));
        QVERIFY(f.frame.Disconnect());
        QVERIFY(!f.frame.IsConnected());
        QCOMPARE(f.frame.Workbench().Link().Info().width, 0);
        QVERIFY(f.frame.Disconnect());
        QCOMPARE(Message(f.frame), QStringLiteral("marker"));
    }

    // Action 32850 toggles: the first trigger connects through the listed port, the second
    // disconnects.
    void theConnectButtonConnectsAndDisconnects() {
        FrameFixture f;
        ScriptedPeer peer;
        peer.Expect(QueryInfoPacket(), InfoReply(DefaultInfoText()));
        UsePorts(f.frame.DeviceBar(), {{QStringLiteral("Scripted terminal"), peer.DevicePath()}});
        f.frame.CommandTable().Action(32850)->trigger();
        QVERIFY(f.frame.IsConnected());
        f.frame.CommandTable().Action(32850)->trigger();
        QVERIFY(!f.frame.IsConnected());
    }

    // The busy port is held by holder, so each attempt on it fails. With rates up to 115200 there
    // are ten attempts on it, from 115200 down to 1200 (indices 0 to 9). The eleventh attempt, at
    // 115200 on the terminal, succeeds. The bar then shows the port and rate that answered.
    void detectionSkipsABusyPortAndTriesTheNextOneHighestRateFirst() {
        FrameFixture f;
        DetectionWatcher watcher;
        ScriptedPeer busy;
        ScriptedPeer terminal;
        terminal.Expect(QueryInfoPacket(), InfoReply(DefaultInfoText()));
        CMyComPort holder;
        QVERIFY(holder.Open(busy.DevicePath(), 9600));

        CBarDev& bar = f.frame.DeviceBar();
        const QList<PortListEntry> ports = {{"A busy port", busy.DevicePath()}, {"B terminal", terminal.DevicePath()}};
        bar.SetPortSource([ports] { return ports; });
        bar.SetBaudMaskSource([](const QString&) { return std::optional<quint32>(MaskUpTo115200()); });
        bar.RefreshPorts();
        bar.SelectPortByIndex(0);

        QVERIFY(f.frame.Connect());
        QCOMPARE(watcher.shown, 1);
        QCOMPARE(watcher.attempts.size(), 11);
        QCOMPARE(watcher.attempts.first(), qMakePair(QStringLiteral("A busy port"), 115200));
        QCOMPARE(watcher.attempts.at(9), qMakePair(QStringLiteral("A busy port"), 1200));
        QCOMPARE(watcher.attempts.last(), qMakePair(QStringLiteral("B terminal"), 115200));
        // The dialog's text for the first attempt names both the rate and the port as the list
        // shows it.
        QCOMPARE(watcher.texts.first(), QStringLiteral("正在以 115200 检测 A busy port"));
        QCOMPARE(bar.PortBox()->currentText(), QStringLiteral("B terminal"));
        QCOMPARE(bar.SelectedBaud(), 115200);
        QCOMPARE(Message(f.frame), LoadString(20530));
    }

    // The key goes where a real one goes: the window, then the focused port box.
    void enterAfterATypedPortConnectsThroughTheWindow() {
        // No ports are listed, so the typed device path is used as it stands, without a rate mask
        // from the list.
        FrameFixture f;
        ScriptedPeer peer;
        peer.Expect(QueryInfoPacket(), InfoReply(DefaultInfoText()));
        UsePorts(f.frame.DeviceBar(), {});
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        QComboBox* box = f.frame.DeviceBar().PortBox();
        box->setFocus();
        box->setEditText(peer.DevicePath());
        // The key is sent to the window handle, not to the box, so it takes the same route a real
        // key press would.
        QTest::keyClick(f.frame.windowHandle(), Qt::Key_Return);
        // QTRY_VERIFY keeps processing events until the connect has happened.
        QTRY_VERIFY(f.frame.IsConnected());
        QCOMPARE(Message(f.frame), LoadString(20530));
    }

    // With one held port, all 13 attempts fail, and the failure colour and the failure message are
    // shown.
    void aBusyPortsReasonIsAddedToTheFailure() {
        FrameFixture f;
        DetectionWatcher watcher;
        ScriptedPeer peer;
        CMyComPort holder;
        QVERIFY(holder.Open(peer.DevicePath(), 9600));
        UsePorts(f.frame.DeviceBar(), {{QStringLiteral("Held port"), peer.DevicePath()}});
        QVERIFY(!f.frame.Connect());
        QCOMPARE(watcher.shown, 1);
        QCOMPARE(watcher.attempts.size(), 13);
        QCOMPARE(f.frame.StatusBar().Pane(0)->LeftColour(), CBarStatus::ResultColours(ResultKind::Failure).first);
        QVERIFY(Message(f.frame).startsWith(LoadString(20531)));
        // The port is named as the list shows it, the reason in the program's words.
        QVERIFY2(Message(f.frame).contains(QStringLiteral("Held port：该端口正被其他程序使用")),
                 qPrintable(Message(f.frame)));
        // Neither the device path nor the system's own error text appears in the message.
        QVERIFY(!Message(f.frame).contains(peer.DevicePath()));
        QVERIFY(!Message(f.frame).contains(QStringLiteral("resource busy")));
    }

    // EACCES, EBUSY and ENOENT have texts of the program's own. Any other error, EIO here, is
    // followed by the system's text, and error 0 gives an empty reason.
    void failureReasons_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not permitted") << int(EACCES)
                                       << "ttyUSB0：没有使用该端口的权限，请把当前用户加入 dialout 组后重新登录";
        QTest::newRow("busy") << int(EBUSY) << "ttyUSB0：该端口正被其他程序使用";
        QTest::newRow("missing") << int(ENOENT) << "ttyUSB0：该端口不存在";
        QTest::newRow("no words of our own") << int(EIO) << "ttyUSB0：system text";
        QTest::newRow("no answer") << 0 << "";
    }

    void failureReasons() {
        QFETCH(int, error);
        QFETCH(QString, reason);
        QCOMPARE(PortOpenFailureReason("ttyUSB0", error, "system text"), reason);
    }

    void withoutListedPortsNoDialogIsShown() {
        FrameFixture f;
        DetectionWatcher watcher;
        UsePorts(f.frame.DeviceBar(), {});
        QVERIFY(!f.frame.Connect());
        QCOMPARE(watcher.shown, 0);
        QCOMPARE(Message(f.frame), LoadString(20531));
    }

    // One row lets the search try every port; the other stops it with the dialog's Cancel button.
    void aSearchThatFindsNothingPutsTheUsersChoiceBack_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("every port tried") << false;
        QTest::newRow("cancelled with its button") << true;
    }

    void aSearchThatFindsNothingPutsTheUsersChoiceBack() {
        QFETCH(bool, cancel);
        FrameFixture f;
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        DetectionWatcher watcher;
        bool stayedOnEnter = false;
        if (cancel) {
            // singleShot with 0 delay runs the click once the dialog's event loop is going. Return
            // is pressed first to record whether the dialog stays open on Enter, and then Cancel,
            // found by its object name, is clicked at its centre.
            watcher.onShown = [&stayedOnEnter](CDlgOpenPort* dialog) {
                QTimer::singleShot(0, dialog, [dialog, &stayedOnEnter] {
                    QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
                    stayedOnEnter = dialog->isVisible();
                    auto* button = dialog->findChild<QPushButton*>(QStringLiteral("Cancel"));
                    QVERIFY(button != nullptr);
                    QCOMPARE(button->text(), QStringLiteral("取消"));
                    QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {},
                                      button->mapTo(dialog, button->rect().center()));
                });
            };
        }
        // Ports held by another program fail at once, so the search is quick.
        ScriptedPeer a;
        // Two held ports with 13 rates each make 26 attempts when the search runs to the end, so
        // only a cancelled search stops short of that.
        ScriptedPeer b;
        CMyComPort holdA;
        CMyComPort holdB;
        QVERIFY(holdA.Open(a.DevicePath(), 9600));
        QVERIFY(holdB.Open(b.DevicePath(), 9600));
        CBarDev& bar = f.frame.DeviceBar();
        UsePorts(bar, {{QStringLiteral("Held A"), a.DevicePath()}, {QStringLiteral("Held B"), b.DevicePath()}});
        QVERIFY(SelectBaud(bar, 9600));

        QVERIFY(!f.frame.Connect());
        QCOMPARE(watcher.shown, 1);
        QCOMPARE(watcher.attempts.size() < 26, cancel);
        QCOMPARE(stayedOnEnter, cancel);
        // After a failed or cancelled search, the bar goes back to the port and rate the user had
        // chosen, not to the last pair tried.
        QCOMPARE(bar.PortBox()->currentText(), QStringLiteral("Held A"));
        QCOMPARE(bar.SelectedBaud(), 9600);
    }

    // The search blocks the window during each attempt, so the toolbar is painted before it.
    void theToolbarShowsEachAttemptWhileItIsMade() {
        FrameFixture f;
        // A window this size leaves the port box visible on the toolbar, which the check below
        // relies on.
        f.frame.resize(1180, 760);
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        CBarDev& bar = f.frame.DeviceBar();
        PaintedText paintedPort(bar.PortBox());
        PaintedText paintedBaud(bar.BaudBox());
        QStringList painted;
        DetectionWatcher watcher;
        // Attempting is connected once the dialog exists. At the start of each attempt, it stores
        // what the port and rate boxes last painted.
        watcher.onShown = [&](CDlgOpenPort* dialog) {
            QObject::connect(dialog, &CDlgOpenPort::Attempting, dialog,
                             [&] { painted.append(paintedPort.last + " " + paintedBaud.last); });
        };
        ScriptedPeer held;
        CMyComPort holder;
        QVERIFY(holder.Open(held.DevicePath(), 9600));
        UsePorts(bar, {{QStringLiteral("Held"), held.DevicePath()}});
        QVERIFY(bar.PortBox()->isVisible());
        QVERIFY(!f.frame.Connect());
        QCOMPARE(watcher.attempts.size(), 13);
        // Each attempt must already have been painted as "Held <rate>" before it started.
        for (int i = 0; i < watcher.attempts.size(); ++i) {
            QCOMPARE(painted.at(i), QStringLiteral("Held %1").arg(watcher.attempts.at(i).second));
        }
    }

    void escapeEndsTheSearch() {
        FrameFixture f;
        // Only one read is allowed, so the silent peer's first attempt ends quickly.
        f.frame.Workbench().Link().SetReadAttempts(1);
        DetectionWatcher watcher;
        watcher.onShown = [](CDlgOpenPort* dialog) {
            // Escape is posted once the dialog's event loop runs.
            QTimer::singleShot(0, dialog, [dialog] { QTest::keyClick(dialog, Qt::Key_Escape); });
        };
        ScriptedPeer silent;
        UsePorts(f.frame.DeviceBar(), {{QStringLiteral("Silent"), silent.DevicePath()}});
        // No rate is selected.
        f.frame.DeviceBar().BaudBox()->setCurrentIndex(-1);
        QVERIFY(!f.frame.Connect());
        QCOMPARE(watcher.shown, 1);
        // Escape may land before the first attempt or during it, so at most one attempt is
        // recorded.
        QVERIFY(watcher.attempts.size() <= 1);
        QCOMPARE(Message(f.frame), QStringLiteral("%1（用户停止了检测）").arg(LoadString(20531)));
    }
};

// QTEST_MAIN creates the application object and runs every private slot in declaration order.
QTEST_MAIN(TestConnect)
#include "tst_connect.moc"
