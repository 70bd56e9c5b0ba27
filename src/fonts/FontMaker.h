#pragma once

#include "fonts/FontCharset.h"
#include "fonts/GlyphHeadStart.h"
#include "fonts/MonoGlyphRaster.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QRawFont>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>
#include <span>

// The status text for glyph index of a library of this glyph size: its number
// and, when the size says GB2312 or ASCII, its character and code:
// "字模 3356：“你” GB2312 C4E3", "字模 72：“H” ASCII 0x48", "字模 12".
QString DescribeGlyph(int index, QSize glyphSize);

// Draws characters of one font into glyph bitmaps of one size: without
// anti-aliasing (every pixel ink or paper, nothing in between), each glyph
// centred on its advance and all of them on one baseline that centres the
// font's ascent and descent in the glyph's height. A GB2312 glyph is drawn at a
// pixel size equal to the glyph's height (the em square fills the cell); an
// ASCII glyph at the size whose ascent plus descent fills the height. A glyph
// wider than the cell is narrowed to fit.
// Rendering needs a QGuiApplication (the font database); Qt's part runs on the
// thread that uses it, FreeType's direct drawing of a whole set on every core.
class CGlyphRenderer {
public:
    // Takes an installed family name or the path of a font file; false with a
    // reason when it is neither or the size lies outside 4 … 128.
    bool Open(const QString& font, QSize glyphSize, GlyphCharset charset, QString& error);

    QString FamilyName() const { return m_font.familyName(); }
    // The font file drawn from; empty for an installed family Qt draws.
    QString FontFile() const { return m_fontFile; }
    QSize GlyphSize() const { return m_glyphSize; }
    int GlyphBytes() const { return (m_glyphSize.width() + 7) / 8 * m_glyphSize.height(); }

    // Writes the glyph of one character (GlyphBytes() bytes) to out; false, with
    // a blank glyph written, when the font has no glyph for it.
    bool Render(const QString& character, uchar* out);
    // The font's glyph for one character; 0 when it has none.
    quint32 GlyphIndex(const QString& character) const;
    // Writes the glyphs (GlyphBytes() bytes each, glyph 0 blank) one after the
    // other to out. ahead, when it holds one entry a glyph, gives rasters made
    // beforehand of this file at this size (RasterizeGlyphSet, on every core).
    void RenderAll(std::span<const quint32> glyphs, uchar* out, std::span<const AheadGlyph> ahead = {});

private:
    // Qt's painter draws what the direct raster does not: glyphs of installed
    // families, glyphs to be narrowed and sizes Qt draws as outlines.
    void Paint(quint32 glyph, uchar* out);
    // Loads the font from its file into m_font (invalid when it holds no font);
    // false with the reason when the file cannot be read.
    bool LoadFontFile(const QString& path, qreal pixelSize, QString& error);
    // A direct raster of the font file at the drawing size, or none.
    std::unique_ptr<CMonoGlyphRaster> OpenRaster() const;
    // Draws glyphs[i] into out + i * GlyphBytes() with the direct raster; painted
    // gets the indexes of those left to Qt's painter.
    void RenderDirectly(std::span<const quint32> glyphs, uchar* out, QList<qsizetype>& painted);
    // Places the rasters made ahead, drawing the glyphs they do not hold.
    void PlaceAhead(std::span<const quint32> glyphs, std::span<const AheadGlyph> ahead, uchar* out,
                    QList<qsizetype>& painted);

    // The font's bytes are mapped from this file: it outlives the font made of them.
    std::unique_ptr<QFile> m_mappedFile;
    QRawFont m_font;
    QString m_fontFile; // empty for an installed family
    QSize m_glyphSize;
    qreal m_baseline = 0;
    QImage m_canvas;
    std::unique_ptr<CMonoGlyphRaster> m_raster;
};

struct MadeFontLibrary {
    QByteArray bytes;
    QString family;
    // Characters of the set that the font has no glyph for; their glyphs are blank.
    int missingGlyphs = 0;
};

// Renders the whole character set. False with a reason when the font cannot be used.
bool MakeFontLibrary(const QString& font, QSize glyphSize, GlyphCharset charset, MadeFontLibrary& library,
                     QString& error);

// The success message for a library written to path, with what it holds.
QString MadeFontLibraryMessage(const QString& path, const MadeFontLibrary& library, QSize glyphSize,
                               GlyphCharset charset);

// The bitmap of one glyph (bits laid out as in a library) as a black-on-white image.
QImage GlyphImage(const uchar* bits, QSize glyphSize);

// A file name for a made library that names its glyph size first, so that the
// size is found in it: "WenQuanYiMicroHei_16x16_gb2312.bin".
QString MadeFontFileName(const QString& family, QSize glyphSize, GlyphCharset charset);

// Where a made library goes when OUT is given: OUT itself, or a name of our own
// inside OUT when OUT is a folder. An existing folder, a path ending in '/' and a
// path that names no glyph size (and does not end in .bin) are folders, made
// when the library is written.
QString MadeFontLibraryPath(const QString& out, const QString& family, QSize glyphSize, GlyphCharset charset);

// Writes bytes to path through the checked save path, making its folder when
// missing; false with the path (or folder) and the system's reason in error.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString& error);
