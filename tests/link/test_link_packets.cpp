// Packets and the command set, byte for byte, over a pseudo-terminal.
#include "TestSupport.h"

#include "link/DevCommands.h"
#include "link/DevLink.h"
#include "link/LinkFailures.h"

#include <QtTest>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using LinkCall = std::function<bool(CDevLink&)>;

// Tests every command packet byte for byte in both packet layouts over a pseudo-terminal, and how
// replies are read and checked. Each kCases entry pairs a CDevLink call with its expected bytes,
// or with nullptr where an argument check must refuse before sending. Other tests cover the length
// field, the 2000-byte packet cap, the baud and slot limits, slot echoes, reply reading across
// pieces and timeouts, the CStopToken stop and wait hook, and the messages and progress that
// CDevCommands reports.
struct PacketCase {
    const char* name;
    LinkCall call;
    const char* withSizeField;    // hex, or nullptr when nothing may be sent
    const char* withoutSizeField; // hex; nullptr means the same data without bytes 2 and 3
};

// Colours are 24-bit values with red in the low byte. The cases show them packed into 16-bit 5-6-5
// form, high byte first: white becomes FF FF, blue 00 1F and red F8 00.
constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kBlue = 0xFF0000;
constexpr quint32 kRed = 0x0000FF;

// Unless a case says otherwise, the expected bytes assume the default TerminalInfoText terminal;
// the argument faults rely on its limits, for example 64 slots and a MaxBaud that 1843200 exceeds.
const PacketCase kCases[] = {
    {"clear screen", [](CDevLink& l) { return l.ClearScreen(); }, "FD 02 00 00 DD CC BB AA", "FD 02 DD CC BB AA"},
    {"baud 57600", [](CDevLink& l) { return l.SetBaud(57600); }, "FD 01 00 05 5A A5 5A A5 08 DD CC BB AA", nullptr},
    {"baud 115200", [](CDevLink& l) { return l.SetBaud(115200); }, "FD 01 00 05 5A A5 5A A5 FF DD CC BB AA", nullptr},
    {"baud 921600", [](CDevLink& l) { return l.SetBaud(921600); }, "FD 01 00 05 5A A5 5A A5 8F DD CC BB AA", nullptr},
    {"text A at 10,20 in 8x16",
     [](CDevLink& l) {
         // The 8x16 font selects command 11; x = 10 and y = 20 go low byte first as 0A 00 and 14
         // 00, followed by the text byte 41 and a closing 00, for six data bytes in all.
         return l.ShowText({10, 20, {8, 16}, "A"});
     },
     "FD 11 00 06 0A 00 14 00 41 00 DD CC BB AA", nullptr},
    {"text at 300,2 in 16x32",
     [](CDevLink& l) {
         // The 16x32 font selects command 16; x = 300 goes out as 2C 01, and the one character
         // becomes the two bytes D6 D0 before the closing 00.
         return l.ShowText({300, 2, {16, 32}, QStringLiteral("中")});
     },
     "FD 16 00 07 2C 01 02 00 D6 D0 00 DD CC BB AA", nullptr},
    {"colours white on black",
     [](CDevLink& l) {
         // Foreground first, then background, each in the 16-bit form described at kWhite.
         return l.SetColor({kWhite, 0});
     },
     "FD 05 00 04 FF FF 00 00 DD CC BB AA", nullptr},
    {"colours blue on red",
     [](CDevLink& l) {
         return l.SetColor({kBlue, kRed});
     },
     "FD 05 00 04 00 1F F8 00 DD CC BB AA", nullptr},
    {"backlight off", [](CDevLink& l) { return l.BacklightOff(); }, "FD 09 00 00 DD CC BB AA", nullptr},
    {"backlight on", [](CDevLink& l) { return l.BacklightOn(); }, "FD 0A 00 00 DD CC BB AA", nullptr},
    {"brightness 128", [](CDevLink& l) { return l.SetBrightness(128); }, "FD 0B 00 01 80 DD CC BB AA", nullptr},
    {"show slot 5", [](CDevLink& l) { return l.ShowPicture(5); }, "FD 30 00 02 00 05 DD CC BB AA", nullptr},
    {"touch calibration", [](CDevLink& l) { return l.TouchCalibrate(); }, "FD 50 00 04 5A A5 5A A5 DD CC BB AA",
     nullptr},
    {"touch mode 0", [](CDevLink& l) { return l.SetTouchMode(0); }, "FD 52 00 01 00 DD CC BB AA", nullptr},
    {"touch experience", [](CDevLink& l) { return l.TouchExperience(); }, "FD 53 00 04 5A A5 5A A5 DD CC BB AA",
     nullptr},
    {"clock display",
     [](CDevLink& l) {
         // Nine data bytes: a leading 01, the first two values as single bytes, the colour as F8
         // 00, then 10 and 200 as 00 0A and 00 C8, high byte first. CloseRtc sends the same
         // command with every byte zero.
         return l.SetRtcFormat({8, 5, 10, 200, kRed});
     },
     "FD 60 00 09 01 08 05 F8 00 00 0A 00 C8 DD CC BB AA", nullptr},
    {"clock display off", [](CDevLink& l) { return l.CloseRtc(); },
     "FD 60 00 09 00 00 00 00 00 00 00 00 00 DD CC BB AA", nullptr},
    {"clock time 2026-12-31 23:59:58 Thursday",
     [](CDevLink& l) {
         // The year goes out minus 2000 (2026 becomes 1A), followed by month, day, hour, minute,
         // second and day of week, one byte each.
         return l.SetRtcTime({2026, 12, 31, 23, 59, 58, 4});
     },
     "FD 61 00 07 1A 0C 1F 17 3B 3A 04 DD CC BB AA", nullptr},
    {"clock time 2000-01-01 00:00:00 Saturday",
     [](CDevLink& l) {
         return l.SetRtcTime({2000, 1, 1, 0, 0, 0, 6});
     },
     "FD 61 00 07 00 01 01 00 00 00 06 DD CC BB AA", nullptr},
    // Argument faults fail before anything is sent.
    {"text in 10x10",
     [](CDevLink& l) {
         // A 10x10 font has no command byte, so the call fails before building a packet.
         return l.ShowText({0, 0, {10, 10}, "A"});
     },
     nullptr, nullptr},
    {"baud 0", [](CDevLink& l) { return l.SetBaud(0); }, nullptr, nullptr},
    {"baud not in the table", [](CDevLink& l) { return l.SetBaud(12345); }, nullptr, nullptr},
    {"baud above MaxBaud", [](CDevLink& l) { return l.SetBaud(1843200); }, nullptr, nullptr},
    {"show slot MaxPictures", [](CDevLink& l) { return l.ShowPicture(64); }, nullptr, nullptr},
    {"show slot -1", [](CDevLink& l) { return l.ShowPicture(-1); }, nullptr, nullptr},
    {"save slot 64", [](CDevLink& l) { return l.SavePicture(64); }, nullptr, nullptr},
    {"clock format 9",
     [](CDevLink& l) {
         return l.SetRtcFormat({9, 0, 0, 0, 0});
     },
     nullptr, nullptr},
    {"clock format -1",
     [](CDevLink& l) {
         return l.SetRtcFormat({-1, 0, 0, 0, 0});
     },
     nullptr, nullptr},
    {"clock font 6",
     [](CDevLink& l) {
         return l.SetRtcFormat({0, 6, 0, 0, 0});
     },
     nullptr, nullptr},
    {"clock year 2100",
     [](CDevLink& l) {
         // The year must fit the one-byte offset from 2000, so both 2100 and -1 are refused.
         return l.SetRtcTime({2100, 1, 1, 0, 0, 0, 0});
     },
     nullptr, nullptr},
    {"clock year -1",
     [](CDevLink& l) {
         return l.SetRtcTime({-1, 1, 1, 0, 0, 0, 0});
     },
     nullptr, nullptr},
    {"clock month 13",
     [](CDevLink& l) {
         return l.SetRtcTime({2026, 13, 1, 0, 0, 0, 0});
     },
     nullptr, nullptr},
    {"clock day 0",
     [](CDevLink& l) {
         return l.SetRtcTime({2026, 1, 0, 0, 0, 0, 0});
     },
     nullptr, nullptr},
    {"clock second 60",
     [](CDevLink& l) {
         return l.SetRtcTime({2026, 1, 1, 0, 0, 60, 0});
     },
     nullptr, nullptr},
    {"clock day of week 7",
     [](CDevLink& l) {
         // The day of week runs from 0 to 6, so 7 is refused.
         return l.SetRtcTime({2026, 1, 1, 0, 0, 0, 7});
     },
     nullptr, nullptr},
    {"mode without mode support", [](CDevLink& l) { return l.SetMode(0); }, nullptr, nullptr},
};

// Drops bytes 2 and 3, the length field, to give the layout without a size field.
QByteArray WithoutSizeField(const QByteArray& packet) {
    return packet.left(2) + packet.mid(4);
}

} // namespace

class TestLinkPackets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void commandsInBothPacketLayouts_data();
    void commandsInBothPacketLayouts();
    void lengthFieldIsHighByteFirst();
    void dataIsCutSoThePacketIsExactly2000Bytes();
    void successfulBaudChangeIsRemembered();
    void baudAboveTheTerminalsMaximumIsRefused();
    void slotEchoFollowsTheSlotValue_data();
    void slotEchoFollowsTheSlotValue();
    void replyInThreePiecesIsAssembled();
    void missingReplyReturnsWhatArrived();
    void aStopEndsAReplyWaitAndRefusesWhatFollows();
    void aReplyWaitRunsTheWaitHookOnItsOwnThread();
    void staleInputNeverReachesTheNextReply();
    void reportingOperationsShowTheirMessages();
    void clearAllPictures_data();
    void clearAllPictures();
};

// Each case runs twice, once per layout, and the row keeps an index into kCases.
void TestLinkPackets::commandsInBothPacketLayouts_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("sizeField");
    for (int i = 0; i < int(std::size(kCases)); ++i) {
        QTest::newRow(qPrintable(QStringLiteral("%1, with length").arg(kCases[i].name))) << i << true;
        QTest::newRow(qPrintable(QStringLiteral("%1, without length").arg(kCases[i].name))) << i << false;
    }
}

void TestLinkPackets::commandsInBothPacketLayouts() {
    QFETCH(int, index);
    QFETCH(bool, sizeField);
    const PacketCase& c = kCases[index];
    ScriptedPeer peer;
    CDevLink link;
    // The layout is chosen by the CmdSizeField line of the detection reply.
    QVERIFY(ConnectToPeer(link, peer, TerminalInfoText({sizeField ? "CmdSizeField = 1" : "CmdSizeField = 0"})));
    RecordingSink sink;
    link.SetTrafficSink(&sink);

    const bool ok = c.call(link);
    // A case with no expected bytes must fail and leave the sink empty: no sent packet and no
    // note.
    if (c.withSizeField == nullptr) {
        QVERIFY(!ok);
        QVERIFY(sink.entries.isEmpty());
        return;
    }
    QByteArray expected = Hex(c.withSizeField);
    // Without a size field, the case's own bytes are used if it has them; otherwise the length
    // bytes are cut from the first layout's bytes.
    if (!sizeField) {
        expected = c.withoutSizeField != nullptr ? Hex(c.withoutSizeField) : WithoutSizeField(expected);
    }
    QVERIFY(ok);
    QCOMPARE(sink.Sent(), QList<QByteArray>{expected});
    // Checks the packet on the peer's side too, so the bytes in the log match what went over the
    // line.
    peer.Expect(expected);
    QVERIFY(peer.WaitDone());
    QVERIFY2(peer.Mismatches().isEmpty(), qPrintable(peer.Mismatches().join("; ")));
}

void TestLinkPackets::lengthFieldIsHighByteFirst() {
    CDevLink link;
    RecordingSink sink;
    link.SetTrafficSink(&sink);
    // 300 is 0x012C, so the length field must read 01 2C.
    const QByteArray data(300, '\x11');
    link.SetPacket(0x20, reinterpret_cast<const quint8*>(data.constData()), int(data.size()));
    QVERIFY(!link.SendPacket()); // not connected, but the packet is complete and logged
    // 300 data bytes plus 8 bytes of framing: two lead bytes, two length bytes and the four tail
    // bytes.
    QCOMPARE(sink.Sent().first().size(), 308);
    QCOMPARE(sink.Sent().first().left(4), Hex("FD 20 01 2C"));
    QCOMPARE(sink.Sent().first().right(4), Hex("DD CC BB AA"));

    const quint8 five[] = {1, 2, 3, 4, 5};
    link.SetPacket(0x21, five, 5);
    // Reuses the link, so the packet is rebuilt rather than appended to the previous one.
    link.SendPacket();
    QCOMPARE(sink.Sent().last(), Hex("FD 21 00 05 01 02 03 04 05 DD CC BB AA"));
}

void TestLinkPackets::dataIsCutSoThePacketIsExactly2000Bytes() {
    for (int sizeField : {1, 0}) {
        CDevLink link;
        // Sets the layout directly, without detection; the link is not connected, but the packet
        // is still built and logged.
        link.SetPacketVariant(sizeField);
        RecordingSink sink;
        link.SetTrafficSink(&sink);
        // 1500 two-byte characters are far more than the packet holds.
        link.ShowText({1, 2, {16, 16}, QString(1500, QChar(0x4E2D))});
        const QByteArray packet = sink.Sent().first();
        QCOMPARE(packet.size(), 2000);
        QCOMPARE(packet.right(4), Hex("DD CC BB AA"));
        // 2000 minus 8 framing bytes leaves 1992 with the size field; without it the framing is 6
        // bytes, leaving 1994.
        QCOMPARE(link.Packet().dataLength, quint16(sizeField ? 1992 : 1994));
    }
}

void TestLinkPackets::successfulBaudChangeIsRemembered() {
    ScriptedPeer peer;
    CDevLink link;
    QVERIFY(ConnectToPeer(link, peer));
    QCOMPARE(link.Info().terminalBaud, 115200);
    // A successful SetBaud updates terminalBaud; the refused 12345 below leaves it at 38400.
    QVERIFY(link.SetBaud(38400));
    QCOMPARE(link.Info().terminalBaud, 38400);
    QVERIFY(!link.SetBaud(12345));
    QCOMPARE(link.Info().terminalBaud, 38400);
    QCOMPARE(link.Port().ConfiguredBaud(), 115200); // the host keeps its own rate
}

void TestLinkPackets::baudAboveTheTerminalsMaximumIsRefused() {
    ScriptedPeer peer;
    CDevLink link;
    QVERIFY(ConnectToPeer(link, peer, TerminalInfoText({"MaxBaud = 4800"})));
    RecordingSink sink;
    link.SetTrafficSink(&sink);
    // 9600 is in the table but above the reported MaxBaud of 4800, so it is refused without any
    // traffic.
    QVERIFY(!link.SetBaud(9600));
    QVERIFY(sink.entries.isEmpty());
    QVERIFY(link.SetBaud(4800));
}

void TestLinkPackets::slotEchoFollowsTheSlotValue_data() {
    QTest::addColumn<bool>("legacy");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<QByteArray>("echo");
    QTest::addColumn<bool>("ok");
    // SavePicture sends command 32. With a size field and 512 slots, slot 300 goes out as 01 2C,
    // and the terminal must echo those two bytes.
    QTest::newRow("slot 300 of 512, two-byte echo")
        << false << 300 << Hex("FD 32 00 02 01 2C DD CC BB AA") << Hex("01 2C") << true;
    QTest::newRow("slot 300, wrong echo")
        << false << 300 << Hex("FD 32 00 02 01 2C DD CC BB AA") << Hex("00 2C") << false;
    QTest::newRow("slot 300, short echo") << false << 300 << Hex("FD 32 00 02 01 2C DD CC BB AA") << Hex("01") << false;
    // A one-byte echo is accepted when it equals the slot, as with slot 7.
    QTest::newRow("slot 7, two bytes sent, one-byte echo")
        << false << 7 << Hex("FD 32 00 02 00 07 DD CC BB AA") << Hex("07") << true;
    // A legacy terminal gets a one-byte slot and a length of 01.
    QTest::newRow("legacy terminal, slot 7") << true << 7 << Hex("FD 32 00 01 07 DD CC BB AA") << Hex("07") << true;
    QTest::newRow("legacy terminal, wrong echo")
        << true << 7 << Hex("FD 32 00 01 07 DD CC BB AA") << Hex("08") << false;
}

void TestLinkPackets::slotEchoFollowsTheSlotValue() {
    QFETCH(bool, legacy);
    QFETCH(int, slot);
    QFETCH(QByteArray, packet);
    QFETCH(QByteArray, echo);
    QFETCH(bool, ok);
    ScriptedPeer peer;
    CDevLink link;
    // Both queries stay silent so that Open falls back to the handshake.
    if (legacy) {
        const protocol::ProtocolConstants constants;
        peer.Expect(InfoQueryPacket());
        peer.Expect(InfoQueryPacket());
        peer.Expect(Hex("FD 00 00 00 DD CC BB AA"),
                    Hex("FD") + QByteArray(1, char(constants.handshakeAck)) + Hex("DD CC BB AA"));
        QVERIFY(link.Open({115200, peer.DevicePath()}));
        QVERIFY(peer.WaitDone());
        // Without a slot count every slot would be refused, so the test sets eight slots by hand.
        link.Info().maxPictures = 8; // a handshake terminal reports no slots
    } else {
        QVERIFY(ConnectToPeer(link, peer, TerminalInfoText({"MaxPictures = 512"})));
    }
    // The short echo waits every attempt for its second byte; enough attempts that
    // the peer's first byte arrives even on a loaded machine.
    link.SetReadAttempts(25);
    RecordingSink sink;
    link.SetTrafficSink(&sink);
    // The peer is scripted only now, so the connect exchange is already over before the echo is
    // given.
    peer.Expect(packet, echo);
    QCOMPARE(link.SavePicture(slot), ok);
    QCOMPARE(sink.Received(), QList<QByteArray>{echo});
    QVERIFY2(peer.Mismatches().isEmpty(), qPrintable(peer.Mismatches().join("; ")));
}

void TestLinkPackets::replyInThreePiecesIsAssembled() {
    ScriptedPeer peer;
    CDevLink link;
    QVERIFY(ConnectToPeer(link, peer));
    // The four reply bytes arrive as three separate writes with a pause between them.
    peer.ExpectPieces(Hex("FD 02 00 00 DD CC BB AA"), {Hex("01"), Hex("02 03"), Hex("04")}, 50);
    QVERIFY(link.ClearScreen());
    quint8 reply[4] = {};
    // ReadReply keeps polling until all four requested bytes have arrived.
    QCOMPARE(link.ReadReply(reply, 4), 4);
    QCOMPARE(QByteArray(reinterpret_cast<char*>(reply), 4), Hex("01 02 03 04"));
}

void TestLinkPackets::missingReplyReturnsWhatArrived() {
    ScriptedPeer peer;
    CDevLink link;
    QVERIFY(ConnectToPeer(link, peer));
    link.SetReadAttempts(5);
    peer.Expect(Hex("FD 02 00 00 DD CC BB AA"), Hex("01 02"));
    QVERIFY(link.ClearScreen());
    quint8 reply[4] = {};
    // After five attempts it returns the count that did arrive, two, rather than failing.
    QCOMPARE(link.ReadReply(reply, 4), 2);
    link.SetReadAttempts(0);
    // With zero attempts nothing is waited for, so nothing is read.
    QCOMPARE(link.ReadReply(reply, 4), 0);
}

void TestLinkPackets::aStopEndsAReplyWaitAndRefusesWhatFollows() {
    ScriptedPeer peer;
    CDevLink link;
    QVERIFY(ConnectToPeer(link, peer));
    CStopToken stop;
    link.SetStopToken(&stop);
    link.SetReadAttempts(3000); // ten minutes for an echo that never comes
    RecordingReporter reporter;
    CDevCommands commands(link, reporter);
    peer.Expect(Hex("FD 32 00 02 00 07 DD CC BB AA"));
    // Requests the stop from another thread while SavePicture waits for its echo.
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop.Request();
    });

    QVERIFY(!commands.SavePicture(7));
    stopper.join();
    // CDevCommands reports the stop with StoppedText rather than a failure message.
    QCOMPARE(reporter.LastText(), StoppedText());
    QVERIFY(peer.WaitDone());
    // While the stop stands nothing goes out; once it is reset the link works again.
    QVERIFY(!link.ClearScreen());
    stop.Reset();
    peer.Expect(Hex("FD 02 00 00 DD CC BB AA"));
    QVERIFY(link.ClearScreen());
    QVERIFY(peer.WaitDone());
    QVERIFY2(peer.Mismatches().isEmpty(), qPrintable(peer.Mismatches().join("; ")));
}

void TestLinkPackets::aReplyWaitRunsTheWaitHookOnItsOwnThread() {
    ScriptedPeer peer;
    CDevLink link;
    QVERIFY(ConnectToPeer(link, peer));
    CStopToken stop;
    link.SetStopToken(&stop);
    link.SetReadAttempts(3000);
    RecordingReporter reporter;
    CDevCommands commands(link, reporter);
    peer.Expect(Hex("FD 32 00 02 00 07 DD CC BB AA"));
    // The hook is where a window takes its stop button: the fifth turn presses it.
    int turns = 0;
    // The hook runs once for each polling turn of the waiting thread; requesting the stop on the
    // fifth turn ends the wait there.
    stop.SetWaitHook([&] {
        if (++turns == 5) {
            stop.Request();
        }
    });

    QVERIFY(!commands.SavePicture(7));
    QCOMPARE(turns, 5);
    QCOMPARE(reporter.LastText(), StoppedText());
    // Another thread's waits never run it.
    std::thread other([&stop] { stop.RunWaitHook(); });
    other.join();
    QCOMPARE(turns, 5);
    // Clears the hook before `turns`, which it captures by reference, goes out of scope.
    stop.SetWaitHook({});
    QVERIFY(peer.WaitDone());
}

void TestLinkPackets::staleInputNeverReachesTheNextReply() {
    ScriptedPeer peer;
    CDevLink link;
    QVERIFY(ConnectToPeer(link, peer));
    link.SetReadAttempts(5);
    // A late 07 from an earlier exchange must not pass as the echo of slot 7.
    peer.SendNow(Hex("07"));
    QTest::qWait(50);
    peer.Expect(Hex("FD 32 00 02 00 07 DD CC BB AA"), Hex("09"));
    // The real echo, 09, does not match slot 7, so the save fails.
    QVERIFY(!link.SavePicture(7));
}

void TestLinkPackets::reportingOperationsShowTheirMessages() {
    ScriptedPeer peer;
    CDevLink link;
    QVERIFY(ConnectToPeer(link, peer));
    link.SetReadAttempts(3);
    RecordingReporter reporter;
    CDevCommands commands(link, reporter);

    QVERIFY(commands.ClearScreen());
    QCOMPARE(reporter.LastKind(), ResultKind::Success);
    QCOMPARE(reporter.LastText(), QStringLiteral("清除终端屏幕完毕"));

    // Nothing is sent for a slot the terminal lacks, so the log holds nothing about it.
    QVERIFY(!commands.ShowPicture(64));
    QCOMPARE(reporter.LastKind(), ResultKind::Failure);
    // The message names the slot and the valid range, 0 to 63.
    QCOMPARE(reporter.LastText(), QStringLiteral("显示图象失败（64 区）：图象编号无效 (0-63)"));

    RecordingSink sink;
    link.SetTrafficSink(&sink);
    QVERIFY(!commands.ClearPicture(64)); // clears the screen, then fails on the slot
    QCOMPARE(sink.Sent(), QList<QByteArray>{Hex("FD 02 00 00 DD CC BB AA")});
    QCOMPARE(reporter.LastText(), QStringLiteral("删除图象失败（64 区）：图象编号无效 (0-63)"));
    // The reporter's wait calls are balanced, and at least one wait took place.
    QCOMPARE(reporter.waitDepth, 0);
    QVERIFY(reporter.waitCount > 0);

    QVERIFY(commands.SetTouchMode(0));
    QCOMPARE(reporter.LastText(), QStringLiteral("触摸关闭命令已发出"));
    // Mode 0 and a non-zero mode report different messages.
    QVERIFY(commands.SetTouchMode(3));
    QCOMPARE(reporter.LastText(), QStringLiteral("触摸打开命令已经发出"));
    // February 30 and hour 24 are refused before sending, and the generic failure message is
    // shown.
    QVERIFY(!commands.SetClockTime({2026, 2, 30, 24, 0, 0, 0}));
    QCOMPARE(reporter.LastText(), QStringLiteral("设置终端时间失败"));
    // SetMode fails on a terminal without mode support, and the message points to the
    // communication log.
    QVERIFY(!commands.SetMode(1));
    QCOMPARE(reporter.LastText(), QStringLiteral("设置模式失败，请查看通信日志"));
}

// Covers an empty terminal, a full run, and a run that stops at the first bad echo.
void TestLinkPackets::clearAllPictures_data() {
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<int>("failingSlot"); // -1: none
    QTest::addColumn<bool>("ok");
    QTest::newRow("no slots") << 0 << -1 << true;
    QTest::newRow("three slots") << 3 << -1 << true;
    QTest::newRow("second of three slots fails") << 3 << 1 << false;
}

void TestLinkPackets::clearAllPictures() {
    QFETCH(int, slotCount);
    QFETCH(int, failingSlot);
    QFETCH(bool, ok);
    ScriptedPeer peer;
    CDevLink link;
    QVERIFY(ConnectToPeer(link, peer, TerminalInfoText({QStringLiteral("MaxPictures = %1").arg(slotCount)})));
    link.SetReadAttempts(3);
    RecordingReporter reporter;
    RecordingSink sink;
    link.SetTrafficSink(&sink);
    // Slots after the failing one are never tried, so a failure at slot 1 of 3 means two slots are
    // tried.
    const int slotsTried = failingSlot < 0 ? slotCount : failingSlot + 1;
    peer.Expect(Hex("FD 02 00 00 DD CC BB AA"));
    for (int slot = 0; slot < slotsTried; ++slot) {
        // The failing slot echoes slot + 1, a mismatch that ends ClearAllPictures.
        const QByteArray echo = QByteArray(1, char(slot == failingSlot ? slot + 1 : slot));
        peer.Expect(Hex("FD 32 00 02 00") + QByteArray(1, char(slot)) + Hex("DD CC BB AA"), echo);
    }
    CDevCommands commands(link, reporter);
    QCOMPARE(commands.ClearAllPictures(), ok);
    QCOMPARE(reporter.LastText(),
             ok ? QStringLiteral("删除所有图象完毕") : QStringLiteral("删除所有图象失败，请查看通信日志"));
    // Progress ends at 100 whether the run succeeds, fails or has no slots.
    QCOMPARE(reporter.progress.last(), 100);
    // One clear-screen packet, then one packet per slot tried.
    QCOMPARE(sink.Sent().size(), 1 + slotsTried);
    QVERIFY(peer.WaitDone());
    QVERIFY2(peer.Mismatches().isEmpty(), qPrintable(peer.Mismatches().join("; ")));
}

QTEST_GUILESS_MAIN(TestLinkPackets)
#include "test_link_packets.moc"
