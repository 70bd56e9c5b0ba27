#include "ShellTestSupport.h"

#include "bars/BarStatus.h"
#include "link/Connect.h"
#include "panes/MyOutput.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QComboBox>
#include <QTimer>
#include <QtTest>

#include <cerrno>

class TestConnect : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    static QString Message(CAppFrame& frame) { return frame.StatusBar().Pane(0)->Text(); }

private Q_SLOTS:
    void initTestCase() { IsolateSettings(m_dir); }

    void init() {
        CSettingsStore store;
        store.Settings().clear();
    }

    void theToolbarsChoiceConnectsWithoutTheDialog() {
        FrameFixture f;
        DetectionWatcher watcher;
        ScriptedPeer peer;
        QVERIFY(ConnectScripted(f.frame, peer));
        QCOMPARE(watcher.shown, 0);
        QCOMPARE(Message(f.frame), LoadString(20530));
        QCOMPARE(f.frame.StatusBar().Pane(0)->PaneState(), CMyStatusPane::State::Result);
        QCOMPARE(f.frame.StatusBar().Pane(0)->LeftColour(), CBarStatus::ResultColours(ResultKind::Success).first);
        QVERIFY(f.frame.Log().count() >= 2);
        QCOMPARE(f.frame.Log().item(f.frame.Log().count() - 1)->text(), ToHex(QueryInfoPacket()));

        f.frame.ShowResultText(ResultKind::Plain, QStringLiteral("marker"));
        QVERIFY(f.frame.Connect());
        QCOMPARE(Message(f.frame), QStringLiteral("marker"));
        QVERIFY(peer.Mismatches().isEmpty());
    }

    // What the link refuses of the terminal's reply stands in the log as a line of text.
    void aSlotCountBeyondTheSlotFieldIsNotedInTheLog() {
        FrameFixture f;
        ScriptedPeer peer;
        QVERIFY(ConnectScripted(f.frame, peer, DefaultInfoText().replace("MaxPictures = 8", "MaxPictures = 70000")));
        QCOMPARE(f.frame.Link().Info().maxPictures, 65535);
        QStringList lines;
        for (int row = 0; row < f.frame.Log().count(); ++row) {
            lines.append(f.frame.Log().item(row)->text());
        }
        QVERIFY2(lines.filter(QStringLiteral("70000")).size() == 1, qPrintable(lines.join(QLatin1Char('\n'))));
    }

    void disconnectingTwiceIsHarmless() {
        FrameFixture f;
        ScriptedPeer peer;
        QVERIFY(ConnectScripted(f.frame, peer));
        f.frame.ShowResultText(ResultKind::Plain, QStringLiteral("marker"));
        QVERIFY(f.frame.Disconnect());
        QVERIFY(!f.frame.IsConnected());
        QCOMPARE(f.frame.Link().Info().width, 0);
        QVERIFY(f.frame.Disconnect());
        QCOMPARE(Message(f.frame), QStringLiteral("marker"));
    }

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
        QCOMPARE(watcher.texts.first(), QStringLiteral("正在以 115200 检测 A busy port"));
        QCOMPARE(bar.PortBox()->currentText(), QStringLiteral("B terminal"));
        QCOMPARE(bar.SelectedBaud(), 115200);
        QCOMPARE(Message(f.frame), LoadString(20530));
    }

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
        QVERIFY2(Message(f.frame).contains(peer.DevicePath()), qPrintable(Message(f.frame)));
        QVERIFY(Message(f.frame).contains(QStringLiteral("正被其他程序使用")));
    }

    void failureReasons_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("advice");
        QTest::newRow("not permitted") << int(EACCES) << "dialout";
        QTest::newRow("busy") << int(EBUSY) << "正被其他程序使用";
        QTest::newRow("missing") << int(ENOENT) << "不存在";
        QTest::newRow("no answer") << 0 << "";
    }

    void failureReasons() {
        QFETCH(int, error);
        QFETCH(QString, advice);
        const QString reason = PortOpenFailureReason("/dev/ttyUSB0", error, "system text");
        if (advice.isEmpty()) {
            QVERIFY(reason.isEmpty());
        } else {
            QVERIFY(reason.startsWith(QStringLiteral("/dev/ttyUSB0：system text")));
            QVERIFY(reason.contains(advice));
        }
    }

    void withoutListedPortsNoDialogIsShown() {
        FrameFixture f;
        DetectionWatcher watcher;
        UsePorts(f.frame.DeviceBar(), {});
        QVERIFY(!f.frame.Connect());
        QCOMPARE(watcher.shown, 0);
        QCOMPARE(Message(f.frame), LoadString(20531));
    }

    void escapeEndsTheSearch() {
        FrameFixture f;
        f.frame.Link().SetReadAttempts(1);
        DetectionWatcher watcher;
        watcher.onShown = [](CDlgOpenPort* dialog) {
            QTimer::singleShot(0, dialog, [dialog] { QTest::keyClick(dialog, Qt::Key_Escape); });
        };
        ScriptedPeer silent;
        UsePorts(f.frame.DeviceBar(), {{QStringLiteral("Silent"), silent.DevicePath()}});
        f.frame.DeviceBar().BaudBox()->setCurrentIndex(-1);
        QVERIFY(!f.frame.Connect());
        QCOMPARE(watcher.shown, 1);
        QVERIFY(watcher.attempts.size() <= 1);
        QCOMPARE(Message(f.frame), LoadString(20531));
    }
};

QTEST_MAIN(TestConnect)
#include "tst_connect.moc"
