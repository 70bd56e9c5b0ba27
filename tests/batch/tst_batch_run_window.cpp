// The batch runner in the main window: the run-batch command, what the window
// looks like during and after a run, and a batch run end to end on the simulator.
#include "../views/ViewTestSupport.h"

#include "BatchFileText.h"

#include "bars/BarStatus.h"
#include "batch/BatchRun.h"
#include "fonts/MyFontView.h"
#include "panes/PaneWorkspace.h"
#include "pictures/MyPictureView.h"
#include "resources/StringTable.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Answers the modal dialogs of a run: the file dialog with a path (or Cancel when
// it is empty), a message box with Cancel when it has one, else with OK; remembers
// the message boxes' texts.
struct DialogAnswerer : QObject {
    QString file;
    QStringList boxTexts;
    bool armed = true;

    void Arm() {
        QTimer::singleShot(0, this, [this] { Answer(); });
    }
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            if (file.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(file);
                static_cast<QDialog*>(dialog)->accept();
                Arm();
            }
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxTexts << box->text();
            QAbstractButton* cancel = box->button(QMessageBox::Cancel);
            (cancel != nullptr ? cancel : box->button(QMessageBox::Ok))->click();
            Arm();
        } else if (armed) {
            Arm();
        }
    }
};

} // namespace

class TestBatchRunWindow : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_settingsDir;
    QTemporaryDir m_files;

    QString Batch(const QString& name, const QStringList& elements) {
        return WriteBatchFile(m_files.filePath(name), elements);
    }

private Q_SLOTS:
    void initTestCase() { IsolateSettings(m_settingsDir); }
    void init() {
        CSettingsStore store;
        store.Settings().clear();
    }

    void runBatchFile_data();
    void runBatchFile();
    void theWindowIsPutBackAfterTheRun_data();
    void theWindowIsPutBackAfterTheRun();
    void thePauseReportIsOnTheScreenWhileThePauseBlocks();
    void theViewTakesTheFilePanesRoomAtOnce();
    void ctrlBRunsABatchOnTheSimulator();
    void aPipeNamedAsAPictureEndsTheRun();
    void aBatchMovedWithItsPictureStillRuns();
};

void TestBatchRunWindow::runBatchFile_data() {
    QTest::addColumn<bool>("chooseFile");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QStringList>("elements");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<bool>("added");

    QTest::newRow("dialog cancelled") << false << true << QStringList{"<ClearScreen/>"} << QString() << false;
    QTest::newRow("no terminal answers") << true << false << QStringList{"<ClearScreen/>"} << QString() << false;
    QTest::newRow("a file that does not load")
        << true << true << QStringList{"<ClearScreen/>", "<Broken>"} << LoadString(20702) << false;
    QTest::newRow("an empty list loads and runs nothing") << true << true << QStringList{} << QString() << true;
    QTest::newRow("a run that stops early still counts as loaded")
        << true << true << QStringList{"<Message Text=\"stop here\"/>", "<ClearScreen/>"} << "stop here" << true;
}

void TestBatchRunWindow::runBatchFile() {
    QFETCH(bool, chooseFile);
    QFETCH(bool, terminal);
    QFETCH(QStringList, elements);
    QFETCH(QString, boxText);
    QFETCH(bool, added);

    FrameFixture f;
    const auto sim = StartSimulator();
    UsePorts(f.frame.DeviceBar(), terminal ? QList<PortListEntry>{{QStringLiteral("Simulator"), sim->DevicePath()}}
                                           : QList<PortListEntry>{});
    // "<Broken>" is never closed, so that file is not well-formed.
    const QString path = Batch(QStringLiteral("run.obf"), elements);

    DialogAnswerer answerer;
    answerer.file = chooseFile ? path : QString();
    answerer.Arm();
    f.frame.RunBatchFile();
    answerer.armed = false;
    QCOMPARE(answerer.boxTexts, boxText.isEmpty() ? QStringList() : QStringList{boxText});
    QCOMPARE(f.frame.Workbench().RecentBatchFiles().FullPath(0), added ? path : QString());
    QCOMPARE(f.frame.ActiveView(), f.frame.HomeView());
    QCOMPARE(f.frame.PictureView(), nullptr);
    QCOMPARE(f.frame.IsConnected(), chooseFile && terminal);
    if (chooseFile) {
        QCOMPARE(f.frame.Workbench().Folders().batch, m_files.path() + QLatin1Char('/'));
    }
    if (!terminal) {
        QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), LoadString(20531));
    }
    answerer.armed = false;
    QTest::qWait(50);
    QVERIFY(!sim->Snapshot().state.lastCommand.startsWith("0x02"));
}

void TestBatchRunWindow::theWindowIsPutBackAfterTheRun_data() {
    // 0 picture view with a picture, 1 empty picture view, 2 font view, 3 picture view whose file is gone
    QTest::addColumn<int>("startView");
    QTest::newRow("picture view showing a picture") << 0;
    QTest::newRow("empty picture view stays empty") << 1;
    QTest::newRow("font view showing a library") << 2;
    QTest::newRow("picture that no longer opens") << 3;
}

void TestBatchRunWindow::theWindowIsPutBackAfterTheRun() {
    QFETCH(int, startView);
    FrameFixture f;
    f.frame.resize(1000, 700);
    f.frame.show();
    const auto sim = StartSimulator(TopRateConfig());
    QVERIFY(ConnectSimulator(f.frame, *sim));
    const QString own = SavePicture(PatternPicture(64, 48), m_files.filePath("own.png"));
    const QString ownFont = SaveFile(FontBytes(20, 32), m_files.filePath("own16x16.bin"));
    const QString batchPicture = SavePicture(PatternPicture(320, 240), m_files.filePath("batch.png"));
    const QString batchFont = SaveFile(FontBytes(10, 128), m_files.filePath("batch32x32.bin"));

    if (startView == 0 || startView == 3) {
        f.frame.FileList().AddListFiles({own}, FileGroup::Picture);
        if (startView == 3) {
            QVERIFY(QFile::remove(own));
        }
    } else if (startView == 1) {
        f.frame.ShowPictureView();
        f.frame.FilePane().show();
    } else {
        f.frame.FileList().AddListFiles({ownFont}, FileGroup::Font);
    }
    QVERIFY(f.frame.FilePane().isVisibleTo(&f.frame));
    CMyViewBase* active = f.frame.ActiveView();

    // The last step fails: slot 99 lies beyond the simulator's 64.
    const QString path =
        Batch(QStringLiteral("views.obf"),
              {QStringLiteral("<SendPicture KeepAspectRatio=\"0\" BkColor=\"0\" Path=\"%1\"/>").arg(batchPicture),
               QStringLiteral("<SendFont Size=\"%1\" Path=\"%2\"/>").arg(32 * 65536 + 32).arg(batchFont),
               QStringLiteral("<ShowPicture ID=\"99\"/>")});
    bool paneHiddenDuringRun = false;
    const QMetaObject::Connection watch =
        QObject::connect(&f.frame.FilePane(), &QDockWidget::visibilityChanged, &f.frame,
                         [&](bool visible) { paneHiddenDuringRun |= !visible; });
    f.frame.RunBatchFile(path);
    // The pane hides again when the window closes, after the flag is gone.
    QObject::disconnect(watch);

    QVERIFY(paneHiddenDuringRun);
    QVERIFY(f.frame.FilePane().isVisibleTo(&f.frame));
    QCOMPARE(f.frame.ActiveView(), active);
    QCOMPARE(sim->Snapshot().state.fontLibraries, QList<QSize>{QSize(32, 32)});
    auto* picture = static_cast<CMyPictureView*>(f.frame.PictureView());
    if (startView == 0) {
        QCOMPARE(picture->PicturePath(), own);
        QVERIFY(picture->HasUsablePicture());
    } else if (startView == 1 || startView == 3) {
        QCOMPARE(picture->PicturePath(), QString());
        QVERIFY(!picture->Picture().has_value());
    } else {
        auto* font = static_cast<CMyFontView*>(f.frame.FontView());
        QCOMPARE(font->FontPath(), ownFont);
        QCOMPARE(font->Library().GlyphWidth(), 16);
    }
    // A picture that no longer opens is reported when the view is put back; the
    // failed step's report is the one the run's end line gives.
    const CMyStatusPane* pane = f.frame.StatusBar().Pane(0);
    QCOMPARE(pane->Text(), QStringLiteral("在第 3 步停止：显示图象失败（99 区）：图象编号无效 (0-63)"));
    QCOMPARE(pane->LeftColour(), CBarStatus::ResultColours(ResultKind::Failure).first);
    QCOMPARE(f.frame.Workbench().RecentBatchFiles().FullPath(0), path);
}

void TestBatchRunWindow::thePauseReportIsOnTheScreenWhileThePauseBlocks() {
    FrameFixture f;
    f.frame.resize(800, 600);
    f.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
    CMyStatusPane* pane = f.frame.StatusBar().Pane(0);
    QImage during;
    QImage expected;
    CStopToken stop;
    BATCHCMD::CFrameBatchHost host(f.frame, stop, [&](int milliseconds) {
        // The pause waits in slices; the first of them is looked at.
        if (milliseconds == BATCHCMD::kPauseTickMs && during.isNull()) {
            // What the screen shows now, without letting the window handle anything.
            const QRect area(pane->mapTo(&f.frame, QPoint(0, 0)), pane->size());
            during = f.frame.screen()->grabWindow(f.frame.winId()).toImage().copy(area);
            expected = pane->grab().toImage();
        }
    });
    BATCHCMD::CBatchCmdData pause = BATCHCMD::CBatchCmdData::OfKind(BATCHCMD::CmdKind::Pause);
    pause.elapse = 1000;
    QVERIFY(BATCHCMD::RunBatchCommands({pause}, host));

    QVERIFY(!during.isNull());
    QCOMPARE(during.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    // The pane drawn then was the information report, not the idle text it shows now.
    QCOMPARE(pane->Text(), LoadString(57345));
    const QRgb left = during.pixel(2, during.height() / 2);
    QCOMPARE(QColor(left), CBarStatus::ResultColours(ResultKind::Info).first);
}

// Remembers how wide the view is when the window first paints after the file pane hid.
struct FirstPaintAfterHiding : QObject {
    QWidget* pane = nullptr;
    QWidget* view = nullptr;
    int viewWidth = -1;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && viewWidth < 0 && !pane->isVisible()) {
            viewWidth = view->width();
        }
        return QObject::eventFilter(watched, event);
    }
};

void TestBatchRunWindow::theViewTakesTheFilePanesRoomAtOnce() {
    FrameFixture f;
    f.frame.resize(1000, 700);
    f.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
    const auto sim = StartSimulator(TopRateConfig());
    QVERIFY(ConnectSimulator(f.frame, *sim));
    f.frame.FileList().AddListFiles({SavePicture(PatternPicture(64, 48), m_files.filePath("shown.png"))},
                                    FileGroup::Picture);
    QTRY_VERIFY(f.frame.FilePane().isVisible());
    QWidget* view = f.frame.ActiveView();
    QTRY_VERIFY(view->width() > 0);
    const int widthBefore = view->width();
    const int paneWidth = f.frame.FilePane().width();

    FirstPaintAfterHiding watch;
    watch.pane = &f.frame.FilePane();
    watch.view = view;
    // Every widget's paint, so the first one after the pane hid is the run's own repaint
    // before any event had a chance to lay the window out anew.
    qApp->installEventFilter(&watch);
    f.frame.RunBatchFile(Batch(QStringLiteral("room.obf"), {QStringLiteral("<ClearScreen/>")}));
    qApp->removeEventFilter(&watch);

    QVERIFY2(watch.viewWidth >= widthBefore + paneWidth,
             qPrintable(QStringLiteral("%1 before, %2 when first painted, pane %3")
                            .arg(widthBefore)
                            .arg(watch.viewWidth)
                            .arg(paneWidth)));
}

void TestBatchRunWindow::ctrlBRunsABatchOnTheSimulator() {
    FrameFixture f;
    f.frame.resize(1000, 700);
    f.frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
    const auto sim = StartSimulator(TopRateConfig());
    // Not connected yet: the runner connects through the device toolbar's choice.
    UsePorts(f.frame.DeviceBar(), {{QStringLiteral("Simulator"), sim->DevicePath()}});
    SelectBaud(f.frame.DeviceBar(), kTopTestBaud);
    const QImage picture = PatternPicture(320, 240);
    const QString picturePath = SavePicture(picture, m_files.filePath("e2e.png"));
    const QString path = Batch(QStringLiteral("e2e.obf"), EndToEndBatch(picturePath));

    DialogAnswerer answerer;
    answerer.file = path;
    answerer.Arm();
    f.frame.activateWindow();
    QTest::keyClick(&f.frame, Qt::Key_B, Qt::ControlModifier);
    QTRY_COMPARE(f.frame.Workbench().RecentBatchFiles().FullPath(0), path);
    answerer.armed = false;

    QVERIFY(f.frame.IsConnected());
    const SimSnapshot shown = sim->Snapshot();
    QCOMPARE(sim->Slot(3).convertToFormat(QImage::Format_RGB32), picture);
    int textPixels = 0;
    for (int y = 100; y < 116; ++y) {
        for (int x = 100; x < 116; ++x) {
            textPixels += shown.screen.pixel(x, y) != picture.pixel(x, y) ? 1 : 0;
        }
    }
    QVERIFY2(textPixels > 10, qPrintable(QString::number(textPixels)));
    QCOMPARE(qRed(shown.state.foreground), 255);
    QCOMPARE(qBlue(shown.state.background), 255);
    // The last step's report gives way to the run's end line.
    QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), QStringLiteral("批处理完成：共 6 步"));
}

// A pipe never gets a writer: opening it as a picture would block the window for ever.
void TestBatchRunWindow::aPipeNamedAsAPictureEndsTheRun() {
    FrameFixture f;
    f.frame.show();
    const auto sim = StartSimulator(TopRateConfig());
    QVERIFY(ConnectSimulator(f.frame, *sim));
    const QString pipe = m_files.filePath(QStringLiteral("pipe.png"));
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    const QString path =
        Batch(QStringLiteral("pipe.obf"),
              {QStringLiteral("<SendPicture KeepAspectRatio=\"1\" BkColor=\"0\" Path=\"%1\"/>").arg(pipe),
               QStringLiteral("<ClearScreen/>")});

    f.frame.RunBatchFile(path);

    const QString report = f.frame.StatusBar().Pane(0)->Text();
    QVERIFY2(report.contains(pipe) && report.contains(QStringLiteral("不是普通文件")), qPrintable(report));
    QTest::qWait(50);
    QVERIFY(!sim->Snapshot().state.lastCommand.startsWith("0x02"));
}

// The batch names its picture relative to itself; the program runs in another folder.
void TestBatchRunWindow::aBatchMovedWithItsPictureStillRuns() {
    FrameFixture f;
    f.frame.show();
    const auto sim = StartSimulator(TopRateConfig());
    QVERIFY(ConnectSimulator(f.frame, *sim));
    QVERIFY(QDir(m_files.path()).mkpath(QStringLiteral("moved")));
    const QImage picture = PatternPicture(320, 240);
    SavePicture(picture, m_files.filePath("moved/logo.png"));
    const QString path = WriteBatchFile(m_files.filePath(QStringLiteral("moved/moved.obf")),
                                        {QStringLiteral("<SendPicture KeepAspectRatio=\"1\" BkColor=\"0\" Path=\"logo.png\"/>"),
                                         QStringLiteral("<SavePicture ID=\"5\"/>")});
    QVERIFY(QDir::current() != QDir(m_files.filePath(QStringLiteral("moved"))));

    f.frame.RunBatchFile(path);

    QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), QStringLiteral("批处理完成：共 2 步"));
    QCOMPARE(sim->Slot(5).convertToFormat(QImage::Format_RGB32), picture);
}

QTEST_MAIN(TestBatchRunWindow)
#include "tst_batch_run_window.moc"
