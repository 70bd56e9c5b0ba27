// The traffic decoder: what the link writes is named back through the same
// command tables, replies follow the packet they answer, and malformed bytes say why.
#include "TestSupport.h"

#include "link/DevLink.h"
#include "link/TrafficDecoder.h"

#include <QtTest>

#include <functional>

namespace {

using LinkCall = std::function<void(CDevLink&)>;

// What a link with a closed port writes for a call: the packet is logged before the write fails.
QByteArray EncodedBy(const LinkCall& call, int sizeField = 1) {
    // The link is given a picture count and a screen size before encoding, and the "picture to
    // slot 5" row expects that size back as 宽=320，高=240.
    CDevLink link;
    link.Info().maxPictures = 512;
    link.Info().width = 320;
    link.Info().height = 240;
    // A size field of 1 is the usual layout, and 0 is the layout the rows tagged "without length
    // field" ask for.
    link.SetPacketVariant(sizeField);
    RecordingSink sink;
    link.SetTrafficSink(&sink);
    call(link);
    // value(0) gives the first packet written, or an empty array if nothing was logged, which
    // packetsTheLinkWrites rejects with QVERIFY.
    return sink.Sent().value(0);
}

// What a link connected to a scripted terminal writes, for calls that need an open port.
QByteArray EncodedOnOpenPort(const std::function<void(CDevLink&, ScriptedPeer&)>& call) {
    ScriptedPeer peer;
    CDevLink link;
    // If the scripted terminal cannot be reached, the empty result makes the hex and decode checks
    // in packetsOnAnOpenPort fail instead of crashing.
    if (!ConnectToPeer(link, peer)) {
        return {};
    }
    // The lambdas script no replies on the peer, so the link reads only once for any answer it
    // waits for.
    link.SetReadAttempts(1);
    RecordingSink sink;
    link.SetTrafficSink(&sink);
    call(link, peer);
    return sink.Sent().value(0);
}

// One step of a conversation: a packet sent, a reply or a payload chunk.
struct Step {
    // Chunk steps carry no bytes, because DecodeAll describes every chunk with the same fixed
    // payload.
    enum Kind { Sent, Received, Chunk } kind;
    QByteArray bytes;
};

// All steps go through one decoder, so state from earlier steps carries into later ones: the
// command awaiting a reply, a working mode, a learned layout. Only the decode of the last step is
// returned, so every test row ends on the step it checks.
TrafficDecode DecodeAll(const QList<Step>& steps) {
    CTrafficDecoder decoder;
    TrafficDecode last;
    for (const Step& step : steps) {
        const auto* bytes = reinterpret_cast<const quint8*>(step.bytes.constData());
        switch (step.kind) {
        case Step::Sent:
            last = decoder.DecodeSent(bytes, int(step.bytes.size()));
            break;
        case Step::Received:
            last = decoder.DecodeReceived(bytes, int(step.bytes.size()));
            break;
        case Step::Chunk:
            // The decoder shows this payload description as "12/100，2048 字节": chunk 12 of 100,
            // with 2048 bytes in it.
            last = decoder.DecodePayload({UploadMode::Picture, 12, 100, 2048, 0});
            break;
        }
    }
    return last;
}

Step Sent(const QByteArray& bytes) {
    return {Step::Sent, bytes};
}
// Reply and Packet take spaced hex text like the expectations, while Sent takes bytes the link
// encoded itself.
Step Reply(const char* hex) {
    return {Step::Received, Hex(hex)};
}
Step Packet(const char* hex) {
    return {Step::Sent, Hex(hex)};
}
const Step kChunk = {Step::Chunk, {}};

// The colour constants keep blue in the high byte, and the decoder prints them as #RRGGBB: kBlue
// 0xFF0000 reads back as #0000FF and kRed 0x0000FF as #FF0000.
constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kBlue = 0xFF0000;
constexpr quint32 kRed = 0x0000FF;

} // namespace

class TestTrafficDecode : public QObject {
    Q_OBJECT
private slots:
    void packetsTheLinkWrites_data();
    void packetsTheLinkWrites();
    void packetsOnAnOpenPort();
    void replies_data();
    void replies();
    void malformed_data();
    void malformed();
    void codeSixteenDependsOnTheWorkingMode();
    void layoutWithoutLengthFieldIsLearned();
};

void TestTrafficDecode::packetsTheLinkWrites_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fields");
    // Each row encodes one link call with a fresh closed-port link, then expects the decoder to
    // name it and list its fields with no problem. sizeField passes the packet variant through,
    // defaulting to 1.
    auto row = [](const char* tag, const LinkCall& call, const char* name, const char* fields, int sizeField = 1) {
        QTest::newRow(tag) << EncodedBy(call, sizeField) << QString::fromUtf8(name) << QString::fromUtf8(fields);
    };
    row(
        "handshake", [](CDevLink& l) { l.Handshake(); }, "握手", "");
    row(
        "information query", [](CDevLink& l) { l.QueryInfo(); }, "查询终端信息", "");
    row(
        "baud 57600", [](CDevLink& l) { l.SetBaud(57600); }, "设置终端波特率",
        "保护字=5A A5 5A A5，波特率=57600（代码 08）");
    row(
        "clear screen", [](CDevLink& l) { l.ClearScreen(); }, "清除屏幕", "");
    row(
        "colours",
        [](CDevLink& l) {
            l.SetColor({kWhite, kBlue});
        },
        "设置颜色", "前景=#FFFFFF，背景=#0000FF");
    row(
        "backlight off", [](CDevLink& l) { l.BacklightOff(); }, "关闭背光", "");
    row(
        "backlight on", [](CDevLink& l) { l.BacklightOn(); }, "打开背光", "");
    row(
        "brightness", [](CDevLink& l) { l.SetBrightness(128); }, "设置亮度", "亮度=128");
    // Each of the seven font sizes gets its own row, and the font appears in both the tag and the
    // expected fields.
    const FontSize fonts[] = {{6, 10}, {8, 16}, {16, 16}, {32, 32}, {24, 24}, {12, 24}, {16, 32}};
    for (const FontSize font : fonts) {
        const QByteArray tag = QStringLiteral("text in %1x%2").arg(font.width).arg(font.height).toUtf8();
        const QByteArray fields =
            QStringLiteral("字体=%1x%2，X=300，Y=2，文字=\"中A\"").arg(font.width).arg(font.height).toUtf8();
        row(
            tag.constData(),
            [font](CDevLink& l) {
                l.ShowText({300, 2, font, QStringLiteral("中A")});
            },
            "显示文字", fields.constData());
    }
    // Full-width letters round-trip as plain "AB" in the decoded text.
    row(
        "text in full-width forms",
        [](CDevLink& l) {
            l.ShowText({0, 0, {8, 16}, QStringLiteral("ＡＢ")});
        },
        "显示文字", "字体=8x16，X=0，Y=0，文字=\"AB\"");
    // The line break shows in the fields as the escape \x0A, not as a real newline.
    row(
        "text with a line break",
        [](CDevLink& l) {
            l.ShowText({0, 0, {8, 16}, QStringLiteral("a\nb")});
        },
        "显示文字", "字体=8x16，X=0，Y=0，文字=\"a\\x0Ab\"");
    // A zeroed 4-byte glyph table is enough, because only the font size is decoded back.
    const quint8 glyphs[4] = {};
    row(
        "font library 24x24",
        [&glyphs](CDevLink& l) {
            l.SendFont({24, 24, 4, glyphs});
        },
        "发送字库", "字库=24x24");
    row(
        "font library 12x24",
        [&glyphs](CDevLink& l) {
            l.SendFont({12, 24, 4, glyphs});
        },
        "发送字库", "字库=12x24");
    row(
        "show picture 7", [](CDevLink& l) { l.ShowPicture(7); }, "显示图象", "区=7");
    row(
        "save picture 300", [](CDevLink& l) { l.SavePicture(300); }, "保存图象", "区=300");
    quint8 pixels[4] = {};
    row(
        "picture only", [&pixels](CDevLink& l) { l.SendPictureOnly(pixels, 4); }, "发送图象", "");
    row(
        "picture to slot 5", [&pixels](CDevLink& l) { l.SendPictureToSlot(pixels, 4, 5); }, "发送图象到区",
        "区=5，宽=320，高=240");
    // Touch calibration, touch experience and the baud-rate command all carry the guard word 5A A5
    // 5A A5, which the decoder lists as a field.
    row(
        "touch calibration", [](CDevLink& l) { l.TouchCalibrate(); }, "触摸校正", "保护字=5A A5 5A A5");
    row(
        "touch mode 3", [](CDevLink& l) { l.SetTouchMode(3); }, "设置触摸模式", "触摸模式=3");
    row(
        "touch experience", [](CDevLink& l) { l.TouchExperience(); }, "触摸体验", "保护字=5A A5 5A A5");
    row(
        "clock display",
        [](CDevLink& l) {
            // The format values come back in a different order: 格式=2，字体=1，颜色=#FF0000，X=10，Y=20.
            l.SetRtcFormat({2, 1, 10, 20, kRed});
        },
        "设置RTC显示", "格式=2，字体=1，颜色=#FF0000，X=10，Y=20");
    row(
        "clock display off", [](CDevLink& l) { l.CloseRtc(); }, "关闭RTC显示", "");
    row(
        "clock time",
        [](CDevLink& l) {
            l.SetRtcTime({2026, 12, 31, 23, 59, 58, 4});
        },
        "设置时间", "年=2026，月=12，日=31，时=23，分=59，秒=58，星期=4");
    // Rows that end in 0 are encoded without the length field. Each row still uses a fresh
    // decoder, so it must read this layout from the packet alone.
    row(
        "clear screen without length field", [](CDevLink& l) { l.ClearScreen(); }, "清除屏幕", "", 0);
    row(
        "text without length field",
        [](CDevLink& l) {
            l.ShowText({10, 20, {8, 16}, "A"});
        },
        "显示文字", "字体=8x16，X=10，Y=20，文字=\"A\"", 0);
    row(
        "save picture 7 without length field", [](CDevLink& l) { l.SavePicture(7); }, "保存图象", "区=7", 0);
}

void TestTrafficDecode::packetsTheLinkWrites() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(QString, fields);
    // An empty packet means the closed-port link logged nothing for the call.
    QVERIFY(!bytes.isEmpty());
    CTrafficDecoder decoder;
    const TrafficDecode decode =
        decoder.DecodeSent(reinterpret_cast<const quint8*>(bytes.constData()), int(bytes.size()));
    QCOMPARE(decode.name, name);
    QCOMPARE(decode.fields, fields);
    QCOMPARE(decode.problem, QString());
    // The second byte is the command code, e.g. 02 in FD 02 00 00 DD CC BB AA. It is cast through
    // quint8 so codes of 0x80 and up do not turn negative.
    QCOMPARE(decode.command, int(quint8(bytes[1])));
}

// Working modes and one-byte slots exist only while the port is open.
void TestTrafficDecode::packetsOnAnOpenPort() {
    // The mode request is encoded with mode support on and the current mode set to FF, asking for
    // mode 0.
    const QByteArray modeRequest = EncodedOnOpenPort([](CDevLink& link, ScriptedPeer&) {
        link.Info().modeSupport = 1;
        link.Info().currentMode = 0xFF;
        link.SetMode(0);
    });
    // With mode support, the 16x16 font upload is written under code 16, which a decoder reads as
    // a font only after a mode request.
    const QByteArray modeFont = EncodedOnOpenPort([](CDevLink& link, ScriptedPeer&) {
        link.Info().modeSupport = 1;
        const quint8 glyphs[4] = {};
        link.SendFont({16, 16, 4, glyphs});
    });
    // A legacy terminal takes its slot in a single byte, as the hex check below shows: data length
    // 01, slot 07.
    const QByteArray legacySlot = EncodedOnOpenPort([](CDevLink& link, ScriptedPeer&) {
        link.Info().legacyTerminal = 1;
        link.ShowPicture(7);
    });
    QCOMPARE(ToHex(legacySlot), QStringLiteral("FD 30 00 01 07 DD CC BB AA"));

    const TrafficDecode mode = DecodeAll({Sent(modeRequest)});
    QCOMPARE(mode.name, QStringLiteral("设置模式"));
    QCOMPARE(mode.fields, QStringLiteral("模式=0"));
    // The request and its "00" reply put the decoder into the working mode in which code 16 is a
    // font upload. Without them, the same packet reads as text (see
    // codeSixteenDependsOnTheWorkingMode).
    const TrafficDecode font = DecodeAll({Sent(modeRequest), Reply("00"), Sent(modeFont)});
    QCOMPARE(font.name, QStringLiteral("发送字库"));
    QCOMPARE(font.fields, QStringLiteral("字库=16x16"));
    QCOMPARE(font.problem, QString());
    // A fresh decoder accepts the one-byte slot directly from the length field of 1.
    const TrafficDecode slot = DecodeAll({Sent(legacySlot)});
    QCOMPARE(slot.fields, QStringLiteral("区=7"));
    QCOMPARE(slot.problem, QString());
}

void TestTrafficDecode::replies_data() {
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fields");
    quint8 pixels[4] = {};
    // Each reply row starts with a packet the link really encodes, so the decoder knows which
    // command the reply answers.
    const QByteArray handshake = EncodedBy([](CDevLink& l) { l.Handshake(); });
    const QByteArray query = EncodedBy([](CDevLink& l) { l.QueryInfo(); });
    const QByteArray save7 = EncodedBy([](CDevLink& l) { l.SavePicture(7); });
    const QByteArray save300 = EncodedBy([](CDevLink& l) { l.SavePicture(300); });
    const QByteArray only = EncodedBy([&pixels](CDevLink& l) { l.SendPictureOnly(pixels, 4); });
    const QByteArray toSlot = EncodedBy([&pixels](CDevLink& l) { l.SendPictureToSlot(pixels, 4, 5); });
    const quint8 glyphs[4] = {};
    const QByteArray font = EncodedBy([&glyphs](CDevLink& l) { l.SendFont({16, 16, 4, glyphs}); });

    QTest::newRow("handshake answer") << QList<Step>{Sent(handshake), Reply("FD A5 DD CC BB AA")} << "握手应答"
                                      << "";
    // 01 00 05 00 FF reads as version 1.5 and rate code FF, which the rate table maps to 115200.
    // In the next row code 20 is missing from the table, so only the raw code is shown.
    QTest::newRow("information summary") << QList<Step>{Sent(query), Reply("01 00 05 00 FF")} << "终端信息"
                                         << "版本=1.5，波特率=115200（代码 FF）";
    QTest::newRow("information summary with a rate code not in the table")
        << QList<Step>{Sent(query), Reply("02 00 01 00 20")} << "终端信息"
        << "版本=2.1，波特率代码=20";
    QTest::newRow("one-byte slot echo") << QList<Step>{Sent(save7), Reply("07")} << "区号回显"
                                        << "区=7";
    // Slot 300 does not fit one byte, so its echo has two bytes, high byte first: 0x012C = 300.
    QTest::newRow("two-byte slot echo") << QList<Step>{Sent(save300), Reply("01 2C")} << "区号回显"
                                        << "区=300";
    QTest::newRow("ready") << QList<Step>{Sent(only), Reply("FC")} << "就绪"
                           << "";
    // An upload runs in order: FC for ready, then payload chunks, then a closing byte, and each
    // reply here is named by where it falls in that order.
    QTest::newRow("picture chunk") << QList<Step>{Sent(only), Reply("FC"), kChunk} << "图象数据"
                                   << "12/100，2048 字节";
    QTest::newRow("picture received") << QList<Step>{Sent(only), Reply("FC"), kChunk, Reply("FE")} << "接收完毕"
                                      << "";
    // After an upload to a slot, the closing reply is the slot number, 05, not the FE that ends a
    // plain picture or font upload.
    QTest::newRow("picture stored") << QList<Step>{Sent(toSlot), Reply("FC"), kChunk, Reply("05")} << "区号回显"
                                    << "区=5";
    QTest::newRow("font received") << QList<Step>{Sent(font), Reply("FC"), kChunk, Reply("FE")} << "接收完毕"
                                   << "";
    // The FF 12 request is the second of the two mode requests the decoder accepts, and its echo
    // FF is shown as 模式=FF.
    QTest::newRow("mode echo") << QList<Step>{Packet("FD 0C 00 02 FF 12 DD CC BB AA"), Reply("FF")} << "模式回显"
                               << "模式=FF";
}

void TestTrafficDecode::replies() {
    QFETCH(QList<Step>, steps);
    QFETCH(QString, name);
    QFETCH(QString, fields);
    const TrafficDecode decode = DecodeAll(steps);
    QCOMPARE(decode.name, name);
    QCOMPARE(decode.fields, fields);
    QCOMPARE(decode.problem, QString());
    QVERIFY(decode.command >= 0);
}

void TestTrafficDecode::malformed_data() {
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem");
    // Even with a broken frame, the decoder still names the command from byte 1 and states what is
    // wrong.
    QTest::newRow("wrong start byte") << QList<Step>{Packet("FE 02 00 00 DD CC BB AA")} << "清除屏幕"
                                      << "开始字节是 FE，应为 FD";
    QTest::newRow("wrong end bytes") << QList<Step>{Packet("FD 02 00 00 DD CC BB AB")} << "清除屏幕"
                                     << "结束标志是 DD CC BB AB，应为 DD CC BB AA";
    // The length field says 9, but only 4 data bytes lie between it and the end marker.
    QTest::newRow("length field disagrees") << QList<Step>{Packet("FD 05 00 09 FF FF 00 1F DD CC BB AA")} << "设置颜色"
                                            << "长度字段为 9，数据实际 4 字节";
    QTest::newRow("data too long for the command") << QList<Step>{Packet("FD 0B 00 02 80 01 DD CC BB AA")} << "设置亮度"
                                                   << "数据应为 1 字节，实际 2 字节";
    // Two bytes are below the 6-byte minimum: start byte, command and the four end bytes, with no
    // length field.
    QTest::newRow("too short for a packet") << QList<Step>{Packet("FD 02")} << "数据包"
                                            << "数据包只有 2 字节，至少应有 6 字节";
    // An unknown code has no name, so the name itself carries the code in hex.
    QTest::newRow("unknown command") << QList<Step>{Packet("FD 07 00 00 DD CC BB AA")} << "未知命令 07"
                                     << "没有命令码 07";
    QTest::newRow("guard differs") << QList<Step>{Packet("FD 50 00 04 11 22 33 44 DD CC BB AA")} << "触摸校正"
                                   << "保护字 11 22 33 44 与约定的 5A A5 5A A5 不同";
    QTest::newRow("baud code not in the table")
        << QList<Step>{Packet("FD 01 00 05 5A A5 5A A5 20 DD CC BB AA")} << "设置终端波特率"
        << "波特率代码 20 不在波特率表中";
    // X=10 and Y=20 are read as 0A 00 and 14 00, and the text "A" is missing its trailing 0 byte.
    QTest::newRow("text without its zero")
        << QList<Step>{Packet("FD 11 00 05 0A 00 14 00 41 DD CC BB AA")} << "显示文字"
        << "文字缺少结尾的 0 字节";
    // The month byte 0D is 13, outside 1 … 12.
    QTest::newRow("month 13") << QList<Step>{Packet("FD 61 00 07 1A 0D 1F 17 3B 3A 04 DD CC BB AA")} << "设置时间"
                              << "月=13 超出 1 … 12";
    QTest::newRow("clock format 9") << QList<Step>{Packet("FD 60 00 09 01 09 00 00 00 00 00 00 00 DD CC BB AA")}
                                    << "设置RTC显示"
                                    << "格式=9 超出 0 … 8";
    QTest::newRow("mode request unknown") << QList<Step>{Packet("FD 0C 00 02 01 02 DD CC BB AA")} << "设置模式"
                                          << "模式请求 01 02 不是 00 05 或 FF 12";
    // The request 00 05 asks for mode 00, so an echo of FF is reported as a mismatch.
    QTest::newRow("mode echo differs") << QList<Step>{Packet("FD 0C 00 02 00 05 DD CC BB AA"), Reply("FF")}
                                       << "模式回显"
                                       << "回显 FF 与请求的 00 不同";
    QTest::newRow("slot echo differs") << QList<Step>{Packet("FD 32 00 02 00 07 DD CC BB AA"), Reply("08")}
                                       << "区号回显"
                                       << "回显区 8 与请求的区 7 不同";
    // The request 01 2C used two bytes for slot 300, so the one-byte echo is too short.
    QTest::newRow("slot echo short") << QList<Step>{Packet("FD 32 00 02 01 2C DD CC BB AA"), Reply("01")} << "区号回显"
                                     << "应为 2 字节，收到 1 字节";
    // The upload command 35 waits for FC first, so FD is not taken as ready.
    QTest::newRow("not ready") << QList<Step>{Packet("FD 35 00 00 DD CC BB AA"), Reply("FD")} << "就绪"
                               << "应为就绪字节 FC，收到 FD";
    QTest::newRow("closing byte wrong") << QList<Step>{Packet("FD 35 00 00 DD CC BB AA"), Reply("FC"), kChunk,
                                                       Reply("00")}
                                        << "接收完毕"
                                        << "应为接收完毕字节 FE，收到 00";
    QTest::newRow("handshake answer with a wrong last byte")
        << QList<Step>{Packet("FD 00 00 00 DD CC BB AA"), Reply("FD A5 DD CC BB AB")} << "握手应答"
        << "应为 FD A5 DD CC BB AA";
    QTest::newRow("information summary short")
        << QList<Step>{Packet("FD 03 00 02 00 00 DD CC BB AA"), Reply("01")} << "终端信息"
        << "摘要应为 5 字节，收到 1 字节";
    // Clearing the screen waits for no reply, so a reply after it has nothing to answer.
    QTest::newRow("reply nobody waits for") << QList<Step>{Packet("FD 02 00 00 DD CC BB AA"), Reply("00")} << "应答"
                                            << "没有命令在等待应答";
    // A chunk is only expected after an upload command has been answered with FC.
    QTest::newRow("payload without an upload") << QList<Step>{Packet("FD 02 00 00 DD CC BB AA"), kChunk} << "图象数据"
                                               << "没有上传命令在等待数据";
}

void TestTrafficDecode::malformed() {
    QFETCH(QList<Step>, steps);
    QFETCH(QString, name);
    QFETCH(QString, problem);
    const TrafficDecode decode = DecodeAll(steps);
    // Only the name and the problem are compared, and the fields of a malformed packet are left
    // unchecked.
    QCOMPARE(decode.name, name);
    QCOMPARE(decode.problem, problem);
}

void TestTrafficDecode::codeSixteenDependsOnTheWorkingMode() {
    const Step upload16 = Packet("FD 16 00 02 12 21 DD CC BB AA");
    // A fresh decoder takes code 16 as text, which needs at least 4 data bytes, so the 2-byte
    // upload is reported as too short.
    const TrafficDecode before = DecodeAll({upload16});
    QCOMPARE(before.name, QStringLiteral("显示文字"));
    QCOMPARE(before.problem, QStringLiteral("数据应至少为 4 字节，实际 2 字节"));

    const Step setMode = Packet("FD 0C 00 02 00 05 DD CC BB AA");
    // After the mode request 00 05 and its 00 echo, the same bytes 12 21 read as a 16x16 font, and
    // 13 reads as 32x32.
    const TrafficDecode after = DecodeAll({setMode, Reply("00"), upload16});
    QCOMPARE(after.name, QStringLiteral("发送字库"));
    QCOMPARE(after.fields, QStringLiteral("字库=16x16"));
    const TrafficDecode upload32 = DecodeAll({setMode, Reply("00"), Packet("FD 16 00 01 13 DD CC BB AA")});
    QCOMPARE(upload32.fields, QStringLiteral("字库=32x32"));
    // On such a terminal text in 16 x 32 keeps its meaning.
    const TrafficDecode text = DecodeAll({setMode, Reply("00"), Packet("FD 16 00 06 0A 00 14 00 41 00 DD CC BB AA")});
    // The 6-byte text packet still decodes in mode, as 16x32 text at X=10, Y=20.
    QCOMPARE(text.name, QStringLiteral("显示文字"));
    QCOMPARE(text.fields, QStringLiteral("字体=16x32，X=10，Y=20，文字=\"A\""));
}

void TestTrafficDecode::layoutWithoutLengthFieldIsLearned() {
    // FD 05 00 02 … without the length field reads, with it, as a length of 2 that disagrees.
    const TrafficDecode colours = DecodeAll({Packet("FD 02 DD CC BB AA"), Packet("FD 05 00 02 FF FF DD CC BB AA")});
    QCOMPARE(colours.name, QStringLiteral("设置颜色"));
    // The four data bytes give two colours of two bytes each, and both check cleanly once the
    // layout is known.
    QCOMPARE(colours.fields, QStringLiteral("前景=#000010，背景=#FFFFFF"));
    QCOMPARE(colours.problem, QString());
}

QTEST_GUILESS_MAIN(TestTrafficDecode)
#include "test_traffic_decode.moc"
