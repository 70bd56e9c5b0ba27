#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

#include <optional>

// Font libraries made from a TrueType or OpenType font, laid out the way the
// terminal looks glyphs up:
//  - GB2312 (the double-byte sizes, width = height): 94 x 94 glyphs in row/cell
//    order, glyph (high - 0xA1) x 94 + (low - 0xA1) for the code high low from
//    A1A1 to FEFE; codes that hold no character are blank glyphs.
//  - ASCII (the half-width sizes, width = height / 2): 128 glyphs, glyph n for
//    byte code n; the control codes are blank.
enum class GlyphCharset { Gb2312, Ascii };

// The character set the terminal reads a library of this glyph size in: GB2312
// for a square glyph of 12 x 12 or more, ASCII for one half as wide as it is
// high; none otherwise.
std::optional<GlyphCharset> CharsetForGlyphSize(QSize glyphSize);
// "gb2312" or "ascii", as the command line and the file names write them.
QString CharsetName(GlyphCharset charset);
std::optional<GlyphCharset> CharsetFromName(const QString& name);
int CharsetGlyphCount(GlyphCharset charset);

// What one glyph of a library stands for: its code as the terminal receives it
// (two bytes, high first, for GB2312) and the character, empty when that code
// holds none.
struct GlyphCode {
    quint16 code = 0;
    QString character;
};
// Nothing when the index lies outside the character set.
std::optional<GlyphCode> GlyphCodeAt(GlyphCharset charset, int index);
// The glyph of a GB2312 code (both bytes A1 … FE); nothing for any other pair of bytes.
std::optional<int> GlyphOfGb2312Code(quint8 high, quint8 low);
