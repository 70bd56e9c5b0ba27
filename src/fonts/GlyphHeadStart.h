#pragma once

#include "fonts/MonoGlyphRaster.h"

#include <QSize>
#include <QString>

#include <vector>

// make-font spends most of its time in FreeType, and before it may ask Qt for a
// font's glyphs and metrics the tool loads and starts its GUI side (Qt Gui with
// some forty libraries, a platform plugin, fontconfig): a third of a run, on
// one core. A head start rasterizes the glyphs of a GB2312 library from the
// font file meanwhile, on the other cores; the renderer then places those whose
// glyph Qt names the same, so the library comes out bit for bit as without one.

// A character of the set as the head start found it in the font.
struct AheadGlyph {
    quint32 glyph = 0; // FreeType's glyph for the character; 0 when it has none
    CMonoGlyphRaster::Glyph raster;
};

// Starts rasterizing the GB2312 set of a font file (an absolute path) for glyphs
// of this size in the background; nothing for a size of no GB2312 library. A
// second head start ends the first.
void BeginGlyphHeadStart(const QString& fontFile, QSize glyphSize);

// The head start's glyphs in the set's order when it was begun for this file and
// size (the rest of its work done on this thread as well); empty otherwise, also
// when the file has no outlines FreeType draws directly. Ends the head start.
std::vector<AheadGlyph> TakeGlyphHeadStart(const QString& fontFile, QSize glyphSize);

// The GB2312 set of a font file at this glyph size, in the set's order: the
// head start's when one was begun for this file and size, else rasterized now
// on every core. Empty when FreeType cannot draw the file directly.
std::vector<AheadGlyph> RasterizeGlyphSet(const QString& fontFile, QSize glyphSize);

// The head start as the command-line tool's glyph module offers it: the tool
// loads that small module (FreeType, Qt Core) and begins there before it loads
// its commands, which then take from there.
struct GlyphHeadStartEntry {
    void (*begin)(const QString& fontFile, QSize glyphSize);
    std::vector<AheadGlyph> (*take)(const QString& fontFile, QSize glyphSize);
};
// From now on TakeGlyphHeadStart takes from that module's head start.
void TakeGlyphHeadStartFrom(const GlyphHeadStartEntry& entry);
