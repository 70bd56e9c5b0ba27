/*
 * Drives the whole application through start and exit: settings that cannot be read or written,
 * paths and batch files on the command line, the recent file list across two runs, and the
 * language of Qt's own texts. The settings live in a temporary folder set once for the class and
 * cleared before each test, so every test starts from defaults. Each test builds its own CApp,
 * calls InitInstance before using the main window and ends with ExitInstance, whose return value
 * is the code passed in.
 */
#include "ShellTestSupport.h"
#include "SimTestSupport.h"
#include "../batch/BatchFileText.h"

#include "app/QtTranslations.h"
#include "bars/BarStatus.h"
#include "frame/App.h"
#include "panes/MyList.h"
#include "panes/MyOutput.h"
#include "panes/TrafficTableModel.h"
#include "workbench/FileViews.h"

#include <QAction>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <functional>

class TestApp : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_settingsDir;
    QTemporaryDir m_files;

    // The file holds the four bytes "font" whatever its name, since these tests only open it by
    // path.
    QString MakeFile(const QString& name) {
        const QString path = m_files.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("font");
        return path;
    }

private Q_SLOTS:
    // Set once for the whole class; the last test points the settings elsewhere and calls this
    // again before it ends.
    void initTestCase() { IsolateSettings(m_settingsDir); }

    // Clearing through a store empties the settings that the test before this one left.
    void init() {
        CSettingsStore store;
        store.Settings().clear();
    }

    // What a crash leaves: the window starts from the defaults and says so where the user looks.
    void unparseableSettingsAreReportedInTheWindow() {
        const QString path = m_settingsDir.filePath("ZKW/VKT-LCD.conf");
        QVERIFY(QDir(m_settingsDir.path()).mkpath("ZKW"));
        {
            QFile file(path);
            // 512 zero bytes cannot be parsed as settings, which stands for a file cut short by a
            // crash.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(512, '\0')) == 512);
        }
        CApp app;
        QVERIFY(app.InitInstance({}));
        const QString status = app.MainFrame()->StatusBar().Pane(0)->Text();
        // The status bar's first pane must name where the unreadable file was kept, its path with
        // ".bad" added.
        QVERIFY2(status.contains(path + ".bad"), qPrintable(status));
        const QStringList lines = LogLines(app.MainFrame()->Log());
        QVERIFY2(!lines.filter(path + ".bad").isEmpty(), qPrintable(lines.join('\n')));
        QCOMPARE(app.ExitInstance(0), 0);
        QFile kept(path + ".bad");
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The kept copy is the broken file unchanged, and at exit a new settings file without zero
        // bytes takes its place.
        QCOMPARE(kept.readAll(), QByteArray(512, '\0'));
        QFile replaced(path);
        QVERIFY(replaced.open(QIODevice::ReadOnly));
        QVERIFY(!replaced.readAll().contains('\0'));
    }

    void pathsOnTheCommandLineOpenInTheShownWindow() {
        const QString picture = MakeFile("cmdline.png");
        const QString font = MakeFile("cmdline.fnt");
        CApp app;
        QVERIFY(app.InitInstance({picture, font}));
        QVERIFY(app.MainFrame()->isVisible());
        CMyList& list = app.MainFrame()->FileList();
        // Both paths are listed in the order given, one in each group, and the font view is the
        // active one afterwards.
        QCOMPARE(list.Paths(), QStringList({picture, font}));
        QCOMPARE(list.GroupItem(FileGroup::Picture)->childCount(), 1);
        QCOMPARE(list.GroupItem(FileGroup::Font)->childCount(), 1);
        QCOMPARE(app.MainFrame()->ActiveView(), app.MainFrame()->FontView());
        QCOMPARE(app.ExitInstance(0), 0);
        // After exit the application no longer has a main window.
        QVERIFY(app.MainFrame() == nullptr);
    }

    // A batch file opened from the desktop (its file type starts the program with
    // it) runs on the terminal instead of landing in the file list.
    void aBatchFileOnTheCommandLineRuns() {
        const auto sim = StartSimulator();
        const QString batch = WriteBatchFile(m_files.filePath("opened.obf"), {QStringLiteral("<ClearScreen/>")});
        QVERIFY(!batch.isEmpty());
        CApp app;
        QVERIFY(app.InitInstance({batch}));
        CAppFrame& frame = *app.MainFrame();
        UsePorts(frame.DeviceBar(), {{QStringLiteral("Simulator"), sim->DevicePath()}});
        QVERIFY(frame.Connect());
        // The batch counts as run once it appears at the top of the recent batch files, which can
        // happen only after Connect, so the check retries until it does.
        QTRY_COMPARE(frame.Workbench().RecentBatchFiles().FullPath(0), QDir::toNativeSeparators(batch));
        QCOMPARE(frame.FileList().FileCount(), 0);
        app.ExitInstance(0);
    }

    // The first run opens kept and then gone, so gone is the newest entry; the second run finds
    // gone deleted.
    void recentFilesSurviveTheRunAndAGoneFileChangesNothing() {
        const QString kept = MakeFile("kept.fnt");
        const QString gone = MakeFile("gone.fnt");
        {
            CApp app;
            app.InitInstance({});
            app.OpenDocument(kept);
            app.OpenDocument(gone);
            app.ExitInstance(0);
        }
        QFile::remove(gone);
        CApp app;
        app.InitInstance({});
        CAppFrame& frame = *app.MainFrame();
        QCOMPARE(app.RecentFiles().FullPath(0), QDir::toNativeSeparators(gone));
        QCOMPARE(app.RecentFiles().FullPath(1), QDir::toNativeSeparators(kept));
        frame.RebuildRecentFileMenu();
        QAction* entry = frame.CommandTable().Action(57616);
        // The entry for the deleted file stays enabled; triggering it opens nothing and leaves it
        // at the top of the list.
        QVERIFY(entry->isEnabled());
        entry->trigger();
        QCOMPARE(frame.FileList().FileCount(), 0);
        QCOMPARE(app.RecentFiles().FullPath(0), QDir::toNativeSeparators(gone));

        // The next entry opens kept, which then moves to the top.
        frame.CommandTable().Action(57617)->trigger();
        QCOMPARE(frame.FileList().Paths(), QStringList{kept});
        QCOMPARE(app.RecentFiles().FullPath(0), QDir::toNativeSeparators(kept));
        app.ExitInstance(0);
    }

    void qtsOwnTextsFollowTheLanguageOrFallBackToChinese_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("cancel");
        // With the C locale, or a language Qt has no texts for, Qt's texts fall back to Chinese.
        QTest::newRow("no language: Chinese") << QLocale::c() << QStringLiteral("取消");
        QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China) << QStringLiteral("取消");
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << QStringLiteral("Abbrechen");
        QTest::newRow("a language Qt has no texts for: Chinese") << QLocale(QLocale::Welsh, QLocale::UnitedKingdom)
                                                                 << QStringLiteral("取消");
    }

    void qtsOwnTextsFollowTheLanguageOrFallBackToChinese() {
        QFETCH(QLocale, locale);
        QFETCH(QString, cancel);
        QTranslator translator;
        QVERIFY(LoadQtTranslation(translator, locale));
        QCOMPARE(translator.translate("QPlatformTheme", "Cancel"), cancel);
    }

    // A standard dialog opened in the running program speaks its language.
    void standardDialogsAreTranslatedAtStart() {
        CApp app;
        app.InitInstance({});
        QTranslator expected;
        // The expected title comes from loading the same translation for the system locale.
        QVERIFY(LoadQtTranslation(expected, QLocale::system()));
        {
            QColorDialog dialog(app.MainFrame());
            QCOMPARE(dialog.windowTitle(), expected.translate("QColorDialog", "Select Color"));
            // Unless the system language is English, the title must differ from Qt's English text,
            // showing a translation is really installed.
            QVERIFY(dialog.windowTitle() != QStringLiteral("Select Color") ||
                    QLocale::system().language() == QLocale::English);
        }
        app.ExitInstance(0);
    }

    void exitClosesTheWindow() {
        CApp app;
        app.InitInstance({});
        // The command must report it was handled and leave the window hidden.
        QVERIFY(app.MainFrame()->ExecuteCommand(57665));
        QVERIFY(!app.MainFrame()->isVisible());
        app.ExitInstance(0);
    }

    void anUnwritableSettingsFileDoesNotStopTheEnd() {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // "blocker" is a plain file, so no settings can be made beneath it and writing them at
        // exit fails.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("blocker/settings"));
        CApp app;
        app.InitInstance({MakeFile("lost.fnt")});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("settings could not be written"));
        // The user is told in a box of the program's own, not only on stderr.
        QString boxText;
        // ExitInstance blocks while its message box is open, so this polls every 10 ms until the
        // box is the active modal widget, then records its text and accepts it.
        std::function<void()> answer = [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxText = box->text();
                box->accept();
            } else {
                QTimer::singleShot(10, answer);
            }
        };
        QTimer::singleShot(0, answer);
        // The exit code still comes back after the failed write.
        QCOMPARE(app.ExitInstance(3), 3);
        QVERIFY2(boxText.contains(QStringLiteral("无法写入设置文件")), qPrintable(boxText));
        // Points the settings back at the class's folder so later tests do not use the blocked
        // path.
        IsolateSettings(m_settingsDir);
    }
};

QTEST_MAIN(TestApp)
#include "tst_app.moc"
