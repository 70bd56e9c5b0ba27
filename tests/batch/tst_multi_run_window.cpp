// The window that runs one batch file on several terminals at once, driven
// through its widgets against simulated terminals.
#include "../views/ViewTestSupport.h"

#include "BatchFileText.h"

#include "app/RecentFileList.h"
#include "app/SettingsStore.h"
#include "batch/MultiRunRows.h"
#include "batch/MultiRunWindow.h"
#include "toolkit/CommandTable.h"
#include "workbench/Workbench.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace BATCHCMD;

namespace {

// Answers the message boxes of a run with OK (or Cancel) and a file dialog with a
// path, looking for them every 20 ms while it lives; remembers the boxes' texts.
struct BoxAnswerer : QObject {
    // Read at every tick, not only at construction, so a test may set it after creating the
    // answerer and before the box appears: true clicks OK, false clicks Cancel.
    bool ok = true;
    // Read when a file dialog is found, so a test can point successive saves at different paths by
    // reassigning it between clicks.
    QString file;
    // One entry per message box answered, in order; tests count the entries to learn how many
    // times a question was asked.
    QStringList texts;
    // A member, so polling stops when the answerer goes out of scope; any dialog that opens after
    // that is left unanswered.
    QTimer timer;

    BoxAnswerer() {
        // Connected with the answerer as context, so the connection is dropped together with the
        // object.
        QObject::connect(&timer, &QTimer::timeout, this, [this] { Answer(); });
        // A modal dialog runs its own event loop, which still delivers these timeouts; a click
        // that opens a box therefore returns only after the answerer has closed it.
        timer.start(20);
    }
    // The visible dialog, whether or not the window system has made it active yet.
    static QWidget* OpenDialog() {
        // Only visible widgets count, so dialogs already answered and hidden are skipped; the
        // first match in the list is the one answered.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && (qobject_cast<QMessageBox*>(widget) || qobject_cast<QFileDialog*>(widget))) {
                return widget;
            }
        }
        return nullptr;
    }
    void Answer() {
        QWidget* modal = OpenDialog();
        // At most one dialog is answered per tick, and message boxes are checked before file
        // dialogs.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // Taken before the click, which closes the box.
            texts << box->text();
            // The click ends the box's exec with that button's result, which the window then acts
            // on.
            box->button(ok ? QMessageBox::Ok : QMessageBox::Cancel)->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // Typed into the name box: selectFile leaves the box alone once it has the focus.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name != nullptr) {
                // setText replaces anything already in the name box, such as a suggested name.
                name->setText(file);
            } else {
                // Used only when no line edit of that object name exists in the dialog.
                dialog->selectFile(file);
            }
            // Accepting hands the typed name back to the code that opened the dialog, which then
            // writes the file before the click returns.
            static_cast<QDialog*>(dialog)->accept();
        }
    }
};

// A port name of the test's own that leads to a simulator's device, and can be
// pointed at another simulator later, as a terminal swapped on the same USB socket.
QString PointPort(const QString& link, const QString& device) {
    // QFile::link does not replace an existing file, so any earlier link is removed first; this is
    // what lets a test repoint the same name at a second simulator.
    QFile::remove(link);
    // An empty string on failure lets callers check the result with isEmpty.
    return QFile::link(device, link) ? link : QString();
}

} // namespace

class TestMultiRunWindow : public QObject {
    Q_OBJECT

private:
    // Kept for the whole test case so every fixture's settings land in the same isolated folder.
    QTemporaryDir m_settingsDir;
    // Batch files, pictures, port links and saved result files of all the tests.
    QTemporaryDir m_files;

    // Members are built in declaration order: the settings and recent list exist before the
    // workbench takes them, and the workbench before the window, and they are destroyed in
    // reverse.
    struct Fixture {
        Fixture() : bench(settings, recent), window(bench) {
            // Shown so the rows have on-screen rectangles for the context-menu test and the window
            // behaves as a user sees it.
            window.show();
        }
        CSettingsStore settings;
        CRecentFileListMenu recent;
        CWorkbench bench;
        CMultiRunWindow window;
    };

    // Types the file and the ports into the window and presses "全部运行".
    static void RunOn(CMultiRunWindow& window, const QString& file, const QStringList& ports) {
        // keyClicks appends, so the old path is cleared first.
        window.FileEdit().clear();
        QTest::keyClicks(&window.FileEdit(), file);
        for (const QString& port : ports) {
            // Each port is typed and then added on its own with the button.
            QTest::keyClicks(&window.TypedPortEdit(), port);
            QTest::mouseClick(&window.AddPortButton(), Qt::LeftButton);
        }
        // The run starts from this click; the function does not wait for it to finish.
        QTest::mouseClick(&window.RunButton(), Qt::LeftButton);
    }

    static bool WaitForEnd(CMultiRunWindow& window) {
        // The first short wait lets queued start-up work happen before IsRunning is first read.
        QTest::qWait(50);
        QElapsedTimer timer;
        timer.start();
        // Polls every 20 ms for up to 60 s; false is returned on timeout so the test fails instead
        // of hanging.
        while (window.IsRunning() && timer.elapsed() < 60000) {
            QTest::qWait(20);
        }
        return !window.IsRunning();
    }

private Q_SLOTS:
    void initTestCase() {
        // Points the settings at the temporary folder before any store is created.
        IsolateSettings(m_settingsDir);
        CSettingsStore store;
        // The simulators run at the top rate: the window looks there first.
        store.WriteInt(QStringLiteral("Settings"), QStringLiteral("Baud"), kTopTestBaud);
        // Must succeed: each fixture's own store reads the rate back from disk.
        QVERIFY(store.Flush());
    }

    void theBatchMenuOpensTheWindow();
    void threeTerminalsOneFaultyThenRetried();
    void aRowShowsItsTerminalsLog();
    void stopEndsEveryTerminal();
    void aMessageIsAnsweredOnceForAll_data();
    void aMessageIsAnsweredOnceForAll();
    void typedPortsAndAllTerminalsFound();
};

void TestMultiRunWindow::theBatchMenuOpensTheWindow() {
    FrameFixture f;
    f.frame.show();
    // Looked up by id in the frame's command table, the path the menu takes.
    QAction* action = f.frame.CommandTable().Action(CMultiRunWindow::kCommandId);
    QVERIFY(action != nullptr);
    QCOMPARE(action->text(), QStringLiteral("多终端运行..."));
    // Refreshes every command's enabled state before it is checked.
    f.frame.UpdateCommandUi();
    // No terminal is connected to the window: the command needs none.
    QVERIFY(action->isEnabled());
    action->trigger();
    // The opened window is a child of the frame.
    auto* window = f.frame.findChild<CMultiRunWindow*>();
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    // A second trigger reuses the open window: still exactly one child of that type.
    action->trigger();
    QCOMPARE(f.frame.findChildren<CMultiRunWindow*>().size(), 1);
}

void TestMultiRunWindow::threeTerminalsOneFaultyThenRetried() {
    Fixture f;
    SimConfig faulty = TopRateConfig();
    // Only the third simulator gets this setting; the other two run normally.
    faulty.faults.badReady = true;
    const auto good1 = StartSimulator(TopRateConfig());
    const auto good2 = StartSimulator(TopRateConfig());
    const auto bad = StartSimulator(faulty);
    // The third port is a link rather than the device itself, so the retry below can reach a new
    // simulator under the same port name.
    const QString third = PointPort(m_files.filePath(QStringLiteral("third-socket")), bad->DevicePath());
    QVERIFY(!third.isEmpty());
    const QString picture = SavePicture(PatternPicture(64, 48), m_files.filePath(QStringLiteral("p.png")));
    // Three steps: clear, upload the picture, save it into slot 3.
    const QString batch = WriteBatchFile(m_files.filePath(QStringLiteral("three.obf")),
                                         {QStringLiteral("<ClearScreen/>"),
                                          QStringLiteral("<SendPicture KeepAspectRatio=\"1\" BkColor=\"0\" Path=\"%1\"/>")
                                              .arg(picture.toHtmlEscaped()),
                                          QStringLiteral("<SavePicture ID=\"3\"/>")});

    RunOn(f.window, batch, {good1->DevicePath(), good2->DevicePath(), third});
    // Right after the click the run is on, Run is disabled and Stop enabled.
    QVERIFY(f.window.IsRunning());
    QVERIFY(!f.window.RunButton().isEnabled());
    QVERIFY(f.window.StopButton().isEnabled());
    QVERIFY(WaitForEnd(f.window));

    CMultiRunRows& rows = f.window.Rows();
    // One row per added port, in the order they were added; the saved records below follow the
    // same order.
    QCOMPARE(rows.Count(), 3);
    for (int row : {0, 1}) {
        QCOMPARE(rows.State(row), TerminalState::Passed);
        QTreeWidgetItem* item = rows.topLevelItem(row);
        QCOMPARE(item->text(CMultiRunRows::StateColumn), QStringLiteral("通过"));
        QCOMPARE(item->foreground(CMultiRunRows::StateColumn).color(), CMultiRunRows::StateColour(TerminalState::Passed));
        QCOMPARE(item->text(CMultiRunRows::TerminalColumn), QStringLiteral("1.5  320x240"));
        // The picture and its slot are one upload: the last step started is the second of three.
        QVERIFY2(item->text(CMultiRunRows::StepColumn).startsWith(QStringLiteral("2/3")),
                 qPrintable(item->text(CMultiRunRows::StepColumn)));
        // Each finished upload leaves its bar full, with a speed in its text.
        QCOMPARE(rows.UploadBar(row)->value(), 100);
        QVERIFY(rows.UploadBar(row)->text().contains(QStringLiteral("/s")));
    }
    // The row that failed reached the same step as the others before failing.
    QCOMPARE(rows.State(2), TerminalState::Failed);
    const QString failed = rows.topLevelItem(2)->text(CMultiRunRows::StateColumn);
    // More than three characters rules out the prefix with an empty reason.
    QVERIFY2(failed.startsWith(QStringLiteral("失败：")) && failed.size() > 3, qPrintable(failed));
    QVERIFY(rows.topLevelItem(2)->text(CMultiRunRows::StepColumn).startsWith(QStringLiteral("2/3")));
    // The counters sum the three rows: two passed, one failed, none running.
    QCOMPARE(f.window.CountersText(), QStringLiteral("通过 2  失败 1  运行中 0"));
    // One picture, three terminals of the same screen: decoded once.
    QCOMPARE(f.window.PictureDecodes(), 1);
    // Enabled because at least one row failed.
    QVERIFY(f.window.RetryButton().isEnabled());

    // The faulty terminal is swapped for a sound one on the same socket.
    const auto fixed = StartSimulator(TopRateConfig());
    // The link now leads to the new simulator before the retry starts.
    QVERIFY(!PointPort(third, fixed->DevicePath()).isEmpty());
    QTest::mouseClick(&f.window.RetryButton(), Qt::LeftButton);
    QVERIFY(f.window.IsRunning());
    // Right after the retry starts, a passed row keeps its Passed state.
    QCOMPARE(rows.State(0), TerminalState::Passed);
    QVERIFY(WaitForEnd(f.window));
    QCOMPARE(rows.State(2), TerminalState::Passed);
    QCOMPARE(f.window.CountersText(), QStringLiteral("通过 3  失败 0  运行中 0"));
    // With no failed row left, Retry is disabled again.
    QVERIFY(!f.window.RetryButton().isEnabled());
    // The new simulator holds a picture in slot 3, so the retry ran through the save step on it.
    QCOMPARE(fixed->Slot(3).isNull(), false);

    // The results file: a record per terminal, the retried one with its second run.
    const QString report = m_files.filePath(QStringLiteral("results.jsonl"));
    // Lives to the end of the test and answers each save dialog that follows.
    BoxAnswerer answerer;
    answerer.file = report;
    // Returns after the dialog has been answered and the file written.
    QTest::mouseClick(&f.window.SaveButton(), Qt::LeftButton);
    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // trimmed drops the final newline, so the split yields exactly one entry per record.
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), 3);
    const QStringList ports{good1->DevicePath(), good2->DevicePath(), third};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject record = QJsonDocument::fromJson(lines[i]).object();
        // The third record keeps the port name as typed, the link, not the device it leads to.
        QCOMPARE(record["port"].toString(), ports[i]);
        QCOMPARE(record["result"].toString(), QStringLiteral("passed"));
        QCOMPARE(record["resolution"].toString(), QStringLiteral("320x240"));
        QCOMPARE(record["batch_file"].toString(), batch);
        // 64 characters is the hex form of a SHA-256 digest.
        QCOMPARE(record["batch_sha256"].toString().size(), 64);
    }
    // The status line names the file just written.
    QVERIFY(f.window.StatusText().contains(report));

    // Saved twice as CSV: one header, the first three records left as they were.
    const QString csv = m_files.filePath(QStringLiteral("results.csv"));
    QByteArray first;
    // Saves append: after n saves the file holds one header and 3n records, so 4 lines after the
    // first and 7 after the second.
    for (int save = 0; save < 2; ++save) {
        answerer.file = csv;
        QTest::mouseClick(&f.window.SaveButton(), Qt::LeftButton);
        QFile saved(csv);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        if (save == 0) {
            first = bytes;
        } else {
            // The second save leaves the bytes of the first untouched at the front of the file.
            QVERIFY(bytes.startsWith(first));
        }
        const QList<QByteArray> rows = bytes.trimmed().split('\n');
        QCOMPARE(rows.size(), 1 + 3 * (save + 1));
        QVERIFY(rows[0].startsWith("time,host,port,stable_name"));
    }
}

void TestMultiRunWindow::aRowShowsItsTerminalsLog() {
    Fixture f;
    const auto first = StartSimulator(TopRateConfig());
    const auto second = StartSimulator(TopRateConfig());
    const QString batch = WriteBatchFile(m_files.filePath(QStringLiteral("log.obf")),
                                         {QStringLiteral("<ClearScreen/>"), QStringLiteral("<ClearScreen/>")});
    RunOn(f.window, batch, {first->DevicePath(), second->DevicePath()});
    QVERIFY(WaitForEnd(f.window));

    CMultiRunRows& rows = f.window.Rows();
    // The second row's rectangle, whose log is the one to open.
    const QRect rect = rows.visualItemRect(rows.topLevelItem(1));
    // Armed before the event is sent because the menu's exec blocks; the timer fires inside the
    // menu's loop and picks its first action.
    QTimer::singleShot(50, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            menu->actions().first()->trigger();
            menu->close();
        }
    });
    // Built with both the row centre in viewport coordinates and its global position, and sent
    // straight to the viewport, where a tree view receives it.
    QContextMenuEvent event(QContextMenuEvent::Mouse, rect.center(), rows.viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(rows.viewport(), &event);
    // The log dialog is found by object name among the rows widget's children.
    auto* log = rows.findChild<QDialog*>(QStringLiteral("terminalLog"));
    QVERIFY(log != nullptr);
    QVERIFY(log->windowTitle().contains(second->DevicePath()));
    auto* table = log->findChild<QTableView*>();
    // Retried because the table may fill after the dialog opens; it must match the row's own log
    // size.
    QTRY_COMPARE(table->model()->rowCount(), rows.Log(1).Size());
    // Its own traffic only: the detection, two clear-screen packets and their replies.
    int clears = 0;
    for (int i = 0; i < rows.Log(1).Size(); ++i) {
        clears += rows.Log(1).At(i).decode.command == protocol::CmdClearScreen &&
                  rows.Log(1).At(i).kind == TrafficKind::Packet;
    }
    QCOMPARE(clears, 2);
    log->close();
}

void TestMultiRunWindow::stopEndsEveryTerminal() {
    Fixture f;
    const auto first = StartSimulator(TopRateConfig());
    const auto second = StartSimulator(TopRateConfig());
    // The minute-long pause as step 1 keeps both terminals busy until Stop is pressed.
    const QString batch = WriteBatchFile(m_files.filePath(QStringLiteral("pause.obf")),
                                         {QStringLiteral("<Pause Elapse=\"60000\"/>"), QStringLiteral("<ClearScreen/>")});
    RunOn(f.window, batch, {first->DevicePath(), second->DevicePath()});
    CMultiRunRows& rows = f.window.Rows();
    // Waits up to 20 s for both rows to show step 1 of 2.
    QTRY_VERIFY_WITH_TIMEOUT(rows.topLevelItem(0)->text(CMultiRunRows::StepColumn).startsWith(QStringLiteral("1/2")) &&
                                 rows.topLevelItem(1)->text(CMultiRunRows::StepColumn).startsWith(QStringLiteral("1/2")),
                             20000);
    QCOMPARE(f.window.CountersText(), QStringLiteral("通过 0  失败 0  运行中 2"));
    QTest::mouseClick(&f.window.StopButton(), Qt::LeftButton);
    // Ends well before the pause would have, since the stop cuts it short.
    QVERIFY(WaitForEnd(f.window));
    for (int row : {0, 1}) {
        QCOMPARE(rows.State(row), TerminalState::Stopped);
        QCOMPARE(rows.topLevelItem(row)->text(CMultiRunRows::StateColumn), QStringLiteral("已停止"));
    }
    // Stopped terminals did not fail: nothing to retry.
    QVERIFY(!f.window.RetryButton().isEnabled());
    // Save stays enabled, so stopped results can still be written.
    QVERIFY(f.window.SaveButton().isEnabled());
}

void TestMultiRunWindow::aMessageIsAnsweredOnceForAll_data() {
    QTest::addColumn<bool>("ok");
    QTest::addColumn<TerminalState>("state");
    QTest::newRow("OK goes on everywhere") << true << TerminalState::Passed;
    QTest::newRow("Cancel ends every terminal's run") << false << TerminalState::Failed;
}

void TestMultiRunWindow::aMessageIsAnsweredOnceForAll() {
    QFETCH(bool, ok);
    QFETCH(TerminalState, state);
    Fixture f;
    // The window's note says each message is asked once.
    QVERIFY(f.window.NoteText().contains(QStringLiteral("只问一次")));
    const auto first = StartSimulator(TopRateConfig());
    const auto second = StartSimulator(TopRateConfig());
    const QString batch =
        WriteBatchFile(m_files.filePath(QStringLiteral("message.obf")),
                       {QStringLiteral("<Message Text=\"Insert the cable\"/>"), QStringLiteral("<ClearScreen/>")});
    // Created before the run, so it is already polling when the message step opens its box.
    BoxAnswerer answerer;
    answerer.ok = ok;
    RunOn(f.window, batch, {first->DevicePath(), second->DevicePath()});
    QVERIFY(WaitForEnd(f.window));
    // A single box answered for both terminals.
    QCOMPARE(answerer.texts.size(), 1);
    QVERIFY(answerer.texts[0].startsWith(QStringLiteral("Insert the cable")));
    // The box names how many terminals it speaks for.
    QVERIFY2(answerer.texts[0].contains(QStringLiteral("全部 2 个")), qPrintable(answerer.texts[0]));
    // Both rows follow the one answer: Passed after OK, Failed after Cancel.
    QCOMPARE(f.window.Rows().State(0), state);
    QCOMPARE(f.window.Rows().State(1), state);
}

void TestMultiRunWindow::typedPortsAndAllTerminalsFound() {
    Fixture f;
    QListWidget& ports = f.window.Ports();
    // Ports the window listed by itself; a typed port is added after them, at index found.
    const int found = ports.count();
    QTest::keyClicks(&f.window.TypedPortEdit(), QStringLiteral("rfc2217://127.0.0.1:7001"));
    // Return in the edit adds the port as the button does.
    QTest::keyClick(&f.window.TypedPortEdit(), Qt::Key_Return);
    QCOMPARE(ports.count(), found + 1);
    QListWidgetItem* typed = ports.item(found);
    QCOMPARE(typed->text(), QStringLiteral("rfc2217://127.0.0.1:7001"));
    // A newly added port starts checked.
    QCOMPARE(typed->checkState(), Qt::Checked);
    // The same port again only checks it.
    typed->setCheckState(Qt::Unchecked);
    QTest::keyClicks(&f.window.TypedPortEdit(), QStringLiteral("rfc2217://127.0.0.1:7001"));
    QTest::mouseClick(&f.window.AddPortButton(), Qt::LeftButton);
    // Adding the same text again adds no item and rechecks the existing one.
    QCOMPARE(ports.count(), found + 1);
    QCOMPARE(typed->checkState(), Qt::Checked);

    // Clicking the box checks every port, listed or typed.
    QTest::mouseClick(&f.window.AllPortsBox(), Qt::LeftButton);
    for (int i = 0; i < ports.count(); ++i) {
        QCOMPARE(ports.item(i)->checkState(), Qt::Checked);
    }
    // A port ticked off: no longer all of them.
    typed->setCheckState(Qt::Unchecked);
    QVERIFY(!f.window.AllPortsBox().isChecked());
    typed->setCheckState(Qt::Checked);
    QVERIFY(f.window.AllPortsBox().isChecked());
    // A second click unchecks every port.
    QTest::mouseClick(&f.window.AllPortsBox(), Qt::LeftButton);
    for (int i = 0; i < ports.count(); ++i) {
        QCOMPARE(ports.item(i)->checkState(), Qt::Unchecked);
    }
    // A typed port stays through a refresh of the list.
    f.window.RefreshPorts();
    QCOMPARE(ports.item(ports.count() - 1)->text(), QStringLiteral("rfc2217://127.0.0.1:7001"));

    // Nothing chosen: the window says what is missing and runs nothing.
    const QString batch = WriteBatchFile(m_files.filePath(QStringLiteral("none.obf")), {QStringLiteral("<ClearScreen/>")});
    // A batch file is given but every port was unchecked above.
    QTest::keyClicks(&f.window.FileEdit(), batch);
    QTest::mouseClick(&f.window.RunButton(), Qt::LeftButton);
    // Nothing starts and the status line says a port is needed.
    QVERIFY(!f.window.IsRunning());
    QCOMPARE(f.window.StatusText(), QStringLiteral("请至少选择一个端口"));
}

QTEST_MAIN(TestMultiRunWindow)
#include "tst_multi_run_window.moc"
