/*
 * Tests for the status bar: coloured result messages by kind, their timed expiry back to the idle
 * text, the in-pane progress bar, sizing of info panes, text cutting with an ellipsis and tooltip,
 * and the wording of result strings. Most tests drive CBarStatus directly and inspect pane 0
 * through its state, text and colour accessors. Some also grab the pane as an image to check
 * pixels. The tooltip test instead uses a full frame, so the pointer reaches the pane through a
 * real window.
 */
#include "ShellTestSupport.h"

#include "bars/BarStatus.h"
#include "resources/StringTable.h"

#include <QStatusTipEvent>
#include <QToolTip>
#include <QtTest>

class TestStatusBar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void resultsShowInTheirKindsColours_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QColor>("left");
        QTest::addColumn<QColor>("right");
        QTest::newRow("info") << 1 << QColor(0, 84, 227) << QColor(61, 149, 255);
        QTest::newRow("success") << 2 << QColor(25, 100, 25) << QColor(120, 220, 150);
        QTest::newRow("failure") << 3 << QColor(180, 0, 30) << QColor(250, 130, 150);
    }

    void resultsShowInTheirKindsColours() {
        QFETCH(int, kind);
        QFETCH(QColor, left);
        QFETCH(QColor, right);
        CBarStatus bar;
        // Gives the pane a real size so that grab() renders something whose pixels can be read.
        bar.resize(600, bar.sizeHint().height());
        bar.ShowResultKind(ResultKind(kind), QStringLiteral("done"));
        CMyStatusPane* pane = bar.Pane(0);
        QCOMPARE(pane->PaneState(), CMyStatusPane::State::Result);
        QCOMPARE(pane->Text(), QStringLiteral("done"));
        QCOMPARE(pane->LeftColour(), left);
        QCOMPARE(pane->RightColour(), right);
        const QImage image = pane->grab().toImage();
        // The leftmost pixel at mid-height must be exactly the left colour, so the painted
        // background starts from that colour at the pane's left edge.
        QCOMPARE(image.pixelColor(0, image.height() / 2), left);
    }

    void plainKindsShowTextOrTheIdleText() {
        CBarStatus bar;
        bar.ShowResultKind(ResultKind::Failure, QStringLiteral("bad"));
        // Kind 7 is none of the coloured kinds, so it replaces the earlier failure with plain
        // Normal text.
        bar.ShowResultKind(ResultKind(7), QStringLiteral("plain"));
        QCOMPARE(bar.Pane(0)->PaneState(), CMyStatusPane::State::Normal);
        QCOMPARE(bar.Pane(0)->Text(), QStringLiteral("plain"));
        // An empty text for a plain kind shows the idle string instead of an empty pane.
        bar.ShowResultKind(ResultKind::Plain, QString());
        QCOMPARE(bar.Pane(0)->Text(), LoadString(57345));
    }

    void aDayLongResultChecksEveryHalfDay() {
        CBarStatus bar;
        QVERIFY(!bar.IsExpiryTimerActive());
        bar.ShowResultKind(ResultKind::Info, QStringLiteral("x"));
        QVERIFY(bar.IsExpiryTimerActive());
        // 43200000 ms is 12 hours, so a result shown for a day is checked twice during that time.
        QCOMPARE(bar.ExpiryTimerPeriod(), 43200000);
    }

    void resultExpiresToTheIdleText() {
        CBarStatus bar;
        bar.SetResultDuration(50);
        bar.ShowResultKind(ResultKind::Success, QStringLiteral("ok"));
        // With a duration of 50 the timer still ticks every 1000 ms. QTRY_COMPARE keeps polling
        // until the expiry has put the pane back to Normal.
        QCOMPARE(bar.ExpiryTimerPeriod(), 1000);
        QTRY_COMPARE(bar.Pane(0)->PaneState(), CMyStatusPane::State::Normal);
        QCOMPARE(bar.Pane(0)->Text(), LoadString(57345));
        QVERIFY(!bar.IsExpiryTimerActive());
    }

    void progressAt40PercentFillsTheBarThatFar() {
        CBarStatus bar;
        bar.resize(700, bar.sizeHint().height());
        bar.show();
        bar.SetPaneProgress(CBarStatus::kMessagePane, 40, QStringLiteral("clearing"));
        CMyStatusPane* pane = bar.Pane(0);
        QCOMPARE(pane->PaneState(), CMyStatusPane::State::Progress);
        QCOMPARE(pane->Percent(), 40);
        QCOMPARE(pane->Text(), QStringLiteral("clearing"));

        const QImage image = pane->grab().toImage();
        const QColor highlight = pane->palette().color(QPalette::Highlight);
        // The bar occupies the 120 pixels just inside the right text margin. At 40 percent it
        // fills 48 of them, so x = 12 lies inside the fill and x = 96 lies outside it.
        const int barLeft = pane->width() - CMyStatusBar::kTextMargin - 120;
        const int y = image.height() - 5;
        QCOMPARE(image.pixelColor(barLeft + 12, y), highlight);
        QVERIFY(image.pixelColor(barLeft + 96, y) != highlight);

        // While progress is shown, a plain text for the same pane must not replace the progress
        // text.
        bar.SetPaneText(CBarStatus::kMessagePane, QStringLiteral("a prompt"));
        QCOMPARE(pane->Text(), QStringLiteral("clearing"));

        // Reaching 100 percent ends progress: the pane returns to Normal and shows the text given
        // with that call.
        bar.SetPaneProgress(CBarStatus::kMessagePane, 100, QStringLiteral("finished"));
        QCOMPARE(pane->PaneState(), CMyStatusPane::State::Normal);
        QCOMPARE(pane->Text(), QStringLiteral("finished"));
    }

    void infoPanesAreSizedToTheirText() {
        CBarStatus bar;
        CMyStatusPane* pane = bar.PaneById(32800);
        const int before = pane->sizeHint().width();
        pane->SetText(LoadString(32800) + QStringLiteral(" 320 x 240 "));
        QVERIFY(pane->sizeHint().width() > before);
        // The hint is the text's advance, plus 6, plus one text margin on each side.
        QCOMPARE(pane->sizeHint().width(),
                 pane->fontMetrics().horizontalAdvance(pane->Text()) + 6 + 2 * CMyStatusBar::kTextMargin);
    }

    // The pointer comes to rest on the message through the window, as a user's does.
    void aResultTooLongForThePaneEndsInAnEllipsisAndShowsWholeAsTooltip() {
        FrameFixture f;
        f.frame.resize(640, 400);
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        const QString reason = LoadString(20531) + QStringLiteral("（VKT-A 模拟终端 (sim0)：该端口正被其他程序使用）");
        f.frame.ShowResultText(ResultKind::Failure, reason);
        CMyStatusPane* pane = f.frame.StatusBar().Pane(0);
        // U+2026 is the single-character ellipsis. The cut text must end in it and be shorter than
        // the full reason.
        QVERIFY(pane->ShownText().endsWith(QChar(0x2026)));
        QVERIFY(pane->ShownText().size() < reason.size());

        const QPoint over = pane->mapTo(&f.frame, pane->rect().center());
        // Moving from five pixels to the left first makes the second move a real motion onto the
        // pane, which is what starts the hover tooltip.
        QTest::mouseMove(f.frame.windowHandle(), over - QPoint(5, 0));
        QTest::mouseMove(f.frame.windowHandle(), over);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), reason);

        // A text that fits needs no tooltip.
        f.frame.ShowResultText(ResultKind::Success, LoadString(20530));
        QCOMPARE(pane->ShownText(), LoadString(20530));
        QVERIFY(pane->toolTip().isEmpty());
    }

    // Result and message texts end without a full stop or an exclamation mark,
    // however they are put together; a progress text may end in an ellipsis.
    void resultTextsEndWithoutAStop() {
        // Ideographic and fullwidth full stops and exclamation marks are listed next to the ASCII
        // ones.
        const QString stops = QStringLiteral("。．.！!");
        int checked = 0;
        for (int id = 20500; id < 20800; ++id) {
            const QString text = LoadString(id);
            if (text.isEmpty()) {
                continue;
            }
            ++checked;
            const bool ellipsis = text.endsWith(QLatin1String("..."));
            QVERIFY2(ellipsis || !stops.contains(text.back()), qPrintable(QStringLiteral("%1 %2").arg(id).arg(text)));
        }
        // Requiring more than 50 non-empty strings makes sure the loop really checked the table
        // rather than passing on an empty range.
        QVERIFY(checked > 50);
    }

    void longTextsAreCut() {
        CBarStatus bar;
        bar.SetPaneText(0, QString(400, QLatin1Char('x')));
        // Text of 400 characters is cut to 259 before it is stored.
        QCOMPARE(bar.Pane(0)->Text().size(), 259);
    }
};

QTEST_MAIN(TestStatusBar)
#include "tst_statusbar.moc"
