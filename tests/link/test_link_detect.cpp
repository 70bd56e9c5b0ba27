// Detection: the information query, its fallback to the handshake, and what each sets.
#include "TestSupport.h"

#include "link/DevLink.h"

#include <QtTest>

namespace {

// Checks how CDevLink::Open detects a terminal through a ScriptedPeer. It sends the information
// query and parses the text reply into CDevInfo, the read-attempt count and the packet layout.
// When two queries in a row are refused, it sends kHandshakePacket instead and marks the terminal
// as legacy. Each test scripts the peer's answers in order with Expect, then checks Info(),
// ReadAttempts() and the RecordingSink log of sent packets, received packets and notes.
const QByteArray kHandshakePacket = Hex("FD 00 00 00 DD CC BB AA");

// Builds the handshake answer with the ack byte from ProtocolConstants; passing a lastByte other
// than the default 0xAA gives an answer that Open refuses.
QByteArray HandshakeAnswer(quint8 lastByte = 0xAA) {
    return Hex("FD") + QByteArray(1, char(protocol::ProtocolConstants().handshakeAck)) + Hex("DD CC BB") +
           QByteArray(1, char(lastByte));
}

} // namespace

class TestLinkDetect : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typicalReply();
    void delayTimeSetsTheReadAttempts_data();
    void delayTimeSetsTheReadAttempts();
    void sizeFieldZeroSwitchesLaterPackets();
    void badQueriesFallBackToTheHandshake();
    void handshakeWithAWrongLastByteFails();
    void badReplyLengthFailsWithoutABody_data();
    void badReplyLengthFailsWithoutABody();
    void disconnectForgetsTheTerminal();
    void impossibleResolutionFallsBackToTheHandshake_data();
    void impossibleResolutionFallsBackToTheHandshake();
    void slotCountIsCutToTheSlotField();
};

void TestLinkDetect::typicalReply() {
    ScriptedPeer peer;
    CDevLink link;
    RecordingSink sink;
    link.SetTrafficSink(&sink);
    // BitsPixel = 16 maps to QImage::Format_RGB16. DelayTime = 20000 gives 100 attempts, the same
    // ratio as the rows of delayTimeSetsTheReadAttempts_data: 20000 / 200 = 100.
    const QByteArray text = "Version = 1.5\nResolution = 320 x 240\nMaxPictures = 64\nBitsPixel = 16\n"
                            "Baudrate = 115200\nMaxBaud = 921600\nDelayTime = 20000\nHardFont = 0\n"
                            "CmdSizeField = 1\n";
    peer.Expect(InfoQueryPacket(), InfoReply(text));
    QVERIFY(link.Open({115200, peer.DevicePath()}));

    const CDevInfo& info = link.Info();
    // The version text is stored with the spaces that surround it in the line, not trimmed.
    QCOMPARE(info.versionText, QStringLiteral(" 1.5 "));
    QCOMPARE(info.width, 320);
    QCOMPARE(info.height, 240);
    QCOMPARE(info.maxPictures, 64);
    QCOMPARE(info.pixelFormat, QImage::Format_RGB16);
    QCOMPARE(info.terminalBaud, 115200);
    QCOMPARE(info.maxBaud, 921600);
    QCOMPARE(info.hardFont, 0);
    // A terminal that answers the information query is not legacy, so no handshake is sent.
    QCOMPARE(info.legacyTerminal, 0);
    QCOMPARE(link.ReadAttempts(), 100);
    QCOMPARE(sink.Sent(), QList<QByteArray>{InfoQueryPacket()});
    // The text itself is not logged, only a summary: version 1.5 and the code of 115200.
    QCOMPARE(sink.Received(), QList<QByteArray>{Hex("01 00 05 00 FF")});
}

// The rows imply 200 per attempt, rounded up and kept between 1 and 600: 400 / 200 = 2, 399 also
// gives 2, 0 and 100 give the floor of 1, 500000 is capped at 600, and a reply without the line
// gives the default of 75.
void TestLinkDetect::delayTimeSetsTheReadAttempts_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("attempts");
    QTest::newRow("none: 15 s") << "" << 75;
    QTest::newRow("500000 is cut to 120 s") << "DelayTime = 500000" << 600;
    QTest::newRow("0 still waits one poll") << "DelayTime = 0" << 1;
    QTest::newRow("100 still waits one poll") << "DelayTime = 100" << 1;
    QTest::newRow("399 is rounded up") << "DelayTime = 399" << 2;
    QTest::newRow("400") << "DelayTime = 400" << 2;
}

void TestLinkDetect::delayTimeSetsTheReadAttempts() {
    QFETCH(QString, line);
    QFETCH(int, attempts);
    ScriptedPeer peer;
    CDevLink link;
    // An empty row adds no line, so the reply carries only the default TerminalInfoText.
    peer.Expect(InfoQueryPacket(), InfoReply(TerminalInfoText(line.isEmpty() ? QStringList() : QStringList{line})));
    QVERIFY(link.Open({115200, peer.DevicePath()}));
    QCOMPARE(link.ReadAttempts(), attempts);
}

void TestLinkDetect::sizeFieldZeroSwitchesLaterPackets() {
    ScriptedPeer peer;
    CDevLink link;
    // CmdSizeField = 0 selects the two-byte header, so later packets carry no length bytes.
    QVERIFY(ConnectToPeer(link, peer, TerminalInfoText({"CmdSizeField = 0"})));
    QCOMPARE(link.Packet().headerSize, 2);
    RecordingSink sink;
    link.SetTrafficSink(&sink);
    QVERIFY(link.ClearScreen());
    // The same clear-screen packet as in the other layout, minus its two zero length bytes.
    QCOMPARE(sink.Sent(), QList<QByteArray>{Hex("FD 02 DD CC BB AA")});
}

void TestLinkDetect::badQueriesFallBackToTheHandshake() {
    ScriptedPeer peer;
    CDevLink link;
    // Setting a distinct count before Open shows that the handshake path leaves it untouched.
    link.SetReadAttempts(42);
    RecordingSink sink;
    link.SetTrafficSink(&sink);
    // With no BitsPixel line the reply is refused, although its other lines parse.
    const QByteArray noBitsPixel = "Version = 2.1\nResolution = 800 x 480\nMaxPictures = 8\n";
    // The link retries the query once before it falls back, so the peer must see two queries
    // before the handshake.
    peer.Expect(InfoQueryPacket(), InfoReply(noBitsPixel));
    peer.Expect(InfoQueryPacket(), InfoReply(noBitsPixel));
    peer.Expect(kHandshakePacket, HandshakeAnswer());
    QVERIFY(link.Open({9600, peer.DevicePath()}));
    QVERIFY(peer.Mismatches().isEmpty());

    const CDevInfo& info = link.Info();
    QCOMPARE(info.legacyTerminal, 1);
    // After a fallback every detected field is reset: empty version, minor -1, zero size, slots,
    // font and baud.
    QCOMPARE(info.versionText, QString());
    QCOMPARE(info.versionMajor, 0);
    QCOMPARE(info.versionMinor, -1);
    QCOMPARE(info.width, 0);
    QCOMPARE(info.height, 0);
    QCOMPARE(info.maxPictures, 0);
    QCOMPARE(info.hardFont, 0);
    QCOMPARE(info.terminalBaud, 0);
    // A legacy terminal keeps the layout with the length field.
    QCOMPARE(info.cmdSizeField, 1);
    QCOMPARE(link.ReadAttempts(), 42); // only an information reply changes it
    QCOMPARE(sink.Sent(), (QList<QByteArray>{InfoQueryPacket(), InfoQueryPacket(), kHandshakePacket}));
    // Refused information replies are not logged as received; only the accepted handshake answer
    // is.
    QCOMPARE(sink.Received(), QList<QByteArray>{HandshakeAnswer()});
}

void TestLinkDetect::handshakeWithAWrongLastByteFails() {
    ScriptedPeer peer;
    CDevLink link;
    RecordingSink sink;
    link.SetTrafficSink(&sink);
    // An Expect with no answer keeps the peer silent, so each query times out.
    peer.Expect(InfoQueryPacket());
    peer.Expect(InfoQueryPacket());
    peer.Expect(kHandshakePacket, HandshakeAnswer(0xAB));
    QVERIFY(!link.Open({9600, peer.DevicePath()}));
    QVERIFY(!link.IsConnected());
    // The refused answer is still logged as received even though Open fails.
    QCOMPARE(sink.Received(), QList<QByteArray>{HandshakeAnswer(0xAB)});
}

void TestLinkDetect::badReplyLengthFailsWithoutABody_data() {
    QTest::addColumn<QByteArray>("reply");
    // Each row breaks the reply framing in the way its name says: a declared length that is too
    // small or too large, a wrong lead byte, a body shorter than declared, or a header cut to two
    // bytes.
    QTest::newRow("length 3") << Hex("FA 00 03");
    QTest::newRow("length 2048") << Hex("FA 08 00") + TerminalInfoText();
    QTest::newRow("wrong first byte") << Hex("FB 00 40") + TerminalInfoText();
    QTest::newRow("short body") << Hex("FA 01 00") + TerminalInfoText();
    QTest::newRow("header only two bytes") << Hex("FA 00");
}

void TestLinkDetect::badReplyLengthFailsWithoutABody() {
    QFETCH(QByteArray, reply);
    ScriptedPeer peer;
    CDevLink link;
    // Only the port is opened, so QueryInfo runs once, without Open's retry and handshake
    // fallback.
    QVERIFY(link.Port().Open(peer.DevicePath(), 9600));
    peer.Expect(InfoQueryPacket(), reply);
    QVERIFY(!link.QueryInfo());
    // A failed query leaves the terminal marked as legacy.
    QCOMPARE(link.Info().legacyTerminal, 1);
}

void TestLinkDetect::disconnectForgetsTheTerminal() {
    ScriptedPeer peer;
    CDevLink link;
    QVERIFY(ConnectToPeer(link, peer));
    // Disconnect closes the link and also resets the detected Info fields.
    link.Disconnect();
    QVERIFY(!link.IsConnected());
    QCOMPARE(link.Info().width, 0);
    QCOMPARE(link.Info().maxPictures, 0);
    link.Disconnect(); // nothing to do
    QVERIFY(!link.IsConnected());
}

void TestLinkDetect::impossibleResolutionFallsBackToTheHandshake_data() {
    QTest::addColumn<QString>("resolution");
    // Each row gives a size that the link must refuse: a width at the int limit, a 20000 by 20000
    // screen, and a number too long for 64 bits.
    QTest::newRow("wider than an int can draw") << "2147483647 x 1";
    QTest::newRow("20000 x 20000") << "20000 x 20000";
    QTest::newRow("longer than 64 bits") << "99999999999999999999 x 240";
}

// A terminal reporting a screen no module has is refused like one reporting
// BitsPixel 32: both queries fail, the handshake connects, and the log says why.
void TestLinkDetect::impossibleResolutionFallsBackToTheHandshake() {
    QFETCH(QString, resolution);
    ScriptedPeer peer;
    CDevLink link;
    RecordingSink sink;
    link.SetTrafficSink(&sink);
    const QByteArray text = TerminalInfoText({"Resolution = " + resolution});
    peer.Expect(InfoQueryPacket(), InfoReply(text));
    peer.Expect(InfoQueryPacket(), InfoReply(text));
    peer.Expect(kHandshakePacket, HandshakeAnswer());
    QVERIFY(link.Open({9600, peer.DevicePath()}));
    QVERIFY(peer.Mismatches().isEmpty());
    QCOMPARE(link.Info().legacyTerminal, 1);
    QCOMPARE(link.Info().width, 0);
    QCOMPARE(link.Info().height, 0);
    // One note is logged per refused reply, so the two queries give two notes; the first names the
    // resolution as the terminal wrote it.
    QCOMPARE(sink.notes.size(), 2);
    QVERIFY2(sink.notes[0].contains(resolution), qPrintable(sink.notes[0]));
}

// Slot numbers travel in 16 bits: a terminal claiming 70000 slots gets 65535, so
// slot 65537 is refused instead of going out as slot 1.
void TestLinkDetect::slotCountIsCutToTheSlotField() {
    ScriptedPeer peer;
    CDevLink link;
    RecordingSink sink;
    link.SetTrafficSink(&sink);
    // 70000 exceeds the 16-bit slot field, so the link logs a note and stores the capped count.
    peer.Expect(InfoQueryPacket(), InfoReply(TerminalInfoText({"MaxPictures = 70000"})));
    QVERIFY(link.Open({115200, peer.DevicePath()}));
    QCOMPARE(link.Info().maxPictures, 65535);
    QCOMPARE(sink.notes.size(), 1);
    QVERIFY2(sink.notes[0].contains("70000"), qPrintable(sink.notes[0]));

    // Drops the connect traffic so that the checks below see only the ShowPicture packets.
    sink.entries.clear();
    // Above the capped count of 65535, so it is refused before anything is sent.
    QVERIFY(!link.ShowPicture(65537));
    QVERIFY(sink.Sent().isEmpty());
    QVERIFY(link.ShowPicture(65534));
    // 65534 goes out high byte first as FF FE.
    QCOMPARE(sink.Sent(), QList<QByteArray>{Hex("FD 30 00 02 FF FE DD CC BB AA")});
}

QTEST_GUILESS_MAIN(TestLinkDetect)
#include "test_link_detect.moc"
