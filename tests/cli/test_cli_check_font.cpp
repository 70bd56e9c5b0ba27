// vkt-lcd-cli check-font: the characters of a text or batch file a library cannot show.
#include "TestSupport.h"

#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// GB2312 lays its characters out in 94 rows of 94, so a library holds 8,836 glyphs, indexed as row
// * 94 + column.
constexpr int kGb2312Glyphs = 94 * 94;
// Each 16-pixel row takes two bytes, so a glyph is 32 bytes and the whole library is 8,836 × 32 =
// 282,752 bytes.
constexpr int kGlyphBytes = 32; // 16 x 16

// The glyph of a character in a GB2312 library: its code bytes high, low from A1 to FE.
int Gb2312Glyph(const QString& character) {
    // GBK encodes every GB2312 character with the same two bytes, so its encoder gives the GB2312
    // code; the character must be one of those two-byte characters.
    QStringEncoder gbk("GBK");
    const QByteArray code = gbk.encode(character);
    // Both bytes count from 0xA1. For 好 (BA C3) this gives (0xBA − 0xA1) × 94 + (0xC3 − 0xA1) = 25
    // × 94 + 34 = 2384.
    return (quint8(code[0]) - 0xA1) * 94 + (quint8(code[1]) - 0xA1);
}

// A 16 x 16 GB2312 library in which every glyph has ink except those given.
QByteArray Library(const QList<int>& blank) {
    // The library starts as all zero bytes, so any glyph left untouched has no ink.
    QByteArray bytes(kGb2312Glyphs * kGlyphBytes, '\0');
    for (int glyph = 0; glyph < kGb2312Glyphs; ++glyph) {
        if (!blank.contains(glyph)) {
            // A single 0x18 byte in the glyph's second row is enough ink for the glyph to count as
            // not blank.
            bytes[glyph * kGlyphBytes + 3] = char(0x18);
        }
    }
    return bytes;
}

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

class TestCliCheckFont : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString Write(const QString& name, const QByteArray& content) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }

    Run Cli(const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the standard config location into the temporary folder, so the run's settings
        // come from there rather than from the user's own.
        env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(VKT_CLI_PATH), arguments);
        process.waitForFinished(60000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void charactersTheLibraryCannotShowAreListedWithTheirPlaces_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("findings");
        // 好 (BA C3) is glyph 2384; 們 is in GBK but not in GB2312; A is drawn by the half-width library.
        QTest::newRow("batch file") << "steps.obf"
                                    << QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>)"
                                                  R"(<Document Ver="1.1" Model="VKT-A" Res="15728960"><Commands>)"
                                                  R"(<ShowText Font="1048592" Position="0" Text="你好"/>)"
                                                  R"(<SetColor Fore="255" Back="0"/>)"
                                                  R"(<ShowText Font="1048592" Position="0" Text="A 們"/>)"
                                                  "</Commands></Document>")
                                    << QStringList{"第 1 步第 2 字 “好” U+597D：字模 2384 为空",
                                                   "第 3 步第 3 字 “們” U+5011：不在终端的字符集（ASCII 与 GB2312）内"};
        // Places count characters, not bytes or UTF-16 units: in "ok 😀" the emoji is the 4th
        // character, and both CRLF and LF end a line. In the batch file every element is a step,
        // so the second ShowText is step 3, after SetColor.
        QTest::newRow("text file") << "lines.txt" << QByteArray("你好\r\nok 😀\n")
                                   << QStringList{"第 1 行第 2 字 “好” U+597D：字模 2384 为空",
                                                  "第 2 行第 4 字 “😀” U+1F600：不在终端的字符集（ASCII 与 GB2312）内"};
    }

    void charactersTheLibraryCannotShowAreListedWithTheirPlaces() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, findings);
        QCOMPARE(Gb2312Glyph(QStringLiteral("好")), 2384);
        // Only 好 is left blank, so 你 and every other GB2312 character in the files has ink.
        const QString library = Write("hz16x16.bin", Library({Gb2312Glyph(QStringLiteral("好"))}));
        const QString file = Write(fileName, content);

        const Run run = Cli({"check-font", library, file});

        // Exit code 1 means some character cannot be shown; argument errors give 2 instead.
        QCOMPARE(run.exitCode, 1);
        for (const QString& line : findings) {
            QVERIFY2(run.out.contains(line + "\n"), qPrintable(run.out));
        }
        // There is exactly one "U+" per finding, so nothing else in the files (你, A, spaces, ASCII
        // letters) may be reported.
        QCOMPARE(run.out.count(QStringLiteral("U+")), findings.size());
        QVERIFY2(run.err.contains(QStringLiteral("有 %1 个字符").arg(findings.size())), qPrintable(run.err));
    }

    void aLibraryThatShowsEveryCharacterPasses() {
        const QString library = Write("full16x16.bin", Library({}));
        // A full-width comma and ASCII text both pass when every GB2312 glyph has ink.
        const QString file = Write("fine.txt", "你好，世界 Hello\n");
        const Run run = Cli({"check-font", library, file});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral("都能显示")), qPrintable(run.out));
    }

    void argumentErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");
        QTest::newRow("one file") << QStringList{"check-font", "x.bin"} << "expected LIBRARY";
        QTest::newRow("missing text") << QStringList{"check-font", "/nonexistent16x16.bin", "/nonexistent.txt"}
                                      << "no such file";
        QTest::newRow("unknown charset") << QStringList{"check-font", "a", "b", "--charset", "big5"}
                                         << "gb2312 or ascii";
    }

    void argumentErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        const Run run = Cli(arguments);
        // Every argument problem ends with exit code 2 and a reason on standard error, before any
        // file is checked.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    }
};

QTEST_MAIN(TestCliCheckFont)
#include "test_cli_check_font.moc"
