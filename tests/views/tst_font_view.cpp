/*
 * Exercises the font view, which draws a loaded glyph library as a grid of cells. The tests cover
 * column and row counts, the size and column command states, upload highlighting, pixel drawing,
 * when Send is enabled, the status-bar hover text, the context menu and the text-check dialog.
 * Each test builds a FrameFixture. It then uses either a view in its own window from ShownView, or
 * the frame's font view, reached by adding a library file to the file list. Libraries come from
 * Library, which fills them with FontBytes so every glyph differs. Command states are read either
 * from the view alone through Checked, or from the frame's actions after Enabled refreshes them.
 */
#include "ViewTestSupport.h"

#include "bars/BarStatus.h"
#include "fonts/DlgCheckText.h"
#include "fonts/MyFontView.h"
#include "link/BulkSendMonitor.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// One object runs every slot in turn, and its temporary folders last as long as it does. Files
// therefore pile up over the run, and most tests write under a name of their own; the data-driven
// size test rewrites sizes.bin for each row.
class TestFontView : public QObject {
    Q_OBJECT

private:
    // Kept for the whole run and handed to IsolateSettings once, before the first test.
    QTemporaryDir m_settingsDir;
    // Holds the generated libraries and text files; QTemporaryDir deletes it when the test object
    // is destroyed.
    QTemporaryDir m_files;

    // Each glyph row is padded to whole bytes, so a glyph takes (width + 7) / 8 * height bytes: 16
    // x 16 gives 2 * 16 = 32, and 12 x 24 gives 2 * 24 = 48. The result is the file's path, or an
    // empty string if writing failed.
    QString Library(const QString& name, int glyphs, int width, int height) {
        return SaveFile(FontBytes(glyphs, (width + 7) / 8 * height), m_files.filePath(name));
    }

    // A font view of its own window whose client area has this size.
    static std::unique_ptr<CMyFontView> ShownView(CAppFrame& frame, QSize client) {
        auto view = std::make_unique<CMyFontView>(frame.Workbench(), frame);
        // Sizes the client area rather than the widget, so the tests' cell arithmetic works on
        // exactly the width and height given.
        view->ResizeClient(client);
        view->show();
        return view;
    }

    // Asks the view alone for one command's state, without the frame's command table. The tests
    // compare the optional result with true or false.
    static std::optional<bool> Checked(CMyFontView& view, int id) {
        CCmdUI ui(id);
        view.OnUpdateCommand(ui);
        return ui.Checked();
    }

    // UpdateCommandUi runs first because an action's enabled state is only brought up to date by
    // that refresh.
    static bool Enabled(CAppFrame& frame, int id) {
        frame.UpdateCommandUi();
        return frame.CommandTable().Action(id)->isEnabled();
    }

    // Searches depth first through the menu and its submenus, and the first exact text match wins.
    // The text includes any & mnemonic, as in 发送字库(&E). Returns nullptr when nothing matches.
    static QAction* FindAction(QMenu* menu, const QString& text) {
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                return action;
            }
            if (action->menu() != nullptr) {
                if (QAction* found = FindAction(action->menu(), text)) {
                    return found;
                }
            }
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() { IsolateSettings(m_settingsDir); }

    // The rows encode columns = max(1, (width + 3) / 22) for 22-pixel cells, with rows rounded up
    // from 1000 glyphs. 403 / 22 = 18 gives 56 rows. 396 / 22 is still 18, so the last cell may
    // lose its 3-pixel right margin. 395 / 22 = 17 gives 59 rows. 13 / 22 = 0 is raised to 1
    // column of 1000 rows.
    void automaticColumnsFollowTheClientWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::newRow("400 pixels") << 400 << 18 << 56;
        QTest::newRow("only the last cell's right margin cut off") << 393 << 18 << 56;
        QTest::newRow("one pixel less") << 392 << 17 << 59;
        QTest::newRow("narrower than a cell still shows one column") << 10 << 1 << 1000;
    }

    void automaticColumnsFollowTheClientWidth() {
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(int, rows);
        FrameFixture f;
        // The height 22 * 1000 + 100 leaves room for all 1000 rows even at one column.
        const auto view = ShownView(f.frame, QSize(width, 22 * 1000 + 100));
        QVERIFY(view->LoadFontLibrary(Library("grid.bin", 1000, 16, 16), 16, 16));
        // A 16 x 16 glyph gets a 22 x 22 cell, which is 3 pixels of margin on each side.
        QCOMPARE(view->CellSize(), QSize(22, 22));
        QCOMPARE(view->Columns(), columns);
        QCOMPARE(view->Rows(), rows);
        QCOMPARE(view->ContentSize(), QSize(columns * 22, rows * 22));
    }

    void aFixedColumnCountTurnsAutomaticOffAndSurvivesAResize() {
        FrameFixture f;
        // At 360 pixels, (360 + 3) / 22 gives 16 automatic columns. After command 35112, automatic
        // columns are off. Widening to 600 would then give 27 automatic columns, yet 16 stay.
        const auto view = ShownView(f.frame, QSize(360, 2000));
        QVERIFY(view->LoadFontLibrary(Library("fixed16x16.bin", 1000, 16, 16), 16, 16));
        QCOMPARE(view->Columns(), 16);
        QVERIFY(view->OnCommand(35112));
        QVERIFY(!view->AutoColumns());
        QCOMPARE(Checked(*view, 35112), true);
        QCOMPARE(Checked(*view, CMyFontView::kAutoColumnsId), false);
        view->ResizeClient(QSize(600, 2000));
        QCOMPARE(view->Columns(), 16);

        // After command 35116 the grid has 64 columns and 35112 is no longer checked. Turning
        // automatic columns back on recomputes from the 600-pixel width: 603 / 22 = 27.
        QVERIFY(view->OnCommand(35116));
        QCOMPARE(view->Columns(), 64);
        QCOMPARE(Checked(*view, 35112), false);
        QVERIFY(view->OnCommand(CMyFontView::kAutoColumnsId));
        QCOMPARE(view->Columns(), (600 + 3) / 22);
        QCOMPARE(Checked(*view, 35116), false);
    }

    // Each size item matches one exact width x height pair. 32 x 24, the transpose of 24 x 32,
    // must match no item, so its expected id is 0 and no item in the loop is checked.
    void aSizeItemIsCheckedOnlyForItsExactSize_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("checkedId");
        QTest::newRow("24 x 32") << QSize(24, 32) << 35127;
        QTest::newRow("32 x 24 is in no item") << QSize(32, 24) << 0;
        QTest::newRow("64 x 128") << QSize(64, 128) << 35137;
    }

    void aSizeItemIsCheckedOnlyForItsExactSize() {
        QFETCH(QSize, size);
        QFETCH(int, checkedId);
        FrameFixture f;
        CMyFontView view(f.bench, f.frame);
        // The same file of 10 glyphs at 64 x 128, 8 * 128 = 1024 bytes each, is loaded with each
        // row's size. The glyph size reported by the library must then equal the size asked for.
        QVERIFY(view.LoadFontLibrary(Library("sizes.bin", 10, 64, 128), size.width(), size.height()));
        QCOMPARE(QSize(view.Library().GlyphWidth(), view.Library().GlyphHeight()), size);
        for (const CMyFontView::SizeItem& item : CMyFontView::SizeItems()) {
            QCOMPARE(Checked(view, item.id), item.id == checkedId);
        }
    }

    void sentBytesHighlightTheirGlyphsAndTheViewFollowsTheSendingRow() {
        FrameFixture f;
        const auto view = ShownView(f.frame, QSize(400, 200));
        // 200 glyphs of 32 x 32 take 4 * 32 = 128 bytes each, 25600 bytes in all. With 38-pixel
        // cells, (400 + 3) / 38 gives 10 columns.
        QVERIFY(view->LoadFontLibrary(Library("sent32x32.bin", 200, 32, 32), -1, -1));
        QCOMPARE(view->Columns(), 10);
        CBulkSendMonitor& monitor = f.frame.Workbench().UploadMonitor();

        // After 1000 of 25600 bytes, 1000 / 128 = 7.8 glyphs are out. The highlight therefore
        // covers glyphs 0 up to 7 exclusive, and row 0 is already in view.
        Q_EMIT monitor.UploadProgressed(UploadMode::Font, 25600, 1000);
        QCOMPARE(view->HighlightFirst(), 0);
        QCOMPARE(view->HighlightEnd(), 7);
        QCOMPARE(view->ScrollPosition(), QPoint(0, 0));

        // Picture progress leaves the font highlight untouched. Font progress at 12800 bytes
        // reaches glyph 12800 / 128 = 100, whose row 100 / 10 = 10 is scrolled to 10 * 38 = 380.
        Q_EMIT monitor.UploadProgressed(UploadMode::Picture, 25600, 12800);
        QCOMPARE(view->HighlightEnd(), 7);
        Q_EMIT monitor.UploadProgressed(UploadMode::Font, 25600, 12800);
        QCOMPARE(view->HighlightEnd(), 100);
        QCOMPARE(view->ScrollPosition(), QPoint(0, 10 * 38));

        // Ending the upload sets the highlight to first -1 and end -2 and scrolls back to the top.
        Q_EMIT monitor.UploadEnded(UploadMode::Font);
        QCOMPARE(view->HighlightFirst(), -1);
        QCOMPARE(view->HighlightEnd(), -2);
        QCOMPARE(view->ScrollPosition(), QPoint(0, 0));
    }

    void glyphsAreDrawnWithInkFramesAndHighlight() {
        FrameFixture f;
        // Two 8 x 8 glyphs with one byte per row. Byte 0 = 0xFF fills glyph 0's top row. Byte 15 =
        // 0x01 sets the lowest bit of glyph 1's last row, and the checks below find it at the
        // right edge, so the most significant bit is the leftmost pixel.
        QByteArray glyphs(2 * 8, '\0');
        glyphs[0] = char(0xFF);     // glyph 0: its top row
        glyphs[8 + 7] = char(0x01); // glyph 1: its bottom-right pixel
        const auto view = ShownView(f.frame, QSize(100, 100));
        QVERIFY(view->LoadFontLibrary(SaveFile(glyphs, m_files.filePath("draw.bin")), 8, 8));
        const QRgb ink = view->palette().color(QPalette::WindowText).rgb();
        const QRgb frameColour = view->palette().color(QPalette::Dark).rgb();
        const QRgb paper = view->palette().color(QPalette::Base).rgb();
        // The first glyph starts 3 pixels into the client area. The second starts 14 pixels
        // further on: the 8-pixel glyph plus 6 pixels of margin.
        const QPoint origin = view->ClientRect().topLeft() + QPoint(3, 3);
        const QPoint secondGlyph = origin + QPoint(14, 0);
        auto shown = [&](QPoint at) { return view->grab().toImage().pixel(at); };

        QCOMPARE(shown(origin), ink);
        QCOMPARE(shown(origin + QPoint(7, 0)), ink);
        QCOMPARE(shown(origin + QPoint(0, 1)), paper);
        QCOMPARE(shown(secondGlyph + QPoint(7, 7)), ink);
        QCOMPARE(shown(secondGlyph + QPoint(6, 7)), paper);
        // The frame lies one pixel outside the glyph on each side, at -1 and at 8, with paper
        // again at 9.
        QCOMPARE(shown(origin + QPoint(-1, -1)), frameColour);
        QCOMPARE(shown(origin + QPoint(8, 8)), frameColour);
        QCOMPARE(shown(origin + QPoint(9, 9)), paper);

        // 8 of 16 bytes completes only glyph 0. Its ink and frame take the highlight colour, while
        // glyph 1 keeps its ink.
        Q_EMIT f.frame.Workbench().UploadMonitor().UploadProgressed(UploadMode::Font, 16, 8);
        const QRgb highlight = view->palette().color(QPalette::Highlight).rgb();
        QCOMPARE(shown(origin), highlight);
        QCOMPARE(shown(origin + QPoint(-1, -1)), highlight);
        QCOMPARE(shown(secondGlyph + QPoint(7, 7)), ink);

        // With frames turned off, the pixel just outside each glyph is paper, for the highlighted
        // glyph 0 as well as glyph 1.
        QVERIFY(view->OnCommand(CMyFontView::kFramesId));
        QCOMPARE(shown(origin + QPoint(-1, -1)), paper);
        QCOMPARE(shown(secondGlyph + QPoint(-1, -1)), paper);
        QCOMPARE(shown(secondGlyph + QPoint(7, 7)), ink);
    }

    // Send stays disabled with a font file but no connection, and also with a simulator configured
    // with hardFont = 1. It is enabled only once a default simulator is connected.
    void sendingNeedsATerminalThatTakesFontLibraries() {
        FrameFixture f;
        QCOMPARE(Enabled(f.frame, CMyFontView::kSendId), false);
        f.frame.FileList().AddListFiles({Library("send16x16.bin", 4, 16, 16)}, FileGroup::Font);
        QCOMPARE(f.frame.ActiveView(), f.frame.FontView());
        QCOMPARE(Enabled(f.frame, CMyFontView::kSendId), false);

        SimConfig hardFont;
        hardFont.hardFont = 1;
        const auto withFonts = StartSimulator(hardFont);
        QVERIFY(ConnectSimulator(f.frame, *withFonts));
        QCOMPARE(Enabled(f.frame, CMyFontView::kSendId), false);
        QVERIFY(f.frame.Disconnect());

        const auto takesFonts = StartSimulator();
        QVERIFY(ConnectSimulator(f.frame, *takesFonts));
        QCOMPARE(Enabled(f.frame, CMyFontView::kSendId), true);
    }

    // In a GB2312 library the glyph number follows the standard's 94-wide grid: (0xC4 - 0xA1) * 94
    // + (0xE3 - 0xA1) = 35 * 94 + 66 = 3356 for C4E3. In an ASCII library the glyph number is the
    // code itself, 72 = 0x48. A 16 x 24 library has no character set, so only the number is shown.
    void hoveringACellShowsItsGlyphInTheStatusBar_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("glyph");
        QTest::addColumn<QString>("text");
        QTest::newRow("GB2312 library") << QSize(16, 16) << 3356 << "字模 3356：“你” GB2312 C4E3";
        QTest::newRow("ASCII library") << QSize(8, 16) << 0x48 << "字模 72：“H” ASCII 0x48";
        QTest::newRow("a size of no character set") << QSize(16, 24) << 10 << "字模 10";
    }

    void hoveringACellShowsItsGlyphInTheStatusBar() {
        QFETCH(QSize, size);
        QFETCH(int, glyph);
        QFETCH(QString, text);
        FrameFixture f;
        f.frame.resize(900, 700);
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        const QString name = QStringLiteral("hover%1x%2.bin").arg(size.width()).arg(size.height());
        // The pointer rests on the status bar while the file is added, so moving it onto
        // the view is moving onto another control, which ends the adding's result.
        QTest::mouseMove(&f.frame.StatusBar(), QPoint(5, 5));
        // The library holds glyph + 10 glyphs, so the hovered glyph exists and is not the last
        // one.
        f.frame.FileList().AddListFiles({Library(name, glyph + 10, size.width(), size.height())}, FileGroup::Font);
        auto* view = dynamic_cast<CMyFontView*>(f.frame.FontView());
        QVERIFY(view != nullptr && view->isVisible());
        view->ScrollToGlyph(glyph);
        const QSize cell = view->CellSize();
        // Takes the cell's centre in content coordinates, then subtracts the scroll position and
        // adds the client area's corner to get view coordinates. GlyphAt is checked first, so a
        // slip in this arithmetic fails before the hover check does.
        const QPoint content(glyph % view->Columns() * cell.width() + cell.width() / 2,
                             glyph / view->Columns() * cell.height() + cell.height() / 2);
        const QPoint at = content - view->ScrollPosition() + view->ClientRect().topLeft();
        QCOMPARE(view->GlyphAt(at), glyph);
        QTest::mouseMove(view, at);
        // QTRY_COMPARE keeps processing events until the pane's text matches or its timeout
        // expires.
        QTRY_COMPARE(f.frame.StatusBar().Pane(0)->Text(), text);

        // Leaving the view gives the pane back.
        QEvent leave(QEvent::Leave);
        // A synthetic Leave event must restore the idle text at once. A point one pixel past the
        // client area's bottom-right corner hits no glyph, giving -1.
        QCoreApplication::sendEvent(view, &leave);
        QCOMPARE(f.frame.StatusBar().Pane(0)->Text(), f.frame.StatusBar().IdleText());
        QCOMPARE(view->GlyphAt(view->ClientRect().bottomRight() + QPoint(1, 1)), -1);
    }

    // The tooltip checks expect the default simulator to take 16 x 16 and 12 x 24 glyphs. An 8 x
    // 16 library disables Send, and the tooltip names the refused size and the accepted ones.
    // Selecting a 16 x 16 file enables Send again, and the tooltip returns to the string table's
    // text.
    void aGlyphSizeTheTerminalHasNoCommandForIsRefusedWithTheSizesItTakes() {
        FrameFixture f;
        const auto sim = StartSimulator();
        QVERIFY(ConnectSimulator(f.frame, *sim));
        QAction* send = f.frame.CommandTable().Action(CMyFontView::kSendId);
        f.frame.FileList().AddListFiles({Library("refused8x16.bin", 4, 8, 16)}, FileGroup::Font);
        QCOMPARE(Enabled(f.frame, CMyFontView::kSendId), false);
        QVERIFY2(send->toolTip().contains(QStringLiteral("8 x 16")), qPrintable(send->toolTip()));
        QVERIFY(send->toolTip().contains(QStringLiteral("16 x 16")));
        QVERIFY(send->toolTip().contains(QStringLiteral("12 x 24")));

        f.frame.FileList().AddListFiles({Library("taken16x16.bin", 4, 16, 16)}, FileGroup::Font);
        f.frame.FileList().SelectListFile(m_files.filePath("taken16x16.bin"));
        QCOMPARE(Enabled(f.frame, CMyFontView::kSendId), true);
        QCOMPARE(send->toolTip(), LoadTooltip(CMyFontView::kSendId));
    }

    // No terminal is connected here, so Send is disabled in the menu. Triggering 16列 fixes 16
    // columns. Triggering 8 x 16 reads the 40 glyphs of 32 bytes, 1280 bytes, as 16-byte glyphs,
    // so the count becomes 80.
    void theContextMenuGoesThroughTheWindow() {
        FrameFixture f;
        f.frame.FileList().AddListFiles({Library("menu16x16.bin", 40, 16, 16)}, FileGroup::Font);
        auto* view = dynamic_cast<CMyFontView*>(f.frame.FontView());
        QVERIFY(view != nullptr);
        view->SetGlyphSize(16, 16);
        const std::unique_ptr<QMenu> menu = view->CreateContextMenu();
        QVERIFY(FindAction(menu.get(), "16 x 16")->isChecked());
        QVERIFY(!FindAction(menu.get(), "16列")->isChecked());
        QVERIFY(!FindAction(menu.get(), "发送字库(&E)")->isEnabled());
        FindAction(menu.get(), "16列")->trigger();
        QVERIFY(!view->AutoColumns());
        QCOMPARE(view->Columns(), 16);
        FindAction(menu.get(), "8 x 16")->trigger();
        QCOMPARE(view->Library().GlyphHeight(), 16);
        QCOMPARE(view->Library().GlyphWidth(), 8);
        QCOMPARE(view->Library().GlyphCount(), 80);
    }

    // 检查文本 from the view's menu lists what the loaded library cannot show.
    void checkTextListsWhatTheLibraryCannotShow() {
        FrameFixture f;
        f.frame.resize(900, 700);
        f.frame.show();
        f.frame.FileList().AddListFiles({Library("short16x16.bin", 100, 16, 16)}, FileGroup::Font);
        auto* view = dynamic_cast<CMyFontView*>(f.frame.FontView());
        QVERIFY(view != nullptr && view->Library().IsLoaded());
        const QString text = SaveFile(QByteArray("、你\n"), m_files.filePath("check.txt"));
        const std::unique_ptr<QMenu> menu = view->CreateContextMenu();
        QAction* check = FindAction(menu.get(), QStringLiteral("检查文本(&T)..."));
        QVERIFY(check != nullptr && check->isEnabled());

        QStringList findings;
        // The zero-delay timer fires once trigger has opened the dialog and its modal loop is
        // running, so the lambda finds it as the active modal widget. The lambda fills in the
        // path, runs the check, copies the findings and closes the dialog. findings is captured by
        // reference and read after trigger returns.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CDlgCheckText*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            dialog->findChild<QLineEdit*>("path")->setText(text);
            QTest::mouseClick(dialog->findChild<QPushButton*>("check"), Qt::LeftButton);
            findings = dialog->Findings();
            dialog->reject();
        });
        check->trigger();

        // 、 is glyph 1, which the library has; 你 is glyph 3356, past its 100 glyphs.
        QCOMPARE(findings, QStringList{QStringLiteral("第 1 行第 2 字 “你” U+4F60：字库在字模 3356 之前结束")});
    }
};

// QTEST_MAIN builds the QApplication and runs each private slot as a test, with any _data slot
// first supplying its rows.
QTEST_MAIN(TestFontView)
#include "tst_font_view.moc"
