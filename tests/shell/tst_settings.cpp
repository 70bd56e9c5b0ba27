/*
 * Tests for the settings layer: recent-file lists, remembered folders, typed reads and writes on
 * CSettingsStore, and conversion of pipe-separated file filters into Qt dialog filters. Each test
 * builds its own CSettingsStore or list, and they all share one settings backing that initTestCase
 * redirects into a temporary folder and init empties before every test. Recent-file lists are
 * tested in memory first, then round-tripped through WriteList and ReadList to check the stored
 * keys.
 */
#include "ShellTestSupport.h"

#include "app/FileFilters.h"
#include "app/RecentFileList.h"
#include "app/RememberedFolders.h"
#include "app/SettingsStore.h"

#include <QDir>
#include <QStandardPaths>
#include <QtTest>

class TestSettings : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so the folder handed to IsolateSettings stays in place for
    // the whole run.
    QTemporaryDir m_dir;

    // Uses native separators because the list hands paths back in native form, so comparisons
    // match on every platform.
    static QString PathOf(int n) { return QDir::toNativeSeparators(QStringLiteral("/data/pics/file%1.png").arg(n)); }

private Q_SLOTS:
    void initTestCase() { IsolateSettings(m_dir); }

    // Clears every stored value before each test, so no test sees keys written by another.
    void init() {
        CSettingsStore store;
        store.Settings().clear();
    }

    void addMovesAnExistingEntryToTheFrontWhateverItsCase() {
        CRecentFileList list(QStringLiteral("Recent File List"), QStringLiteral("File%1"));
        for (int i = 10; i >= 1; --i) {
            QVERIFY(list.Add(PathOf(i)));
        }
        QCOMPARE(list.FullPath(0), PathOf(1));
        QCOMPARE(list.FullPath(9), PathOf(10));

        // The list is now file1 to file10 at indexes 0 to 9. Re-adding file5 in upper case must
        // find the existing entry regardless of case, move it to the front and store the new
        // spelling. It must not add an eleventh entry.
        const QString upper = PathOf(5).toUpper();
        QVERIFY(list.Add(upper));
        QCOMPARE(list.UsedCount(), 10);
        QCOMPARE(list.FullPath(0), upper);
        // The entries in front of the old slot shift down by one, for example file4 moves to index
        // 4. Those behind it (file6 onward) keep their indexes.
        QCOMPARE(list.FullPath(4), PathOf(4));
        QCOMPARE(list.FullPath(5), PathOf(6));
        QCOMPARE(list.FullPath(9), PathOf(10));

        // A new path on a full list of ten pushes out the last entry, file10, so index 9 becomes
        // file9.
        QVERIFY(list.Add(PathOf(11)));
        QCOMPARE(list.FullPath(0), PathOf(11));
        QCOMPARE(list.FullPath(9), PathOf(9));
    }

    void addRefusesEmptyAndOverlongPathsAndMakesPathsAbsolute() {
        CRecentFileList list(QStringLiteral("Recent File List"), QStringLiteral("File%1"));
        QVERIFY(!list.Add(QString()));
        // A slash plus 259 letters makes 260 characters, which Add refuses, just as it refuses an
        // empty path.
        QVERIFY(!list.Add(QStringLiteral("/") + QString(259, QLatin1Char('a'))));
        QCOMPARE(list.UsedCount(), 0);
        QVERIFY(list.Add(QStringLiteral("relative.png")));
        QCOMPARE(list.FullPath(0), QDir::toNativeSeparators(QDir::current().absoluteFilePath("relative.png")));
    }

    void removeShiftsEntriesAndWriteLeavesNoStaleKey() {
        CSettingsStore store;
        CRecentFileList list(QStringLiteral("Recent Batch Files"), QStringLiteral("file%1"));
        for (int i = 5; i >= 1; --i) {
            list.Add(PathOf(i));
        }
        // Keys are numbered from 1, so index 4 (file5) is stored under "file5".
        list.WriteList(store);
        QCOMPARE(store.GetString("Recent Batch Files", "file5"), PathOf(5));

        // Removing index 3 drops file4 and shifts file5 up. The out-of-range indexes -1 and 10
        // must leave the list unchanged.
        list.Remove(3);
        list.Remove(-1);
        list.Remove(10);
        QCOMPARE(list.FullPath(3), PathOf(5));
        QVERIFY(list.FullPath(4).isEmpty());
        // Rewriting the shorter list must delete the old "file5" key, not just overwrite keys 1 to
        // 4. It must also write nothing outside its group.
        list.WriteList(store);
        QCOMPARE(store.Settings().childKeys().size(), 0);
        store.Settings().beginGroup("Recent Batch Files");
        QCOMPARE(store.Settings().childKeys().size(), 4);
        store.Settings().endGroup();
        QVERIFY(store.GetString("Recent Batch Files", "file5").isEmpty());

        CRecentFileList reread(QStringLiteral("Recent Batch Files"), QStringLiteral("file%1"));
        reread.ReadList(store);
        QCOMPARE(reread.FullPath(3), PathOf(5));
        QCOMPARE(reread.UsedCount(), 4);
    }

    void changedCallbackRunsAfterAddAndRemove() {
        CMyRecentBatchFiles list;
        int changes = 0;
        // The counter counts only calls that changed the list: the Add and the valid Remove(0).
        // Remove(42) is out of range and must not call back.
        list.SetChangedCallback([&] { ++changes; });
        list.Add(PathOf(1));
        list.Remove(0);
        list.Remove(42);
        QCOMPARE(changes, 2);
    }

    void displayNamesKeepTheTitleWhole_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("currentFolder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("in the current folder") << "/data/pics/a.png"
                                               << "/data/pics"
                                               << "a.png";
        QTest::newRow("short path elsewhere") << "/data/pics/a.png"
                                              << "/home"
                                              << "/data/pics/a.png";
        // The path is longer than the display limit, so middle folders are replaced by "..." while
        // the first folder and the file's own folder and name remain.
        QTest::newRow("long path loses middle folders") << "/home/user/projects/terminal/pictures/splash.png"
                                                        << "/"
                                                        << "/home/.../pictures/splash.png";
        QTest::newRow("overlong title stays whole") << QStringLiteral("/x/") + QString(40, QLatin1Char('t')) + ".png"
                                                    << "/" << QString(40, QLatin1Char('t')) + ".png";
    }

    void displayNamesKeepTheTitleWhole() {
        QFETCH(QString, path);
        QFETCH(QString, currentFolder);
        QFETCH(QString, expected);
        CRecentFileList list(QStringLiteral("Recent File List"), QStringLiteral("File%1"));
        list.Add(path);
        const QString name = list.DisplayName(0, currentFolder);
        QCOMPARE(name, QDir::toNativeSeparators(expected));
        QVERIFY(name.size() <= CRecentFileList::kDisplayLength || name == QFileInfo(path).fileName());
        QVERIFY(list.DisplayName(1, currentFolder).isEmpty());
    }

    void menuTextsNumberTheEntriesAndDoubleAmpersands() {
        // The index is zero-based and shown plus one with an & mnemonic. An & inside the name is
        // doubled so it shows literally. Index 9 gives "1&0", which puts the mnemonic on the 0.
        QCOMPARE(RecentFileMenuText(0, "a&b.png"), QStringLiteral("&1 a&&b.png"));
        QCOMPARE(RecentFileMenuText(8, "x"), QStringLiteral("&9 x"));
        QCOMPARE(RecentFileMenuText(9, "x"), QStringLiteral("1&0 x"));
    }

    void rememberedFolderIsTheChosenFilesFolder() {
        QCOMPARE(FolderOfChosenPath("/data/pics/a.png"), QDir::toNativeSeparators("/data/pics/"));
        // A bare file name has no folder part, so the result is empty rather than the current
        // directory.
        QCOMPARE(FolderOfChosenPath("a.png"), QString());
        RememberedFolders folders;
        CSettingsStore store;
        folders.Load(store);
        // Before any choice: home for fonts and batches, the Pictures folder (or home) for pictures.
        const QString home = QDir::toNativeSeparators(QDir::homePath() + "/");
        QCOMPARE(folders.font, home);
        QCOMPARE(folders.batch, home);
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        QCOMPARE(folders.picture, QDir(pictures).exists() ? QDir::toNativeSeparators(pictures + "/") : home);
        folders.picture = FolderOfChosenPath("/data/pics/a.png");
        folders.Save(store);
        RememberedFolders again;
        again.Load(store);
        QCOMPARE(again.picture, folders.picture);
    }

    // A non-numeric text, a list, and a number beyond int range must each yield the caller's
    // default, as a missing key does.
    void corruptValuesFallBackToDefaults() {
        CSettingsStore store;
        store.Settings().setValue("Settings/Baud", "fast");
        store.Settings().setValue("Settings/Port", QStringList{"a", "b"});
        store.Settings().setValue("Settings/Huge", "99999999999");
        QCOMPARE(store.GetInt("Settings", "Baud", 115200), 115200);
        QCOMPARE(store.GetString("Settings", "Port", "none"), QStringLiteral("none"));
        QCOMPARE(store.GetInt("Settings", "Huge", 7), 7);
        QCOMPARE(store.GetInt("Settings", "Missing", -3), -3);
        store.WriteInt("Settings", "Baud", 9600);
        QCOMPARE(store.GetInt("Settings", "Baud", 115200), 9600);
    }

    void backslashesInSectionsNestLikeSlashes() {
        CSettingsStore store;
        // A backslash in the section is treated like a slash, so the value nests under group Bars
        // and subgroup Bar1002.
        store.WriteInt("Bars\\Bar1002", "Visible", 1);
        QCOMPARE(store.GetInt("Bars/Bar1002", "Visible", 0), 1);
        QCOMPARE(store.Settings().value("Bars/Bar1002/Visible").toInt(), 1);
    }

    void writingATextWithoutKeyDeletesTheSection() {
        CSettingsStore store;
        store.WriteString("DeviceRTC", "PosX", "1");
        // An empty key with an empty value removes the whole DeviceRTC section, not only one key.
        store.WriteString("DeviceRTC", QString(), QString());
        QVERIFY(store.GetString("DeviceRTC", "PosX").isEmpty());
    }

    void fontFilterBecomesADialogFilter() {
        // Pairs of label and pattern are split on "|" and the list ends in "||". Semicolons
        // between patterns become spaces and "*.*" becomes "*". A label that already ends in a
        // parenthesised pattern gets it rewritten in Qt form. A plain label such as "All" gets the
        // pattern appended.
        QCOMPARE(DialogFilter(QString::fromUtf8("字体文件(*.fnt;*.bin)|*.fnt;*.bin|所有文件(*.*)|*.*||")),
                 QString::fromUtf8("字体文件 (*.fnt *.bin);;所有文件 (*)"));
        QCOMPARE(DialogFilter("All|*.png;*.bmp|PNG image (*.png)|*.png|BMP image (*.bmp)|*.bmp||"),
                 QStringLiteral("All (*.png *.bmp);;PNG image (*.png);;BMP image (*.bmp)"));
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
