/*
 * Runs the program's CDevLink against a simulated terminal on a pseudo-terminal: each test builds
 * a SimAndLink, connects, issues link commands and then checks the simulator's snapshot state,
 * stored slots or screen pixels. Effects the simulator applies after replying are polled with QTRY
 * checks, while direct replies are checked at once. Upload drives the bulk-transfer handshake by
 * hand through SetPacket, SendPacket, ReadReply and a raw port write, so tests can use exact
 * announce bytes and fault injections. The pixel helpers convert between images and the byte
 * layout the host sends.
 */
#include "TestSupport.h"
#include "link/DevLink.h"
#include "sim/SimFontStore.h"
#include "sim/SimPty.h"

#include <QtTest>

#include <functional>

namespace {

// Screen colours as they appear in the simulator's image, compared with the reference values
// below.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

// Reference values keep red in the low byte and blue in the high byte: SetColor with kRedRef and
// kBlueRef is expected to give kRed on kBlue.
constexpr quint32 kRedRef = 0x0000FF;
constexpr quint32 kGreenRef = 0x00FF00;
constexpr quint32 kBlueRef = 0xFF0000;
constexpr quint32 kWhiteRef = 0xFFFFFF;

// A terminal that reports a short DelayTime, so a reply that never comes costs one second.
SimConfig QuickConfig() {
    SimConfig config;
    config.delayTimeMs = 1000;
    return config;
}

// A simulator on a pseudo-terminal and the real link of the program facing it.
struct SimAndLink {
    // hostConstants lets the link use protocol constants that differ from the simulator's, as
    // commandGuardChecked does. The simulator starts in the constructor, and a failure ends the
    // whole run through qFatal.
    explicit SimAndLink(const SimConfig& config, const protocol::ProtocolConstants& hostConstants = {})
        : sim(config), link(hostConstants) {
        QString error;
        if (!sim.Start(error)) {
            qFatal("simulator: %s", qPrintable(error));
        }
    }
    // Opens at 115200 unless given a rate; baudRateMustMatch relies on a different rate failing.
    bool Connect(int baud = 115200) { return link.Open({baud, sim.DevicePath()}); }
    SimState State() const { return sim.Snapshot().state; }
    QImage Screen() const { return sim.Snapshot().screen; }
    // Replies that must not come are given up quickly.
    void ExpectNoReply() {
        // Detection leaves five read attempts, as the detection test checks; these settings make a
        // missing reply fail much sooner.
        link.SetReadAttempts(3);
        link.SetPollInterval(100);
    }

    CSimPty sim;
    CDevLink link;
};

// The host's side of a bulk upload: announce, wait for 0xFC, write the payload,
// read the closing reply. Returns the closing reply, or nothing when the
// terminal was not ready or the payload could not be written.
std::optional<QByteArray> Upload(CDevLink& link, quint8 command, const QByteArray& announce, const QByteArray& payload,
                                 int closingSize) {
    // Returns nullopt when sending fails, when no single byte comes back, or when that byte is not
    // 0xFC. The payload is then written straight to the port, outside any packet framing.
    link.SetPacket(command, reinterpret_cast<const quint8*>(announce.constData()), int(announce.size()));
    quint8 ready = 0;
    if (!link.SendPacket() || link.ReadReply(&ready, 1) != 1 || ready != 0xFC) {
        return std::nullopt;
    }
    if (!link.Port().Write(reinterpret_cast<const quint8*>(payload.constData()), payload.size())) {
        return std::nullopt;
    }
    QByteArray closing(closingSize, '\0');
    // The result is cut to the bytes actually read, so a missing closing reply gives an empty
    // array that still counts as present, not zeros.
    closing.truncate(link.ReadReply(reinterpret_cast<quint8*>(closing.data()), closingSize));
    return closing;
}

// A picture of this size as the host sends it, with every pixel different from its neighbours.
QByteArray PicturePayload(QSize size, int bitsPixel) {
    QByteArray payload;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (bitsPixel == 16) {
                const quint16 value = quint16(x * 37 + y * 1009);
                payload.append(char(value >> 8));
                payload.append(char(value & 0xFF));
            } else {
                payload.append(char(x));
                payload.append(char(y));
                payload.append(char(x ^ y));
            }
        }
    }
    return payload;
}

// The pixels of an image in the byte order the host sent them.
QByteArray PayloadOf(const QImage& image) {
    QByteArray bytes;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = image.constScanLine(y);
        if (image.format() == QImage::Format_RGB16) {
            const auto* pixels = reinterpret_cast<const quint16*>(row);
            for (int x = 0; x < image.width(); ++x) {
                bytes.append(char(pixels[x] >> 8));
                bytes.append(char(pixels[x] & 0xFF));
            }
        } else {
            bytes.append(reinterpret_cast<const char*>(row), image.width() * 3);
        }
    }
    return bytes;
}

// True when the cell at `at` shows glyph index of library bytes in ink on paper.
bool ShowsGlyph(const QImage& screen, QPoint at, QSize glyph, const QByteArray& library, int index, QRgb ink,
                QRgb paper) {
    // Glyph rows are packed high bit first and padded to whole bytes. Worked: a 12-pixel row takes
    // 2 bytes, so in a 12 x 24 library glyph i starts at byte i * 48.
    const int rowBytes = (glyph.width() + 7) / 8;
    const char* bits = library.constData() + index * rowBytes * glyph.height();
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            const bool ink_ = (quint8(bits[y * rowBytes + x / 8]) & (0x80 >> (x % 8))) != 0;
            // Every pixel of the cell must match exactly: set bits in ink, clear bits in paper.
            if (screen.pixel(at.x() + x, at.y() + y) != (ink_ ? ink : paper)) {
                return false;
            }
        }
    }
    return true;
}

// True as soon as any pixel in the inclusive rectangle has the colour; used where only some ink is
// expected.
bool RegionHas(const QImage& screen, QRect region, QRgb color) {
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            if (screen.pixel(x, y) == color) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class TstSimLink : public QObject {
    Q_OBJECT

private slots:
    void detection_data();
    void detection();
    void colorsClearAndText();
    void backlightModeAndTouch();
    void commandGuardChecked();
    void savesAndShowsPictures();
    void clockIsDrawnAndTicks();
    void pictureUpload_data();
    void pictureUpload();
    void fontUploadThenText_data();
    void fontUploadThenText();
    void baudRateMustMatch();
    void faults_data();
    void faults();
};

void TstSimLink::detection_data() {
    QTest::addColumn<bool>("legacy");
    QTest::addColumn<int>("cmdSizeField");
    QTest::addColumn<int>("bitsPixel");
    QTest::addColumn<int>("expectedSlots");

    // Three terminals that answer the information query, each with 64 slots, and a legacy one that
    // only handshakes and reports none.
    QTest::newRow("information query") << false << 1 << 16 << 64;
    QTest::newRow("information query, 24 bits") << false << 1 << 24 << 64;
    QTest::newRow("information query, no length field") << false << 0 << 16 << 64;
    QTest::newRow("handshake only") << true << 1 << 16 << 0;
}

void TstSimLink::detection() {
    QFETCH(bool, legacy);
    QFETCH(int, cmdSizeField);
    QFETCH(int, bitsPixel);
    QFETCH(int, expectedSlots);
    SimConfig config = QuickConfig();
    config.legacy = legacy;
    config.cmdSizeField = cmdSizeField;
    config.bitsPixel = bitsPixel;
    SimAndLink t(config);

    QVERIFY(t.Connect());
    const CDevInfo& info = t.link.Info();
    QCOMPARE(info.legacyTerminal, legacy ? 1 : 0);
    QCOMPARE(info.maxPictures, expectedSlots);
    // The detailed fields are checked only for terminals that answer the information query.
    if (!legacy) {
        QCOMPARE(QSize(info.width, info.height), QSize(320, 240));
        QCOMPARE(info.bitsPixel, bitsPixel);
        QCOMPARE(info.versionText, QStringLiteral(" 1.5 "));
        QCOMPARE(info.terminalBaud, 115200);
        QCOMPARE(info.maxBaud, 921600);
        QCOMPARE(info.hardFont, 0);
        QCOMPARE(info.cmdSizeField, cmdSizeField);
        QCOMPARE(t.link.ReadAttempts(), 5);
    }
    // Commands after detection use the packet layout the terminal asked for.
    const quint64 before = t.State().commandsRun;
    QVERIFY(t.link.ClearScreen());
    // commandsRun counts commands the simulator accepted, so exactly one more shows the clear
    // arrived in a layout it could parse.
    QTRY_COMPARE(t.State().commandsRun, before + 1);
}

void TstSimLink::colorsClearAndText() {
    SimAndLink t(QuickConfig());
    QVERIFY(t.Connect());

    QVERIFY(t.link.SetColor({kRedRef, kBlueRef}));
    QTRY_COMPARE(t.State().background, kBlue);
    QCOMPARE(t.State().foreground, kRed);
    QVERIFY(t.link.ClearScreen());
    // The bottom-right pixel (319, 239) shows the clear covered the whole 320 x 240 screen.
    QTRY_COMPARE(t.Screen().pixel(319, 239), kBlue);

    QVERIFY(t.link.ShowText({10, 20, {8, 16}, QStringLiteral("A")}));
    // An 8 x 16 glyph is 16 bytes, one per row, so the built-in glyph serves as a library of one
    // at index 0.
    const QByteArray builtIn(reinterpret_cast<const char*>(CSimFontStore::BuiltinGlyph({8, 16}, 'A').bits), 16);
    QTRY_VERIFY(ShowsGlyph(t.Screen(), {10, 20}, {8, 16}, builtIn, 0, kRed, kBlue));

    QVERIFY(t.link.ShowText({0, 100, {6, 10}, QStringLiteral("Hi")}));
    const QByteArray h(reinterpret_cast<const char*>(CSimFontStore::BuiltinGlyph({6, 10}, 'H').bits), 10);
    const QByteArray i(reinterpret_cast<const char*>(CSimFontStore::BuiltinGlyph({6, 10}, 'i').bits), 10);
    QTRY_VERIFY(ShowsGlyph(t.Screen(), {0, 100}, {6, 10}, h, 0, kRed, kBlue));
    // The second character starts 6 pixels to the right, one glyph width.
    QVERIFY(ShowsGlyph(t.Screen(), {6, 100}, {6, 10}, i, 0, kRed, kBlue));

    // Without an uploaded library the wide sizes still draw something in the foreground colour.
    QVERIFY(t.link.ShowText({100, 150, {24, 24}, QStringLiteral("中A")}));
    QTRY_VERIFY(RegionHas(t.Screen(), QRect(100, 150, 24, 24), kRed));
    // The first character fills the first 24 pixels, and A takes the next 12 from x = 124.
    QVERIFY(RegionHas(t.Screen(), QRect(124, 150, 12, 24), kRed));
}

void TstSimLink::backlightModeAndTouch() {
    SimAndLink t(QuickConfig());
    QVERIFY(t.Connect());

    QVERIFY(t.link.BacklightOff());
    QTRY_VERIFY(!t.State().backlightOn);
    QVERIFY(t.link.BacklightOn());
    QVERIFY(t.link.SetBrightness(77));
    QTRY_COMPARE(t.State().brightness, 77);
    QVERIFY(t.State().backlightOn);

    // The terminal reports no working modes, so the host never switches them; ask directly.
    t.link.SetPacket(0x0C, reinterpret_cast<const quint8*>("\xFF\x12"), 2);
    QVERIFY(t.link.SendPacket());
    quint8 echo = 0;
    QCOMPARE(t.link.ReadReply(&echo, 1), 1);
    // The echo and the stored mode both read 0xFF, the first byte sent.
    QCOMPARE(echo, quint8(0xFF));
    QCOMPARE(t.State().mode, quint8(0xFF));

    QVERIFY(t.link.SetTouchMode(3));
    QVERIFY(t.link.TouchCalibrate());
    QVERIFY(t.link.TouchExperience());
    QTRY_COMPARE(t.State().touchExperiences, 1);
    QCOMPARE(t.State().touchCalibrations, 1);
    QCOMPARE(t.State().touchMode, 3);
}

void TstSimLink::commandGuardChecked() {
    // Only the guard bytes the link puts into commands differ. Connect still succeeds, but the
    // simulator refuses all three guarded commands, so the rate stays 115200 and no touch action
    // runs.
    protocol::ProtocolConstants otherFirmware;
    otherFirmware.commandGuard = {0x01, 0x02, 0x03, 0x04};
    SimAndLink t(QuickConfig(), otherFirmware);
    QVERIFY(t.Connect());

    QVERIFY(t.link.SetBaud(57600));
    QVERIFY(t.link.TouchCalibrate());
    QVERIFY(t.link.TouchExperience());
    QTRY_COMPARE(t.State().commandsRefused, quint64(3));
    QCOMPARE(t.State().rate, 115200);
    QCOMPARE(t.State().touchCalibrations, 0);
    QCOMPARE(t.State().touchExperiences, 0);
}

void TstSimLink::savesAndShowsPictures() {
    SimAndLink t(QuickConfig());
    QVERIFY(t.Connect());
    QVERIFY(t.link.SetColor({kWhiteRef, kGreenRef}));
    QVERIFY(t.link.ClearScreen());
    QVERIFY(t.link.ShowText({5, 5, {8, 16}, QStringLiteral("slot 3")}));
    QVERIFY(t.link.SavePicture(3));
    const QImage saved = t.Screen();
    // The slot holds the current screen, and it is the first slot used.
    QCOMPARE(t.sim.Slot(3), saved);
    QCOMPARE(t.State().slotsUsed, 1);

    QVERIFY(t.link.SetColor({kWhiteRef, kRedRef}));
    QVERIFY(t.link.ClearScreen());
    // Waits for the red clear, so the comparison after ShowPicture proves the saved picture
    // replaced it.
    QTRY_COMPARE(t.Screen().pixel(0, 0), kRed);
    QVERIFY(t.link.ShowPicture(3));
    QTRY_COMPARE(t.Screen(), saved);
}

void TstSimLink::clockIsDrawnAndTicks() {
    SimAndLink t(QuickConfig());
    QVERIFY(t.Connect());
    QVERIFY(t.link.SetRtcTime({2026, 12, 31, 23, 59, 58, 4}));
    QVERIFY(t.link.SetRtcFormat({0, 1, 10, 200, kRedRef}));
    // The checked region is eight 8 x 16 cells starting at the position given in the format.
    const QRect clock(10, 200, 8 * 8, 16);
    QTRY_VERIFY(t.State().clockDisplay.on);
    QCOMPARE(t.State().clockDisplay.position, QPoint(10, 200));
    QTRY_VERIFY(RegionHas(t.Screen(), clock, kRed));
    const QImage first = t.Screen().copy(clock);
    // Differing pixels show that the simulator redraws the clock as it ticks.
    QTRY_VERIFY(t.Screen().copy(clock) != first);

    QVERIFY(t.link.CloseRtc());
    QTRY_VERIFY(!t.State().clockDisplay.on);
}

void TstSimLink::pictureUpload_data() {
    QTest::addColumn<int>("bitsPixel");
    QTest::addColumn<bool>("toSlot");
    QTest::newRow("16 bits into slot 7") << 16 << true;
    QTest::newRow("24 bits into slot 7") << 24 << true;
    QTest::newRow("16 bits, shown only") << 16 << false;
}

void TstSimLink::pictureUpload() {
    QFETCH(int, bitsPixel);
    QFETCH(bool, toSlot);
    SimConfig config = QuickConfig();
    config.bitsPixel = bitsPixel;
    SimAndLink t(config);
    QVERIFY(t.Connect());
    const QByteArray payload = PicturePayload({320, 240}, bitsPixel);

    if (toSlot) {
        // Command 0x31 stores into slot 7, and the closing reply echoes that slot number.
        const auto closing = Upload(t.link, 0x31, Hex("00 07 01 40 00 F0"), payload, 1);
        QVERIFY(closing);
        QCOMPARE(ToHex(*closing), QStringLiteral("07"));
        QCOMPARE(PayloadOf(t.sim.Slot(7)), payload);
    } else {
        // Command 0x35 has no announce bytes; the FE reply and the empty slot 7 show that it only
        // draws.
        const auto closing = Upload(t.link, 0x35, {}, payload, 1);
        QVERIFY(closing);
        QCOMPARE(ToHex(*closing), QStringLiteral("FE"));
        QVERIFY(t.sim.Slot(7).isNull());
    }
    // Either way, the screen holds the payload in the byte order it was sent.
    QCOMPARE(PayloadOf(t.Screen()), payload);
}

void TstSimLink::fontUploadThenText_data() {
    QTest::addColumn<QByteArray>("announce");
    QTest::addColumn<QSize>("glyph");
    QTest::addColumn<QSize>("font");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("glyphIndex");

    // U+3001 is GBK A1 A2: the second glyph of a GB2312 library.
    QTest::newRow("16 x 16 Chinese library")
        << Hex("12 16 61") << QSize(16, 16) << QSize(16, 16) << QStringLiteral("、") << 1;
    QTest::newRow("24 x 24 Chinese library")
        << Hex("14 24 42") << QSize(24, 24) << QSize(24, 24) << QStringLiteral("、") << 1;
    QTest::newRow("12 x 24 ASCII library")
        << Hex("15 12 24") << QSize(12, 24) << QSize(12, 24) << QStringLiteral("A") << 0x41;
    QTest::newRow("16 x 32 ASCII library beside 32 x 32 text")
        << Hex("16 16 32") << QSize(16, 32) << QSize(32, 32) << QStringLiteral("A") << 0x41;
}

void TstSimLink::fontUploadThenText() {
    QFETCH(QByteArray, announce);
    QFETCH(QSize, glyph);
    QFETCH(QSize, font);
    QFETCH(QString, text);
    QFETCH(int, glyphIndex);
    SimAndLink t(QuickConfig());
    QVERIFY(t.Connect());

    // Worked: a 12 x 24 glyph is 2 * 24 = 48 bytes. With index 0x41 the library holds 0x43 glyphs,
    // so the wanted glyph is complete with one more after it.
    const int glyphBytes = (glyph.width() + 7) / 8 * glyph.height();
    QByteArray library((glyphIndex + 2) * glyphBytes, '\0');
    for (int i = 0; i < library.size(); ++i) {
        // A varying pattern, so that reading a glyph at a wrong offset would not match.
        library[i] = char((i * 151 + 7) % 256);
    }
    const auto closing = Upload(t.link, 0x1F, announce, library, 1);
    QVERIFY(closing);
    QCOMPARE(ToHex(*closing), QStringLiteral("FE"));
    // The simulator files the library under its glyph size.
    QVERIFY(t.State().fontLibraries.contains(glyph));

    // Background 0 gives black and the foreground is white, which are the ink and paper ShowsGlyph
    // expects.
    QVERIFY(t.link.SetColor({kWhiteRef, 0}));
    // In the last row the text is 32 x 32 but is checked against the 16 x 32 library's glyph.
    QVERIFY(t.link.ShowText({20, 30, {font.width(), font.height()}, text}));
    QTRY_VERIFY(ShowsGlyph(t.Screen(), {20, 30}, glyph, library, glyphIndex, kWhite, kBlack));
}

void TstSimLink::baudRateMustMatch() {
    SimAndLink t(QuickConfig());
    // A wrong rate fails detection, and the same link can still connect afterwards at 115200.
    QVERIFY(!t.Connect(9600));
    QVERIFY(t.Connect(115200));

    QVERIFY(t.link.SetBaud(57600));
    // The new rate stays pending until the simulator restarts; after that only 57600 connects.
    QTRY_COMPARE(t.State().pendingRate, 57600);
    t.sim.Restart();
    QTRY_COMPARE(t.State().rate, 57600);
    t.link.Disconnect();
    QVERIFY(!t.Connect(115200));
    QVERIFY(t.Connect(57600));
    QCOMPARE(t.link.Info().terminalBaud, 57600);
}

// Stored as int in the data rows and cast back in faults().
enum class HostOperation { Detect, SavePicture, PictureUpload };

void TstSimLink::faults_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("legacy");
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("succeeds");

    // Only the quick split is expected to succeed; every other fault must make the operation fail.
    QTest::newRow("no answer to save") << "no-answer@0x32" << false << int(HostOperation::SavePicture) << false;
    QTest::newRow("no answer to the handshake") << "no-answer@0" << true << int(HostOperation::Detect) << false;
    QTest::newRow("wrong ready byte") << "bad-ready" << false << int(HostOperation::PictureUpload) << false;
    QTest::newRow("wrong slot echo") << "bad-echo" << false << int(HostOperation::SavePicture) << false;
    QTest::newRow("stall during the payload") << "stall@100" << false << int(HostOperation::PictureUpload) << false;
    QTest::newRow("hang-up during the payload") << "hangup@100" << false << int(HostOperation::PictureUpload) << false;
    QTest::newRow("handshake in slow pieces") << "split@300" << true << int(HostOperation::Detect) << false;
    QTest::newRow("handshake in quick pieces") << "split@40" << true << int(HostOperation::Detect) << true;
}

void TstSimLink::faults() {
    QFETCH(QString, fault);
    QFETCH(bool, legacy);
    QFETCH(int, operation);
    QFETCH(bool, succeeds);
    SimConfig config = QuickConfig();
    config.resolution = QSize(16, 16); // a payload that fits the line's buffer
    config.legacy = legacy;
    QString error;
    // A fault string that does not parse fails the row with the parser's message before any
    // simulator starts.
    QVERIFY2(ParseSimFault(fault, config.faults, error), qPrintable(error));
    SimAndLink t(config);

    // Detection faults end after Connect; the other operations need a working connection first.
    if (HostOperation(operation) == HostOperation::Detect) {
        QCOMPARE(t.Connect(), succeeds);
        return;
    }
    QVERIFY(t.Connect());
    // Shortens the waits, so a reply that never comes fails quickly.
    t.ExpectNoReply();
    if (HostOperation(operation) == HostOperation::SavePicture) {
        QCOMPARE(t.link.SavePicture(1), succeeds);
        return;
    }
    const auto closing = Upload(t.link, 0x31, Hex("00 01 00 10 00 10"), PicturePayload({16, 16}, 16), 1);
    // Success needs a closing reply of exactly 01 and a filled slot 1; a failed upload must leave
    // slot 1 empty.
    QCOMPARE(closing.has_value() && *closing == Hex("01"), succeeds);
    QVERIFY(!t.sim.Slot(1).isNull() == succeeds);
}

QTEST_MAIN(TstSimLink)
#include "tst_simlink.moc"
