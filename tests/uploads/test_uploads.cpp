// The bulk uploads over a pseudo-terminal: announcement, ready byte, payload in
// chunks with progress, closing reply, byte order, aborts and write failures.
#include "TestSupport.h"

#include "link/BulkUpload.h"
#include "link/DevLink.h"
#include "link/StopToken.h"

#include <QtTest>

#include <cerrno>
#include <pty.h>
#include <unistd.h>

namespace {

// Frames a command as it goes on the line: 0xFD, the command, the data length as two big-endian
// bytes, the data, then DD CC BB AA. Packet(0x32, Hex("05")) gives FD 32 00 01 05 DD CC BB AA.
QByteArray Packet(quint8 command, const QByteArray& data = {}) {
    QByteArray packet;
    packet.append(char(0xFD)).append(char(command));
    packet.append(char(data.size() >> 8)).append(char(data.size() & 0xFF));
    return packet + data + Hex("DD CC BB AA");
}

QByteArray Payload(int count) {
    QByteArray bytes(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        // Byte i is (7i + 3) mod 256. Since 7 is odd, no value repeats within 256 bytes, so a lost
        // or swapped byte shows up as a mismatch.
        bytes[i] = char((i * 7 + 3) & 0xFF);
    }
    return bytes;
}

quint8* Bytes(QByteArray& bytes) {
    // data() on a non-const array gives writable bytes that belong to this array alone, detached
    // from any copy such as `sent` in pictureUploadChoice.
    return reinterpret_cast<quint8*>(bytes.data());
}

// Lets the worker go at once, records every progress call and can abort at a
// share of the payload or ask for a stop after a number of writes.
class RecordingMonitor : public IUploadMonitor {
public:
    struct Call {
        UploadMode mode;
        int total;
        int sent;
    };

    // Resumes the job at once instead of showing a dialog, and waits up to 60 s for it to finish.
    // m_job is set only during this call, and abortAtPercent relies on it.
    void Watch(CBulkUpload& job) override {
        ++watchCount;
        m_job = &job;
        job.Resume();
        job.WaitFinished(60000);
        m_job = nullptr;
    }
    void Progress(UploadMode mode, int total, int sent) override {
        calls.append({mode, total, sent});
        // sent is widened to 64 bits so that sent * 100 cannot overflow. With 1000 bytes in
        // 10-byte chunks, abortAtPercent 40 aborts on the 40th call, at sent = 400.
        if (abortAtPercent >= 0 && qint64(sent) * 100 / total >= abortAtPercent) {
            m_job->Abort();
        }
        // stopAfterWrites counts progress calls, not bytes: with 3, the stop is requested on the
        // third call.
        if (stop != nullptr && calls.size() == stopAfterWrites) {
            stop->Request();
        }
    }

    QList<Call> calls; // written by the worker, read after the upload has returned
    int watchCount = 0;
    int abortAtPercent = -1;
    CStopToken* stop = nullptr;
    int stopAfterWrites = -1;

private:
    CBulkUpload* m_job = nullptr;
};

// Answers the announcement with the ready byte, takes part of the payload, then hangs up.
class HangupPeer {
public:
    HangupPeer(int announcementSize, int payloadBeforeHangup) {
        char name[256] = {};
        // Unlike ScriptedPeer's master, this one stays blocking, so each read waits for the host.
        if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
            qFatal("openpty failed: %s", strerror(errno));
        }
        m_path = QString::fromLocal8Bit(name);
        // Reads the announcement, writes the ready byte 0xFC, reads payloadBeforeHangup bytes and
        // then closes the master, which the host sees as a hang-up.
        m_thread = std::thread([this, announcementSize, payloadBeforeHangup] {
            ReadBytes(announcementSize);
            const char ready = char(0xFC);
            (void)::write(m_master, &ready, 1);
            ReadBytes(payloadBeforeHangup);
            ::close(m_master);
        });
    }
    ~HangupPeer() {
        // The thread ends once it has read its byte counts, or earlier when a read returns zero or
        // an error.
        m_thread.join();
        ::close(m_slave);
    }
    QString DevicePath() const { return m_path; }

private:
    void ReadBytes(int count) {
        char buffer[512];
        while (count > 0) {
            // Reads at most 512 bytes at a time until count bytes have arrived.
            const ssize_t n = ::read(m_master, buffer, size_t(std::min<int>(count, int(sizeof buffer))));
            if (n <= 0) {
                return;
            }
            count -= int(n);
        }
    }

    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    std::thread m_thread;
};

} // namespace

class TestUploads : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void chunks_data();
    void chunks();
    void pictureUploadChoice_data();
    void pictureUploadChoice();
    void pixelByteOrder_data();
    void pixelByteOrder();
    void replies_data();
    void replies();
    void fontCommands_data();
    void fontCommands();
    void fontWithoutBytesIsRefused();
    void fontModeChangeFailureStopsTheUpload();
    void abortStopsAfterTheCurrentChunk();
    void aStopEndsAPacedUploadWithinFiftyMillisecondsOfLineTime();
    void peerHangingUpFailsTheUpload();

private:
    void Connect(const QString& devicePath, int baud = 921600);

    // The peer and link are created in init and deleted in cleanup for every test function and
    // data row.
    ScriptedPeer* m_peer = nullptr;
    CDevLink* m_link = nullptr;
    RecordingSink m_sink;
    RecordingMonitor m_monitor;
};

void TestUploads::init() {
    // Assigning fresh objects clears the previous row's records.
    m_sink = RecordingSink();
    m_monitor = RecordingMonitor();
    m_peer = new ScriptedPeer;
    m_link = new CDevLink;
    m_link->SetTrafficSink(&m_sink);
    m_link->SetUploadMonitor(&m_monitor);
    // Five read attempts 20 ms apart keep the cases with a missing reply short.
    m_link->SetReadAttempts(5);
    m_link->SetPollInterval(20);
}

void TestUploads::cleanup() {
    // The link goes first, so it closes the device while the peer still holds the other side open.
    delete m_link;
    delete m_peer;
}

void TestUploads::Connect(const QString& devicePath, int baud) {
    // The top rate unless a case is about the rate: uploads are paced at their line time.
    QVERIFY(m_link->Port().Open(devicePath, baud));
    // Only the port is opened, so no information query goes out. The device info is set by hand
    // instead: a non-legacy 320 x 240 terminal with 10 slots and 24 bits per pixel, which cases
    // change as needed.
    CDevInfo& info = m_link->Info();
    info.legacyTerminal = 0;
    info.maxPictures = 10;
    info.width = 320;
    info.height = 240;
    info.hardFont = 0;
    info.SetBitsPixel(24);
}

void TestUploads::chunks_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("chunk");
    QTest::addColumn<int>("writes");
    // A payload goes out in 100 writes of count / 100 bytes, at least one byte each. 153600 gives
    // 1536; 150 gives 1 byte in 150 writes; 10050 gives 100-byte chunks plus a last write of 50.
    QTest::newRow("320 x 240 at 16 bits") << 153600 << 1536 << 100;
    QTest::newRow("1000-byte font library") << 1000 << 10 << 100;
    QTest::newRow("150 bytes one at a time") << 150 << 1 << 150;
    QTest::newRow("a remainder takes one more write") << 10050 << 100 << 101;
}

void TestUploads::chunks() {
    QFETCH(int, count);
    QFETCH(int, chunk);
    QFETCH(int, writes);
    Connect(m_peer->DevicePath());
    QByteArray payload = Payload(count);
    // The whole payload is one step with no reply, so WaitDone and an empty Mismatches prove every
    // byte arrived in order with nothing extra.
    m_peer->Expect(payload);

    QVERIFY(m_link->BulkUpload(Bytes(payload), count, UploadMode::Font));

    QVERIFY(m_peer->WaitDone());
    QVERIFY(m_peer->Mismatches().isEmpty());
    QCOMPARE(m_monitor.calls.size(), writes);
    int previous = 0;
    for (const RecordingMonitor::Call& call : m_monitor.calls) {
        QCOMPARE(call.mode, UploadMode::Font);
        QCOMPARE(call.total, count);
        // Each call advances by one chunk and the last by what is left: for 10050 bytes the 101st
        // call adds 50.
        QCOMPARE(call.sent - previous, std::min(chunk, count - previous));
        previous = call.sent;
    }
    QCOMPARE(previous, count);
    QVERIFY2(m_sink.entries.isEmpty(), "the payload does not go to the communication log");
}

void TestUploads::pictureUploadChoice_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("legacy");
    QTest::addColumn<QByteArray>("announcement");
    QTest::addColumn<QByteArray>("closing");
    QTest::addColumn<QByteArray>("saveCommand");
    QTest::addColumn<QByteArray>("saveEcho");
    // Slot -1, or a slot at or beyond maxPictures (10), only shows the picture with 0x35 and the
    // closing FE. A legacy terminal then saves with a separate 0x32 packet echoed by the slot.
    // Otherwise a 0x31 announcement is closed by the slot byte 05.
    QTest::newRow("slot -1 only shows") << -1 << 0 << Packet(0x35) << Hex("FE") << QByteArray() << QByteArray();
    QTest::newRow("slot beyond capacity only shows")
        << 10 << 0 << Packet(0x35) << Hex("FE") << QByteArray() << QByteArray();
    QTest::newRow("legacy terminal shows, then saves slot 5")
        << 5 << 1 << Packet(0x35) << Hex("FE") << Packet(0x32, Hex("05")) << Hex("05");
    QTest::newRow("query terminal stores in slot 5")
        << 5 << 0 << Packet(0x31, Hex("00 05 01 40 00 F0")) << Hex("05") << QByteArray() << QByteArray();
}

void TestUploads::pictureUploadChoice() {
    QFETCH(int, slot);
    QFETCH(int, legacy);
    QFETCH(QByteArray, announcement);
    QFETCH(QByteArray, closing);
    QFETCH(QByteArray, saveCommand);
    QFETCH(QByteArray, saveEcho);
    Connect(m_peer->DevicePath());
    m_link->Info().legacyTerminal = legacy;
    QByteArray pixels = Payload(300);
    // The copy keeps the pixels as they were before the call, for the peer's expected bytes.
    const QByteArray sent = pixels;
    m_peer->Expect(announcement, Hex("FC"));
    m_peer->Expect(sent, closing);
    if (!saveCommand.isEmpty()) {
        m_peer->Expect(saveCommand, saveEcho);
    }

    QVERIFY(m_link->SendPicture(Bytes(pixels), int(pixels.size()), slot));

    QVERIFY(m_peer->WaitDone());
    QVERIFY2(m_peer->Mismatches().isEmpty(), qPrintable(m_peer->Mismatches().join('\n')));
    // 300 bytes in 100 progress calls, three bytes each.
    QCOMPARE(m_monitor.calls.size(), 100);
    QCOMPARE(m_monitor.calls.first().mode, UploadMode::Picture);
}

void TestUploads::pixelByteOrder_data() {
    QTest::addColumn<int>("bitsPixel");
    QTest::addColumn<QByteArray>("pixels");
    QTest::addColumn<QByteArray>("onTheLine");
    // At 16 bits each byte pair is swapped and an odd last byte goes unchanged; 24-bit pixels go
    // as given.
    QTest::newRow("16-bit pixels go high byte first") << 16 << Hex("12 34 56 78") << Hex("34 12 78 56");
    QTest::newRow("an odd last byte stays") << 16 << Hex("12 34 56") << Hex("34 12 56");
    QTest::newRow("24-bit pixels go as they are") << 24 << Hex("12 34 56 78 9A BC") << Hex("12 34 56 78 9A BC");
}

void TestUploads::pixelByteOrder() {
    QFETCH(int, bitsPixel);
    QFETCH(QByteArray, pixels);
    QFETCH(QByteArray, onTheLine);
    Connect(m_peer->DevicePath());
    m_link->Info().SetBitsPixel(bitsPixel);
    m_peer->Expect(Packet(0x35), Hex("FC"));
    m_peer->Expect(onTheLine, Hex("FE"));

    QVERIFY(m_link->SendPictureOnly(Bytes(pixels), int(pixels.size())));

    QVERIFY(m_peer->WaitDone());
    QVERIFY2(m_peer->Mismatches().isEmpty(), qPrintable(m_peer->Mismatches().join('\n')));
}

void TestUploads::replies_data() {
    QTest::addColumn<QByteArray>("ready");
    QTest::addColumn<QByteArray>("closing");
    QTest::addColumn<bool>("payloadWritten");
    QTest::addColumn<bool>("ok");
    // A ready byte other than FC, or none at all, ends the upload before any payload. After the
    // payload, only FE counts as success.
    QTest::newRow("ready byte FD instead of FC") << Hex("FD") << QByteArray() << false << false;
    QTest::newRow("no ready byte") << QByteArray() << QByteArray() << false << false;
    QTest::newRow("wrong closing reply") << Hex("FC") << Hex("FD") << true << false;
    QTest::newRow("no closing reply") << Hex("FC") << QByteArray() << true << false;
    QTest::newRow("received") << Hex("FC") << Hex("FE") << true << true;
}

void TestUploads::replies() {
    QFETCH(QByteArray, ready);
    QFETCH(QByteArray, closing);
    QFETCH(bool, payloadWritten);
    QFETCH(bool, ok);
    Connect(m_peer->DevicePath());
    QByteArray pixels = Payload(120);
    // The peer must get the announcement, plus the pixels only when it answered FC; nothing else.
    const QByteArray expected = Packet(0x35) + (payloadWritten ? pixels : QByteArray());
    m_peer->Expect(Packet(0x35), ready);
    if (payloadWritten) {
        m_peer->Expect(pixels, closing);
    }

    QCOMPARE(m_link->SendPictureOnly(Bytes(pixels), int(pixels.size())), ok);

    QVERIFY(m_peer->WaitDone());
    QTRY_COMPARE(m_peer->Received(), expected);
    // The monitor is asked to watch only when the payload is written.
    QCOMPARE(m_monitor.watchCount, payloadWritten ? 1 : 0);
    // Only the announcement is logged as sent; the payload stays out of the log.
    QCOMPARE(m_sink.Sent(), QList<QByteArray>{Packet(0x35)});
}

void TestUploads::fontCommands_data() {
    QTest::addColumn<int>("modeSupport");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QByteArray>("announcement");
    // Without mode support, five sizes have a 0x1F announcement and others are refused. A terminal
    // with mode support uses 0x16 and refuses 24 x 24.
    QTest::newRow("16 x 16") << 0 << 16 << 16 << Packet(0x1F, Hex("12 16 61"));
    QTest::newRow("24 x 24") << 0 << 24 << 24 << Packet(0x1F, Hex("14 24 42"));
    QTest::newRow("32 x 32") << 0 << 32 << 32 << Packet(0x1F, Hex("13 32 23"));
    QTest::newRow("12 x 24") << 0 << 12 << 24 << Packet(0x1F, Hex("15 12 24"));
    QTest::newRow("16 x 32") << 0 << 16 << 32 << Packet(0x1F, Hex("16 16 32"));
    QTest::newRow("8 x 16 is refused") << 0 << 8 << 16 << QByteArray();
    QTest::newRow("32 x 16 is refused") << 0 << 32 << 16 << QByteArray();
    QTest::newRow("mode terminal 16 x 16") << 1 << 16 << 16 << Packet(0x16, Hex("12 21"));
    QTest::newRow("mode terminal 32 x 32 in mode 0") << 1 << 32 << 32 << Packet(0x16, Hex("13"));
    QTest::newRow("mode terminal refuses 24 x 24") << 1 << 24 << 24 << QByteArray();
}

void TestUploads::fontCommands() {
    QFETCH(int, modeSupport);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QByteArray, announcement);
    Connect(m_peer->DevicePath());
    m_link->Info().modeSupport = quint8(modeSupport);
    m_link->Info().SetBitsPixel(16);
    const QByteArray library = Payload(1000);
    // A refused size queues no step, so WaitDone returns at once and any byte the link sent would
    // appear in Mismatches.
    if (!announcement.isEmpty()) {
        m_peer->Expect(announcement, Hex("FC"));
        m_peer->Expect(library, Hex("FE"));
    }

    const FontUpload upload{width, height, int(library.size()), reinterpret_cast<const quint8*>(library.constData())};
    QCOMPARE(m_link->SendFont(upload), !announcement.isEmpty());

    QVERIFY(m_peer->WaitDone());
    QVERIFY2(m_peer->Mismatches().isEmpty(), qPrintable(m_peer->Mismatches().join('\n')));
    if (announcement.isEmpty()) {
        QVERIFY2(m_sink.entries.isEmpty(), "nothing is sent for a size without a command");
    } else {
        QCOMPARE(m_monitor.calls.size(), 100);
        QCOMPARE(m_monitor.calls.last().mode, UploadMode::Font);
    }
}

void TestUploads::fontWithoutBytesIsRefused() {
    Connect(m_peer->DevicePath());
    const quint8 byte = 0;
    // A zero length and a null pointer are both refused before anything is written.
    QVERIFY(!m_link->SendFont({16, 16, 0, &byte}));
    QVERIFY(!m_link->SendFont({16, 16, 10, nullptr}));
    QVERIFY(m_sink.entries.isEmpty());
}

void TestUploads::fontModeChangeFailureStopsTheUpload() {
    Connect(m_peer->DevicePath());
    m_link->Info().modeSupport = 1;
    // currentMode 0xFF makes the link send the 0x0C packet before a 32 x 32 font; the reply 01
    // makes the upload fail, and no announcement follows.
    m_link->Info().currentMode = 0xFF;
    m_peer->Expect(Packet(0x0C, Hex("00 05")), Hex("01"));
    const QByteArray library = Payload(128);

    QVERIFY(!m_link->SendFont({32, 32, int(library.size()), reinterpret_cast<const quint8*>(library.constData())}));

    QVERIFY(m_peer->WaitDone());
    QCOMPARE(m_sink.Sent(), QList<QByteArray>{Packet(0x0C, Hex("00 05"))});
}

void TestUploads::abortStopsAfterTheCurrentChunk() {
    Connect(m_peer->DevicePath());
    // Abort comes on the 40th progress call (400 of 1000 bytes in 10-byte chunks). The upload
    // stops after that chunk, so the peer gets exactly the first 400 bytes.
    m_monitor.abortAtPercent = 40;
    QByteArray pixels = Payload(1000);
    const QByteArray firstPart = pixels.left(400);
    m_peer->Expect(Packet(0x35), Hex("FC"));
    m_peer->Expect(firstPart);

    QVERIFY(!m_link->SendPictureOnly(Bytes(pixels), int(pixels.size())));

    QCOMPARE(m_monitor.calls.size(), 40);
    QCOMPARE(m_monitor.calls.last().sent, 400);
    QVERIFY(m_peer->WaitDone());
    QCOMPARE(m_peer->Received(), Packet(0x35) + firstPart);
    // Only the ready byte was read from the terminal; no closing reply is awaited after the abort.
    QCOMPARE(m_sink.Received(), QList<QByteArray>{Hex("FC")});
}

void TestUploads::aStopEndsAPacedUploadWithinFiftyMillisecondsOfLineTime() {
    // A second of line time: a hundredth would be 96 bytes, 50 ms at 9,600 baud is 48.
    Connect(m_peer->DevicePath(), 9600);
    // The token is shared by the link and the monitor. The monitor requests the stop on its third
    // progress call, after 3 * 48 = 144 bytes.
    CStopToken stop;
    m_link->SetStopToken(&stop);
    m_monitor.stop = &stop;
    m_monitor.stopAfterWrites = 3;
    QByteArray pixels = Payload(9600);
    const QByteArray written = pixels.left(3 * 48);
    m_peer->Expect(Packet(0x35), Hex("FC"));
    m_peer->Expect(written);

    QVERIFY(!m_link->SendPictureOnly(Bytes(pixels), int(pixels.size())));

    QCOMPARE(m_monitor.calls.size(), 3);
    QCOMPARE(m_monitor.calls.last().sent, 3 * 48);
    QVERIFY(m_link->PayloadCutShort());
    QVERIFY(m_peer->WaitDone());
    QCOMPARE(m_peer->Received(), Packet(0x35) + written);
    // Nothing more goes out while the stop stands.
    QVERIFY(!m_link->SendPictureOnly(Bytes(pixels), int(pixels.size())));
    // The peer's bytes are unchanged, so the second call wrote nothing, not even an announcement.
    QCOMPARE(m_peer->Received(), Packet(0x35) + written);
}

void TestUploads::peerHangingUpFailsTheUpload() {
    // The announcement is 8 bytes (Packet(0x35) with no data). The peer answers FC and hangs up
    // after 300 bytes of a 100000-byte payload, so the upload cannot reach its 100 progress calls
    // and the port records an error.
    HangupPeer peer(int(Packet(0x35).size()), 300);
    Connect(peer.DevicePath());
    QByteArray pixels = Payload(100000);

    QVERIFY(!m_link->SendPictureOnly(Bytes(pixels), int(pixels.size())));

    QVERIFY(m_monitor.calls.size() < 100);
    QVERIFY(m_link->Port().LastError() != 0);
}

QTEST_GUILESS_MAIN(TestUploads)
#include "test_uploads.moc"
