/*
 * Unit tests for the simulated terminal's packet parser, its clock text and its command-line
 * parser, run in process with no device. Time is always passed in as milliseconds: `Feed` hands
 * bytes in with a timestamp, `Poll` advances time so timeouts can fire, and `TakeReplies` drains
 * the replies queued so far. This keeps every timeout case deterministic. `ParseSimArguments` is
 * checked for which option sets it accepts and which config values it yields.
 */
#include "TestSupport.h"
#include "link/TerminalText.h"
#include "sim/SimClock.h"
#include "sim/SimConfig.h"
#include "sim/SimTerminal.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Builds a frame as `0xFD`, the command, an optional big-endian 16-bit length, the data, then the
// trailer `DD CC BB AA`; for example `Packet(0x00, {}, true)` gives `FD 00 00 00 DD CC BB AA`.
QByteArray Packet(quint8 command, const QByteArray& data, bool sizeField) {
    QByteArray packet;
    packet.append(char(0xFD));
    packet.append(char(command));
    if (sizeField) {
        packet.append(char(data.size() >> 8));
        packet.append(char(data.size() & 0xFF));
    }
    packet.append(data);
    packet.append(Hex("DD CC BB AA"));
    return packet;
}

void Feed(CSimTerminal& terminal, const QByteArray& bytes, qint64 nowMs) {
    terminal.Feed(reinterpret_cast<const quint8*>(bytes.constData()), int(bytes.size()), nowMs);
}

// Seeded, so each row feeds the same bytes on every run and a failure can be reproduced.
QByteArray RandomBytes(int count, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(count, Qt::Uninitialized);
    for (char& b : bytes) {
        b = char(random.bounded(256));
    }
    return bytes;
}

} // namespace

class TstSimTerminal : public QObject {
    Q_OBJECT

private slots:
    void answersAfterBadInput_data();
    void answersAfterBadInput();
    void fontLibraryEndsWhenTheLineGoesQuiet();
    void clockText_data();
    void clockText();
    void clockRunsOnPastMidnight();
    void arguments_data();
    void arguments();
};

void TstSimTerminal::answersAfterBadInput_data() {
    QTest::addColumn<bool>("sizeField");
    QTest::addColumn<QByteArray>("junk");
    QTest::addColumn<bool>("pauseAfterJunk");

    QTest::newRow("garbage before a packet") << true << Hex("00 11 22 33 DD CC BB AA") << false;
    QTest::newRow("start byte inside garbage") << true << Hex("00 FD 11") << false;
    QTest::newRow("truncated packet") << true << Hex("FD 02 00 05 01 02") << false;
    QTest::newRow("wrong end marker") << true << Hex("FD 02 00 00 DD CC BB AB") << false;
    // Declares 0xFFFF data bytes while only three follow.
    QTest::newRow("oversized length") << true << Hex("FD 10 FF FF 41 42 43") << false;
    // Rows marked with a pause poll at 1000 ms, giving a timeout the chance to drop the partial
    // packet; the other rows poll at 0, so the parser must recover from the bytes alone.
    QTest::newRow("truncated packet, then a pause") << true << Hex("FD 11 00 40 0A 00") << true;
    QTest::newRow("random bytes") << true << RandomBytes(65536, 1) << true;
    QTest::newRow("no length field: garbage") << false << Hex("00 11 DD CC BB AA 22") << false;
    // 2500 bytes arrive with no end marker at all.
    QTest::newRow("no length field: end marker never comes") << false << Hex("FD 10") + QByteArray(2500, 'A') << false;
    QTest::newRow("no length field: truncated packet, then a pause") << false << Hex("FD 11 0A 00") << true;
    QTest::newRow("no length field: random bytes") << false << RandomBytes(65536, 2) << true;
}

// Whatever came before, the next whole handshake packet is answered.
void TstSimTerminal::answersAfterBadInput() {
    QFETCH(bool, sizeField);
    QFETCH(QByteArray, junk);
    QFETCH(bool, pauseAfterJunk);
    SimConfig config;
    // Selects whether frames carry the two-byte length field.
    config.cmdSizeField = sizeField ? 1 : 0;
    CSimTerminal terminal(config);

    Feed(terminal, junk, 0);
    const qint64 later = pauseAfterJunk ? 1000 : 0;
    terminal.Poll(later);
    // Discards any replies the junk provoked, so only the answer to the handshake is counted.
    terminal.TakeReplies();
    // The handshake always carries the two zero length bytes, even in the no-length rows, and must
    // still get exactly one reply.
    Feed(terminal, Packet(0x00, {}, true), later);

    const QList<QByteArray> replies = terminal.TakeReplies();
    QCOMPARE(replies.size(), 1);
    QCOMPARE(ToHex(replies.first()), ToHex(Hex("FD A5 DD CC BB AA")));
    // Junk such as a stray `0x1F` inside random bytes must not leave the terminal in upload mode.
    QVERIFY(!terminal.State().uploading);
}

void TstSimTerminal::fontLibraryEndsWhenTheLineGoesQuiet() {
    SimConfig config;
    CSimTerminal terminal(config);
    Feed(terminal, Packet(0x1F, Hex("12 16 61"), true), 0);
    // `FC` acknowledges the start of the font-library upload.
    QCOMPARE(ToHex(terminal.TakeReplies().value(0)), QStringLiteral("FC"));

    Feed(terminal, RandomBytes(1000, 3), 10);
    // The quiet period is counted from the last fed byte at t=10: one millisecond short of
    // `kFontQuietMs` gives no reply, and reaching it exactly gives `FE`.
    terminal.Poll(10 + CSimUpload::kFontQuietMs - 1);
    QVERIFY(terminal.TakeReplies().isEmpty());
    terminal.Poll(10 + CSimUpload::kFontQuietMs);
    QCOMPARE(ToHex(terminal.TakeReplies().value(0)), QStringLiteral("FE"));
    // The 1000 random bytes become 31 glyphs of 16x16.
    QCOMPARE(terminal.Fonts().GlyphCount(QSize(16, 16)), 31);

    // With `hardFont` set, the same command gets no reply at all, not even `FC`.
    config.hardFont = 1;
    CSimTerminal builtInFonts(config);
    Feed(builtInFonts, Packet(0x1F, Hex("12 16 61"), true), 0);
    QVERIFY(builtInFonts.TakeReplies().isEmpty());
}

void TstSimTerminal::clockText_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << QStringLiteral("23:59:58");
    QTest::newRow("1") << 1 << QStringLiteral("23:59");
    QTest::newRow("2") << 2 << QStringLiteral("2026-12-31 23:59:58");
    QTest::newRow("3") << 3 << QStringLiteral("2026-12-31 23:59");
    QTest::newRow("4") << 4 << QStringLiteral("12-31 23:59");
    QTest::newRow("5") << 5 << QStringLiteral("26年12月31日 23:59:58 星期四");
    QTest::newRow("6") << 6 << QStringLiteral("12月31日");
    QTest::newRow("7") << 7 << QStringLiteral("31/12/26 THU 23:59:58");
    QTest::newRow("8") << 8 << QStringLiteral("2026-12-31");
}

void TstSimTerminal::clockText() {
    QFETCH(int, format);
    QFETCH(QString, text);
    CSimClock clock(QDateTime::currentDateTime());
    // The time is set at t=1000 ms and read at the same t, so none of it has elapsed; the 4
    // matches the Thursday shown by formats 5 and 7.
    clock.Set(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)), 4, 1000);
    const QByteArray bytes = clock.Text(format, 1000);
    // The last byte of the clock text is left out of decoding.
    QCOMPARE(DecodeTerminalText(bytes.constData(), int(bytes.size()) - 1), text);
}

void TstSimTerminal::clockRunsOnPastMidnight() {
    CSimClock clock(QDateTime::currentDateTime());
    clock.Set(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)), 4, 1000);
    // Read 2000 ms after setting: 23:59:58 plus 2 s rolls the day, month, year and weekday
    // together, giving Friday 2027-01-01 00:00:00.
    const QByteArray bytes = clock.Text(5, 3000);
    QCOMPARE(DecodeTerminalText(bytes.constData(), int(bytes.size()) - 1),
             QStringLiteral("27年01月01日 00:00:00 星期五"));
}

void TstSimTerminal::arguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QSize>("resolution");
    QTest::addColumn<int>("bitsPixel");
    QTest::addColumn<int>("stallAfter");
    QTest::addColumn<int>("splitDelayMs");

    const QSize standard(320, 240);
    // The trailing columns are checked only in accepted rows; rejected rows repeat the defaults
    // but never compare them.
    QTest::newRow("defaults") << QStringList{} << true << standard << 16 << -1 << 0;
    QTest::newRow("capital X and 24 bits")
        << QStringList{"--resolution", "800X480", "--bits", "24"} << true << QSize(800, 480) << 24 << -1 << 0;
    // `stall@100` sets `stallAfter` to 100, and `split` with no number gives a 150 ms split delay.
    QTest::newRow("two faults") << QStringList{"--fault", "stall@100", "--fault", "split"} << true << standard << 16
                                << 100 << 150;
    QTest::newRow("32 bits") << QStringList{"--bits", "32"} << false << standard << 16 << -1 << 0;
    QTest::newRow("rate outside the baud table")
        << QStringList{"--baud", "12345"} << false << standard << 16 << -1 << 0;
    QTest::newRow("resolution without height")
        << QStringList{"--resolution", "320x"} << false << standard << 16 << -1 << 0;
    QTest::newRow("unknown fault") << QStringList{"--fault", "melt"} << false << standard << 16 << -1 << 0;
    QTest::newRow("no-answer without a code")
        << QStringList{"--fault", "no-answer"} << false << standard << 16 << -1 << 0;
}

void TstSimTerminal::arguments() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, accepted);
    SimConfig config;
    QString message;
    bool help = false;
    // The parser expects the program name first, as in `argv`.
    QCOMPARE(ParseSimArguments(QStringList{"vkt-sim"} + arguments, config, message, help), accepted);
    QVERIFY(!help);
    if (!accepted) {
        QVERIFY(!message.isEmpty());
        return;
    }
    QTEST(config.resolution, "resolution");
    QTEST(config.bitsPixel, "bitsPixel");
    QTEST(config.faults.stallAfter, "stallAfter");
    QTEST(config.faults.splitDelayMs, "splitDelayMs");
}

QTEST_MAIN(TstSimTerminal)
#include "tst_simterminal.moc"
