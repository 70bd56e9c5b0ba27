/*
 * Drives the whole window against a started simulator and checks each step's outcome on both
 * sides. The picture test opens a file through the open command's dialog, stores it in slot 7 from
 * the send button's drop-down list, then compares the status pane, the simulator's slot and the
 * log. The font test sends a library from the font view, has the terminal show two characters, and
 * compares every screen pixel with the library's bits. Settings are isolated once for all tests.
 */
#include "ViewTestSupport.h"

#include "bars/BarStatus.h"
#include "bars/BarStd.h"
#include "fonts/MyFontView.h"
#include "panes/MyOutput.h"
#include "pictures/MyPictureList.h"

#include <QFileDialog>
#include <QListView>
#include <QTimer>
#include <QtTest>

// One request from the user to the terminal and back, through the whole window.
class TestViewsRoad : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_settingsDir;
    QTemporaryDir m_files;

    // Passes only if the first pane holds this text, is in its result state and has the success
    // colour on its left.
    static void ExpectSuccess(CAppFrame& frame, const QString& text) {
        CMyStatusPane* pane = frame.StatusBar().Pane(0);
        QCOMPARE(pane->Text(), text);
        QCOMPARE(pane->PaneState(), CMyStatusPane::State::Result);
        QCOMPARE(pane->LeftColour(), CBarStatus::ResultColours(ResultKind::Success).first);
    }

private Q_SLOTS:
    void initTestCase() { IsolateSettings(m_settingsDir); }

    void aPictureOpenedInTheWindowIsStoredInSlotSeven() {
        FrameFixture f;
        f.frame.resize(1000, 700);
        f.frame.show();
        const auto sim = StartSimulator(TopRateConfig());
        QVERIFY(ConnectSimulator(f.frame, *sim));
        const QImage picture = PatternPicture(320, 240);
        const QString path = SavePicture(picture, m_files.filePath("road.png"));

        // Queued before the command so that it runs inside the file dialog's modal loop, when that
        // dialog is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();
        });
        QVERIFY(f.frame.ExecuteCommand(32900));
        QCOMPARE(f.frame.FileList().SelectedPath(), path);
        QCOMPARE(f.frame.ActiveView(), f.frame.PictureView());
        f.frame.UpdateCommandUi();

        CBarStd& bar = f.frame.StandardBar();
        Q_EMIT bar.DropDownPressed(CBarStd::kSendPictureId, QRect(bar.mapToGlobal(QPoint(0, 0)), QSize(60, 40)));
        auto* list = f.frame.findChild<CMyPictureList*>();
        QVERIFY(list != nullptr);
        QListView* entries = list->List();
        // The list offers one entry per slot the simulator has, so row 7 is slot 7.
        QCOMPARE(entries->model()->rowCount(), SimConfig().maxPictures);
        const QModelIndex seventh = entries->model()->index(7, 0);
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entries->visualRect(seventh).center());

        // Polls while processing events, so the send may finish after the click has returned.
        QTRY_COMPARE(f.frame.StatusBar().Pane(0)->Text(), QStringLiteral("图象发送完毕 %1，已保存到 7 区").arg(path));
        ExpectSuccess(f.frame, QStringLiteral("图象发送完毕 %1，已保存到 7 区").arg(path));
        QCOMPARE(sim->Slot(7).convertToFormat(QImage::Format_RGB32), picture);

        // The log shows the newest line first.
        const QStringList log = LogLines(f.frame.Log());
        // The log is printed on failure if the packet is missing (index -1).
        const qsizetype packet = log.indexOf(ToHex(Hex("FD 31 00 06 00 07 01 40 00 F0 DD CC BB AA")));
        QVERIFY2(packet >= 0, qPrintable(log.join('\n')));
        // The two lines just above the packet are newer than it and must read "07" then "FC".
        QCOMPARE(log.mid(packet - 2, 2), QStringList({"07", "FC"}));
    }

    void aFontLibrarySentFromTheFontViewDrawsTheTerminalsText() {
        FrameFixture f;
        const auto sim = StartSimulator(TopRateConfig());
        QVERIFY(ConnectSimulator(f.frame, *sim));
        constexpr int kGlyphs = 1500;
        constexpr int kGlyphBytes = 32;
        const QByteArray library = FontBytes(kGlyphs, kGlyphBytes);
        const QString path = SaveFile(library, m_files.filePath("road16x16.bin"));
        f.frame.FileList().AddListFiles({path}, FileGroup::Font);
        auto* view = dynamic_cast<CMyFontView*>(f.frame.FontView());
        QVERIFY(view != nullptr);
        // The library is sent as 16×16 glyphs, which is the size the simulator must then hold at
        // 268.
        view->SetGlyphSize(16, 16);

        QVERIFY(f.frame.ExecuteCommand(CMyFontView::kSendId));
        ExpectSuccess(f.frame, QStringLiteral("字库发送完毕 %1").arg(path));
        QVERIFY(sim->Snapshot().state.fontLibraries.contains(QSize(16, 16)));

        // 啊 and 阿 are the first two glyphs of row 16 of a GB2312 library: 15 x 94 and one more.
        const quint64 before = sim->Snapshot().screenVersion;
        QVERIFY(f.frame.Workbench().DevCommands().ShowText({0, 0, {16, 16}, QStringLiteral("啊阿")}));
        QTRY_VERIFY(sim->Snapshot().screenVersion != before);
        const SimSnapshot shown = sim->Snapshot();
        for (int glyph = 0; glyph < 2; ++glyph) {
            // Glyph 0 starts at (1410 + 0) × 32 = 45120 bytes, glyph 1 at 45152, both within the
            // 1500 glyphs.
            const int first = (15 * 94 + glyph) * kGlyphBytes;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    // Each 16-pixel row takes 2 bytes, most significant bit leftmost: x = 9, y = 3
                    // reads byte first + 7 with mask 0x40.
                    const bool ink = (quint8(library[first + y * 2 + x / 8]) & (0x80 >> (x % 8))) != 0;
                    const QRgb expected = ink ? shown.state.foreground : shown.state.background;
                    QCOMPARE(shown.screen.pixel(glyph * 16 + x, y), expected);
                }
            }
        }
    }
};

QTEST_MAIN(TestViewsRoad)
#include "tst_views_road.moc"
