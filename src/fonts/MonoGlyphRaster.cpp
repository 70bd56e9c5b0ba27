#include "fonts/MonoGlyphRaster.h"

#include <QFile>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include <cmath>

CMonoGlyphRaster::~CMonoGlyphRaster() {
    if (m_face != nullptr) {
        FT_Done_Face(m_face);
    }
    if (m_library != nullptr) {
        FT_Done_FreeType(m_library);
    }
}

bool CMonoGlyphRaster::Open(const QString& path, int pixelSize) {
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
    return format != nullptr && qstrcmp(format, "TrueType") == 0 && FT_IS_SCALABLE(m_face) &&
           FT_Set_Char_Size(m_face, pixelSize * 64, pixelSize * 64, 0, 0) == 0;
}

CMonoGlyphRaster::Outcome CMonoGlyphRaster::Render(quint32 glyph, QSize cell, int baseline, uchar* out) {
    // Vertical (light) hinting and coverage of half or more as ink: what Qt's
    // painter does with the font file at vertical hinting without anti-aliasing.
    constexpr FT_Int32 kLoad = FT_LOAD_DEFAULT | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH | FT_LOAD_TARGET_LIGHT;
    if (FT_Load_Glyph(m_face, glyph, kLoad) != 0) {
        return Outcome::Missing;
    }
    const FT_GlyphSlot slot = m_face->glyph;
    // The design advance in Qt's 26.6 fixed point, as its metrics give it.
    const qreal advance = qreal(slot->linearHoriAdvance >> 10) / 64;
    const int width = cell.width();
    if (advance > width) {
        return Outcome::ForQt;
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) {
        return Outcome::Missing;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return Outcome::ForQt;
    }
    const int left = int(std::floor((width - advance) / 2 + 0.5)) + slot->bitmap_left;
    const int top = baseline - slot->bitmap_top;
    const int rowBytes = (width + 7) / 8;
    for (int row = 0; row < int(bitmap.rows); ++row) {
        const int y = top + row;
        if (y < 0 || y >= cell.height()) {
            continue;
        }
        const uchar* source = bitmap.buffer + qsizetype(row) * bitmap.pitch;
        uchar* target = out + qsizetype(y) * rowBytes;
        for (int column = 0; column < int(bitmap.width); ++column) {
            const int x = left + column;
            if (x >= 0 && x < width && source[column] >= 128) {
                target[x / 8] |= uchar(0x80 >> (x % 8));
            }
        }
    }
    return Outcome::Drawn;
}
