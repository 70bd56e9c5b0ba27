#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

#include <vector>

// 1-bit glyphs of a TrueType font file drawn by FreeType itself: one load per
// glyph, its coverage taken as ink from one half up, which is what Qt's raster
// engine draws for the file at vertical hinting without anti-aliasing (so the
// bits are the same), without a painter, a canvas or a glyph cache per glyph.
// Not thread-safe: a thread that renders opens a raster of its own.
class CMonoGlyphRaster {
public:
    CMonoGlyphRaster() = default;
    CMonoGlyphRaster(const CMonoGlyphRaster&) = delete;
    CMonoGlyphRaster& operator=(const CMonoGlyphRaster&) = delete;
    ~CMonoGlyphRaster();

    // Qt draws glyphs of more pixels than this as filled outlines, not as the
    // monochrome bitmaps the raster gives: the raster stands in for it up to here.
    static constexpr int kLargestBitmapGlyph = 63;

    // The first face of the file at a whole pixel size; false when FreeType
    // cannot read it or it holds no TrueType outlines (the caller then draws with Qt).
    bool Open(const QString& path, int pixelSize);

    enum class Outcome { Drawn, Missing, ForQt };
    // ORs the glyph's ink into out ((cell.width() + 7) / 8 bytes a row), centred
    // on its advance and sitting on baseline. ForQt, with nothing drawn, for a
    // glyph wider than the cell (Qt narrows it) or one the font holds as a
    // bitmap; Missing when it cannot be loaded.
    Outcome Render(quint32 glyph, QSize cell, int baseline, uchar* out);

    // A glyph's ink as FreeType draws it, before it is placed in a cell: the
    // costly half of Render, which needs neither the cell's height nor the baseline.
    struct Glyph {
        Outcome outcome = Outcome::Missing;
        qreal advance = 0;
        int left = 0; // FreeType's bitmap_left and bitmap_top
        int top = 0;
        int width = 0;
        int rows = 0;
        // Rows of (width + 7) / 8 bytes, the first pixel in the top bit.
        std::vector<uchar> ink;
    };
    // The outcome Render would have for a cell this wide; ink only when Drawn.
    Outcome Rasterize(quint32 glyph, int cellWidth, Glyph& out);
    // The other half: ORs a Drawn glyph's ink into out as Render does.
    static void Place(const Glyph& glyph, QSize cell, int baseline, uchar* out);

    // The FreeType glyph of a character (a Unicode code point), 0 when the font has none.
    quint32 CharacterGlyph(char32_t character) const;

private:
    struct FT_LibraryRec_* m_library = nullptr;
    struct FT_FaceRec_* m_face = nullptr;
    Glyph m_scratch;
};
