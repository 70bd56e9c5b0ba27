/*
 * Holds uploaded font libraries keyed by glyph size and serves single glyphs from them; it also
 * serves two built-in ASCII fonts. A library is one byte array of glyphs laid end to end, with
 * each row padded to whole bytes, so glyph n starts at n × GlyphBytes(size). Gb2312GlyphIndex maps
 * a two-byte GB2312 code to its position in a 94 × 94 grid.
 */
#include "sim/SimFontStore.h"

#include <array>

namespace {

#include "sim/BuiltinFonts.inc"

constexpr int kBuiltinGlyphs = 95;

// The 8 x 16 font is the 6 x 10 one stretched to the taller cell and centred in its width.
constexpr std::array<std::array<quint8, 16>, kBuiltinGlyphs> MakeFont8x16() {
    std::array<std::array<quint8, 16>, kBuiltinGlyphs> font{};
    for (int glyph = 0; glyph < kBuiltinGlyphs; ++glyph) {
        for (int row = 0; row < 16; ++row) {
            // Source row row × 10 / 16 stretches 10 rows to 16: rows 0 and 1 both take row 0, and
            // row 15 takes row 9.
            font[glyph][row] = quint8(kFont6x10[glyph][row * 10 / 16] >> 1);
        }
    }
    return font;
}

constexpr auto kFont8x16 = MakeFont8x16();

constexpr int kGb2312First = 0xA1;
constexpr int kGb2312Last = 0xFE;
constexpr int kGb2312RowLength = 94;
constexpr quint8 kFirstPrintable = 0x20;
constexpr quint8 kLastPrintable = 0x7E;

int GlyphBytes(QSize size) {
    // Rows round up to whole bytes, so a 12 × 24 glyph takes 2 × 24 = 48 bytes and a 6 × 10 glyph
    // takes 10.
    return ((size.width() + 7) / 8) * size.height();
}

} // namespace

int Gb2312GlyphIndex(quint8 high, quint8 low) {
    if (high < kGb2312First || high > kGb2312Last || low < kGb2312First || low > kGb2312Last) {
        return -1;
    }
    // For example, 0xB0 0xA1 gives 15 × 94 + 0 = 1410.
    return (high - kGb2312First) * kGb2312RowLength + (low - kGb2312First);
}

void CSimFontStore::StoreLibrary(QSize glyphSize, const QByteArray& bytes) {
    // A second library of the same glyph size replaces the first.
    m_libraries.insert(Key(glyphSize), bytes);
}

QList<QSize> CSimFontStore::LibrarySizes() const {
    QList<QSize> sizes;
    for (auto it = m_libraries.keyBegin(); it != m_libraries.keyEnd(); ++it) {
        // Reverses Key: the width comes from the high 32 bits and the height from the low 32.
        sizes.append(QSize(int(*it >> 32), int(*it & 0xFFFFFFFF)));
    }
    return sizes;
}

int CSimFontStore::GlyphCount(QSize glyphSize) const {
    const auto it = m_libraries.constFind(Key(glyphSize));
    // Integer division ignores any trailing partial glyph.
    return it == m_libraries.constEnd() ? 0 : int(it->size() / GlyphBytes(glyphSize));
}

GlyphBits CSimFontStore::LibraryGlyph(QSize glyphSize, int index) const {
    const auto it = m_libraries.constFind(Key(glyphSize));
    if (it == m_libraries.constEnd() || index < 0 || index >= GlyphCount(glyphSize)) {
        return {};
    }
    // The pointer points into the stored bytes, not into a copy.
    return {reinterpret_cast<const quint8*>(it->constData()) + qsizetype(index) * GlyphBytes(glyphSize), glyphSize};
}

GlyphBits CSimFontStore::BuiltinGlyph(QSize size, quint8 code) {
    // Only printable ASCII 0x20 … 0x7E has built-in glyphs, 95 in all. Other codes and other sizes
    // give an empty GlyphBits.
    if (code < kFirstPrintable || code > kLastPrintable) {
        return {};
    }
    const int index = code - kFirstPrintable;
    if (size == QSize(6, 10)) {
        return {kFont6x10[index], size};
    }
    if (size == QSize(8, 16)) {
        return {kFont8x16[index].data(), size};
    }
    return {};
}
