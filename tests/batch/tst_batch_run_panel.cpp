// A batch run in the window as the user watches and stops it: the run panel's
// rows and end line, Escape during a long Pause, a window that paints meanwhile.
#include "../views/ViewTestSupport.h"

#include "BatchFileText.h"

#include "bars/BarDev.h"
#include "bars/BarStatus.h"
#include "batch/BatchRunPanel.h"
#include "link/DevCommands.h"
#include "link/LinkFailures.h"
#include "resources/StringTable.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Slot 99 on the simulated terminal's 64 slots: refused before anything is sent, with why.
QString ShowSlot99Failure() {
    // Built from the slot-naming and range texts, so the expected report follows whatever those
    // helpers produce; slot 99 is outside the range 0 to 63. Both rowsKeepTheFileNumbers and
    // endLine compare against it.
    return FailureWithCause(NamingSlot(LoadString(20581), 99), InvalidSlotRangeText(0, 63));
}

// Calls check every 20 ms while the run goes until it answers true.
void WhileRunning(QObject* context, std::function<bool()> check) {
    // The timer is a child of context, so it goes away with the frame even if check never answers
    // true. Being a timer, it only fires while an event loop runs. Here that loop is the batch run
    // started after the call.
    auto* timer = new QTimer(context);
    // The timer is the connection's context, so the lambda goes with the timer. check is captured
    // by value, so the caller's std::function may leave scope first.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, check] {
        if (check()) {
            timer->stop();
            // deleteLater rather than delete, because the timer is still inside its own timeout
            // signal here.
            timer->deleteLater();
        }
    });
    timer->start(20);
}

BATCHCMD::CBatchRunPanel* Panel(CAppFrame& frame) {
    // findChild gives nullptr until a run has made the panel; escapeEndsTheSearchForTheTerminal
    // checks exactly that.
    return frame.findChild<BATCHCMD::CBatchRunPanel*>();
}

// Callers read rows with value(i), so a row that is not there yet gives an empty string rather
// than a failed index.
QStringList RowTexts(CAppFrame& frame) {
    QStringList texts;
    // Requires the panel to exist; most callers check Panel() first or call only after a run.
    QListWidget& rows = Panel(frame)->Rows();
    for (int i = 0; i < rows.count(); ++i) {
        texts << rows.item(i)->text();
    }
    return texts;
}

// Answers every message box of a run with Cancel.
void CancelMessageBoxes(QObject* context) {
    // Always answers false, so polling goes on for the whole run and answers each box in turn. It
    // ends only when the timer's parent is destroyed.
    WhileRunning(context, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Cancel on a Message step is what ends the run in endLine's "a Message cancelled"
            // row.
            box->button(QMessageBox::Cancel)->click();
        }
        return false;
    });
}

} // namespace

class TestBatchRunPanel : public QObject {
    Q_OBJECT

private:
    // Settings live in their own temporary folder for the whole test case. m_files holds the batch
    // files, pictures and fonts each test writes; QTemporaryDir removes both on destruction.
    QTemporaryDir m_settingsDir;
    QTemporaryDir m_files;

private Q_SLOTS:
    void initTestCase() { IsolateSettings(m_settingsDir); }
    // Runs before every test function and every data row, so no stored setting from one case
    // reaches the next.
    void init() {
        CSettingsStore store;
        store.Settings().clear();
    }

    void escapeStopsALongPause();
    void escapeStopsAnUpload();
    void theStopButtonEndsClearingEverySlot();
    void escapeEndsTheSearchForTheTerminal();
    void theWindowPaintsDuringAPause();
    void rowsKeepTheFileNumbers();
    void endLine_data();
    void endLine();
    void pcBaudStepMovesTheDeviceBarAndTheStatusBar();
    void aMissingFileIsNamed();
};

void TestBatchRunPanel::escapeStopsALongPause() {
    FrameFixture f;
    f.frame.resize(1000, 700);
    f.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
    const auto sim = StartSimulator(TopRateConfig());
    QVERIFY(ConnectSimulator(f.frame, *sim));
    // A 60 000 ms pause only ends in time if Escape stops it. The ClearScreen after it shows
    // whether step 2 was ever started.
    const QString path = WriteBatchFile(
        m_files.filePath("pause.obf"), {QStringLiteral("<Pause Elapse=\"60000\"/>"), QStringLiteral("<ClearScreen/>")});
    quint64 commandsBefore = 0;
    bool pressed = false;
    bool menuEnabled = true;
    WhileRunning(&f.frame, [&] {
        BATCHCMD::CBatchRunPanel* panel = Panel(f.frame);
        // Waits until the run is inside the Pause and the first row shows its countdown text, so
        // the keys arrive during the pause rather than before it.
        if (panel == nullptr || !panel->IsRunning() || !RowTexts(f.frame).value(0).contains(QStringLiteral("还剩"))) {
            return false;
        }
        // Count taken while paused; after the run it proves that neither Shift+C nor step 2 sent
        // anything.
        commandsBefore = sim->Snapshot().state.commandsRun;
        // What would disturb the run is shut: the clear-screen key does nothing.
        menuEnabled = f.frame.menuBar()->isEnabled();
        QTest::keyClick(f.frame.windowHandle(), Qt::Key_C, Qt::ShiftModifier);
        // Through the window system, as a key the user types reaches the program.
        QTest::keyClick(f.frame.windowHandle(), Qt::Key_Escape);
        pressed = true;
        return true;
    });
    // Returns only when the run has ended; the poller fires from inside this call, so the checks
    // below see the finished state.
    f.frame.RunBatchFile(path);

    QVERIFY(pressed);
    // menuEnabled was read during the run; the next line checks that the menu comes back once the
    // run ends.
    QVERIFY(!menuEnabled);
    QVERIFY(f.frame.menuBar()->isEnabled());
    // Gives a late command 100 ms to reach the simulator before the counts are compared.
    QTest::qWait(100);
    QCOMPARE(sim->Snapshot().state.commandsRun, commandsBefore);
    const QString end = QStringLiteral("在第 1 步停止：用户停止了运行");
    QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), end);
    QCOMPARE(Panel(f.frame)->EndText(), end);
    QVERIFY(RowTexts(f.frame).value(0).endsWith(QStringLiteral("已停止")));
    // Step 2 keeps its bare row with no result after it, since it never ran.
    QCOMPARE(RowTexts(f.frame).value(1), QStringLiteral("2  %1").arg(LoadString(20122)));
    // The panel stays to be read and closes with its button.
    QVERIFY(Panel(f.frame)->isVisible());
    QTest::mouseClick(&Panel(f.frame)->Button(), Qt::LeftButton);
    QVERIFY(!Panel(f.frame)->isVisible());
}

void TestBatchRunPanel::escapeStopsAnUpload() {
    FrameFixture f;
    f.frame.resize(1000, 700);
    f.frame.show();
    SimConfig config;
    // A throttled 9600 line keeps the 320×240 upload going long enough for the poller to catch it.
    config.baud = 9600;
    config.throttle = true;
    const auto sim = StartSimulator(config);
    QVERIFY(ConnectSimulator(f.frame, *sim));
    const QString picture = SavePicture(PatternPicture(320, 240), m_files.filePath("slow.png"));
    const QString path =
        WriteBatchFile(m_files.filePath("upload.obf"),
                       {QStringLiteral("<SendPicture KeepAspectRatio=\"0\" BkColor=\"0\" Path=\"%1\"/>").arg(picture),
                        QStringLiteral("<ClearScreen/>")});
    bool pressed = false;
    WhileRunning(&f.frame, [&] {
        // During the upload a modal widget is up, and Escape is sent to that widget's window, not
        // to the frame.
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || !RowTexts(f.frame).value(0).contains(QStringLiteral("已发送"))) {
            return false;
        }
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
        pressed = true;
        return true;
    });
    f.frame.RunBatchFile(path);

    QVERIFY(pressed);
    // No question was asked, and the terminal is told to be restarted.
    const QString end = QStringLiteral("在第 1 步停止：%1").arg(UploadCutShortText());
    QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), end);
    QCOMPARE(Panel(f.frame)->EndText(), end);
    // No modal widget is left open once the run has ended.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestBatchRunPanel::theStopButtonEndsClearingEverySlot() {
    FrameFixture f;
    f.frame.resize(1000, 700);
    f.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
    // A minute's work at the line's rate: one packet and one echo for each slot.
    SimConfig config;
    config.baud = 9600;
    config.throttle = true;
    // A large slot count makes clearing every slot long enough to be stopped part way.
    config.maxPictures = 65535;
    const auto sim = StartSimulator(config);
    QVERIFY(ConnectSimulator(f.frame, *sim));
    const QString path = WriteBatchFile(m_files.filePath("clearall.obf"),
                                        {QStringLiteral("<ClearAllPictures/>"), QStringLiteral("<ClearScreen/>")});
    const quint64 commandsAtStart = sim->Snapshot().state.commandsRun;
    QString clicked;
    WhileRunning(&f.frame, [&] {
        BATCHCMD::CBatchRunPanel* panel = Panel(f.frame);
        // Waits until at least three commands have run since the start, so the clearing is under
        // way when the click lands.
        if (panel == nullptr || !panel->IsRunning() || sim->Snapshot().state.commandsRun < commandsAtStart + 3) {
            return false;
        }
        QPushButton& stop = panel->Button();
        // The button's text is read during the run; after a run, endLine sees a different text on
        // the same button.
        clicked = stop.text();
        // Clicked where it stands in the window, as the user's mouse would.
        QTest::mouseClick(f.frame.windowHandle(), Qt::LeftButton, {}, stop.mapTo(&f.frame, stop.rect().center()));
        return true;
    });
    f.frame.RunBatchFile(path);

    QCOMPARE(clicked, QStringLiteral("停止"));
    const quint64 commandsAfterStop = sim->Snapshot().state.commandsRun;
    // Fewer commands than slots shows the clearing did not finish.
    QVERIFY(commandsAfterStop < commandsAtStart + 65535);
    const QString end = QStringLiteral("在第 1 步停止：用户停止了运行");
    QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), end);
    QCOMPARE(Panel(f.frame)->EndText(), end);
    QVERIFY(RowTexts(f.frame).value(0).endsWith(QStringLiteral("已停止")));
    // The packet already on the line when the stop came may still arrive; nothing after it.
    QTest::qWait(100);
    // At most one more command may arrive after the stop.
    QVERIFY(sim->Snapshot().state.commandsRun <= commandsAfterStop + 1);
}

void TestBatchRunPanel::escapeEndsTheSearchForTheTerminal() {
    FrameFixture f;
    f.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
    // A peer that never answers keeps detection waiting for the first answer.
    ScriptedPeer silent;
    UsePorts(f.frame.DeviceBar(), {{QStringLiteral("Silent"), silent.DevicePath()}});
    // Without a chosen rate the run goes straight to the search.
    f.frame.DeviceBar().BaudBox()->setCurrentIndex(-1);
    DetectionWatcher watcher;
    watcher.onShown = [](CDlgOpenPort* dialog) {
        QObject::connect(dialog, &CDlgOpenPort::Attempting, dialog, [dialog] {
            // Comes while the attempt waits for the terminal's first answer.
            QTimer::singleShot(0, dialog, [dialog] { QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape); });
        });
    };
    f.frame.RunBatchFile(WriteBatchFile(m_files.filePath("search.obf"), {QStringLiteral("<ClearScreen/>")}));

    // Exactly one attempt shows that Escape ended the whole search rather than moving to another
    // attempt.
    QCOMPARE(watcher.attempts.size(), 1);
    // The attempt ended in that wait: the second information query and the handshake never went out.
    QCOMPARE(LogLines(f.frame.Log()).count(ToHex(QueryInfoPacket())), 1);
    QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), QStringLiteral("%1（用户停止了检测）").arg(LoadString(20531)));
    // The run ended while connecting, before any panel was made.
    QVERIFY(Panel(f.frame) == nullptr);
}

void TestBatchRunPanel::theWindowPaintsDuringAPause() {
    FrameFixture f;
    f.frame.resize(1000, 700);
    f.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
    const auto sim = StartSimulator(TopRateConfig());
    QVERIFY(ConnectSimulator(f.frame, *sim));
    // The poller waits for the countdown text to reach "0.", late in the 1500 ms pause, so the
    // grab below still falls inside it.
    const QString path = WriteBatchFile(m_files.filePath("paint.obf"), {QStringLiteral("<Pause Elapse=\"1500\"/>")});
    QImage onScreen;
    QImage drawn;
    WhileRunning(&f.frame, [&] {
        BATCHCMD::CBatchRunPanel* panel = Panel(f.frame);
        if (panel == nullptr || !RowTexts(f.frame).value(0).contains(QStringLiteral("还剩 0."))) {
            return false;
        }
        // Let the window paint what changed, then look at the screen, not at the widget.
        QTimer::singleShot(50, &f.frame, [&] {
            QWidget* rows = Panel(f.frame)->Rows().viewport();
            const QRect area(rows->mapTo(&f.frame, QPoint(0, 0)), rows->size());
            // grabWindow reads the pixels on screen, cut to the rows' viewport. grab() renders the
            // widget afresh, so equal images mean the window really painted.
            onScreen = f.frame.screen()->grabWindow(f.frame.winId()).toImage().copy(area);
            drawn = rows->grab().toImage();
        });
        return true;
    });
    f.frame.RunBatchFile(path);

    QVERIFY(!onScreen.isNull());
    // Both are converted to RGB32, since a screen grab and a widget grab need not share a format.
    QCOMPARE(onScreen.convertToFormat(QImage::Format_RGB32), drawn.convertToFormat(QImage::Format_RGB32));
}

void TestBatchRunPanel::rowsKeepTheFileNumbers() {
    FrameFixture f;
    f.frame.resize(1000, 700);
    f.frame.show();
    SimConfig config = TopRateConfig();
    // With a built-in font reported by the simulator, the SendFont step is skipped, as row 2
    // expects.
    config.hardFont = 1;
    const auto sim = StartSimulator(config);
    QVERIFY(ConnectSimulator(f.frame, *sim));
    const QString font = SaveFile(FontBytes(4, 32), m_files.filePath("f16x16.bin"));
    const QString path =
        WriteBatchFile(m_files.filePath("rows.obf"),
                       {QStringLiteral("<ClearScreen/>"),
                        QStringLiteral("<SendFont Size=\"%1\" Path=\"%2\"/>").arg(16 * 65536 + 16).arg(font),
                        QStringLiteral("<Pause Elapse=\"0\"/>"), QStringLiteral("<ShowPicture ID=\"99\"/>"),
                        QStringLiteral("<ClearScreen/>")});
    f.frame.RunBatchFile(path);

    const QStringList rows = RowTexts(f.frame);
    // All five rows stay after step 4 fails, each keeping its number from the file; step 5 has no
    // result after it.
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows[0], QStringLiteral("1  %1    — 完成").arg(LoadString(20122)));
    QCOMPARE(rows[1], QStringLiteral("2  %1    — 跳过：终端有内置字库").arg(LoadString(20128)));
    QCOMPARE(rows[2], QStringLiteral("3  %1  0 ms    — 完成").arg(LoadString(20133)));
    QCOMPARE(rows[3], QStringLiteral("4  %1  99 区    — 失败：%2").arg(LoadString(20125), ShowSlot99Failure()));
    QCOMPARE(rows[4], QStringLiteral("5  %1").arg(LoadString(20122)));
    // The header names the step the run stopped at, 4 of 5.
    QCOMPARE(Panel(f.frame)->HeaderText().left(7), QStringLiteral("第 4/5 步"));
}

void TestBatchRunPanel::endLine_data() {
    QTest::addColumn<QStringList>("elements");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QColor>("colour");
    // Each row gives the batch elements, the end line expected in both the status pane and the
    // panel, and the status pane's left colour for success, failure or information.
    QTest::newRow("completed") << QStringList{"<ClearScreen/>", "<Pause Elapse=\"0\"/>"}
                               << QStringLiteral("批处理完成：共 2 步")
                               << CBarStatus::ResultColours(ResultKind::Success).first;
    QTest::newRow("a step fails") << QStringList{"<ClearScreen/>", "<ShowPicture ID=\"99\"/>", "<ClearScreen/>"}
                                  << QStringLiteral("在第 2 步停止：%1").arg(ShowSlot99Failure())
                                  << CBarStatus::ResultColours(ResultKind::Failure).first;
    // Cancelled by CancelMessageBoxes, the run stops at step 1 and is coloured as information, not
    // as a failure.
    QTest::newRow("a Message cancelled") << QStringList{"<Message Text=\"go on?\"/>", "<ClearScreen/>"}
                                         << QStringLiteral("在第 1 步停止：消息框选择了取消")
                                         << CBarStatus::ResultColours(ResultKind::Info).first;
}

void TestBatchRunPanel::endLine() {
    QFETCH(QStringList, elements);
    QFETCH(QString, end);
    QFETCH(QColor, colour);
    FrameFixture f;
    f.frame.resize(1000, 700);
    f.frame.show();
    const auto sim = StartSimulator(TopRateConfig());
    QVERIFY(ConnectSimulator(f.frame, *sim));
    const QString path = WriteBatchFile(m_files.filePath("end.obf"), elements);
    // Installed for every row but acts only when a message box is active, so rows without a
    // Message run untouched.
    CancelMessageBoxes(&f.frame);
    f.frame.RunBatchFile(path);

    const CMyStatusPane* pane = f.frame.StatusBar().Pane(0);
    QCOMPARE(pane->Text(), end);
    QCOMPARE(pane->LeftColour(), colour);
    QCOMPARE(Panel(f.frame)->EndText(), end);
    // Once the run is over, the same button carries its close text.
    QCOMPARE(Panel(f.frame)->Button().text(), QStringLiteral("关闭"));
}

void TestBatchRunPanel::pcBaudStepMovesTheDeviceBarAndTheStatusBar() {
    FrameFixture f;
    f.frame.resize(1000, 700);
    f.frame.show();
    const auto sim = StartSimulator(TopRateConfig());
    QVERIFY(ConnectSimulator(f.frame, *sim));
    const QString path = WriteBatchFile(m_files.filePath("pcbaud.obf"), {QStringLiteral("<SetPCBaud Baud=\"9600\"/>")});
    f.frame.RunBatchFile(path);

    // The new rate is checked at the port, in the device bar's rate box and in the status bar's
    // pane.
    QCOMPARE(f.frame.Workbench().Link().Port().ConfiguredBaud(), 9600);
    QCOMPARE(f.frame.DeviceBar().BaudBox()->currentData().toInt(), 9600);
    // Refreshes the status bar's panes before the rate pane is read.
    f.frame.UpdateCommandUi();
    QCOMPARE(f.frame.StatusBar().PaneById(32802)->Text(), LoadString(32802) + QStringLiteral(" 9600 "));
}

void TestBatchRunPanel::aMissingFileIsNamed() {
    FrameFixture f;
    const QString path = m_files.filePath("gone.obf");
    // No window is shown and no terminal is connected; the file was never written, so loading
    // fails before any connection.
    f.frame.RunBatchFile(path);
    QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), QStringLiteral("找不到批处理文件 %1").arg(path));
    // A batch file that cannot be found is not added to the recent batch files.
    QCOMPARE(f.frame.Workbench().RecentBatchFiles().FullPath(0), QString());
}

QTEST_MAIN(TestBatchRunPanel)
#include "tst_batch_run_panel.moc"
