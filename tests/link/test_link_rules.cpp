// Pure rules of the link: baud table, port names, terminal information text,
// protocol settings and the terminal's text encoding.
#include "TestSupport.h"

#include "link/BaudTable.h"
#include "link/DevInfo.h"
#include "link/PortNames.h"
#include "link/Protocol.h"
#include "link/TerminalInfoText.h"
#include "link/TerminalText.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestLinkRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void baudRowsForMask_data();
    void baudRowsForMask();
    void terminalCodes();
    void resolvePortName_data();
    void resolvePortName();
    void terminalInfo_data();
    void terminalInfo();
    void terminalInfoStoresValuesReadBeforeAFailure();
    void commandGuardText_data();
    void commandGuardText();
    void protocolSettingsFallBackToDefaults();
    void terminalTextIsHalfWidthGbkWithTerminator();
};

// BaudRowsForMask returns, in table order, one row for each recognised bit. Here 0x800 selects
// 9600 and 0x20000 selects 115200, kAnyRateCapability yields all 13 rows, and bits matching no
// row, such as 0x1 and 0x10000, add nothing.
void TestLinkRules::baudRowsForMask_data() {
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<QList<int>>("bauds");
    QTest::newRow("9600 and 115200 bits") << quint32(0x00000800 | 0x00020000) << QList<int>{9600, 115200};
    QTest::newRow("any-rate bit") << kAnyRateCapability
                                  << QList<int>{1200,  2400,  4800,   9600,   14400,  19200, 38400,
                                                56000, 57600, 115200, 230400, 460800, 921600};
    QTest::newRow("no bits") << quint32(0) << QList<int>{};
    QTest::newRow("unrelated bits only") << quint32(0x00000001 | 0x00010000) << QList<int>{};
}

void TestLinkRules::baudRowsForMask() {
    QFETCH(quint32, mask);
    QFETCH(QList<int>, bauds);
    QList<int> got;
    // Only the baud column of each returned row is compared, so the order of rows matters but
    // their other fields do not.
    for (const BaudRow& row : BaudRowsForMask(mask)) {
        got.append(row.baud);
    }
    QCOMPARE(got, bauds);
}

void TestLinkRules::terminalCodes() {
    // Rates in the table map to the terminal's own codes, and any rate missing from the table,
    // such as 12345, gives -1.
    QCOMPARE(TerminalCodeForBaud(57600), 8);
    QCOMPARE(TerminalCodeForBaud(115200), 255);
    QCOMPARE(TerminalCodeForBaud(921600), 143);
    QCOMPARE(TerminalCodeForBaud(12345), -1);
    QCOMPARE(int(BaudTable().size()), 13);
    // Every row's textId must load the rate written in decimal, so the row for 9600 loads "9600".
    for (const BaudRow& row : BaudTable()) {
        QCOMPARE(LoadString(row.textId), QString::number(row.baud));
    }
}

// resolves says whether ResolvePortName returns a value at all; path is the expected devicePath,
// and listed says whether the match came from the port list.
void TestLinkRules::resolvePortName_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("resolves");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("listed");
    // Text that is empty or only whitespace resolves to nothing, because trimming leaves no name.
    QTest::newRow("empty") << "" << false << "" << false;
    QTest::newRow("blanks only") << "  \t" << false << "" << false;
    QTest::newRow("listed friendly name, trimmed") << "  USB Serial (ttyUSB0) " << true << "/dev/ttyUSB0" << true;
    // The port list is searched before any naming rule, so a listed friendly name "COM3" maps to
    // its listed path rather than to /dev/ttyS2.
    QTest::newRow("friendly name in COM form wins over the COM rule") << "COM3" << true << "/dev/pts/9" << true;
    // The COM rule applies only to upper case "COM" followed by 1 to 255 without a leading zero,
    // and it maps to ttyS with one less. For example, COM12 maps to /dev/ttyS11 and COM1 to
    // /dev/ttyS0.
    QTest::newRow("COM12") << "COM12" << true << "/dev/ttyS11" << false;
    QTest::newRow("COM1") << "COM1" << true << "/dev/ttyS0" << false;
    QTest::newRow("COM255") << "COM255" << true << "/dev/ttyS254" << false;
    // Any text that misses the COM rule's exact form is treated as a typed device name and gets a
    // /dev/ prefix.
    QTest::newRow("com12 lower case is a typed name") << "com12" << true << "/dev/com12" << false;
    QTest::newRow("COM012 is a typed name") << "COM012" << true << "/dev/COM012" << false;
    QTest::newRow("COM256 is a typed name") << "COM256" << true << "/dev/COM256" << false;
    QTest::newRow("COM0 is a typed name") << "COM0" << true << "/dev/COM0" << false;
    QTest::newRow("bare device name") << "ttyACM1" << true << "/dev/ttyACM1" << false;
    QTest::newRow("full path") << "/dev/serial/by-id/x" << true << "/dev/serial/by-id/x" << false;
    QTest::newRow("RFC 2217 port, trimmed")
        << " rfc2217://127.0.0.1:3001 " << true << "rfc2217://127.0.0.1:3001" << false;
    QTest::newRow("raw TCP port") << "socket://127.0.0.1:3002" << true << "socket://127.0.0.1:3002" << false;
}

void TestLinkRules::resolvePortName() {
    QFETCH(QString, text);
    QFETCH(bool, resolves);
    QFETCH(QString, path);
    QFETCH(bool, listed);
    // The same two-entry port list is used for every row, and it includes a friendly name that
    // looks like a COM name.
    const QList<PortListEntry> ports = {{"USB Serial (ttyUSB0)", "/dev/ttyUSB0"}, {"COM3", "/dev/pts/9"}};
    const std::optional<ResolvedPort> resolved = ResolvePortName(text, ports);
    QCOMPARE(resolved.has_value(), resolves);
    if (resolved) {
        QCOMPARE(resolved->devicePath, path);
        QCOMPARE(resolved->listed, listed);
    }
}

namespace {

// kTypicalReply sets every key. kRequired has Version, Resolution and MaxPictures only; BitsPixel
// is required as well, so rows built on kRequired append it.
const QString kTypicalReply = QStringLiteral("Version = 1.5\nResolution = 320 x 240\nMaxPictures = 64\n"
                                             "BitsPixel = 16\nBaudrate = 115200\nMaxBaud = 921600\n"
                                             "DelayTime = 20000\nHardFont = 0\nCmdSizeField = 1\n");
const QString kRequired = QStringLiteral("Version = 2.1\nResolution = 800 x 480\nMaxPictures = 8\n");

} // namespace

void TestLinkRules::terminalInfo_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<int>>("fields"); // width, height, slots, bits, baud, maxBaud, delay, hardFont, sizeField
    QTest::newRow("typical reply") << kTypicalReply << true
                                   << QList<int>{320, 240, 64, 16, 115200, 921600, 20000, 0, 1};
    // When optional keys are absent, terminalBaud falls back to the 9600 passed to the parser,
    // with maxBaud 115200, delay 15000, hardFont 1 and cmdSizeField 1.
    QTest::newRow("defaults for optional keys") << kRequired + "BitsPixel = 24\n"
                                                << true << QList<int>{800, 480, 8, 24, 9600, 115200, 15000, 1, 1};
    // Keys match regardless of case, blanks around "=" are optional, and the resolution separator
    // may be x or X.
    QTest::newRow("lower case, no blanks, capital X")
        << "version=2.1\nresolution=800X480\nmaxpictures=8\nbitspixel=16\n"
        << true << QList<int>{800, 480, 8, 16, 9600, 115200, 15000, 1, 1};
    QTest::newRow("tabs and blanks before the line feed")
        << "Version\t=\t1.5 \nResolution = 320\tx 240\t\nMaxPictures = 64\nBitsPixel = 16  \n"
        << true << QList<int>{320, 240, 64, 16, 9600, 115200, 15000, 1, 1};
    // Keys match only as whole words. MyVersion, XResolution and MaxPicturesX are ignored, so the
    // separate MaxPictures line supplies 4.
    QTest::newRow("key inside a longer word") << "MyVersion = 1.5\nXResolution = 320 x 240\nMaxPicturesX = 3\n"
                                                 "MaxPictures = 4\nBitsPixel = 16\n"
                                              << true << QList<int>{320, 240, 4, 16, 9600, 115200, 15000, 1, 1};
    // DelayTime is capped at 120000, so 500000 becomes 120000, while a small value such as 100 is
    // kept as is.
    QTest::newRow("DelayTime above the limit") << kRequired + "BitsPixel = 16\nDelayTime = 500000\n"
                                               << true << QList<int>{800, 480, 8, 16, 9600, 115200, 120000, 1, 1};
    QTest::newRow("DelayTime 100") << kRequired + "BitsPixel = 16\nDelayTime = 100\n"
                                   << true << QList<int>{800, 480, 8, 16, 9600, 115200, 100, 1, 1};
    // HardFont 7 is stored as 1, while CmdSizeField 0 stays 0.
    QTest::newRow("HardFont 7 and CmdSizeField 0") << kRequired + "BitsPixel = 16\nHardFont = 7\nCmdSizeField = 0\n"
                                                   << true << QList<int>{800, 480, 8, 16, 9600, 115200, 15000, 1, 0};
    QTest::newRow("largest screen a module has")
        << "Version = 1.0\nResolution = 4096 x 4096\nMaxPictures = 65535\nBitsPixel = 24\n"
        << true << QList<int>{4096, 4096, 65535, 24, 9600, 115200, 15000, 1, 1};
    // MaxPictures is capped at 65535, so 70000 becomes 65535.
    QTest::newRow("MaxPictures beyond the 16-bit slot field")
        << "Version = 1.0\nResolution = 320 x 240\nMaxPictures = 70000\nBitsPixel = 16\n"
        << true << QList<int>{320, 240, 65535, 16, 9600, 115200, 15000, 1, 1};
    // Twenty-digit numbers first saturate and are then clamped. MaxPictures ends at 65535 and
    // DelayTime at 120000, while MaxBaud, which has no tighter cap, ends at INT_MAX.
    QTest::newRow("numbers too long for 64 bits saturate before the clamps")
        << "Version = 1.0\nResolution = 320 x 240\nMaxPictures = 99999999999999999999\nBitsPixel = 16\n"
           "DelayTime = 99999999999999999999\nMaxBaud = 99999999999999999999\n"
        << true << QList<int>{320, 240, 65535, 16, 9600, INT_MAX, 120000, 1, 1};
    // Each side of the resolution must lie from 1 to 4096, otherwise the whole parse fails.
    QTest::newRow("resolution wider than an int") << "Version = 1.0\nResolution = 2147483647 x 1\nMaxPictures = 1\n"
                                                     "BitsPixel = 16\n"
                                                  << false << QList<int>{};
    QTest::newRow("resolution beyond 4096") << "Version = 1.0\nResolution = 20000 x 20000\nMaxPictures = 1\n"
                                               "BitsPixel = 16\n"
                                            << false << QList<int>{};
    QTest::newRow("resolution with a side of 0") << "Version = 1.0\nResolution = 0 x 240\nMaxPictures = 1\n"
                                                    "BitsPixel = 16\n"
                                                 << false << QList<int>{};
    // BitsPixel must be present and only 16 or 24 are accepted, so 32 fails.
    QTest::newRow("no BitsPixel") << kRequired << false << QList<int>{};
    QTest::newRow("BitsPixel 32") << kRequired + "BitsPixel = 32\n" << false << QList<int>{};
    // Every line must end in a bare line feed: a carriage return before it fails, and so does a
    // last line with no line feed.
    QTest::newRow("carriage return before the line feed")
        << "Version = 1.5\r\nResolution = 320 x 240\r\nMaxPictures = 64\r\nBitsPixel = 16\r\n"
        << false << QList<int>{};
    QTest::newRow("no line feed after the last line") << kRequired + "BitsPixel = 16" << false << QList<int>{};
    QTest::newRow("no Resolution") << "Version = 1.5\nMaxPictures = 1\nBitsPixel = 16\n" << false << QList<int>{};
    QTest::newRow("empty") << "" << false << QList<int>{};
}

void TestLinkRules::terminalInfo() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QList<int>, fields);
    CDevInfo info;
    // delay starts at -1 so that a parse which never writes it shows up in the field comparison.
    int delay = -1;
    QCOMPARE(ParseTerminalInfo(text, 9600, info, delay), ok);
    if (!ok) {
        return;
    }
    const QList<int> got = {info.width,   info.height, info.maxPictures, info.bitsPixel,   info.terminalBaud,
                            info.maxBaud, delay,       info.hardFont,    info.cmdSizeField};
    QCOMPARE(got, fields);
    // The pixel format follows the depth: 24 bits gives Format_BGR888 and anything else gives
    // Format_RGB16.
    QCOMPARE(info.pixelFormat, info.bitsPixel == 24 ? QImage::Format_BGR888 : QImage::Format_RGB16);
}

void TestLinkRules::terminalInfoStoresValuesReadBeforeAFailure() {
    CDevInfo info;
    int delay = 0;
    // Fields are written while parsing, so values read before the bad BitsPixel remain.
    // versionText keeps the blanks around "2.1", and bitsPixel still reads 16 rather than the
    // rejected 32.
    QVERIFY(!ParseTerminalInfo(kRequired + "BitsPixel = 32\n", 9600, info, delay));
    QCOMPARE(info.versionText, QStringLiteral(" 2.1 "));
    QCOMPARE(info.width, 800);
    QCOMPARE(info.maxPictures, 8);
    QCOMPARE(info.bitsPixel, 16);
}

void TestLinkRules::commandGuardText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("bytes");
    // A valid guard is exactly four blank-separated two-digit hex bytes, in either case, with
    // extra blanks allowed.
    QTest::newRow("upper case") << "5A A5 5A A5" << true << Hex("5A A5 5A A5");
    QTest::newRow("lower case, extra blanks") << " 01  02 0a ff " << true << Hex("01 02 0A FF");
    QTest::newRow("three bytes") << "01 02 03" << false << QByteArray();
    QTest::newRow("five bytes") << "01 02 03 04 05" << false << QByteArray();
    QTest::newRow("not hexadecimal") << "01 02 03 GG" << false << QByteArray();
    QTest::newRow("byte too large") << "01 02 03 100" << false << QByteArray();
    // Signs, single digits and a 0x prefix are all rejected even though a number parser might
    // accept them.
    QTest::newRow("signs in front of digits") << "+F +0 5A A5" << false << QByteArray();
    QTest::newRow("one digit per byte") << "1 2 3 4" << false << QByteArray();
    QTest::newRow("hexadecimal prefix") << "0x1 02 03 04" << false << QByteArray();
}

void TestLinkRules::commandGuardText() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QByteArray, bytes);
    // The guard is prefilled with ones so the test can prove that a failed parse leaves it
    // untouched.
    std::array<quint8, 4> guard = {1, 1, 1, 1};
    QCOMPARE(protocol::ParseCommandGuard(text, guard), ok);
    if (ok) {
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(guard.data()), 4), bytes);
    } else {
        QCOMPARE(guard, (std::array<quint8, 4>{1, 1, 1, 1}));
    }
}

void TestLinkRules::protocolSettingsFallBackToDefaults() {
    // A temporary INI file keeps the real application settings out of the test.
    QTemporaryDir dir;
    QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
    const protocol::ProtocolConstants defaults;

    settings.setValue("Protocol/HandshakeAck", 17);
    settings.setValue("Protocol/CommandGuard", "01 02 03 04");
    protocol::ProtocolConstants c = protocol::LoadProtocolConstants(settings);
    QCOMPARE(c.handshakeAck, quint8(17));
    QCOMPARE(c.commandGuard, (std::array<quint8, 4>{1, 2, 3, 4}));

    // 256 does not fit the quint8 acknowledgement and "nonsense" is not a guard. Each field falls
    // back to its own default independently of the other.
    settings.setValue("Protocol/HandshakeAck", 256);
    settings.setValue("Protocol/CommandGuard", "nonsense");
    c = protocol::LoadProtocolConstants(settings);
    QCOMPARE(c.handshakeAck, defaults.handshakeAck);
    QCOMPARE(c.commandGuard, defaults.commandGuard);

    // A non-numeric acknowledgement also falls back to the default.
    settings.setValue("Protocol/HandshakeAck", "abc");
    QCOMPARE(protocol::LoadProtocolConstants(settings).handshakeAck, defaults.handshakeAck);
}

void TestLinkRules::terminalTextIsHalfWidthGbkWithTerminator() {
    // Full-width A and the ideographic space become ASCII; 中 is D6 D0 in GBK.
    QCOMPARE(EncodeTerminalText(QStringLiteral("Ａ　中")), Hex("41 20 D6 D0 00"));
    // An empty string still encodes to the single terminator byte.
    QCOMPARE(EncodeTerminalText(QString()), Hex("00"));
    // 2000 characters are cut down to 1024 bytes in total.
    QCOMPARE(EncodeTerminalText(QString(2000, QLatin1Char('x'))).size(), 1024);
    // The byte count is 4, but the result has three characters, because D6 D0 decodes to a single
    // GBK character.
    QCOMPARE(DecodeTerminalText("\xD6\xD0=1", 4), QStringLiteral("中=1"));
}

QTEST_GUILESS_MAIN(TestLinkRules)
#include "test_link_rules.moc"
