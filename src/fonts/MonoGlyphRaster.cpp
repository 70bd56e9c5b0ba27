/*
 * Draws glyphs of a TrueType font file with FreeType straight into one-bit glyph bitmaps. Open
 * makes the library and face and sets the pixel size. Rasterize turns one glyph's gray coverage
 * into packed ink bits, with its offsets and advance. Place ORs such a raster into a cell, centred
 * on its advance at a given baseline, and Render chains the two through a scratch raster.
 * Rasterize answers ForQt where its result would differ from Qt's painting, leaving that glyph to
 * Qt.
 */
#include "fonts/MonoGlyphRaster.h"

#include <QFile>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include <cmath>

// The face belongs to the library, so it is freed first.
CMonoGlyphRaster::~CMonoGlyphRaster() {
    if (m_face != nullptr) {
        FT_Done_Face(m_face);
    }
    if (m_library != nullptr) {
        FT_Done_FreeType(m_library);
    }
}

bool CMonoGlyphRaster::Open(const QString& path, int pixelSize) {
    // The library is made only on the first Open and reused after that.
    if (m_library == nullptr && FT_Init_FreeType(&m_library) != 0) {
        m_library = nullptr;
        return false;
    }
    if (FT_New_Face(m_library, QFile::encodeName(path).constData(), 0, &m_face) != 0) {
        m_face = nullptr;
        return false;
    }
    // Qt blends the glyphs of CFF outlines with gamma correction (the CFF driver
    // darkens stems), which a threshold of FreeType's coverage does not repeat.
    const char* format = FT_Get_Font_Format(m_face);
    // The size is in 26.6 units at the default 72 dpi, so pixels equal points: pixelSize 16 gives
    // 1024.
    return format != nullptr && qstrcmp(format, "TrueType") == 0 && FT_IS_SCALABLE(m_face) &&
           FT_Set_Char_Size(m_face, pixelSize * 64, pixelSize * 64, 0, 0) == 0;
}

CMonoGlyphRaster::Outcome CMonoGlyphRaster::Render(quint32 glyph, QSize cell, int baseline, uchar* out) {
    const Outcome outcome = Rasterize(glyph, cell.width(), m_scratch);
    if (outcome == Outcome::Drawn) {
        Place(m_scratch, cell, baseline, out);
    }
    return outcome;
}

CMonoGlyphRaster::Outcome CMonoGlyphRaster::Rasterize(quint32 glyph, int cellWidth, Glyph& out) {
    // Vertical (light) hinting and coverage of half or more as ink: what Qt's
    // painter does with the font file at vertical hinting without anti-aliasing.
    constexpr FT_Int32 kLoad = FT_LOAD_DEFAULT | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH | FT_LOAD_TARGET_LIGHT;
    out.outcome = Outcome::Missing;
    if (FT_Load_Glyph(m_face, glyph, kLoad) != 0) {
        return out.outcome;
    }
    const FT_GlyphSlot slot = m_face->glyph;
    // The design advance in Qt's 26.6 fixed point, as its metrics give it.
    out.advance = qreal(slot->linearHoriAdvance >> 10) / 64;
    // A glyph wider than the cell goes to Qt, which narrows it.
    if (out.advance > cellWidth) {
        return out.outcome = Outcome::ForQt;
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) {
        return out.outcome;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    // Only 8-bit gray coverage is converted; a mono embedded bitmap or any other mode goes to Qt.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return out.outcome = Outcome::ForQt;
    }
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = int(bitmap.width);
    out.rows = int(bitmap.rows);
    const int rowBytes = (out.width + 7) / 8;
    out.ink.assign(size_t(rowBytes) * size_t(out.rows), 0);
    for (int row = 0; row < out.rows; ++row) {
        const uchar* source = bitmap.buffer + qsizetype(row) * bitmap.pitch;
        uchar* target = out.ink.data() + qsizetype(row) * rowBytes;
        for (int column = 0; column < out.width; ++column) {
            // >>7 sets a bit for coverage 128 or more. Bits fill each byte from the left: column 9
            // lands in byte 1 as 0x40.
            target[column / 8] |= uchar((source[column] >> 7) << (7 - column % 8));
        }
    }
    return out.outcome = Outcome::Drawn;
}

void CMonoGlyphRaster::Place(const Glyph& glyph, QSize cell, int baseline, uchar* out) {
    const int width = cell.width();
    // Centring with rounding half up: width 16 and advance 15 give floor(0.5 + 0.5) = 1, plus the
    // bitmap's left bearing.
    const int left = int(std::floor((width - glyph.advance) / 2 + 0.5)) + glyph.left;
    // bitmap_top counts upward from the baseline; rows falling outside the cell are dropped.
    const int top = baseline - glyph.top;
    const int rowBytes = (width + 7) / 8;
    const int inkRowBytes = (glyph.width + 7) / 8;
    for (int row = 0; row < glyph.rows; ++row) {
        const int y = top + row;
        if (y < 0 || y >= cell.height()) {
            continue;
        }
        const uchar* source = glyph.ink.data() + qsizetype(row) * inkRowBytes;
        uchar* target = out + qsizetype(y) * rowBytes;
        for (int byte = 0; byte < inkRowBytes; ++byte) {
            const uchar ink = source[byte];
            const int x = left + byte * 8;
            if (ink == 0) {
                continue;
            }
            // x + 8 <= width keeps both touched bytes inside the row: x = 5 puts ink >> 5 into
            // byte 0 and ink << 3 into byte 1.
            if (x >= 0 && x + 8 <= width) {
                // Eight pixels inside the cell: at most two bytes of the row.
                const int shift = x % 8;
                target[x / 8] |= uchar(ink >> shift);
                if (shift != 0) {
                    target[x / 8 + 1] |= uchar(ink << (8 - shift));
                }
                continue;
            }
            // Near the edges each pixel is placed alone, and pixels left of 0 or past the width
            // are clipped.
            for (int bit = 0; bit < 8; ++bit) {
                if ((ink & (0x80 >> bit)) != 0 && x + bit >= 0 && x + bit < width) {
                    target[(x + bit) / 8] |= uchar(0x80 >> ((x + bit) % 8));
                }
            }
        }
    }
}

quint32 CMonoGlyphRaster::CharacterGlyph(char32_t character) const {
    // 0 both when there is no face and when the font lacks the character.
    return m_face != nullptr ? quint32(FT_Get_Char_Index(m_face, FT_ULong(character))) : 0;
}
