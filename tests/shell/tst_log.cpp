/*
 * Tests the communication log pane, CMyOutput, on a CWorkbench of its own: LogFixture feeds bytes
 * to the workbench's traffic recorder as if they had crossed the link, and the tests read the
 * resulting rows back through CTrafficTableModel. They cover how records are shown (hex,
 * direction, decoded name and fields, latency, time), filtering by kind, command and text,
 * copying, saving in three formats, the find keys, and whether the table keeps following the
 * newest row. The fixture's Model() calls ShowPending before every read, so rows reflect every
 * record fed so far. The last test fills the ring of CTrafficLog::kDefaultCapacity records past
 * its limit.
 */
#include "ShellTestSupport.h"

#include "panes/TrafficFilterBar.h"
#include "toolkit/MyTheme.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

const QByteArray kSavePacket = Hex("FD 32 00 02 00 07 DD CC BB AA"); // save the screen in slot 7
// The one-byte reply that follows kSavePacket in FeedExchanges.
const QByteArray kSlotEcho = Hex("07");
// Decodes to a name containing 清除, which the text and find tests search for.
const QByteArray kClearPacket = Hex("FD 02 00 00 DD CC BB AA");

} // namespace

// The communication log pane on a workbench of its own; the test plays the link
// by handing bytes to the workbench's traffic recorder.
struct LogFixture {
    // bench uses settings and recentFiles and log uses bench, so the members must stay declared in
    // that order; the reporter is attached in the body, after every member exists, with no window.
    LogFixture() : bench(settings, recentFiles), log(bench) { bench.AttachWindow(nullptr, &reporter); }

    // Hands the bytes to the recorder as one record in the given direction.
    void Feed(TrafficDirection direction, const QByteArray& bytes) {
        bench.TrafficRecorder().LogTraffic(direction, reinterpret_cast<const quint8*>(bytes.constData()),
                                           int(bytes.size()));
    }
    // A save and its echo, the times over.
    void FeedExchanges(int times) {
        for (int i = 0; i < times; ++i) {
            Feed(TrafficDirection::Sent, kSavePacket);
            Feed(TrafficDirection::Received, kSlotEcho);
        }
    }
    // Calls ShowPending first, so a read right after Feed sees the new records; calling it on its
    // own, as menuItemsFollowTheLog does, serves only that purpose.
    CTrafficTableModel& Model() {
        log.Model().ShowPending();
        return log.Model();
    }
    QString Cell(int row, int column, int role = Qt::DisplayRole) {
        return Model().index(row, column).data(role).toString();
    }
    QScrollBar* ScrollBar() { return log.Table()->verticalScrollBar(); }
    // Shown at a size that holds a few rows, so there is something to scroll.
    void Show() {
        log.resize(900, 300);
        log.show();
        QVERIFY(QTest::qWaitForWindowExposed(&log));
    }

    CSettingsStore settings;
    CRecentFileListMenu recentFiles;
    CWorkbench bench;
    RecordingReporter reporter;
    CMyOutput log;
};

class TestLog : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_settingsDir;
    QTemporaryDir m_files;

private Q_SLOTS:
    void initTestCase() { IsolateSettings(m_settingsDir); }

    void hexCellShowsTheStartAndTheTooltipAndDetailLineAll_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("shownLength");
        // Each byte shows as two hex digits, with a blank between bytes, so n bytes need 3n - 1
        // characters: 1 gives 2, 10 give 29, 48 give 143. The cell shows at most 48 bytes, and for
        // 300 bytes it is 145 long, two more than 48 bytes alone; the tooltip holds all 3n - 1.
        QTest::newRow("one byte") << 1 << 2;
        QTest::newRow("ten bytes") << 10 << 29;
        QTest::newRow("48 bytes") << 48 << 143;
        QTest::newRow("300 bytes, 48 shown") << 300 << 145;
    }

    void hexCellShowsTheStartAndTheTooltipAndDetailLineAll() {
        QFETCH(int, count);
        QFETCH(int, shownLength);
        LogFixture f;
        f.Feed(TrafficDirection::Received, QByteArray(count, char(0xAB)));
        QCOMPARE(f.Model().rowCount(), 1);
        QCOMPARE(f.Cell(0, CTrafficTableModel::Hex).size(), shownLength);
        const QString whole = f.Cell(0, CTrafficTableModel::Hex, Qt::ToolTipRole);
        QCOMPARE(whole.size(), count * 3 - 1);
        f.log.Table()->setCurrentIndex(f.Model().index(0, 0));
        // Selecting the row puts the whole hex text at the end of the detail line, after "| ".
        QVERIFY(f.log.DetailLine()->text().endsWith(QStringLiteral("| ") + whole));
    }

    void hexIsUpperCaseWithSingleBlanks() {
        LogFixture f;
        // Lower-case input comes out upper case with one blank between bytes.
        f.Feed(TrafficDirection::Sent, Hex("FD 02 0a DD"));
        QCOMPARE(f.Cell(0, CTrafficTableModel::Hex), QStringLiteral("FD 02 0A DD"));
    }

    void emptyBuffersAreIgnored() {
        LogFixture f;
        // A null buffer, a zero length and a negative length each add no row.
        f.bench.TrafficRecorder().LogTraffic(TrafficDirection::Sent, nullptr, 5);
        const quint8 byte = 1;
        f.bench.TrafficRecorder().LogTraffic(TrafficDirection::Sent, &byte, 0);
        f.bench.TrafficRecorder().LogTraffic(TrafficDirection::Sent, &byte, -4);
        QCOMPARE(f.Model().rowCount(), 0);
    }

    void oldestRowFirstWithItsDirectionsArrowIconAndColour() {
        LogFixture f;
        f.Feed(TrafficDirection::Sent, Hex("01"));
        f.Feed(TrafficDirection::Received, Hex("02"));
        // Three records, one of each kind: sent, received and a failure.
        f.bench.TrafficRecorder().LogFailure(QStringLiteral("发送失败"));
        CTrafficTableModel& model = f.Model();
        QCOMPARE(f.Cell(0, CTrafficTableModel::Hex), QStringLiteral("01"));
        QCOMPARE(f.Cell(0, CTrafficTableModel::Direction), QStringLiteral("→"));
        QCOMPARE(f.Cell(1, CTrafficTableModel::Direction), QStringLiteral("←"));
        QCOMPARE(f.Cell(2, CTrafficTableModel::Name), QStringLiteral("发送失败"));
        const auto icon = [&](int row) {
            return model.index(row, CTrafficTableModel::Direction).data(Qt::DecorationRole).value<QIcon>().cacheKey();
        };
        QCOMPARE(icon(0), CMyTheme::Icon("log-sent").cacheKey());
        QCOMPARE(icon(1), CMyTheme::Icon("log-received").cacheKey());
        QCOMPARE(icon(2), CMyTheme::Icon("log-error").cacheKey());
        const auto colour = [&](int row) {
            return model.index(row, CTrafficTableModel::Name).data(Qt::ForegroundRole);
        };
        // Sent, received and failure rows differ in the foreground colour of the name column.
        QVERIFY(colour(0) != colour(1));
        QVERIFY(colour(1) != colour(2));
    }

    void everyColumnTitleFitsItsColumn() {
        LogFixture f;
        // CutLogTitles returns the titles that do not fit; any of them fails the test and appears
        // in the message.
        const QStringList cut = CutLogTitles(f.log);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String(" | "))));
    }

    void aReplyShowsWhatItAnswersAndItsLatency() {
        LogFixture f;
        f.FeedExchanges(1);
        // Row 0 is the save packet, number 1, with slot 7 in its fields and no latency; row 1, its
        // echo, shows a latency in milliseconds with three decimals and names record #1 in its
        // tooltip.
        QCOMPARE(f.Cell(0, CTrafficTableModel::Number), QStringLiteral("1"));
        QCOMPARE(f.Cell(0, CTrafficTableModel::Name), QStringLiteral("保存图象"));
        QVERIFY(f.Cell(0, CTrafficTableModel::Fields).contains(QStringLiteral("7")));
        QVERIFY(f.Cell(0, CTrafficTableModel::Latency).isEmpty());
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d{3} ms$"))
                    .match(f.Cell(1, CTrafficTableModel::Latency))
                    .hasMatch());
        QVERIFY(f.Cell(1, CTrafficTableModel::Latency, Qt::ToolTipRole).startsWith(QStringLiteral("应答 #1")));
    }

    void aMalformedRecordSaysWhy() {
        LogFixture f;
        // A packet the decoder rejects gets an explanation in its fields and a background colour.
        f.Feed(TrafficDirection::Sent, Hex("FD 01 00 00 DD CC BB AB"));
        QVERIFY(f.Cell(0, CTrafficTableModel::Fields).startsWith(QStringLiteral("错误：")));
        QVERIFY(f.Model().index(0, 0).data(Qt::BackgroundRole).isValid());
    }

    void timeColumnCountsAsChosen_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("firstRow");
        QTest::addColumn<QString>("secondRow");
        // Choice 0 shows the time of day with six decimals, 1 a + offset from the start, and 2 a +
        // offset from the row above, so under 2 the first row is empty.
        QTest::newRow("time of day") << 0 << "^\\d\\d:\\d\\d:\\d\\d\\.\\d{6}$"
                                     << "^\\d\\d:\\d\\d:\\d\\d\\.\\d{6}$";
        QTest::newRow("since start") << 1 << "^\\+\\d+\\.\\d{6}$"
                                     << "^\\+\\d+\\.\\d{6}$";
        QTest::newRow("since the row above") << 2 << "^$"
                                             << "^\\+\\d+\\.\\d{6}$";
    }

    void timeColumnCountsAsChosen() {
        QFETCH(int, choice);
        QFETCH(QString, firstRow);
        QFETCH(QString, secondRow);
        LogFixture f;
        f.FeedExchanges(1);
        f.log.FilterBar()->TimeBox()->setCurrentIndex(choice);
        QVERIFY2(QRegularExpression(firstRow).match(f.Cell(0, CTrafficTableModel::Time)).hasMatch(),
                 qPrintable(f.Cell(0, CTrafficTableModel::Time)));
        QVERIFY2(QRegularExpression(secondRow).match(f.Cell(1, CTrafficTableModel::Time)).hasMatch(),
                 qPrintable(f.Cell(1, CTrafficTableModel::Time)));
    }

    void copyPutsSelectedRowsTopToBottomAsTextLinesWithCrLf() {
        LogFixture f;
        for (int i = 0; i < 6; ++i) {
            f.Feed(TrafficDirection::Sent, QByteArray(1, char(i)));
        }
        f.Show();
        QTableView* table = f.log.Table();
        // Clicks row 4, then Ctrl-clicks row 1; the copy lists row 1 first, and because each line
        // ends with CRLF the split yields an empty third part.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(f.Model().index(4, 1)).center());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          table->visualRect(f.Model().index(1, 1)).center());
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], f.Model().TextLine(1));
        QVERIFY(lines[0].endsWith(QStringLiteral("| 01")));
        QVERIFY(lines[1].endsWith(QStringLiteral("| 04")));
        QCOMPARE(lines[2], QString());
    }

    void menuItemsFollowTheLog() {
        LogFixture f;
        f.log.UpdateMenuActions();
        QVERIFY(!f.log.CopyAction()->isEnabled());
        QVERIFY(!f.log.SelectAllAction()->isEnabled());
        QVERIFY(!f.log.ClearAction()->isEnabled());
        QVERIFY(!f.log.SaveAction()->isEnabled());
        // Two records enable Select All and Save but not Copy, which needs a selection; Clear
        // empties both the model and the workbench's traffic log.
        f.Feed(TrafficDirection::Sent, kClearPacket);
        f.Feed(TrafficDirection::Sent, kClearPacket);
        f.Model();
        f.log.UpdateMenuActions();
        QVERIFY(!f.log.CopyAction()->isEnabled());
        QVERIFY(f.log.SelectAllAction()->isEnabled());
        QVERIFY(f.log.SaveAction()->isEnabled());
        f.log.SelectAllAction()->trigger();
        QCOMPARE(f.log.Table()->selectionModel()->selectedRows().size(), 2);
        f.log.UpdateMenuActions();
        QVERIFY(f.log.CopyAction()->isEnabled());
        f.log.ClearAction()->trigger();
        QCOMPARE(f.Model().rowCount(), 0);
        QVERIFY(f.bench.TrafficLog().IsEmpty());
    }

    void directionBoxesFilterTheRows_data() {
        QTest::addColumn<int>("hidden");
        QTest::addColumn<QStringList>("names");
        // Unticking one kind hides its rows; the four records are the save, its echo, a clear
        // packet and a note.
        QTest::newRow("no packets") << int(TrafficKind::Packet) << QStringList{"区号回显", "提示"};
        QTest::newRow("no replies") << int(TrafficKind::Reply) << QStringList{"保存图象", "清除屏幕", "提示"};
        QTest::newRow("no notes") << int(TrafficKind::Note) << QStringList{"保存图象", "区号回显", "清除屏幕"};
    }

    void directionBoxesFilterTheRows() {
        QFETCH(int, hidden);
        QFETCH(QStringList, names);
        LogFixture f;
        f.FeedExchanges(1);
        f.Feed(TrafficDirection::Sent, kClearPacket);
        f.bench.TrafficRecorder().LogNote(QStringLiteral("提示"));
        f.Show();
        QCheckBox* box = f.log.FilterBar()->DirectionBox(TrafficKind(hidden));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        QVERIFY(!box->isChecked());
        QStringList shown;
        for (int row = 0; row < f.Model().rowCount(); ++row) {
            shown.append(f.Cell(row, CTrafficTableModel::Name));
        }
        QCOMPARE(shown, names);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        // Ticking the box again brings all four rows back.
        QCOMPARE(f.Model().rowCount(), 4);
    }

    void commandBoxShowsOneCommandWithItsReplies() {
        LogFixture f;
        // The rows are 1 clear, 2 to 5 the two save exchanges, 6 clear; the entry with data 0x32
        // keeps rows 2 to 5, and index 0 shows all six again.
        f.Feed(TrafficDirection::Sent, kClearPacket);
        f.FeedExchanges(2);
        f.Feed(TrafficDirection::Sent, kClearPacket);
        QComboBox* commands = f.log.FilterBar()->CommandBox();
        commands->setCurrentIndex(commands->findData(0x32));
        QCOMPARE(f.Model().rowCount(), 4);
        QCOMPARE(f.Cell(0, CTrafficTableModel::Number), QStringLiteral("2"));
        QCOMPARE(f.Cell(3, CTrafficTableModel::Number), QStringLiteral("5"));
        commands->setCurrentIndex(0);
        QCOMPARE(f.Model().rowCount(), 6);
    }

    void textFilterKeepsRowsHoldingTheTextAsItIsTyped() {
        LogFixture f;
        f.FeedExchanges(2);
        f.Feed(TrafficDirection::Sent, kClearPacket);
        f.Show();
        CTrafficFilterBar* bar = f.log.FilterBar();
        QTest::keyClicks(bar->FindBox(), QStringLiteral("dd cc"));
        // Five rows: two saves, two echoes and a clear. Typing alone finds but hides nothing;
        // turning on the text filter keeps the three packets that hold "dd cc", whatever the case.
        QCOMPARE(f.Model().rowCount(), 5); // finding alone hides nothing
        bar->TextFilterBox()->click();
        QCOMPARE(f.Model().rowCount(), 3); // the packets, not the one-byte echoes
        QTest::keyClicks(bar->FindBox(), QStringLiteral(" bb aa"));
        QTRY_COMPARE(f.Model().rowCount(), 3);
        // setText replaces the text in one step; only the clear packet, number 5, holds it.
        bar->FindBox()->setText(QStringLiteral("清除")); // what an input method hands over
        QTRY_COMPARE(f.Model().rowCount(), 1);
        QCOMPARE(f.Cell(0, CTrafficTableModel::Number), QStringLiteral("5"));
        // New records pass the same filter.
        f.Feed(TrafficDirection::Sent, kClearPacket);
        f.FeedExchanges(1);
        // Of the three new records only the clear passes, giving 2 rows; dropping the filter shows
        // all 8.
        QCOMPARE(f.Model().rowCount(), 2);
        bar->TextFilterBox()->click();
        QCOMPARE(f.Model().rowCount(), 8);
    }

    void followsTheNewestUntilScrolledUpAndAgainFromTheBottom() {
        LogFixture f;
        f.Show();
        QVERIFY(f.log.IsFollowing());
        QVERIFY(f.log.FilterBar()->FollowButton()->isChecked());
        // 100 exchanges make 200 rows, enough to scroll, and the view stays at the bottom.
        f.FeedExchanges(100);
        QTRY_VERIFY(f.ScrollBar()->maximum() > 0);
        QCOMPARE(f.ScrollBar()->value(), f.ScrollBar()->maximum());

        // Ctrl+Home leaves the bottom and stops following; 50 more exchanges, for 300 rows, leave
        // the scroll position alone.
        QTest::keyClick(f.log.Table(), Qt::Key_Home, Qt::ControlModifier);
        QVERIFY(!f.log.IsFollowing());
        QVERIFY(!f.log.FilterBar()->FollowButton()->isChecked());
        const int top = f.ScrollBar()->value();
        f.FeedExchanges(50);
        QTRY_COMPARE(f.Model().rowCount(), 300);
        QCOMPARE(f.ScrollBar()->value(), top);

        // Ctrl+End resumes following; after 50 more exchanges, for 400 rows, the last row, index
        // 399, lies inside the viewport.
        QTest::keyClick(f.log.Table(), Qt::Key_End, Qt::ControlModifier);
        QVERIFY(f.log.IsFollowing());
        f.FeedExchanges(50);
        QTRY_COMPARE(f.Model().rowCount(), 400);
        QTRY_COMPARE(f.ScrollBar()->value(), f.ScrollBar()->maximum());
        QVERIFY(f.Model().index(399, 0).isValid());
        QVERIFY(
            f.log.Table()->viewport()->rect().contains(f.log.Table()->visualRect(f.Model().index(399, 0)).center()));
    }

    void theWheelPausesFollowingAndTheButtonResumesIt() {
        LogFixture f;
        f.Show();
        f.FeedExchanges(100);
        QTRY_VERIFY(f.ScrollBar()->maximum() > 0);
        QCOMPARE(f.ScrollBar()->value(), f.ScrollBar()->maximum());
        // A wheel turn of 120 units up, sent to the viewport, leaves the bottom and pauses
        // following; the follow button then jumps back down.
        QWheelEvent wheel(QPointF(50, 50), f.log.Table()->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.log.Table()->viewport(), &wheel);
        QVERIFY(f.ScrollBar()->value() < f.ScrollBar()->maximum());
        QVERIFY(!f.log.IsFollowing());
        f.log.FilterBar()->FollowButton()->click();
        QVERIFY(f.log.IsFollowing());
        QCOMPARE(f.ScrollBar()->value(), f.ScrollBar()->maximum());
    }

    void findKeysMoveThroughTheMatchesRoundTheEnds() {
        LogFixture f;
        // The rows are 0 clear, 1 save, 2 echo and 3 clear, so a search for 清除 matches rows 0 and
        // 3.
        f.Feed(TrafficDirection::Sent, kClearPacket);
        f.FeedExchanges(1);
        f.Feed(TrafficDirection::Sent, kClearPacket);
        f.Show();
        QTableView* table = f.log.Table();
        table->setFocus();
        QTest::keyClick(table, Qt::Key_F, Qt::ControlModifier);
        QLineEdit* find = f.log.FilterBar()->FindBox();
        QVERIFY(find->hasFocus());
        find->setText(QStringLiteral("清除"));
        // Return finds the first match and stops following. F3, from the find box or the table,
        // moves forward and wraps from 3 to 0; Shift+F3 and Shift+Return move back and wrap from 0
        // to 3.
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(table->currentIndex().row(), 0);
        QVERIFY(!f.log.IsFollowing());
        QTest::keyClick(find, Qt::Key_F3);
        QCOMPARE(table->currentIndex().row(), 3);
        QTest::keyClick(table, Qt::Key_F3);
        QCOMPARE(table->currentIndex().row(), 0);
        QTest::keyClick(table, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(table->currentIndex().row(), 3);
        QTest::keyClick(find, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(table->currentIndex().row(), 0);
        QVERIFY(f.log.DetailLine()->text().contains(QStringLiteral("清除屏幕")));

        // With no match the current row stays where it was and the reporter gets the message.
        find->setText(QStringLiteral("no such text"));
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(table->currentIndex().row(), 0);
        QCOMPARE(f.reporter.LastText(), QStringLiteral("通信日志中找不到“no such text”"));
    }

    // The window may give Ctrl+F to a command of its own; in the log the key finds.
    void ctrlFInTheLogWinsOverTheWindowsShortcut() {
        LogFixture f;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // A bare CMyOutput inside a plain window that holds its own Ctrl+F action, so only the
        // log's own key handling decides where the key goes.
        auto* log = new CMyOutput(f.bench);
        layout->addWidget(log);
        QAction windowFind(&window);
        windowFind.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
        window.addAction(&windowFind);
        QSignalSpy fired(&windowFind, &QAction::triggered);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        log->Table()->setFocus();
        QTest::keyClick(log->Table(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(fired.size(), 0);
        QVERIFY(log->FilterBar()->FindBox()->hasFocus());
        window.setFocus();
        QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
        // With focus outside the log, the window's shortcut fires.
        QCOMPARE(fired.size(), 1);
    }

    void savesInTheTypeChosenInTheDialog_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("start");
        // Each row gives the index of the name filter, the file name and the expected start of the
        // file; the text format starts with the current year, and index 2 writes its own format
        // even under a .txt name.
        QTest::newRow("text") << 0 << "log.txt" << QByteArray(QDate::currentDate().toString("yyyy-").toLatin1());
        QTest::newRow("CSV") << 1 << "log.csv" << QByteArray("number,time,");
        QTest::newRow("pcapng, whatever the name") << 2 << "log.txt" << QByteArray("\x0A\x0D\x0D\x0A", 4);
    }

    void savesInTheTypeChosenInTheDialog() {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(QByteArray, start);
        LogFixture f;
        f.FeedExchanges(2);
        // The type number prefixes the name, so each data row writes its own file.
        const QString path = m_files.filePath(QString::number(type) + name);
        // Runs inside the modal file dialog: it chooses the filter by index, sets the path and
        // accepts.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            dialog->selectNameFilter(dialog->nameFilters().at(type));
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        f.log.UpdateMenuActions();
        f.log.SaveAction()->trigger();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith(start));
        QCOMPARE(f.reporter.LastKind(), ResultKind::Success);
        QVERIFY(f.reporter.LastText().contains(path));
    }

    void aLogThatCannotBeWrittenSaysWhere() {
        LogFixture f;
        f.FeedExchanges(1);
        // The folder does not exist, so the write fails and the reporter gets a failure that names
        // the path.
        const QString path = m_files.filePath(QStringLiteral("missing/log.txt"));
        QVERIFY(!f.log.SaveTo(path, TrafficFileFormat::Text));
        QCOMPARE(f.reporter.LastKind(), ResultKind::Failure);
        QVERIFY(f.reporter.LastText().startsWith(QStringLiteral("通信日志保存失败 ") + path));
    }

    // 100,000 records: the ring keeps the newest, the table follows them, and scrolling,
    // filtering and finding still answer at once.
    void aFullLogOf100000RecordsStaysResponsive() {
        LogFixture f;
        f.Show();
        QSignalSpy announced(&f.log.Model(), &QAbstractItemModel::rowsInserted);
        // capacity / 2 + 5 exchanges make capacity + 10 records; the ring keeps the newest
        // capacity of them, numbered 11 to capacity + 10.
        const int capacity = CTrafficLog::kDefaultCapacity;
        f.FeedExchanges(capacity / 2 + 5);
        CTrafficTableModel& model = f.Model();
        QCOMPARE(model.rowCount(), capacity);
        QCOMPARE(f.Cell(0, CTrafficTableModel::Number), QStringLiteral("11"));
        QCOMPARE(f.Cell(capacity - 1, CTrafficTableModel::Number), QString::number(capacity + 10));
        // Records that come in a burst are shown together, not one insertion each.
        QVERIFY2(announced.size() < capacity / 10, qPrintable(QString::number(announced.size())));
        QTRY_COMPARE(f.ScrollBar()->value(), f.ScrollBar()->maximum());

        // Paused in the middle, the table keeps showing its records while the ring drops the oldest.
        f.ScrollBar()->setValue(capacity / 2);
        QVERIFY(!f.log.IsFollowing());
        const QModelIndex top = f.log.Table()->indexAt(QPoint(5, 5));
        const QString topNumber = top.data().toString();
        // 500 more exchanges drop the 1000 oldest records, so row 0 becomes number 1011, while the
        // row at the top of the viewport keeps its number.
        f.FeedExchanges(500);
        f.Model();
        QCOMPARE(f.log.Table()->indexAt(QPoint(5, 5)).data().toString(), topNumber);
        QCOMPARE(f.Cell(0, CTrafficTableModel::Number), QStringLiteral("1011"));

        // Hiding replies leaves the capacity / 2 packets; ticking the box again restores all the
        // rows.
        f.log.FilterBar()->DirectionBox(TrafficKind::Reply)->click();
        QCOMPARE(model.rowCount(), capacity / 2);
        f.log.FilterBar()->DirectionBox(TrafficKind::Reply)->click();
        QCOMPARE(model.rowCount(), capacity);

        // The note becomes the newest record, in the last row, capacity - 1, where the find must
        // land.
        f.bench.TrafficRecorder().LogNote(QStringLiteral("the one note"));
        f.log.FilterBar()->FindBox()->setText(QStringLiteral("the one note"));
        QVERIFY(f.log.FindNext(false));
        QCOMPARE(f.log.Table()->currentIndex().row(), capacity - 1);
    }
};

QTEST_MAIN(TestLog)
#include "tst_log.moc"
