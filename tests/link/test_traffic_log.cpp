// Traffic records from a real link: times, pairing, the ring with its filter,
// and the files they are saved as, read back by tshark with our dissector.
#include "TestSupport.h"

#include "link/DevLink.h"
#include "link/TrafficFiles.h"
#include "link/TrafficLog.h"
#include "link/TrafficRecorder.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// A 200-byte picture leads to exactly 100 chunk records, which
// sessionIsRecordedInOrderWithReplyPairs counts.
constexpr int kPayloadSize = 200; // 100 writes of 2 bytes

// A short session against a scripted terminal: clear the screen, save slot 7,
// send a picture for display, and a failure line.
QList<TrafficRecord> RecordSession(CTrafficRecorder& recorder) {
    QList<TrafficRecord> records;
    // The consumer collects every record the recorder sends out, in the order the link produces
    // them.
    recorder.AddConsumer([&records](const TrafficRecord& record) { records.append(record); });
    ScriptedPeer peer;
    CDevLink link;
    if (!ConnectToPeer(link, peer)) {
        return {};
    }
    link.SetTrafficSink(&recorder);
    link.ClearScreen();
    peer.Expect(Hex("FD 02 00 00 DD CC BB AA"));
    peer.Expect(Hex("FD 32 00 02 00 07 DD CC BB AA"), Hex("07"));
    link.SavePicture(7);
    // The peer expects the whole 200-byte picture after FC, then answers with the closing byte FE.
    QByteArray pixels(kPayloadSize, char(0x11));
    peer.Expect(Hex("FD 35 00 00 DD CC BB AA"), Hex("FC"));
    peer.Expect(pixels, Hex("FE"));
    link.SendPictureOnly(reinterpret_cast<quint8*>(pixels.data()), int(pixels.size()));
    // A failure line becomes its own record, named by its text, after all the link traffic.
    recorder.LogFailure(QStringLiteral("接收失败：测试"));
    return records;
}

QByteArray Pcapng(const QList<TrafficRecord>& records, const CTrafficRecorder& recorder) {
    // The writer is given the interface name "ttyTEST" and the recorder's start time, and both are
    // checked in pcapng blocks.
    CTrafficFileWriter writer(TrafficFileFormat::Pcapng, {QStringLiteral("ttyTEST"), recorder.StartMonotonicNs()});
    for (const TrafficRecord& record : records) {
        writer.Add(record);
    }
    return writer.Bytes();
}

quint32 U32(const QByteArray& bytes, int at) {
    // pcapng is read little-endian, as the byte-order magic 0x1A2B3C4D in the section header
    // confirms.
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 U16(const QByteArray& bytes, int at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

struct Block {
    quint32 type;
    QByteArray body;
};

// Splits a pcapng file into blocks; fails the test on a length that does not add up.
QList<Block> Blocks(const QByteArray& file) {
    // Each block is a type, a total length, a body, and the total length again, so the body is
    // length − 12 bytes. A length that is not a multiple of 4, runs past the file, or does not
    // match its trailing copy stops the split with an empty list. Leftover bytes at the end also
    // give an empty list, which fails the block count.
    QList<Block> blocks;
    int at = 0;
    while (at + 12 <= file.size()) {
        const quint32 length = U32(file, at + 4);
        if (length % 4 != 0 || at + int(length) > file.size() || U32(file, at + int(length) - 4) != length) {
            qWarning("block at %d has a wrong length %u", at, length);
            return {};
        }
        blocks.append({U32(file, at), file.mid(at + 8, int(length) - 12)});
        at += int(length);
    }
    return at == file.size() ? blocks : QList<Block>{};
}

// The options of a block body from offset at: code → value.
QMap<int, QByteArray> Options(const QByteArray& body, int at) {
    QMap<int, QByteArray> options;
    // Each option is a 2-byte code, a 2-byte length, and a value padded to 4 bytes: "ttyTEST" (7
    // bytes) moves the offset by 4 + 8 = 12. Code 0 ends the list.
    while (at + 4 <= body.size()) {
        const int code = U16(body, at);
        const int length = U16(body, at + 2);
        if (code == 0) {
            break;
        }
        options.insert(code, body.mid(at + 4, length));
        at += 4 + (length + 3) / 4 * 4;
    }
    return options;
}

TrafficRecord Record(TrafficKind kind, const char* name, int command = -1) {
    TrafficRecord record;
    record.kind = kind;
    // Only replies count as received; packets, chunks and failures are recorded as sent.
    record.direction = kind == TrafficKind::Reply ? TrafficDirection::Received : TrafficDirection::Sent;
    record.decode.name = QString::fromUtf8(name);
    record.decode.command = command;
    return record;
}

} // namespace

class TestTrafficLog : public QObject {
    Q_OBJECT
private slots:
    void sessionIsRecordedInOrderWithReplyPairs();
    void ringDropsTheOldest();
    void filterByDirectionCommandAndText();
    void findWrapsRound();
    void pcapngFieldByField();
    void textAndCsvFiles();
    void tsharkReadsTheNamesAndFieldsBack();
};

void TestTrafficLog::sessionIsRecordedInOrderWithReplyPairs() {
    CTrafficRecorder recorder;
    const QList<TrafficRecord> records = RecordSession(recorder);
    // 107 records: clear screen; save and its echo; upload and ready; 100 chunks; the closing
    // byte; the failure line.
    QCOMPARE(records.size(), 1 + 2 + 2 + 100 + 1 + 1);
    QStringList names;
    for (const TrafficRecord& record : records) {
        QCOMPARE(record.number, qint64(names.size() + 1));
        QVERIFY(record.monotonicNs >= recorder.StartMonotonicNs());
        // Wall time advances exactly as monotonic time does from the recorder's start, so each
        // wall time is the start time plus the monotonic offset.
        QCOMPARE(record.wallNs - recorder.StartWallNs(), record.monotonicNs - recorder.StartMonotonicNs());
        QVERIFY2(!record.IsMalformed(), qPrintable(record.decode.problem));
        names.append(record.decode.name);
    }
    for (int i = 1; i < records.size(); ++i) {
        QVERIFY(records[i].monotonicNs >= records[i - 1].monotonicNs);
    }
    QCOMPARE(names.mid(0, 6), QStringList({"清除屏幕", "保存图象", "区号回显", "发送图象", "就绪", "图象数据"}));
    QCOMPARE(names.mid(105), QStringList({"接收完毕", "接收失败：测试"}));
    // The first chunk is described as chunk 1 of 100. It counts 2 bytes on the line but keeps none
    // of them.
    QCOMPARE(records[5].decode.fields, QStringLiteral("1/100，2 字节"));
    QCOMPARE(records[5].lineBytes, 2);
    QVERIFY(records[5].bytes.isEmpty());

    const TrafficRecord& echo = records[2];
    // A reply's answers field holds the number of the packet it answers, and its latency counts
    // from that packet.
    QCOMPARE(echo.answers, records[1].number);
    QCOMPARE(echo.latencyNs, echo.monotonicNs - records[1].monotonicNs);
    QCOMPARE(records[4].answers, records[3].number);
    // The closing reply answers the upload; the terminal's time counts from the last chunk.
    const TrafficRecord& closing = records[105];
    QCOMPARE(closing.answers, records[3].number);
    QCOMPARE(closing.latencyNs, closing.monotonicNs - records[104].monotonicNs);
    // Records that answer nothing carry 0 and a latency of −1.
    QCOMPARE(records[0].answers, qint64(0));
    QCOMPARE(records[0].latencyNs, qint64(-1));
}

// What a table model on the log hears, in order.
class ChangeRecorder : public ITrafficLogObserver {
public:
    // dropsOldest is true when the ring is full, so a table model can remove its first row before
    // the new one arrives.
    void AboutToAppend(bool dropsOldest) override { events.append(dropsOldest ? "drop+append" : "append"); }
    void Appended() override { events.append("appended"); }
    void AboutToClear() override { events.append("clear"); }
    void Cleared() override { events.append("cleared"); }
    QStringList events;
};

void TestTrafficLog::ringDropsTheOldest() {
    // With a capacity of 3, appending records 1 to 5 leaves 3, 4 and 5. The fourth and fifth
    // appends each drop the oldest first.
    CTrafficLog log(3);
    ChangeRecorder changes;
    log.SetObserver(&changes);
    for (int i = 1; i <= 5; ++i) {
        TrafficRecord record = Record(TrafficKind::Packet, "清除屏幕");
        record.number = i;
        log.Append(std::move(record));
    }
    QCOMPARE(log.Size(), 3);
    QCOMPARE(log.At(0).number, qint64(3));
    QCOMPARE(log.At(2).number, qint64(5));
    log.Clear();
    QVERIFY(log.IsEmpty());
    QCOMPARE(changes.events, QStringList({"append", "appended", "append", "appended", "append", "appended",
                                          "drop+append", "appended", "drop+append", "appended", "clear", "cleared"}));
}

void TestTrafficLog::filterByDirectionCommandAndText() {
    CTrafficLog log;
    log.Append(Record(TrafficKind::Packet, "清除屏幕", 0x02));
    log.Append(Record(TrafficKind::Packet, "保存图象", 0x32));
    TrafficRecord echo = Record(TrafficKind::Reply, "区号回显", 0x32);
    echo.bytes = QByteArray(1, char(0x07));
    log.Append(echo);
    log.Append(Record(TrafficKind::Failure, "接收失败"));

    TrafficFilter all;
    QCOMPARE(log.FilteredRows(all), std::vector<int>({0, 1, 2, 3}));
    TrafficFilter received;
    // With sent and notes off, the failure line and both packets drop out, leaving the reply.
    received.sent = false;
    received.notes = false;
    QCOMPARE(log.FilteredRows(received), std::vector<int>({2}));
    TrafficFilter save;
    save.command = 0x32;
    // Filtering by command 0x32 keeps the save packet and the echo that answers it.
    QCOMPARE(log.FilteredRows(save), std::vector<int>({1, 2}));
    TrafficFilter hex;
    hex.text = QStringLiteral("07");
    // The text "07" matches the echo's hex bytes, not any name.
    QCOMPARE(log.FilteredRows(hex), std::vector<int>({2}));
    TrafficFilter name;
    name.text = QStringLiteral("失败");
    QCOMPARE(log.FilteredRows(name), std::vector<int>({3}));
}

void TestTrafficLog::findWrapsRound() {
    CTrafficLog log;
    for (const char* name : {"清除屏幕", "设置颜色", "清除屏幕"}) {
        log.Append(Record(TrafficKind::Packet, name));
    }
    TrafficFilter clear;
    clear.text = QStringLiteral("清除");
    // From −1 the search starts at row 0. From the last match it wraps round to the first. With
    // the third argument true it searches backwards, so from 0 it wraps to row 2. No match gives
    // −1.
    QCOMPARE(log.FindNext(clear, -1, false), 0);
    QCOMPARE(log.FindNext(clear, 0, false), 2);
    QCOMPARE(log.FindNext(clear, 2, false), 0);
    QCOMPARE(log.FindNext(clear, 0, true), 2);
    TrafficFilter none;
    none.text = QStringLiteral("背光");
    QCOMPARE(log.FindNext(none, 0, false), -1);
}

void TestTrafficLog::pcapngFieldByField() {
    CTrafficRecorder recorder;
    const QList<TrafficRecord> records = RecordSession(recorder);
    QVERIFY(!records.isEmpty());
    const QList<Block> blocks = Blocks(Pcapng(records, recorder));
    // The file holds a section header and one interface description, then one block for each
    // record.
    QCOMPARE(blocks.size(), 2 + records.size());

    QCOMPARE(blocks[0].type, 0x0A0D0D0Au);
    QCOMPARE(U32(blocks[0].body, 0), 0x1A2B3C4Du);
    QCOMPARE(U16(blocks[0].body, 4), quint16(1));
    // Version 1.0 of the pcapng section header.
    QCOMPARE(U16(blocks[0].body, 6), quint16(0));

    QCOMPARE(blocks[1].type, 1u);
    // 147 is the first user-defined link type. Option 9 set to 9 gives nanosecond timestamps, and
    // option 2 gives the interface name.
    QCOMPARE(U16(blocks[1].body, 0), quint16(147));
    const QMap<int, QByteArray> interface = Options(blocks[1].body, 8);
    QCOMPARE(interface.value(9), QByteArray(1, char(9)));
    QCOMPARE(interface.value(2), QByteArray("ttyTEST"));

    for (int i = 0; i < records.size(); ++i) {
        const TrafficRecord& record = records[i];
        const QByteArray& body = blocks[2 + i].body;
        // Each record is an enhanced packet block on interface 0, with the timestamp split into
        // high and low 32-bit words.
        QCOMPARE(blocks[2 + i].type, 6u);
        QCOMPARE(U32(body, 0), 0u);
        const quint64 time = (quint64(U32(body, 4)) << 32) | U32(body, 8);
        QCOMPARE(time, quint64(record.wallNs));
        const int captured = int(U32(body, 12));
        QCOMPARE(captured, int(record.bytes.size()));
        // The captured length is the kept bytes, and the original length is lineBytes, so chunks
        // show 0 captured out of 2.
        QCOMPARE(int(U32(body, 16)), record.lineBytes);
        QCOMPARE(body.mid(20, captured), record.bytes);
        const QMap<int, QByteArray> options = Options(body, 20 + (captured + 3) / 4 * 4);
        // The flags option encodes direction: 1 for a received reply, 2 for anything sent, and 0
        // or absent for a failure. A failure's text is kept in the comment option, code 1.
        const quint32 expectedFlags = record.kind == TrafficKind::Reply     ? 1u
                                      : record.kind == TrafficKind::Failure ? 0u
                                                                            : 2u;
        QCOMPARE(options.contains(2) ? U32(options.value(2), 0) : 0u, expectedFlags);
        if (record.kind == TrafficKind::Failure) {
            QCOMPARE(QString::fromUtf8(options.value(1)), record.decode.name);
        }
    }
}

void TestTrafficLog::textAndCsvFiles() {
    TrafficRecord record = Record(TrafficKind::Reply, "区号回显", 0x32);
    record.number = 3;
    record.monotonicNs = 1500000;
    record.wallNs = 1798761600000000000 + 1500000; // 2027-01-01 00:00:00.0015 UTC
    record.bytes = QByteArray(1, char(0x07));
    record.lineBytes = 1;
    record.decode.fields = QStringLiteral("区=7");
    record.decode.problem = QStringLiteral("回显区 7, \"x\"");
    record.answers = 2;
    record.latencyNs = 1234567;

    // Times are shown relative to a start of 1000000 ns, so 1500000 appears as since_start
    // 0.000500.
    CTrafficFileWriter csv(TrafficFileFormat::Csv, {QString(), 1000000});
    csv.Add(record);
    const QList<QByteArray> lines = csv.Bytes().split('\n');
    // Lines end in CRLF, so splitting on '\n' leaves the '\r' on each line.
    QCOMPARE(lines[0], QByteArray("number,time,since_start_s,direction,name,fields,problem,answers,latency_ms,"
                                  "line_bytes,hex\r"));
    // The latency of 1234567 ns shows as 1.235 ms. The problem contains a comma and quotes, so it
    // is quoted with its quotes doubled.
    QCOMPARE(QString::fromUtf8(lines[1]),
             QStringLiteral("3,2027-01-01T00:00:00.001500000Z,0.000500,received,区号回显,区=7,"
                            "\"回显区 7, \"\"x\"\"\",2,1.235,1,07\r"));

    const QString text = TrafficTextLine(record, 1000000);
    QVERIFY2(
        text.endsWith(QStringLiteral("+0.000500  <  区号回显  区=7  应答 #2 1.235 ms  错误：回显区 7, \"x\"  | 07")),
        qPrintable(text));
    // The format is chosen by extension, ignoring case; any other extension gives Text.
    QCOMPARE(TrafficFileFormatForPath(QStringLiteral("/tmp/a.PCAPNG")), TrafficFileFormat::Pcapng);
    QCOMPARE(TrafficFileFormatForPath(QStringLiteral("a.csv")), TrafficFileFormat::Csv);
    QCOMPARE(TrafficFileFormatForPath(QStringLiteral("a.log")), TrafficFileFormat::Text);
}

void TestTrafficLog::tsharkReadsTheNamesAndFieldsBack() {
    const QString tshark = QStandardPaths::findExecutable(QStringLiteral("tshark"));
    if (tshark.isEmpty()) {
        QSKIP("tshark is not installed (scripts/setup installs it)");
    }
    CTrafficRecorder recorder;
    const QList<TrafficRecord> records = RecordSession(recorder);
    QVERIFY(!records.isEmpty());
    const QByteArray pcapng = Pcapng(records, recorder);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("session.pcapng"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(pcapng), pcapng.size());
    file.close();

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // HOME points at the temporary directory, so tshark looks for its per-user settings in an
    // empty place.
    environment.insert(QStringLiteral("HOME"), dir.path());
    process.setProcessEnvironment(environment);
    // -X loads the Lua dissector from the source tree, and -T fields prints name, fields and
    // problem for each packet, separated by tabs.
    process.start(tshark,
                  {QStringLiteral("-r"), path, QStringLiteral("-X"),
                   QStringLiteral("lua_script:" VKT_SOURCE_DIR "/packaging/wireshark/vkt-a.lua"), QStringLiteral("-T"),
                   QStringLiteral("fields"), QStringLiteral("-e"), QStringLiteral("vkta.name"), QStringLiteral("-e"),
                   QStringLiteral("vkta.fields"), QStringLiteral("-e"), QStringLiteral("vkta.problem")});
    QVERIFY(process.waitForFinished(60000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // tshark must print exactly one line for each record, failures included.
    QCOMPARE(lines.size(), records.size());
    for (int i = 0; i < records.size(); ++i) {
        // Name, fields and (for none of these) a problem, as the program decoded them.
        QCOMPARE(lines[i], records[i].decode.name + QLatin1Char('\t') + records[i].decode.fields + QLatin1Char('\t'));
    }
}

QTEST_GUILESS_MAIN(TestTrafficLog)
#include "test_traffic_log.moc"
