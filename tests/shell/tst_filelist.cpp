/*
 * Tests the frame's file list pane: adding picture and font files singly, in batches, through the
 * open dialog and by drop. It checks the codes returned on refusal, the summary in the status
 * pane, which view is active, and removing or clearing entries. MakeFile writes real files into a
 * temporary folder because adding looks at whether a file exists and what it holds. Settings live
 * in a folder of their own and are cleared before each test.
 */
#include "ShellTestSupport.h"

#include "bars/BarStatus.h"
#include "panes/PaneWorkspace.h"
#include "resources/StringTable.h"
#include "toolkit/MyViewBase.h"
#include "workbench/FileViews.h"

#include <QFile>
#include <QFileDialog>
#include <QMimeData>
#include <QTimer>
#include <QtTest>

class TestFileList : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_settingsDir;
    QTemporaryDir m_files;

    // A small picture for a .png name, a one-byte file otherwise.
    QString MakeFile(const QString& name) {
        // A .png name gets a valid 2x2 white image so that it loads as a picture; any other name
        // gets one byte.
        const QString path = m_files.filePath(name);
        if (name.endsWith(QStringLiteral(".png"))) {
            QImage picture(2, 2, QImage::Format_RGB32);
            picture.fill(Qt::white);
            picture.save(path, "PNG");
            return path;
        }
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("x");
        return path;
    }

    // The frame's picture view is cast to its interface to read the path it shows.
    static IPictureFileView* PictureView(CAppFrame& frame) {
        return dynamic_cast<IPictureFileView*>(frame.PictureView());
    }

    // A drag-enter event and then a drop event are sent straight to the frame, both carrying the
    // same URLs, in the order a real drag delivers them.
    static void Drop(CAppFrame& frame, const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls.append(QUrl::fromLocalFile(path));
        }
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame, &drop);
    }

private Q_SLOTS:
    void initTestCase() { IsolateSettings(m_settingsDir); }

    void init() {
        CSettingsStore store;
        store.Settings().clear();
    }

    // Group 1 is pictures and group 2 is fonts. The result is 0 when the file was added, and
    // otherwise one of the codes shown. A name differing only in case is a separate file and is
    // accepted.
    void addListFileAnswersWhyItRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("result");
        QTest::newRow("picture") << "a.png" << 1 << 0;
        QTest::newRow("font") << "f16x16.fnt" << 2 << 0;
        QTest::newRow("no path") << "" << 1 << 87;
        QTest::newRow("already listed") << "listed.png" << 1 << 80;
        QTest::newRow("already listed in the other group") << "listed.png" << 2 << 80;
        QTest::newRow("not a picture") << "f.fnt" << 1 << 110;
        QTest::newRow("missing file") << "gone.png" << 1 << 2;
        QTest::newRow("differs only in case") << "LISTED.png" << 1 << 0;
    }

    void addListFileAnswersWhyItRefused() {
        QFETCH(QString, name);
        QFETCH(int, group);
        QFETCH(int, result);
        FrameFixture f;
        // listed.png goes in first, so each row starts with one entry, and the count reaches 2
        // only when the add succeeds.
        QCOMPARE(f.frame.FileList().AddListFile(MakeFile("listed.png"), FileGroup::Picture), 0);
        QString path;
        if (!name.isEmpty()) {
            // gone.png gets a path but no file; an empty name leaves the path empty.
            path = name == "gone.png" ? m_files.filePath(name) : MakeFile(name);
        }
        QCOMPARE(f.frame.FileList().AddListFile(path, FileGroup(group)), result);
        QCOMPARE(f.frame.FileList().FileCount(), result == 0 ? 2 : 1);
    }

    void addedFilesGoToTheRecentListAndShowThePane() {
        FrameFixture f;
        QVERIFY(!f.frame.FilePane().isVisibleTo(&f.frame));
        const QString path = MakeFile("shown.png");
        f.frame.FileList().AddListFile(path, FileGroup::Picture);
        QVERIFY(f.frame.FilePane().isVisibleTo(&f.frame));
        // The recent list stores the path with native separators.
        QCOMPARE(f.recentFiles.FullPath(0), QDir::toNativeSeparators(path));
    }

    void thePictureDialogStartsInAndRemembersThePictureFolder() {
        FrameFixture f;
        QTemporaryDir pictures;
        const QString chosen = pictures.filePath("chosen.png");
        QFile(chosen).open(QIODevice::WriteOnly);
        f.frame.Workbench().Folders().picture = m_files.path() + "/";
        QString startFolder;
        // The dialog is modal, so it is handled from a 0-delay timer that runs inside its event
        // loop. The timer records the start folder and then accepts a file from another folder.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            startFolder = dialog->directory().absolutePath();
            dialog->selectFile(chosen);
            static_cast<QDialog*>(dialog)->accept();
        });
        QVERIFY(f.frame.ExecuteCommand(32900));
        QCOMPARE(startFolder, QDir(m_files.path()).absolutePath());
        // The remembered folder becomes the chosen file's folder, with a trailing separator and
        // native separators.
        QCOMPARE(f.frame.Workbench().Folders().picture, QDir::toNativeSeparators(pictures.path() + "/"));
        QCOMPARE(f.frame.FileList().Paths(), QStringList{chosen});
    }

    void choosingSeveralFilesOnAnEmptyListOpensTheFirst() {
        FrameFixture f;
        const QStringList paths = {MakeFile("one.png"), MakeFile("two.png"), MakeFile("three.png")};
        QCOMPARE(f.frame.FileList().AddListFiles(paths, FileGroup::Picture), 3);
        QCOMPARE(f.frame.FileList().SelectedPath(), paths.first());
        QCOMPARE(f.frame.ActiveView(), f.frame.PictureView());
        QCOMPARE(PictureView(f.frame)->PicturePath(), paths.first());
        // Status 20280 counts chosen, added, already listed and unknown files, in that order, as
        // the literal in the next test spells out; here the counts are 3, 3, 0 and 0.
        QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), FormatString(20280, 3, 3, 0, 0));
    }

    // Adding the selected file again adds nothing, counts it as already listed, and keeps it
    // selected.
    void openingTheSamePictureAgainAddsNothing() {
        FrameFixture f;
        const QStringList first = {MakeFile("p1.png"), MakeFile("p2.png")};
        f.frame.FileList().AddListFiles(first, FileGroup::Picture);
        f.frame.FileList().SelectListFile(first[1]);
        f.frame.FileList().AddListFiles({first[1]}, FileGroup::Picture);
        QCOMPARE(f.frame.FileList().FileCount(), 2);
        QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), FormatString(20280, 1, 0, 1, 0));
        QCOMPARE(f.frame.FileList().SelectedPath(), first[1]);
        QCOMPARE(f.frame.StatusBar().Pane(0)->Text(),
                 QStringLiteral("共选择1个文件，已经添加0个文件，忽略1个已存在文件，0个未知文件"));
    }

    void droppedFilesAreOfferedAsPictures() {
        FrameFixture f;
        const QString selected = MakeFile("selected.png");
        f.frame.FileList().AddListFiles({selected}, FileGroup::Picture);
        const QString picture = MakeFile("dropped.png");
        Drop(f.frame, {picture, MakeFile("dropped.fnt")});
        // Drops are offered as pictures, so the .fnt is counted as unknown. The list was not
        // empty, so the selection stays where it was.
        QCOMPARE(f.frame.FileList().Paths(), QStringList({selected, picture}));
        QCOMPARE(f.frame.FileList().SelectedPath(), selected);
        QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), FormatString(20280, 2, 1, 0, 1));
    }

    void selectingAFontEntryOpensTheFontViewAndAClickSwitchesBack() {
        FrameFixture f;
        const QString picture = MakeFile("s.png");
        const QString font = MakeFile("s.fnt");
        f.frame.FileList().AddListFile(picture, FileGroup::Picture);
        f.frame.FileList().AddListFile(font, FileGroup::Font);
        QVERIFY(f.frame.FileList().SelectListFile(font));
        QCOMPARE(f.frame.ActiveView(), f.frame.FontView());
        QCOMPARE(dynamic_cast<IFontFileView*>(f.frame.FontView())->FontPath(), font);
        // A path that is not in the list cannot be selected.
        QVERIFY(!f.frame.FileList().SelectListFile(m_files.filePath("unknown.fnt")));

        // Making the picture entry current switches views, and so does a click on the font entry,
        // sent through itemClicked.
        QTreeWidgetItem* pictureItem = f.frame.FileList().GroupItem(FileGroup::Picture)->child(0);
        f.frame.FileList().setCurrentItem(pictureItem);
        QCOMPARE(f.frame.ActiveView(), f.frame.PictureView());
        Q_EMIT f.frame.FileList().itemClicked(f.frame.FileList().GroupItem(FileGroup::Font)->child(0), 0);
        QCOMPARE(f.frame.ActiveView(), f.frame.FontView());
    }

    void removingTheOnlyEntryClearsTheViewAndHidesTheList() {
        FrameFixture f;
        const QString path = MakeFile("only.png");
        f.frame.FileList().AddListFiles({path}, FileGroup::Picture);
        QCOMPARE(PictureView(f.frame)->PicturePath(), path);
        f.frame.UpdateCommandUi();
        // Command 32810 is enabled only while there is an entry to remove.
        QVERIFY(f.frame.CommandTable().Action(32810)->isEnabled());

        QVERIFY(f.frame.ExecuteCommand(32810));
        QVERIFY(PictureView(f.frame)->PicturePath().isEmpty());
        QCOMPARE(f.frame.ActiveView(), f.frame.HomeView());
        QVERIFY(!f.frame.FilePane().isVisibleTo(&f.frame));
        QCOMPARE(f.frame.FileList().FileCount(), 0);
        f.frame.UpdateCommandUi();
        QVERIFY(!f.frame.CommandTable().Action(32810)->isEnabled());
        // With the list empty, both 32810 and 32811 are disabled.
        QVERIFY(!f.frame.CommandTable().Action(32811)->isEnabled());
    }

    void removingOneOfTwoEntriesOpensNothingElse() {
        FrameFixture f;
        const QStringList paths = {MakeFile("r1.png"), MakeFile("r2.png")};
        f.frame.FileList().AddListFiles(paths, FileGroup::Picture);
        // The selected first entry is removed, and afterwards no other entry is selected or
        // opened.
        f.frame.FileList().RemoveSelectedFile();
        QCOMPARE(f.frame.FileList().Paths(), QStringList{paths[1]});
        QVERIFY(!f.frame.FileList().HasSelection());
        QCOMPARE(f.frame.ActiveView(), f.frame.HomeView());
        QVERIFY(f.frame.FilePane().isVisibleTo(&f.frame));
    }

    void clearingGoesHomeAndKeepsTheViewsContents() {
        FrameFixture f;
        const QString path = MakeFile("kept.png");
        f.frame.FileList().AddListFiles({path, MakeFile("kept.fnt")}, FileGroup::Picture);
        // Clearing empties the list and goes home, but the picture view keeps the picture it had
        // open.
        QVERIFY(f.frame.ExecuteCommand(32811));
        QCOMPARE(f.frame.FileList().FileCount(), 0);
        QCOMPARE(f.frame.ActiveView(), f.frame.HomeView());
        QVERIFY(!f.frame.FilePane().isVisibleTo(&f.frame));
        QCOMPARE(PictureView(f.frame)->PicturePath(), path);
    }
};

QTEST_MAIN(TestFileList)
#include "tst_filelist.moc"
