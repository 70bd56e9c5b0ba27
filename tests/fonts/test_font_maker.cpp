// Font libraries made from a system font: where each character goes, how a
// glyph is drawn into its cell, the file names and the checked write.
#include "fonts/FontLibrary.h"
#include "fonts/FontMaker.h"
#include "fonts/GlyphHeadStart.h"
#include "link/TerminalText.h"
#include "sim/SimFontStore.h"

#include <QCryptographicHash>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// Family used by the tests that draw by family name; RequireFamily skips them when it is absent.
const QString kFamily = QStringLiteral("WenQuanYi Micro Hei");

// Ink extents of one glyph: blank columns left and right, blank rows above and below.
struct InkBox {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    bool blank = true;
};

// Rows are padded to whole bytes and glyphs lie back to back: for 12 x 24, rowBytes is 2 and glyph
// 5 starts at 5 * 2 * 24 = 240.
InkBox Extents(const QByteArray& library, int index, QSize size) {
    const int rowBytes = (size.width() + 7) / 8;
    const auto* bits =
        reinterpret_cast<const uchar*>(library.constData()) + qsizetype(index) * rowBytes * size.height();
    QRect ink;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Bits run from the most significant bit: x = 9 is byte 1 of the row with mask 0x80 >>
            // 1 = 0x40.
            if (bits[y * rowBytes + x / 8] & (0x80 >> (x % 8))) {
                // Uniting 1 x 1 rectangles grows the bounding box of all set pixels.
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    // No pixel set leaves the rectangle null, and the default InkBox is blank.
    if (ink.isNull()) {
        return {};
    }
    // Right and bottom margins are measured from the last column and row, so ink reaching the edge
    // gives 0.
    return {ink.left(), size.width() - 1 - ink.right(), ink.top(), size.height() - 1 - ink.bottom(), false};
}

} // namespace

class TestFontMaker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void glyphsSitWhereTheTerminalLooksThemUp_data();
    void glyphsSitWhereTheTerminalLooksThemUp();
    void codesWithoutACharacterAndIndexesOutsideTheSet();
    void glyphDescriptions_data();
    void glyphDescriptions();
    void aChineseLibraryHoldsEveryCharacterCentredInItsCell();
    void anAsciiLibrarySharesOneBaselineAndKeepsDescenders();
    void unusableFontsSayWhy_data();
    void unusableFontsSayWhy();
    void madeFileNamesNameTheirSizeFirst_data();
    void madeFileNamesNameTheirSizeFirst();
    void filesAreWrittenWholeOrNotAtAll();
    void librariesKeepTheirBits_data();
    void librariesKeepTheirBits();
    void aHeadStartForAnotherFileOrSizeIsLeftAside();
    void rastersMadeAheadForOtherGlyphsAreNotPlaced();
    void oneGlyphComesOutAsInTheLibrary();

private:
    void RequireFamily() {
        if (!QFontDatabase::families().contains(kFamily)) {
            // QSKIP ends the calling test as skipped, not failed.
            QSKIP("WenQuanYi Micro Hei is not installed (scripts/setup installs fonts-wqy-microhei)");
        }
    }
};

void TestFontMaker::glyphsSitWhereTheTerminalLooksThemUp_data() {
    QTest::addColumn<int>("charset");
    QTest::addColumn<QString>("character");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("index");
    // The rows fit index = (high - 0xA1) * 94 + (low - 0xA1): B0A1 gives 15 * 94 = 1410, C4E3
    // gives 35 * 94 + 66 = 3356, F7FE gives 86 * 94 + 93 = 8177.
    QTest::newRow("ideographic space opens the set") << int(GlyphCharset::Gb2312) << "\u3000" << 0xA1A1 << 0;
    QTest::newRow("first character of level 1") << int(GlyphCharset::Gb2312) << "啊" << 0xB0A1 << 1410;
    QTest::newRow("你") << int(GlyphCharset::Gb2312) << "你" << 0xC4E3 << 3356;
    QTest::newRow("好") << int(GlyphCharset::Gb2312) << "好" << 0xBAC3 << 2384;
    QTest::newRow("last character of level 2") << int(GlyphCharset::Gb2312) << "齄" << 0xF7FE << 8177;
    QTest::newRow("full-width A") << int(GlyphCharset::Gb2312) << "Ａ" << 0xA3C1 << 2 * 94 + 32;
    // For ASCII, the index is the code itself.
    QTest::newRow("ASCII H") << int(GlyphCharset::Ascii) << "H" << 0x48 << 0x48;
    QTest::newRow("ASCII tilde") << int(GlyphCharset::Ascii) << "~" << 0x7E << 0x7E;
}

void TestFontMaker::glyphsSitWhereTheTerminalLooksThemUp() {
    QFETCH(int, charset);
    QFETCH(QString, character);
    QFETCH(int, code);
    QFETCH(int, index);
    const std::optional<GlyphCode> glyph = GlyphCodeAt(GlyphCharset(charset), index);
    QVERIFY(glyph);
    QCOMPARE(glyph->code, quint16(code));
    QCOMPARE(glyph->character, character);
    if (GlyphCharset(charset) == GlyphCharset::Gb2312) {
        // The simulated terminal finds the glyph of these code bytes at the same index.
        QCOMPARE(Gb2312GlyphIndex(quint8(code >> 8), quint8(code & 0xFF)), index);
        if (character != "\u3000" && character != "Ａ") {
            // And the text command sends those code bytes for the character (full-width forms go half-width).
            const char bytes[] = {char(code >> 8), char(code & 0xFF), '\0'};
            QCOMPARE(EncodeTerminalText(character), QByteArray(bytes, 3));
        }
    }
}

void TestFontMaker::codesWithoutACharacterAndIndexesOutsideTheSet() {
    // The optional is dereferenced, so only indices inside the set are passed here.
    const auto character = [](GlyphCharset charset, int index) { return GlyphCodeAt(charset, index)->character; };
    QCOMPARE(character(GlyphCharset::Gb2312, 9 * 94), QString()); // AAA1: a user-defined row
    // 8835 = 93 * 94 + 93 is the last index; 8836 = 94 * 94 is the first one outside the set.
    QCOMPARE(character(GlyphCharset::Gb2312, 8835), QString());   // FEFE
    QCOMPARE(character(GlyphCharset::Ascii, 0x05), QString());
    QCOMPARE(character(GlyphCharset::Ascii, 0x7F), QString());
    // Space has a character while the control codes 0x05 and 0x7F have none.
    QCOMPARE(character(GlyphCharset::Ascii, 0x20), QString(" "));
    QVERIFY(!GlyphCodeAt(GlyphCharset::Gb2312, 8836));
    QVERIFY(!GlyphCodeAt(GlyphCharset::Gb2312, -1));
    QVERIFY(!GlyphCodeAt(GlyphCharset::Ascii, 128));
}

void TestFontMaker::glyphDescriptions_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("text");
    // The rows show that the cell size picks the character set: 16 x 16, 24 x 24 and 32 x 32 give
    // GB2312, 12 x 24 and 8 x 16 give ASCII, and 24 x 32 and 8 x 8 give none, leaving just the
    // index.
    QTest::newRow("Chinese square glyph") << 3356 << QSize(16, 16) << "字模 3356：“你” GB2312 C4E3";
    QTest::newRow("larger square glyph") << 0 << QSize(32, 32) << "字模 0：“\u3000” GB2312 A1A1";
    QTest::newRow("code without a character") << 9 * 94 << QSize(24, 24) << "字模 846：GB2312 AAA1";
    QTest::newRow("half-width letter") << 0x48 << QSize(12, 24) << "字模 72：“H” ASCII 0x48";
    QTest::newRow("control code") << 5 << QSize(8, 16) << "字模 5：ASCII 0x05";
    // An index beyond the chosen set also leaves just the index.
    QTest::newRow("beyond ASCII") << 200 << QSize(8, 16) << "字模 200";
    QTest::newRow("beyond GB2312") << 9000 << QSize(16, 16) << "字模 9000";
    QTest::newRow("a shape with no character set") << 12 << QSize(24, 32) << "字模 12";
    QTest::newRow("a square too small for Chinese") << 65 << QSize(8, 8) << "字模 65";
}

void TestFontMaker::glyphDescriptions() {
    QFETCH(int, index);
    QFETCH(QSize, size);
    QFETCH(QString, text);
    QCOMPARE(DescribeGlyph(index, size), text);
}

void TestFontMaker::aChineseLibraryHoldsEveryCharacterCentredInItsCell() {
    RequireFamily();
    const QSize size(16, 16);
    MadeFontLibrary library;
    QString error;
    QVERIFY2(MakeFontLibrary(kFamily, size, GlyphCharset::Gb2312, library, error), qPrintable(error));
    // 94 * 94 = 8836 glyphs, each 2 bytes * 16 rows = 32 bytes.
    QCOMPARE(library.bytes.size(), 8836 * 32);
    QCOMPARE(library.family, kFamily);
    // The font covers GB2312; it lacks at most the two Latin letters GBK adds to row 8 (A8BB, A8C0).
    QVERIFY2(library.missingGlyphs <= 2, qPrintable(QString::number(library.missingGlyphs)));

    QVERIFY(Extents(library.bytes, 0, size).blank);     // ideographic space
    QVERIFY(Extents(library.bytes, 846, size).blank);   // a code without a character
    QVERIFY(!Extents(library.bytes, 3356, size).blank); // 你
    // Symmetric characters show the centring: 一 (D2BB) across the middle, 口 (BFDA) and 田 (CCEF) in the middle.
    for (const quint16 code : {0xD2BB, 0xBFDA, 0xCCEF}) {
        const int index = Gb2312GlyphIndex(quint8(code >> 8), quint8(code & 0xFF));
        const InkBox box = Extents(library.bytes, index, size);
        // Centring is allowed one column of difference between the side margins and two rows
        // between the top and bottom ones.
        QVERIFY2(!box.blank && qAbs(box.left - box.right) <= 1, qPrintable(QString::number(code, 16)));
        QVERIFY2(qAbs(box.top - box.bottom) <= 2, qPrintable(QString::number(code, 16)));
    }
    // The renderer on its own draws the same glyph the library holds.
    CGlyphRenderer renderer;
    QVERIFY(renderer.Open(kFamily, size, GlyphCharset::Gb2312, error));
    QByteArray glyph(32, '\0');
    // Render fills exactly one 32-byte cell for the character.
    QVERIFY(renderer.Render("你", reinterpret_cast<uchar*>(glyph.data())));
    QCOMPARE(glyph, library.bytes.mid(3356 * 32, 32));
}

void TestFontMaker::anAsciiLibrarySharesOneBaselineAndKeepsDescenders() {
    RequireFamily();
    const QSize size(12, 24);
    MadeFontLibrary library;
    QString error;
    QVERIFY2(MakeFontLibrary(kFamily, size, GlyphCharset::Ascii, library, error), qPrintable(error));
    // 128 glyphs of 2 * 24 = 48 bytes each.
    QCOMPARE(library.bytes.size(), 128 * 48);
    // Codes 0 to 0x20 are blank, space included, and so is 0x7F; every printable code from 0x21 to
    // 0x7E has ink.
    for (int code = 0; code <= 0x20; ++code) {
        QVERIFY2(Extents(library.bytes, code, size).blank, qPrintable(QString::number(code)));
    }
    QVERIFY(Extents(library.bytes, 0x7F, size).blank);
    for (int code = 0x21; code <= 0x7E; ++code) {
        QVERIFY2(!Extents(library.bytes, code, size).blank, qPrintable(QString::number(code)));
    }
    const InkBox h = Extents(library.bytes, 'H', size);
    const InkBox x = Extents(library.bytes, 'x', size);
    const InkBox g = Extents(library.bytes, 'g', size);
    const InkBox w = Extents(library.bytes, 'W', size);
    QVERIFY(qAbs(h.left - h.right) <= 1);
    QCOMPARE(x.bottom, h.bottom); // one baseline
    QVERIFY(g.bottom < h.bottom); // the descender goes below it
    // At least one blank row is left above a capital letter.
    QVERIFY(h.top >= 1);
    QVERIFY(w.left <= 1 && w.right <= 1); // a wide letter is narrowed to the cell, not cut
}

void TestFontMaker::unusableFontsSayWhy_data() {
    QTest::addColumn<QString>("font");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("reason");
    QTest::newRow("family not installed")
        << "No Such Family Here" << QSize(16, 16) << "系统中没有安装字体“No Such Family Here”";
    QTest::newRow("missing file") << "/nonexistent/font.ttf" << QSize(16, 16) << "找不到字体文件 /nonexistent/font.ttf";
    // This marker is replaced in the test by a temporary file holding plain text.
    QTest::newRow("a file that is no font") << "NOT_A_FONT" << QSize(16, 16) << "不是可用的字体文件";
    QTest::newRow("size out of range") << kFamily << QSize(3, 16) << "字体尺寸 3 x 16 无效";
}

void TestFontMaker::unusableFontsSayWhy() {
    QFETCH(QString, font);
    QFETCH(QSize, size);
    QFETCH(QString, reason);
    // The folder lives until the end of the test, so the broken file still exists when
    // MakeFontLibrary opens it.
    QTemporaryDir dir;
    if (font == "NOT_A_FONT") {
        font = dir.filePath("broken.ttf");
        QFile file(font);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is not a font");
    }
    MadeFontLibrary library;
    QString error;
    QVERIFY(!MakeFontLibrary(font, size, GlyphCharset::Gb2312, library, error));
    // The reason only has to appear somewhere in the error text.
    QVERIFY2(error.contains(reason), qPrintable(error));
}

void TestFontMaker::madeFileNamesNameTheirSizeFirst_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("charset");
    QTest::addColumn<QString>("name");
    QTest::newRow("family with blanks") << kFamily << QSize(16, 16) << int(GlyphCharset::Gb2312)
                                        << "WenQuanYiMicroHei_16x16_gb2312.bin";
    // Digits are dropped from the family so that the size is the first pair in the name: "Font
    // 3-D" becomes "FontD", and "123" leaves nothing, so "font" is used.
    QTest::newRow("digits in the family would form a pair")
        << "Font 3-D" << QSize(12, 24) << int(GlyphCharset::Ascii) << "FontD_12x24_ascii.bin";
    QTest::newRow("nothing left of the family")
        << "123" << QSize(32, 32) << int(GlyphCharset::Gb2312) << "font_32x32_gb2312.bin";
}

void TestFontMaker::madeFileNamesNameTheirSizeFirst() {
    QFETCH(QString, family);
    QFETCH(QSize, size);
    QFETCH(int, charset);
    QFETCH(QString, name);
    QCOMPARE(MadeFontFileName(family, size, GlyphCharset(charset)), name);
    // Reading the made name back gives the same size, so a made library loads at its own size.
    QCOMPARE(ParseGlyphSize("/home/user/fonts/" + name), size);
}

void TestFontMaker::filesAreWrittenWholeOrNotAtAll() {
    QTemporaryDir dir;
    const QString path = dir.filePath("lib_16x16.bin");
    QString error;
    QVERIFY2(WriteWholeFile(path, QByteArray(64, 'a'), error), qPrintable(error));
    // The shorter second write replaces the whole file, leaving no tail of the first 64 bytes.
    QVERIFY2(WriteWholeFile(path, QByteArray(32, 'b'), error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray(32, 'b'));

    // A missing folder is made; one inside a plain file cannot be.
    const QString inNewFolder = dir.filePath("missing/lib_16x16.bin");
    QVERIFY2(WriteWholeFile(inNewFolder, QByteArray(32, 'c'), error), qPrintable(error));
    QCOMPARE(QFileInfo(inNewFolder).size(), 32);
    // path is a plain file, so no folder can be made under it; the error names that path and no
    // file appears.
    const QString nowhere = path + "/lib_16x16.bin";
    QVERIFY(!WriteWholeFile(nowhere, QByteArray(32, 'c'), error));
    QCOMPARE(error, QStringLiteral("无法建立文件夹 ") + path);
    QVERIFY(!QFileInfo::exists(nowhere));
}


// The bytes of libraries made from the fonts scripts/setup installs, as Qt's
// painter drew them before FreeType drew font files directly: files drawn by
// FreeType (on every core), files and sizes Qt still draws (CFF outlines, glyphs
// narrowed to the cell, sizes drawn as outlines) and installed families. The
// digests belong to Debian 12's FreeType 2.12 and Qt 6.4.
void TestFontMaker::librariesKeepTheirBits_data() {
    QTest::addColumn<QString>("font");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("md5");

    // Font files named directly; a row whose file is absent is skipped in librariesKeepTheirBits.
    const QString wqy = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const QString serif = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
    const QString cff = QStringLiteral("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf");
    QTest::newRow("GB2312 12x12 file") << wqy << QSize(12, 12) << QByteArray("e9c1cd20db462ab1c968a72b186a24df");
    QTest::newRow("GB2312 16x16 file") << wqy << QSize(16, 16) << QByteArray("4b2aa64378a4581922feee87ddf2032d");
    QTest::newRow("GB2312 24x24 file") << wqy << QSize(24, 24) << QByteArray("b2249cfdfb662fd4f72bb3c3aeebde9b");
    QTest::newRow("GB2312 32x32 file") << wqy << QSize(32, 32) << QByteArray("59ede795b3bc6f6158944d74de491c2a");
    // Drawing by family gives the same digest as drawing the same file at 16 x 16.
    QTest::newRow("GB2312 16x16 family") << kFamily << QSize(16, 16) << QByteArray("4b2aa64378a4581922feee87ddf2032d");
    QTest::newRow("ASCII 8x16 file") << wqy << QSize(8, 16) << QByteArray("c62dcaa1c3c46961e596fdd6fddcb2d6");
    QTest::newRow("ASCII 16x32 file") << wqy << QSize(16, 32) << QByteArray("3f83a1d6a475421c18f7354c1888972b");
    QTest::newRow("ASCII 8x16 Latin") << dejavu << QSize(8, 16) << QByteArray("b9a66c01dbbfb3f610ce5080ff44938f");
    QTest::newRow("ASCII 4x8, narrowed") << dejavu << QSize(4, 8) << QByteArray("8bb18d359257e76a446527d8f47447c6");
    QTest::newRow("ASCII 12x24 serif") << serif << QSize(12, 24) << QByteArray("87433ee2171625da338566dce5b16cf5");
    QTest::newRow("ASCII 64x128, outlines") << serif << QSize(64, 128) << QByteArray("59492630660e967c66ebec0512faff7f");
    QTest::newRow("ASCII 12x24 CFF") << cff << QSize(12, 24) << QByteArray("51bb49e81214261cfd9f7ccfc24eb193");
}

void TestFontMaker::librariesKeepTheirBits() {
    QFETCH(QString, font);
    QFETCH(QSize, size);
    QFETCH(QByteArray, md5);
    // A leading '/' marks a font file; anything else is a family name.
    if (font.startsWith('/') ? !QFileInfo::exists(font) : !QFontDatabase::families().contains(font)) {
        QSKIP(qPrintable(font + " is not installed"));
    }

    // With a head start (the command line's, for a file) and without one.
    for (const bool headStart : {false, true}) {
        if (headStart) {
            // The head start is begun with the file's absolute path; the library must come out
            // with the same digest with it and without it.
            BeginGlyphHeadStart(QFileInfo(font).absoluteFilePath(), size);
        }
        MadeFontLibrary library;
        QString error;
        // The charset is dereferenced, so every row's size must have a character set.
        QVERIFY2(MakeFontLibrary(font, size, *CharsetForGlyphSize(size), library, error), qPrintable(error));
        // The digest is compared as lowercase hex text.
        QCOMPARE(QCryptographicHash::hash(library.bytes, QCryptographicHash::Md5).toHex(), md5);
    }
}

void TestFontMaker::aHeadStartForAnotherFileOrSizeIsLeftAside() {
    const QString wqy = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!QFileInfo::exists(wqy) || !QFileInfo::exists(dejavu)) {
        QSKIP("WenQuanYi Micro Hei or DejaVu Sans is not installed (scripts/setup installs both)");
    }
    QString error;
    MadeFontLibrary plain;
    QVERIFY2(MakeFontLibrary(wqy, QSize(16, 16), GlyphCharset::Gb2312, plain, error), qPrintable(error));
    // Two head starts that do not match the library made below: another file at the same size, and
    // the same file at another size.
    const struct {
        QString file;
        QSize size;
    } others[] = {{dejavu, QSize(16, 16)}, {wqy, QSize(24, 24)}};
    for (const auto& other : others) {
        BeginGlyphHeadStart(other.file, other.size);
        MadeFontLibrary library;
        QVERIFY2(MakeFontLibrary(wqy, QSize(16, 16), GlyphCharset::Gb2312, library, error), qPrintable(error));
        // The unmatched head start changes no byte of the library.
        QCOMPARE(library.bytes, plain.bytes);
        // The library above ended the head start: it is not kept for a later one.
        QVERIFY(TakeGlyphHeadStart(other.file, other.size).empty());
    }
}

// Where FreeType names another glyph than Qt for a character, the renderer draws
// Qt's glyph itself.
void TestFontMaker::rastersMadeAheadForOtherGlyphsAreNotPlaced() {
    const QString wqy = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    if (!QFileInfo::exists(wqy)) {
        QSKIP("WenQuanYi Micro Hei is not installed (scripts/setup installs fonts-wqy-microhei)");
    }
    const QSize size(16, 16);
    BeginGlyphHeadStart(wqy, size);
    // One raster is made ahead for each GB2312 code.
    std::vector<AheadGlyph> ahead = TakeGlyphHeadStart(wqy, size);
    QCOMPARE(ahead.size(), size_t(CharsetGlyphCount(GlyphCharset::Gb2312)));
    CGlyphRenderer renderer;
    QString error;
    QVERIFY2(renderer.Open(wqy, size, GlyphCharset::Gb2312, error), qPrintable(error));
    // The renderer's own glyph number for the character at each index.
    std::vector<quint32> glyphs(ahead.size(), 0);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        glyphs[i] = renderer.GlyphIndex(GlyphCodeAt(GlyphCharset::Gb2312, int(i))->character);
    }
    // Every raster moved one character on: each belongs to another glyph than Qt's.
    std::rotate(ahead.begin(), ahead.begin() + 1, ahead.end());
    // Room for every glyph of the set, back to back.
    QByteArray placed(qsizetype(glyphs.size()) * renderer.GlyphBytes(), '\0');
    // Drawn with the rotated rasters offered, then drawn again below without any; equal output
    // shows none of the mismatched rasters was used.
    renderer.RenderAll(glyphs, reinterpret_cast<uchar*>(placed.data()), ahead);
    QByteArray drawn(placed.size(), '\0');
    renderer.RenderAll(glyphs, reinterpret_cast<uchar*>(drawn.data()));
    QCOMPARE(placed, drawn);
}

// The make-font dialog's preview draws glyph by glyph what the library holds.
void TestFontMaker::oneGlyphComesOutAsInTheLibrary() {
    const QString wqy = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    if (!QFileInfo::exists(wqy)) {
        QSKIP("WenQuanYi Micro Hei is not installed (scripts/setup installs fonts-wqy-microhei)");
    }
    const QSize size(16, 16);
    MadeFontLibrary library;
    QString error;
    QVERIFY2(MakeFontLibrary(wqy, size, GlyphCharset::Gb2312, library, error), qPrintable(error));
    CGlyphRenderer renderer;
    QVERIFY2(renderer.Open(wqy, size, GlyphCharset::Gb2312, error), qPrintable(error));
    // The ideographic space, the first level-1 character, 你 and the last code FEFE.
    for (const int index : {0, 1410, 3356, 8835}) {
        const GlyphCode glyph = *GlyphCodeAt(GlyphCharset::Gb2312, index);
        // The buffer starts as 0x55 so any byte Render leaves unwritten differs from the library,
        // even for the blank first glyph.
        QByteArray bits(renderer.GlyphBytes(), '\x55');
        renderer.Render(glyph.character, reinterpret_cast<uchar*>(bits.data()));
        QCOMPARE(bits, library.bytes.mid(qsizetype(index) * renderer.GlyphBytes(), renderer.GlyphBytes()));
    }
}

// Creates an application object before the tests run, unlike the GUI-less main of the font library
// test.
QTEST_MAIN(TestFontMaker)
#include "test_font_maker.moc"
