// vkt-lcd-cli make-font as a user runs it, and the made libraries drawing text
// on the simulated terminal.
#include "TestSupport.h"

#include "SimTestSupport.h"
#include "fonts/FontMaker.h"
#include "sim/SimPty.h"

#include <QFontDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The installed family that most cases draw with; those cases skip when the family is missing.
const QString kFamily = QStringLiteral("WenQuanYi Micro Hei");

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

class TestCliMakeFont : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void usageErrors_data();
    void usageErrors();
    void aFontThatCannotBeUsedFailsWithItsReason();
    void fontFilesAreCheckedBeforeTheyAreRead_data();
    void fontFilesAreCheckedBeforeTheyAreRead();
    void madeLibrariesDrawTextOnTheTerminal_data();
    void madeLibrariesDrawTextOnTheTerminal();
    void aMissingOutputFolderIsMade_data();
    void aMissingOutputFolderIsMade();
    void aLibraryFromAFontFileIsTheWindowsBitForBit();

private:
    Run Cli(const QStringList& arguments);

    // Created once and shared by every case. It holds the config and runtime folders, the made
    // libraries and the "2010-12" folder.
    std::unique_ptr<QTemporaryDir> m_home = FolderWithoutSizePair();
};

void TestCliMakeFont::initTestCase() {
    QVERIFY(m_home->isValid());
    // The case "a folder whose name holds a pair" needs this existing folder. The tool refuses it
    // with "must be the glyph size" instead of writing into it.
    QVERIFY(QDir(m_home->path()).mkpath("2010-12"));
}

Run TestCliMakeFont::Cli(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", m_home->filePath("config"));
    // The runtime folder is also pointed into the temporary folder, so the tool needs nothing from
    // the user's session.
    env.insert("XDG_RUNTIME_DIR", m_home->path());
    // The tool needs no display for fonts: it chooses its own platform.
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VKT_CLI_PATH), arguments);
    // A run that takes longer than 60 s is read as it stands, with whatever exit code QProcess
    // reports.
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void TestCliMakeFont::usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    const QString out = m_home->filePath("lib_16x16.bin");
    // A missing --font, --size or output all report the same "expected --font" message, which
    // names every required part.
    QTest::newRow("no font") << QStringList{"make-font", "--size", "16x16", out} << "expected --font";
    QTest::newRow("no size") << QStringList{"make-font", "--font", kFamily, out} << "expected --font";
    QTest::newRow("no output") << QStringList{"make-font", "--font", kFamily, "--size", "16x16"} << "expected --font";
    QTest::newRow("two outputs") << QStringList{"make-font", "--font", kFamily, "--size", "16x16", out, out}
                                 << "too many arguments";
    // Each side must lie between 4 and 128, so a height of 129 is refused.
    QTest::newRow("size out of range") << QStringList{"make-font", "--font", kFamily, "--size", "16x129", out}
                                       << "both sides 4 to 128";
    QTest::newRow("unknown charset") << QStringList{"make-font", "--font",    kFamily, "--size",
                                                    "16x16",     "--charset", "big5",  out}
                                     << "must be gb2312 or ascii";
    QTest::newRow("option without its value") << QStringList{"make-font", out, "--font"} << "--font needs a value";
    QTest::newRow("unknown option") << QStringList{"make-font", "--bold", out} << "unknown make-font option";
    // 16x16 implies GB2312 and 12x24 implies ASCII, as the library names below show. A 24x32 shape
    // belongs to neither charset, so it needs --charset.
    QTest::newRow("a shape of no character set")
        << QStringList{"make-font", "--font", kFamily, "--size", "24x32", m_home->filePath("lib_24x32.bin")}
        << "give --charset";
    // An output file name must carry the glyph size: hzk.bin has none, and hzk24x24.bin has a
    // different size.
    QTest::newRow("name without the size")
        << QStringList{"make-font", "--font", kFamily, "--size", "16x16", m_home->filePath("hzk.bin")}
        << "must be the glyph size";
    QTest::newRow("name with another size")
        << QStringList{"make-font", "--font", kFamily, "--size", "16x16", m_home->filePath("hzk24x24.bin")}
        << "must be the glyph size";
    QTest::newRow("a folder whose name holds a pair")
        << QStringList{"make-font", "--font", kFamily, "--size", "16x16", m_home->filePath("2010-12")}
        << "must be the glyph size";
}

void TestCliMakeFont::usageErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    const Run run = Cli(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    // Every usage error also prints the make-font usage line.
    QVERIFY2(run.err.contains("usage: vkt-lcd-cli [OPTIONS] make-font"), qPrintable(run.err));
}

void TestCliMakeFont::aFontThatCannotBeUsedFailsWithItsReason() {
    const QString out = m_home->filePath("none_16x16.bin");
    Run run = Cli({"make-font", "--font", "No Such Family Here", "--size", "16x16", out});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("生成字库失败：系统中没有安装字体“No Such Family Here”"), qPrintable(run.err));
    // A failed run leaves no partial output file behind.
    QVERIFY(!QFileInfo::exists(out));

    // A folder cannot be made inside a plain file.
    QFile plain(m_home->filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The output's parent would have to be made as a folder where a plain file already stands.
    run = Cli({"make-font", "--font", kFamily, "--size", "16x16", m_home->filePath("plain/lib_16x16.bin")});
    // This is only judged when the family is installed; without it, the run fails on the font
    // first, as the case above shows.
    if (QFontDatabase::families().contains(kFamily)) {
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("保存字库失败 无法建立文件夹 " + m_home->filePath("plain")), qPrintable(run.err));
    }
}

void TestCliMakeFont::fontFilesAreCheckedBeforeTheyAreRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("larger than any font") << "sparse" << QStringLiteral("最多可用");
    QTest::newRow("a pipe") << "pipe" << QStringLiteral("不是普通文件");
}

// A font file is read whole: a huge one is refused by its size, a pipe never opened.
void TestCliMakeFont::fontFilesAreCheckedBeforeTheyAreRead() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString font = m_home->filePath(kind + ".ttf");
    // Clears any file left by an earlier run, since mkfifo fails on an existing path.
    QFile::remove(font);
    if (kind == "pipe") {
        // Opening a FIFO for reading blocks until a writer appears, so the tool must refuse it by
        // its type without opening it.
        QVERIFY(::mkfifo(QFile::encodeName(font).constData(), 0600) == 0);
    } else {
        QFile file(font);
        // The file is stretched to 100 MiB (100 << 20 = 104,857,600 bytes) without writing its
        // contents, so only its size can betray it.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64(100) << 20));
    }
    const QString out = m_home->filePath("refused_16x16.bin");

    const Run run = Cli({"make-font", "--font", font, "--size", "16x16", out});

    QCOMPARE(run.exitCode, 1);
    // The message names both the refused file and the reason it was refused.
    QVERIFY2(run.err.contains(font) && run.err.contains(reason), qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(out));
    QFile::remove(font);
}

void TestCliMakeFont::aMissingOutputFolderIsMade_data() {
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("made");
    const QString library = QStringLiteral("WenQuanYiMicroHei_16x16_gb2312.bin");
    // A trailing slash, or a name such as fonts-b that carries no size, is treated as a folder.
    // The tool creates it and names the library family_size_charset inside it, with the family's
    // spaces dropped.
    QTest::newRow("trailing slash") << "fonts-a/" << "fonts-a/" + library;
    QTest::newRow("a path without the size") << "fonts-b" << "fonts-b/" + library;
    QTest::newRow("nested, trailing slash") << "fonts-c/deeper/" << "fonts-c/deeper/" + library;
    // A file name that carries the size is used as given, and its missing folder is created.
    QTest::newRow("a file in a missing folder") << "fonts-d/lib_16x16.bin" << "fonts-d/lib_16x16.bin";
}

void TestCliMakeFont::aMissingOutputFolderIsMade() {
    QFETCH(QString, out);
    QFETCH(QString, made);
    if (!QFontDatabase::families().contains(kFamily)) {
        QSKIP("WenQuanYi Micro Hei is not installed (scripts/setup installs fonts-wqy-microhei)");
    }
    const Run run = Cli({"make-font", "--font", kFamily, "--size", "16x16", m_home->filePath(out)});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains("字库生成完毕 " + m_home->filePath(made)), qPrintable(run.out));
    QVERIFY(QFileInfo(m_home->filePath(made)).size() > 0);
}

// The tool renders a font file's glyphs while it starts (a head start the
// window does not take); the bits are the window's all the same.
void TestCliMakeFont::aLibraryFromAFontFileIsTheWindowsBitForBit() {
    const QString wqy = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    if (!QFileInfo::exists(wqy)) {
        QSKIP("WenQuanYi Micro Hei is not installed (scripts/setup installs fonts-wqy-microhei)");
    }
    const QString out = m_home->filePath(QStringLiteral("file_16x16.bin"));
    const Run run = Cli({"make-font", "--font", wqy, "--size", "16x16", out});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    MadeFontLibrary library;
    QString error;
    // The same font file, size and charset rendered in this process must give the same bytes that
    // the tool wrote.
    QVERIFY2(MakeFontLibrary(wqy, QSize(16, 16), GlyphCharset::Gb2312, library, error), qPrintable(error));
    QCOMPARE(file.readAll(), library.bytes);
}

void TestCliMakeFont::madeLibrariesDrawTextOnTheTerminal_data() {
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("glyphs");
    QTest::addColumn<QString>("charsetName");
    QTest::newRow("16 x 16 GB2312") << "16x16"
                                    << "你好" << QList<int>{3356, 2384} << "gb2312";
    // In the ASCII library a glyph's index is its character code: 'H' is 72 and 'i' is 105.
    QTest::newRow("12 x 24 ASCII") << "12x24"
                                   << "Hi" << QList<int>{'H', 'i'} << "ascii";
}

void TestCliMakeFont::madeLibrariesDrawTextOnTheTerminal() {
    QFETCH(QString, size);
    QFETCH(QString, text);
    QFETCH(QList<int>, glyphs);
    QFETCH(QString, charsetName);
    if (!QFontDatabase::families().contains(kFamily)) {
        QSKIP("WenQuanYi Micro Hei is not installed (scripts/setup installs fonts-wqy-microhei)");
    }
    // Given a folder, the tool names the library itself, with its size.
    Run run = Cli({"make-font", "--font", kFamily, "--size", size, m_home->path()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QString path = m_home->filePath(QStringLiteral("WenQuanYiMicroHei_%1_%2.bin").arg(size, charsetName));
    QVERIFY2(run.out.contains("字库生成完毕 " + path), qPrintable(run.out));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray library = file.readAll();
    const QStringList sides = size.split('x');
    const QSize glyphSize(sides[0].toInt(), sides[1].toInt());
    // Rows are padded to whole bytes: 12 pixels take 2 bytes, so a 12x24 glyph is 48 bytes and a
    // 16x16 glyph is 32.
    const int rowBytes = (glyphSize.width() + 7) / 8;
    const int glyphBytes = rowBytes * glyphSize.height();

    SimConfig config = TopRateConfig();
    config.delayTimeMs = 2000;
    CSimPty sim{config};
    QString error;
    QVERIFY2(sim.Start(error), qPrintable(error));
    const QStringList port{"--port", sim.DevicePath(), "--baud", QString::number(kTopTestBaud)};
    // The library goes out as any other: its size comes from its name.
    run = Cli(port + QStringList{"font", path});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The upload finishes asynchronously, so this polls until the simulator holds a library of
    // this glyph size.
    QTRY_VERIFY(sim.Snapshot().state.fontLibraries.contains(glyphSize));
    // White ink on black makes every inked pixel bright, which the qGray > 128 test below relies
    // on.
    run = Cli(port + QStringList{"color", "#FFFFFF", "#000000"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    run = Cli(port + QStringList{"text", "0", "0", size, text});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Waits until the text command has reached the simulator before its screen is read.
    QTRY_VERIFY2(sim.Snapshot().state.lastCommand.contains("文字"), qPrintable(sim.Snapshot().state.lastCommand));

    const QImage screen = sim.Snapshot().screen;
    CGlyphRenderer renderer;
    QVERIFY(renderer.Open(kFamily, glyphSize, *CharsetFromName(charsetName), error));
    for (int i = 0; i < glyphs.size(); ++i) {
        // Glyph i starts at its index times the glyph size; for 你 in the 16x16 library that is
        // 3356 × 32 = 107,392 bytes.
        const auto* bits = reinterpret_cast<const uchar*>(library.constData()) + qsizetype(glyphs[i]) * glyphBytes;
        // The glyph at the character's place is the character's own.
        QByteArray own(glyphBytes, '\0');
        // Rendering the character independently checks that the byte offset really lands on this
        // character's glyph.
        QVERIFY(renderer.Render(text.mid(i, 1), reinterpret_cast<uchar*>(own.data())));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(bits), glyphBytes), own);
        int inkPixels = 0;
        for (int y = 0; y < glyphSize.height(); ++y) {
            for (int x = 0; x < glyphSize.width(); ++x) {
                // Bits run from the most significant bit: x = 9 falls in byte 1 of the row, with
                // mask 0x80 >> 1 = 0x40.
                const bool ink = bits[y * rowBytes + x / 8] & (0x80 >> (x % 8));
                // Characters are drawn side by side from 0,0, so glyph i starts at x = i × width;
                // the second 12x24 glyph starts at x = 12.
                const bool shown = qGray(screen.pixel(i * glyphSize.width() + x, y)) > 128;
                inkPixels += ink ? 1 : 0;
                QVERIFY2(ink == shown, qPrintable(QStringLiteral("glyph %1 pixel %2,%3").arg(glyphs[i]).arg(x).arg(y)));
            }
        }
        // Requiring more than 10 ink pixels keeps a blank glyph from passing against an equally
        // blank screen.
        QVERIFY(inkPixels > 10);
    }
}

QTEST_MAIN(TestCliMakeFont)
#include "test_cli_make_font.moc"
