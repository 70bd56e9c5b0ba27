/*
 * Drives the real main window on screen against a simulated terminal and checks the home page as a
 * user meets it. It covers the recent batch table's rows, ids, cell text and tooltips, the hover
 * highlight and hand cursor, and the four command buttons. It also checks that context menus, keys
 * and drags leave the page alone, and covers F1, the about text and the batch help page. Each test
 * builds its own ShownFrame, finds elements through ElementRect and clicks at their centres in
 * window coordinates. DialogWatcher cancels and records any modal dialog a click opens, so a test
 * can check which dialog came or that none did.
 */
#include "ShellTestSupport.h"
#include "SimTestSupport.h"

#include "app/RecentFileList.h"
#include "bars/BarStatus.h"
#include "batch/BatchCmd.h"
#include "batch/BatchFile.h"
#include "home/HelpMenu.h"
#include "home/HomeView.h"
#include "resources/StringTable.h"

#include <QFileDialog>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

using Kind = CMyHomePage::ElementClass;

namespace {

// Exact colours looked for around a hovered element: the border colour for table cells and
// buttons, the text colour for the remove word. Pixels are compared by exact equality, so blended
// edge pixels do not count.
const QColor kHoverBorder(0x00, 0x99, 0xff);
const QColor kHoverText(0x00, 0x00, 0xff);

// A main window shown on the screen with its home page, connected to a simulated terminal.
struct ShownFrame {
    // Offers the simulator's device path to the device bar before the window is shown; the fixed
    // size gives every element a laid-out, on-screen rectangle.
    ShownFrame() {
        UsePorts(f.frame.DeviceBar(), {{QStringLiteral("Simulated terminal"), sim->DevicePath()}});
        f.frame.resize(1000, 720);
        f.frame.show();
    }

    // Takes the frame's home view to be a CMyHomeView; the static_cast does not check it.
    CMyHomePage& Page() { return static_cast<CMyHomeView*>(f.frame.HomeView())->Page(); }
    QWindow* Window() { return f.frame.windowHandle(); }
    // The centre of an element in the window's coordinates.
    QPoint At(Kind kind, const QString& id) {
        // ElementRect is in viewport coordinates, so the centre is mapped to the frame, whose
        // window handle the QTest mouse calls take. An empty rect, meaning no such element, gives
        // (-1, -1), which callers test with x() >= 0.
        const QRect rect = Page().ElementRect(kind, id);
        return rect.isEmpty() ? QPoint(-1, -1) : Page().viewport()->mapTo(&f.frame, rect.center());
    }

    // Declared before f, so the simulator is constructed before the frame and destroyed only after
    // it.
    std::unique_ptr<CSimPty> sim = StartSimulator();
    FrameFixture f;
};

// Watches for modal dialogs while a click's work runs: records each one's
// name filters and closes it, as a user cancelling it would.
class DialogWatcher : public QObject {
public:
    // Polls every 10 ms, so it acts only while something spins the event loop: a QTRY macro, qWait
    // or a dialog's own modal loop. A file dialog is recorded as its name filters joined by ';'
    // (filters A and B give "A;B"), any other dialog as its class name, and then it is rejected.
    DialogWatcher() {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                auto* files = qobject_cast<QFileDialog*>(dialog);
                shown.append(files != nullptr ? files->nameFilters().join(QLatin1Char(';'))
                                              : QString::fromLatin1(dialog->metaObject()->className()));
                dialog->reject();
            }
        });
        m_timer.start(10);
    }
    // One entry per dialog caught, in the order they appeared; tests check its size and its last
    // entry.
    QStringList shown;

private:
    QTimer m_timer;
};

// The ids and shown names of the rows of the recent batch table, as the page's text holds them.
QList<QPair<QString, QString>> TableRows(const QString& table) {
    // Matches each cell of class FileList: group 1 is the numeric id, group 2 the raw HTML text up
    // to the next '<'. For <TD class="FileList" id="1" ...>b.obf</TD> the pair is ("1", "b.obf");
    // an escaped name comes back still escaped.
    static const QRegularExpression row(QStringLiteral("<TD class=\"FileList\" id=\"(\\d+)\"[^>]*>([^<]*)</TD>"));
    QList<QPair<QString, QString>> rows;
    for (auto it = row.globalMatch(table); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        rows.append({match.captured(1), match.captured(2)});
    }
    return rows;
}

// Counts the events of one type that reach an object.
class EventCounter : public QObject {
public:
    // Installs itself on the target at construction; Qt drops the filter when the counter is
    // destroyed.
    EventCounter(QObject* target, QEvent::Type type) : m_type(type) { target->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == m_type ? 1 : 0;
        // Returns false so the event still reaches the target as usual; the counter only observes.
        return false;
    }

private:
    QEvent::Type m_type;
};

// Counts pixels exactly equal to colour inside rect. The rect is first clipped to the image so
// pixelColor is never asked for an outside point. QRect's right() and bottom() are inclusive, so a
// 3x3 rect at (0,0) visits 9 pixels.
int PixelsOfColour(const QImage& image, const QRect& rect, const QColor& colour) {
    int count = 0;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            count += image.pixelColor(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

} // namespace

class TestHomePage : public QObject {
    Q_OBJECT

private:
    // m_dir holds the isolated settings; m_batches holds the batch files and becomes the working
    // directory in initTestCase.
    QTemporaryDir m_dir;
    QTemporaryDir m_batches;

    // Empty batch files that load on the connected terminal, added to the recent list
    // oldest first, so the last name is entry 0.
    QStringList AddBatchFiles(ShownFrame& s, const QStringList& names) {
        RecordingReporter reporter;
        QStringList paths;
        for (const QString& name : names) {
            const QString path = m_batches.filePath(name);
            // Saves an empty command list written for the workbench's link; a failed write only
            // warns, and the path is still added to the recent list.
            if (!BATCHCMD::SaveBatchFile({}, path, s.f.frame.Workbench().Link(), reporter)) {
                qWarning("cannot write %s", qPrintable(path));
            }
            s.f.frame.Workbench().RecentBatchFiles().Add(path);
            // Prepending makes the returned list newest first, matching the recent list's
            // numbering: names {a, b, c} give entries c = 0, b = 1, a = 2, as native-separator
            // paths.
            paths.prepend(QDir::toNativeSeparators(path));
        }
        return paths;
    }

private Q_SLOTS:
    void initTestCase() {
        IsolateSettings(m_dir);
        QDir::setCurrent(m_batches.path());
    }

    void init() {
        CSettingsStore store;
        // QtTest calls init before every test function and every data row, so each starts with an
        // empty settings store and no stored value carried over.
        store.Settings().clear();
    }

    // Each row: the recent files (oldest first), what the user does on the
    // page, and the names the table shows afterwards with their ids 0, 1, ….
    void recentBatchTable_data() {
        // shownAfter is the table's names top to bottom, entriesAfter the recent list's file names
        // afterwards; they differ only when the list changed without the page redrawing.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("shownAfter");
        QTest::addColumn<QStringList>("entriesAfter");

        const QStringList abc = {"a.obf", "b.obf", "c.obf"};
        QTest::newRow("empty list") << QStringList() << "" << QStringList() << QStringList();
        // The entries are c, b, a; removing entry 0 (c) leaves b, a in both the table and the
        // list.
        QTest::newRow("remove entry 0 of three") << abc << "remove 0" << QStringList{"b.obf", "a.obf"}
                                                 << QStringList{"b.obf", "a.obf"};
        QTest::newRow("ampersand and quote shown unchanged")
            << QStringList{"a&b \"q\" <x>.obf"} << "" << QStringList{"a&b \"q\" <x>.obf"}
            << QStringList{"a&b \"q\" <x>.obf"};
        // Entry 2 is a; opening it moves it to the front, giving a, c, b.
        QTest::newRow("open entry 2 moves it to the front")
            << abc << "open 2" << QStringList{"a.obf", "c.obf", "b.obf"} << QStringList{"a.obf", "c.obf", "b.obf"};
        // The list was read anew behind the page's back: the table still shows three rows.
        QTest::newRow("open an entry that is no longer there")
            << abc << "forget, open 2" << QStringList{"c.obf", "b.obf", "a.obf"} << QStringList();
    }

    void recentBatchTable() {
        QFETCH(QStringList, files);
        QFETCH(QString, action);
        QFETCH(QStringList, shownAfter);
        QFETCH(QStringList, entriesAfter);

        ShownFrame s;
        QVERIFY(QTest::qWaitForWindowExposed(&s.f.frame));
        // Connected first: AddBatchFiles writes the files for the workbench's link.
        QVERIFY(s.f.frame.Connect());
        const QStringList paths = AddBatchFiles(s, files);
        CMyRecentBatchFiles& recent = s.f.frame.Workbench().RecentBatchFiles();
        DialogWatcher dialogs;

        if (action.startsWith(QLatin1String("forget"))) {
            // Rereads the list from the settings that init cleared; this row expects the list to
            // end empty while the page still shows the three rows it drew.
            recent.ReadList(s.f.settings);
        }
        // The id is the action's last word: "remove 0" gives "0", "forget, open 2" gives "2", and
        // an empty action gives "" and clicks nothing.
        const QString index = action.section(QLatin1Char(' '), -1);
        if (action.contains(QLatin1String("remove")) || action.contains(QLatin1String("open"))) {
            // "remove" clicks the entry's remove word (FileListDel); "open" clicks the entry cell
            // itself (FileList).
            const Kind kind = action.contains(QLatin1String("remove")) ? Kind::FileListDel : Kind::FileList;
            const QPoint at = s.At(kind, index);
            QVERIFY(at.x() >= 0);
            QTest::mouseMove(s.Window(), at);
            QTest::mouseClick(s.Window(), Qt::LeftButton, {}, at);
        }

        QStringList entries;
        // Re-evaluates the lambda until the recent list's file names equal entriesAfter or 2 s
        // pass, since the click's work may finish after the click.
        QTRY_COMPARE_WITH_TIMEOUT(
            [&] {
                entries.clear();
                for (int i = 0; i < recent.UsedCount(); ++i) {
                    entries.append(QFileInfo(recent.FullPath(i)).fileName());
                }
                return entries;
            }(),
            entriesAfter, 2000);
        // Gives the 10 ms dialog watcher a few more turns, so a dialog opened after the list
        // settled is still caught and fails the test.
        QTest::qWait(50);
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.shown.join(", ")));

        CMyHomePage& page = s.Page();
        const QString table = page.RecentBatchTableText();
        if (shownAfter.isEmpty()) {
            // An empty list still yields the table's opening and closing tags with nothing between
            // them.
            QCOMPARE(table, QStringLiteral("<TABLE border=0 cols=2 width=100%>\n</TABLE>"));
        }
        QList<QPair<QString, QString>> expectedRows;
        for (int i = 0; i < shownAfter.size(); ++i) {
            // The page escapes names in its HTML: a&b "q" <x>.obf is expected with id "0" as
            // a&amp;b &quot;q&quot; &lt;x&gt;.obf.
            expectedRows.append({QString::number(i), shownAfter.at(i).toHtmlEscaped()});
        }
        QCOMPARE(TableRows(table), expectedRows);

        // What the user sees: every name as it is, in its cell, with "打开" and the
        // full path as the tooltip, and nothing past the last row.
        for (int i = 0; i < shownAfter.size(); ++i) {
            const QRect cell = page.ElementRect(Kind::FileList, QString::number(i));
            QVERIFY(!cell.isEmpty());
            QVERIFY(!page.ElementRect(Kind::FileListDel, QString::number(i)).isEmpty());
            // The text block under the cell's centre holds the unescaped name, so escaping shows
            // only in the markup.
            QCOMPARE(page.cursorForPosition(cell.center()).block().text(), shownAfter.at(i));
            QHelpEvent help(QEvent::ToolTip, cell.center(), page.viewport()->mapToGlobal(cell.center()));
            // Sends the viewport the tooltip request a hover would produce; QTRY_COMPARE waits for
            // the tooltip. The expected text is string 20162, a space, then the file's absolute
            // path with native separators.
            QApplication::sendEvent(page.viewport(), &help);
            const QString path =
                QDir::toNativeSeparators(QFileInfo(m_batches.filePath(shownAfter.at(i))).absoluteFilePath());
            QTRY_COMPARE(QToolTip::text(), LoadString(20162) + QLatin1Char(' ') + path);
        }
        // An id equal to the row count, one past the last row, must have no element.
        QVERIFY(page.ElementRect(Kind::FileList, QString::number(shownAfter.size())).isEmpty());
        Q_UNUSED(paths);
    }

    void hoverLightsTheElementUp_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QColor>("colour");
        // The kind is carried as an int column and cast back with Kind(kind) in the test.
        QTest::newRow("recent entry") << int(Kind::FileList) << "0" << kHoverBorder;
        QTest::newRow("remove word") << int(Kind::FileListDel) << "0" << kHoverText;
        for (const char* id : {"idConnect", "idPicture", "idBatch", "idFont"}) {
            QTest::newRow(id) << int(Kind::CmdButtons) << id << kHoverBorder;
        }
    }

    void hoverLightsTheElementUp() {
        QFETCH(int, kind);
        QFETCH(QString, id);
        QFETCH(QColor, colour);
        ShownFrame s;
        QVERIFY(QTest::qWaitForWindowExposed(&s.f.frame));
        AddBatchFiles(s, {"hover.obf"});
        CMyHomePage& page = s.Page();
        const QRect rect = page.ElementRect(Kind(kind), id);
        QVERIFY(!rect.isEmpty());
        // Grown by 3 px on each side so a border drawn just outside the element's rect is counted.
        const QRect around = rect.adjusted(-3, -3, 3, 3);

        // Starts with the pointer at the window's left edge, away from the element, where none of
        // the colour may show.
        QTest::mouseMove(s.Window(), QPoint(5, s.f.frame.height() / 2));
        QCOMPARE(PixelsOfColour(page.viewport()->grab().toImage(), around, colour), 0);
        QTest::mouseMove(s.Window(), s.At(Kind(kind), id));
        // The highlight may appear only on a later repaint, hence QTRY_VERIFY; the viewport's
        // cursor must also be a pointing hand.
        QTRY_VERIFY(PixelsOfColour(page.viewport()->grab().toImage(), around, colour) > 0);
        QCOMPARE(page.viewport()->cursor().shape(), Qt::PointingHandCursor);
        // Moving to the viewport's top-right corner leaves the element, so the colour must be gone
        // again.
        QTest::mouseMove(s.Window(), page.viewport()->mapTo(&s.f.frame, QPoint(page.viewport()->width() - 5, 5)));
        QTRY_COMPARE(PixelsOfColour(page.viewport()->grab().toImage(), around, colour), 0);
    }

    void theFourButtonsRunTheirCommands() {
        ShownFrame s;
        QVERIFY(QTest::qWaitForWindowExposed(&s.f.frame));
        DialogWatcher dialogs;
        auto click = [&](const char* id) {
            const QPoint at = s.At(Kind::CmdButtons, QString::fromLatin1(id));
            QTest::mouseMove(s.Window(), at);
            QTest::mouseClick(s.Window(), Qt::LeftButton, {}, at);
        };

        // idConnect toggles: the first click connects to the simulator and puts string 20530 in
        // status pane 0, the second disconnects.
        click("idConnect");
        QTRY_VERIFY(s.f.frame.IsConnected());
        QCOMPARE(s.f.frame.StatusBar().Pane(0)->Text(), LoadString(20530));
        click("idConnect");
        QTRY_VERIFY(!s.f.frame.IsConnected());

        // Each of the other three buttons opens one file dialog, which the watcher cancels. The
        // count rises 1, 2, 3, and the newest filters must offer that button's file type.
        click("idPicture");
        QTRY_COMPARE(dialogs.shown.size(), 1);
        QVERIFY2(dialogs.shown.last().contains(QLatin1String("*.png")), qPrintable(dialogs.shown.last()));
        click("idBatch");
        QTRY_COMPARE(dialogs.shown.size(), 2);
        QVERIFY2(dialogs.shown.last().contains(QLatin1String("*.obf")), qPrintable(dialogs.shown.last()));
        click("idFont");
        QTRY_COMPARE(dialogs.shown.size(), 3);
        QVERIFY2(dialogs.shown.last().contains(QLatin1String("*.fnt")), qPrintable(dialogs.shown.last()));
        // Cancelling the batch dialog opens nothing, so the recent list stays empty.
        QCOMPARE(s.f.frame.Workbench().RecentBatchFiles().UsedCount(), 0);
    }

    // A right-click shows no menu; the browser's keys and a drag select and
    // follow nothing, and the page stays as it was.
    void thePageIsStill() {
        ShownFrame s;
        QVERIFY(QTest::qWaitForWindowExposed(&s.f.frame));
        AddBatchFiles(s, {"still.obf"});
        CMyHomePage& page = s.Page();
        const QString text = page.document()->toPlainText();
        // Context-menu events still reach the viewport (two are expected), but no popup may
        // appear.
        EventCounter contextMenus(page.viewport(), QEvent::ContextMenu);

        const QPoint entry = s.At(Kind::FileList, QStringLiteral("0"));
        // A point near the viewport's top-right corner, outside every element.
        const QPoint blank = page.viewport()->mapTo(&s.f.frame, QPoint(page.viewport()->width() - 20, 20));
        for (const QPoint& at : {entry, blank}) {
            QTest::mouseClick(s.Window(), Qt::RightButton, {}, at);
            QTest::qWait(20);
            QVERIFY(QApplication::activePopupWidget() == nullptr);
        }
        QCOMPARE(contextMenus.count, 2);

        // The key clicks go to the window, so it must be active and the page focused first.
        s.f.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.f.frame));
        page.setFocus();
        // Select-all, a delete key and the browser's back shortcut, followed by a drag from the
        // entry to blank space.
        QTest::keyClick(s.Window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(s.Window(), Qt::Key_Backspace);
        QTest::keyClick(s.Window(), Qt::Key_Left, Qt::AltModifier);
        QTest::mousePress(s.Window(), Qt::LeftButton, {}, entry);
        QTest::mouseMove(s.Window(), blank);
        QTest::mouseRelease(s.Window(), Qt::LeftButton, {}, blank);
        // Nothing is selected, no text is removed, and no page is navigated to (source stays
        // empty). The release on blank space neither opened nor removed the single entry.
        QVERIFY(!page.textCursor().hasSelection());
        QCOMPARE(page.document()->toPlainText(), text);
        QVERIFY(page.source().isEmpty());
        QCOMPARE(s.f.frame.Workbench().RecentBatchFiles().UsedCount(), 1);
    }

    void f1ShowsTheHomePageAndTheAboutBoxTellsWhereSettingsAre() {
        ShownFrame s;
        QVERIFY(QTest::qWaitForWindowExposed(&s.f.frame));
        QMenuBar* bar = s.f.frame.menuBar();
        // The help menu is the menu bar's last action.
        QCOMPARE(bar->actions().last()->text(), QStringLiteral("帮助(&H)"));
        s.f.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.f.frame));
        // Switches away from the home view first, so F1's return to it can be seen.
        s.f.frame.ShowFontView();
        QTest::keyClick(s.Window(), Qt::Key_F1);
        QCOMPARE(s.f.frame.ActiveView(), s.f.frame.HomeView());

        // Built from the settings file's path; it must hold the program's name with its version,
        // the licence, the running Qt version and that path.
        const QString text = AboutText(s.f.settings.Settings().fileName());
        for (const QString& part : {QStringLiteral("VKT-LCD V1.6"), QStringLiteral("MIT"),
                                    QString::fromLatin1(qVersion()), s.f.settings.Settings().fileName()}) {
            QVERIFY2(text.contains(part), qPrintable(part));
        }
    }

    void theBatchCommandsPageDescribesEveryCommand() {
        ShownFrame s;
        QMenu* help = s.f.frame.menuBar()->actions().last()->menu();
        QAction* batch = nullptr;
        // Scans every action and keeps the last one whose text matches.
        for (QAction* action : help->actions()) {
            batch = action->text() == QStringLiteral("批处理命令(&B)") ? action : batch;
        }
        QVERIFY(batch != nullptr);
        // Triggered twice: the help page must be reused, leaving exactly one visible dialog named
        // batchHelp.
        batch->trigger();
        batch->trigger();
        const QList<QDialog*> pages = s.f.frame.findChildren<QDialog*>(QStringLiteral("batchHelp"));
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages.front()->isVisible());
        const QString shown = pages.front()->findChild<QTextBrowser*>()->toPlainText();
        // Every element name of the format and the example are on the page.
        for (const BATCHCMD::BatchCmdKindInfo& kind : BATCHCMD::CommandCatalogue()) {
            QVERIFY2(shown.contains(QLatin1StringView(kind.elementName)), kind.elementName);
        }
        // The page also carries the example document's opening tag.
        QVERIFY(shown.contains(QStringLiteral("<Document Ver=\"1.1\" Model=\"VKT-A\"")));
    }
};

// Creates a QApplication and runs every private slot of TestHomePage.
QTEST_MAIN(TestHomePage)
#include "tst_home_page.moc"
