#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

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

    // The first face of the file at a whole pixel size; false when FreeType
    // cannot read it or it holds no TrueType outlines (the caller then draws with Qt).
    bool Open(const QString& path, int pixelSize);

    enum class Outcome { Drawn, Missing, ForQt };
    // ORs the glyph's ink into out ((cell.width() + 7) / 8 bytes a row), centred
    // on its advance and sitting on baseline. ForQt, with nothing drawn, for a
    // glyph wider than the cell (Qt narrows it) or one the font holds as a
    // bitmap; Missing when it cannot be loaded.
    Outcome Render(quint32 glyph, QSize cell, int baseline, uchar* out);

private:
    struct FT_LibraryRec_* m_library = nullptr;
    struct FT_FaceRec_* m_face = nullptr;
};
