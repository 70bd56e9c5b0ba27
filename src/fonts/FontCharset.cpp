/*
 * Translates between glyph sizes, character-set names and the two library layouts, and between a
 * glyph's index in a library and the code the terminal receives for it. GB2312 indices follow
 * row/cell arithmetic from A1A1, ASCII indices are the byte codes themselves, and each GB2312 code
 * is decoded as terminal text to find the character a font must draw for it.
 */
#include "fonts/FontCharset.h"

#include "link/TerminalText.h"

namespace {

// GB2312 rows and cells both run from 0xA1 through 0xFE, 94 values each, so a library holds 94 x
// 94 = 8836 glyphs.
constexpr int kGb2312First = 0xA1;
constexpr int kGb2312RowLength = 94;
constexpr int kGb2312Glyphs = kGb2312RowLength * kGb2312RowLength;
constexpr int kAsciiGlyphs = 128;
constexpr int kFirstPrintable = 0x20;
constexpr int kLastPrintable = 0x7E;
// Chinese characters are not legible below this; a smaller square library (8 x 8) is no GB2312 one.
constexpr int kSmallestChineseGlyph = 12;
// GBK maps the user-defined rows and cells of the GB2312 area to the private use
// area; no font draws a meaningful character there.
bool IsCharacter(const QString& text) {
    if (text.size() != 1) {
        return false;
    }
    const char16_t u = text.at(0).unicode();
    return u != QChar::ReplacementCharacter && !(u >= 0xE000 && u <= 0xF8FF);
}

} // namespace

std::optional<GlyphCharset> CharsetForGlyphSize(QSize glyphSize) {
    // The square test comes first: 16 x 16 is GB2312 and 8 x 16 is ASCII, while 8 x 8 is neither,
    // being too small for GB2312 and not half as wide as high.
    if (glyphSize.width() == glyphSize.height() && glyphSize.width() >= kSmallestChineseGlyph) {
        return GlyphCharset::Gb2312;
    }
    if (glyphSize.width() * 2 == glyphSize.height()) {
        return GlyphCharset::Ascii;
    }
    return std::nullopt;
}

QString CharsetName(GlyphCharset charset) {
    return charset == GlyphCharset::Gb2312 ? QStringLiteral("gb2312") : QStringLiteral("ascii");
}

std::optional<GlyphCharset> CharsetFromName(const QString& name) {
    for (GlyphCharset charset : {GlyphCharset::Gb2312, GlyphCharset::Ascii}) {
        if (name.compare(CharsetName(charset), Qt::CaseInsensitive) == 0) {
            return charset;
        }
    }
    return std::nullopt;
}

int CharsetGlyphCount(GlyphCharset charset) {
    return charset == GlyphCharset::Gb2312 ? kGb2312Glyphs : kAsciiGlyphs;
}

std::optional<GlyphCode> GlyphCodeAt(GlyphCharset charset, int index) {
    if (index < 0 || index >= CharsetGlyphCount(charset)) {
        return std::nullopt;
    }
    GlyphCode glyph;
    if (charset == GlyphCharset::Ascii) {
        glyph.code = quint16(index);
        if (index >= kFirstPrintable && index <= kLastPrintable) {
            glyph.character = QChar(char16_t(index));
        }
        return glyph;
    }
    // Index 95 gives high 0xA1 + 1 = 0xA2 and low 0xA1 + 1 = 0xA2, so code 0xA2A2; index 0 is
    // 0xA1A1.
    const int high = kGb2312First + index / kGb2312RowLength;
    const int low = kGb2312First + index % kGb2312RowLength;
    glyph.code = quint16(high << 8 | low);
    // An undecodable or private-use result leaves the character empty, so that glyph stays blank
    // in a made library.
    const char bytes[] = {char(high), char(low)};
    const QString text = DecodeTerminalText(bytes, 2);
    if (IsCharacter(text)) {
        glyph.character = text;
    }
    return glyph;
}

std::optional<int> GlyphOfGb2312Code(quint8 high, quint8 low) {
    constexpr int last = kGb2312First + kGb2312RowLength - 1;
    if (high < kGb2312First || high > last || low < kGb2312First || low > last) {
        return std::nullopt;
    }
    // The inverse of GlyphCodeAt: 0xA2 0xA2 gives 1 x 94 + 1 = 95.
    return (high - kGb2312First) * kGb2312RowLength + (low - kGb2312First);
}
