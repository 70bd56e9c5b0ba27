// The font library record: glyph size from the path, loading, glyph count and sending.
#include "TestSupport.h"

#include "fonts/FontLibrary.h"
#include "link/DevCommands.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Info report given after the glyph size is taken from the file name; %1 takes the width and %2
// the height, filled by arg() in the data rows below.
const QString kNamedSize = QStringLiteral("从字库文件名分析出字体尺寸是：%1 x %2，如果该结果不正确请手动设置字体尺寸"
                                          "（建议用“宽x高”的格式命名文件以便软件自动分析字体尺寸）");
// Info report given when no valid pair is found in the path, so the 32 x 32 default is used.
const QString kDefaultSize = QStringLiteral("不能从字库文件名分析出有效字体尺寸信息，已使用默认值：32 x 32");

// Builds count bytes where byte i is i * 13 + 1 cut to a char, e.g. 1, 14, 27 for the first three,
// so libraries of different length have different content and a stale buffer shows up in
// comparisons.
QByteArray Library(int count) {
    QByteArray bytes(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        bytes[i] = char(i * 13 + 1);
    }
    return bytes;
}

void WriteFile(const QString& path, const QByteArray& content) {
    // Parent folders are made first so rows such as "2010-12/hzk16x16.bin" can be written; a
    // failed or short write aborts the whole run through qFatal instead of letting a test go on
    // with the wrong file.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

} // namespace

class TestFontLibrary : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void parseGlyphSize_data();
    void parseGlyphSize();
    void glyphBytes_data();
    void glyphBytes();
    void sizeFromTheFileName_data();
    void sizeFromTheFileName();
    void glyphCountIgnoresTrailingBytesThatAreStillSent();
    void emptyFileLoadsAndFailsToSend();
    void reloadOnlyForAnotherPathOrSize();
    void unreadableFileReportsTheReason_data();
    void unreadableFileReportsTheReason();
    void sendNeedsATerminalThatTakesFonts();

private:
    // Temporary folder made current for the whole run; it is removed when the test object is
    // destroyed, after cleanupTestCase has switched back.
    QTemporaryDir m_dir;
    // Working folder before the run, restored by cleanupTestCase.
    QString m_previousDir;
};

// Paths are relative to a folder of the test's own so that no digits of a
// temporary folder's name take part in the glyph-size rule.
void TestFontLibrary::initTestCase() {
    // If the temporary folder could not be made, the relative paths below would land in the
    // caller's folder, so the run stops here.
    QVERIFY(m_dir.isValid());
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void TestFontLibrary::cleanupTestCase() {
    QDir::setCurrent(m_previousDir);
}

void TestFontLibrary::parseGlyphSize_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    // A default QSize is invalid, and it matches the value_or(QSize()) in parseGlyphSize when no
    // size is found.
    const QSize none;
    QTest::newRow("x between digits") << "/fonts/hzk16x16.bin" << QSize(16, 16);
    QTest::newRow("capital X with blanks") << "/fonts/ascii 8 X 16.fnt" << QSize(8, 16);
    QTest::newRow("underscore and dash") << "/fonts/font_24-24.bin" << QSize(24, 24);
    QTest::newRow("ampersand with blanks") << "/fonts/lib 12 & 24.bin" << QSize(12, 24);
    QTest::newRow("tabs around the numbers") << "/fonts/lib\t16\tx\t32.bin" << QSize(16, 32);
    // The first digit pair anywhere in the path decides: "2010-12" comes before the name's 16x16,
    // and its 2010 is beyond 128, so no size results and the later pair is not tried.
    QTest::newRow("folder pair comes first and is invalid") << "/fonts/2010-12/hzk16x16.bin" << none;
    QTest::newRow("folder pair comes first and is valid") << "/fonts/24x24/hzk16x16.bin" << QSize(24, 24);
    QTest::newRow("no pair") << "/fonts/hzk16.bin" << none;
    // Width and height must each lie in 4 to 128, both ends included, as the next three rows
    // confirm.
    QTest::newRow("height below 4") << "/fonts/4x3.bin" << none;
    QTest::newRow("smallest") << "/fonts/4x4.bin" << QSize(4, 4);
    QTest::newRow("largest") << "/fonts/128x128.bin" << QSize(128, 128);
    QTest::newRow("width above 128") << "/fonts/129x16.bin" << none;
    // A run of fifteen digits still reads as 16, while sixteen digits give no size at all.
    QTest::newRow("fifteen digits are read") << "/fonts/000000000000016x16.bin" << QSize(16, 16);
    QTest::newRow("a sixteenth digit is cut off") << "/fonts/0000000000000016x16.bin" << none;
    // Only ASCII digits count toward a pair.
    QTest::newRow("full-width digits are not digits") << QStringLiteral("/fonts/１６x１６.bin") << none;
}

void TestFontLibrary::parseGlyphSize() {
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const std::optional<QSize> parsed = ParseGlyphSize(path);
    // An empty optional becomes an invalid QSize so the rows without a size compare against none.
    QCOMPARE(parsed.value_or(QSize()), size);
}

void TestFontLibrary::glyphBytes_data() {
    QTest::addColumn<QSize>("glyph");
    QTest::addColumn<int>("bytesPerRow");
    QTest::addColumn<int>("glyphBytes");
    // Bytes per row are the width rounded up to whole bytes, and glyph bytes are that times the
    // height: 12 x 24 gives 2 * 24 = 48, 5 x 4 gives 1 * 4 = 4.
    QTest::newRow("8 x 8") << QSize(8, 8) << 1 << 8;
    QTest::newRow("12 x 24") << QSize(12, 24) << 2 << 48;
    QTest::newRow("24 x 24") << QSize(24, 24) << 3 << 72;
    QTest::newRow("64 x 128") << QSize(64, 128) << 8 << 1024;
    QTest::newRow("5 x 4 still takes a byte a row") << QSize(5, 4) << 1 << 4;
}

void TestFontLibrary::glyphBytes() {
    QFETCH(QSize, glyph);
    QFETCH(int, bytesPerRow);
    QFETCH(int, glyphBytes);
    CFontLibrary library;
    // Before any glyph size is set, GlyphBytes reports 1.
    QCOMPARE(library.GlyphBytes(), 1);
    QVERIFY(library.SetGlyphSize(glyph.width(), glyph.height()));
    QCOMPARE(library.BytesPerRow(), bytesPerRow);
    QCOMPARE(library.GlyphBytes(), glyphBytes);
}

void TestFontLibrary::sizeFromTheFileName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("glyph");
    QTest::addColumn<QString>("report");
    // An asked size of -1 x -1 means the size is to be taken from the file name.
    QTest::newRow("named size") << "hzk16x16.bin" << QSize(-1, -1) << QSize(16, 16) << kNamedSize.arg(16).arg(16);
    // The folder's pair is found first and is invalid, so the 32 x 32 default applies and
    // kDefaultSize is reported.
    QTest::newRow("folder hides the name") << "2010-12/hzk16x16.bin" << QSize(-1, -1) << QSize(32, 32) << kDefaultSize;
    QTest::newRow("explicit size, no report") << "hzk16x16.bin" << QSize(24, 24) << QSize(24, 24) << QString();
    // A 0 x 24 request is out of range, so it is treated as no request: the name's 16 x 16 is used
    // and reported as in the first row.
    QTest::newRow("explicit size out of range")
        << "hzk16x16.bin" << QSize(0, 24) << QSize(16, 16) << kNamedSize.arg(16).arg(16);
}

void TestFontLibrary::sizeFromTheFileName() {
    QFETCH(QString, path);
    QFETCH(QSize, asked);
    QFETCH(QSize, glyph);
    QFETCH(QString, report);
    WriteFile(path, Library(256));
    CFontLibrary library;
    RecordingReporter reporter;

    // Every row loads; only the resulting size and the report differ.
    QVERIFY(library.LoadFontLibrary(path, asked.width(), asked.height(), reporter));

    QCOMPARE(QSize(library.GlyphWidth(), library.GlyphHeight()), glyph);
    // An empty expected report means nothing at all may be recorded.
    if (report.isEmpty()) {
        QVERIFY(reporter.results.isEmpty());
    } else {
        QCOMPARE(reporter.results.size(), 1);
        QCOMPARE(reporter.LastKind(), ResultKind::Info);
        QCOMPARE(reporter.LastText(), report);
    }
}

void TestFontLibrary::glyphCountIgnoresTrailingBytesThatAreStillSent() {
    // 1000 bytes at 32 bytes per 16 x 16 glyph give 31 whole glyphs (992 bytes) with 8 bytes left
    // over.
    const QByteArray content = Library(1000);
    WriteFile(QStringLiteral("hzk16x16.bin"), content);
    ScriptedPeer peer;
    CDevLink link;
    // Few read attempts and a short poll interval keep each wait for the peer's answer brief.
    link.SetReadAttempts(5);
    link.SetPollInterval(20);
    RecordingReporter reporter;
    CDevCommands commands(link, reporter);
    CFontLibrary library;
    QVERIFY(library.LoadFontLibrary(QStringLiteral("hzk16x16.bin"), 16, 16, reporter));
    QCOMPARE(library.GlyphCount(), 31);

    QVERIFY(link.Port().Open(peer.DevicePath(), 115200));
    // hardFont 0 lets the send go ahead; sendNeedsATerminalThatTakesFonts shows that 1 refuses it.
    link.Info().hardFont = 0;
    // The first write the peer expects is this command frame, answered with FC; then it expects
    // all 1000 bytes, the 8 trailing ones included, answered with FE.
    peer.Expect(Hex("FD 1F 00 03 12 16 61 DD CC BB AA"), Hex("FC"));
    peer.Expect(content, Hex("FE"));
    QVERIFY(library.SendFontLibrary(commands));

    // The peer must have seen every expected write, and each one must have matched byte for byte.
    QVERIFY(peer.WaitDone());
    QVERIFY(peer.Mismatches().isEmpty());
    QCOMPARE(reporter.LastKind(), ResultKind::Success);
    QCOMPARE(reporter.LastText(), QStringLiteral("字库发送完毕 hzk16x16.bin"));
}

void TestFontLibrary::emptyFileLoadsAndFailsToSend() {
    WriteFile(QStringLiteral("empty16x16.bin"), QByteArray());
    ScriptedPeer peer;
    CDevLink link;
    RecordingSink sink;
    link.SetTrafficSink(&sink);
    RecordingReporter reporter;
    CDevCommands commands(link, reporter);
    CFontLibrary library;

    // An empty file still loads and counts as loaded, with zero glyphs.
    QVERIFY(library.LoadFontLibrary(QStringLiteral("empty16x16.bin"), 16, 16, reporter));
    QVERIFY(library.IsLoaded());
    QCOMPARE(library.GlyphCount(), 0);

    QVERIFY(link.Port().Open(peer.DevicePath(), 115200));
    link.Info().hardFont = 0;
    // The send fails before anything reaches the link: the traffic sink stays empty.
    QVERIFY(!library.SendFontLibrary(commands));
    QCOMPARE(reporter.LastKind(), ResultKind::Failure);
    QCOMPARE(reporter.LastText(), QStringLiteral("字库发送失败 empty16x16.bin：字库文件是空的"));
    QVERIFY(sink.entries.isEmpty());
}

void TestFontLibrary::reloadOnlyForAnotherPathOrSize() {
    const QString path = QStringLiteral("reload16x16.bin");
    WriteFile(path, Library(64));
    CFontLibrary library;
    RecordingReporter reporter;
    QVERIFY(library.LoadFontLibrary(path, 16, 16, reporter));
    // The file grows to 128 bytes after the first load.
    WriteFile(path, Library(128));

    // Same path and same size: nothing is read again, so the first 64 bytes are kept.
    QVERIFY(library.LoadFontLibrary(path, 16, 16, reporter));
    QCOMPARE(library.Length(), 64);

    // A different size forces a new read: 128 bytes at 8 bytes per 8 x 8 glyph give 16 glyphs.
    QVERIFY(library.LoadFontLibrary(path, 8, 8, reporter));
    QCOMPARE(library.Length(), 128);
    QCOMPARE(library.Content(), Library(128));
    QCOMPARE(library.GlyphCount(), 16);
    // Loads with explicit valid sizes report nothing.
    QVERIFY(reporter.results.isEmpty());
}

void TestFontLibrary::unreadableFileReportsTheReason_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("missing file") << "missing16x16.bin";
    QTest::newRow("a folder") << "folder16x16";
}

void TestFontLibrary::unreadableFileReportsTheReason() {
    QFETCH(QString, path);
    // Made for the "a folder" row, whose path then names a folder that cannot be read as a file.
    QDir().mkpath(QStringLiteral("folder16x16"));
    WriteFile(QStringLiteral("loaded16x16.bin"), Library(64));
    CFontLibrary library;
    RecordingReporter reporter;
    // A good library is loaded first so the failed load below can be seen to clear it.
    QVERIFY(library.LoadFontLibrary(QStringLiteral("loaded16x16.bin"), 16, 16, reporter));

    QVERIFY(!library.LoadFontLibrary(path, 16, 16, reporter));

    // A failed load leaves the library unloaded and empty instead of keeping the previous content.
    QVERIFY(!library.IsLoaded());
    QCOMPARE(library.Length(), 0);
    QCOMPARE(reporter.LastKind(), ResultKind::Failure);
    const QString prefix = QStringLiteral("打开字库文件错误 ");
    // The failure text is the prefix followed by a reason that is not empty.
    QVERIFY2(reporter.LastText().startsWith(prefix) && reporter.LastText().size() > prefix.size(),
             qPrintable(reporter.LastText()));
    // An empty path also fails.
    QVERIFY(!library.LoadFontLibrary(QString(), 16, 16, reporter));
}

void TestFontLibrary::sendNeedsATerminalThatTakesFonts() {
    WriteFile(QStringLiteral("hard16x16.bin"), Library(64));
    ScriptedPeer peer;
    CDevLink link;
    RecordingSink sink;
    link.SetTrafficSink(&sink);
    RecordingReporter reporter;
    CDevCommands commands(link, reporter);
    CFontLibrary library;

    // Three refusals in turn: nothing loaded, then loaded but the port closed, then the port open
    // with hardFont 1.
    QVERIFY(!library.SendFontLibrary(commands));
    QVERIFY(library.LoadFontLibrary(QStringLiteral("hard16x16.bin"), 16, 16, reporter));
    QVERIFY(!library.SendFontLibrary(commands));
    QVERIFY(link.Port().Open(peer.DevicePath(), 115200));
    link.Info().hardFont = 1;
    QVERIFY(!library.SendFontLibrary(commands));

    // None of the refusals reports anything or puts traffic on the link.
    QVERIFY(reporter.results.isEmpty());
    QVERIFY(sink.entries.isEmpty());
}

// Runs without a GUI application object, since no fonts are drawn here.
QTEST_GUILESS_MAIN(TestFontLibrary)
#include "test_font_library.moc"
