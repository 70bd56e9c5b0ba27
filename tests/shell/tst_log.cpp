#include "ShellTestSupport.h"

#include "panes/MyOutput.h"
#include "toolkit/MyTheme.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

class TestLog : public QObject {
    Q_OBJECT

private:
    static void LogBytes(CMyOutput& log, TrafficDirection direction, int count, quint8 fill = 0xAB) {
        const QByteArray bytes(count, char(fill));
        log.LogTraffic(direction, reinterpret_cast<const quint8*>(bytes.constData()), count);
    }

private Q_SLOTS:
    void lineHoldsAtMost256BytesInHex_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("length");
        QTest::newRow("one byte") << 1 << 2;
        QTest::newRow("ten bytes") << 10 << 29;
        QTest::newRow("256 bytes") << 256 << 767;
        QTest::newRow("300 bytes cut to 256") << 300 << 767;
    }

    void lineHoldsAtMost256BytesInHex() {
        QFETCH(int, count);
        QFETCH(int, length);
        CMyOutput log;
        LogBytes(log, TrafficDirection::Received, count);
        QCOMPARE(log.count(), 1);
        QCOMPARE(log.item(0)->text().size(), length);
    }

    void hexIsUpperCaseWithSingleBlanks() {
        const quint8 bytes[] = {0xFD, 0x02, 0x0a, 0xDD};
        QCOMPARE(CMyOutput::HexLine(bytes, 4), QStringLiteral("FD 02 0A DD"));
    }

    void emptyBuffersAreIgnored() {
        CMyOutput log;
        log.LogTraffic(TrafficDirection::Sent, nullptr, 5);
        const quint8 byte = 1;
        log.LogTraffic(TrafficDirection::Sent, &byte, 0);
        log.LogTraffic(TrafficDirection::Sent, &byte, -4);
        QCOMPARE(log.count(), 0);
    }

    void newestLineOnTopWithItsDirectionsIcon() {
        CMyOutput log;
        LogBytes(log, TrafficDirection::Sent, 1, 0x01);
        LogBytes(log, TrafficDirection::Received, 1, 0x02);
        QCOMPARE(log.item(0)->text(), QStringLiteral("02"));
        QCOMPARE(log.item(0)->icon().cacheKey(), CMyTheme::Icon("log-received").cacheKey());
        QCOMPARE(log.item(1)->icon().cacheKey(), CMyTheme::Icon("log-sent").cacheKey());
    }

    void logNeverHoldsMoreThan256Lines() {
        CMyOutput log;
        for (int i = 0; i < 300; ++i) {
            const quint8 bytes[] = {quint8(i >> 8), quint8(i & 0xFF)};
            log.LogTraffic(TrafficDirection::Sent, bytes, 2);
        }
        QCOMPARE(log.count(), 256);
        QCOMPARE(log.item(0)->text(), QStringLiteral("01 2B"));   // line 299
        QCOMPARE(log.item(255)->text(), QStringLiteral("00 2C")); // line 44, the oldest kept
    }

    void copyPutsSelectedLinesTopToBottomWithCrLf() {
        CMyOutput log;
        for (int i = 0; i < 6; ++i) {
            LogBytes(log, TrafficDirection::Sent, 1, quint8(i));
        }
        log.item(4)->setSelected(true);
        log.item(1)->setSelected(true);
        log.CopySelectedLines();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("04\r\n01\r\n"));
    }

    void menuItemsFollowTheLog() {
        CMyOutput log;
        log.UpdateMenuActions();
        QVERIFY(!log.CopyAction()->isEnabled());
        QVERIFY(!log.SelectAllAction()->isEnabled());
        QVERIFY(!log.ClearAction()->isEnabled());
        LogBytes(log, TrafficDirection::Sent, 3);
        LogBytes(log, TrafficDirection::Sent, 3);
        log.UpdateMenuActions();
        QVERIFY(!log.CopyAction()->isEnabled());
        QVERIFY(log.SelectAllAction()->isEnabled());
        log.SelectAllAction()->trigger();
        QCOMPARE(log.selectedItems().size(), 2);
        log.UpdateMenuActions();
        QVERIFY(log.CopyAction()->isEnabled());
        log.ClearAction()->trigger();
        QCOMPARE(log.count(), 0);
    }
};

QTEST_MAIN(TestLog)
#include "tst_log.moc"
