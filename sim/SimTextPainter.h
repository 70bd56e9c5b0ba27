#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QSize>

class CSimFontStore;
struct GlyphBits;

// The cells a font size of the text commands gives a single-byte (ASCII) and a
// double-byte (GBK) character: the square sizes pair a half-width ASCII cell
// with a full-width Chinese one (16 x 16 with 8 x 16), the others pair the
// ASCII cell with one twice as wide (12 x 24 with 24 x 24).
struct TextCells {
    QSize half;
    QSize full;
};
TextCells CellsForFont(QSize font);

// Draws the terminal's text: ASCII from an uploaded library of the half cell's
// size, else the built-in font of that size, else the built-in 8 x 16 font
// scaled to the cell; GBK double bytes from an uploaded library of the full
// cell's size, else a system font drawn into the cell. Every cell is painted
// in full: ink in the foreground colour, the rest in the background colour.
class CSimTextPainter {
public:
    explicit CSimTextPainter(const CSimFontStore& fonts) : m_fonts(fonts) {}

    // Draws GBK text up to its terminating zero with its top-left at `at`. A line
    // feed, or a character that does not fit the rest of the line, starts the
    // next line at the left edge; drawing stops below the screen.
    void Draw(QImage& screen, QPoint at, QSize font, const QByteArray& text, QRgb ink, QRgb paper) const;

private:
    void DrawAscii(QImage& screen, QPoint at, QSize cell, quint8 code, QRgb ink, QRgb paper) const;
    void DrawDoubleByte(QImage& screen, QPoint at, QSize cell, quint8 high, quint8 low, QRgb ink, QRgb paper) const;

    const CSimFontStore& m_fonts;
};

// Paints glyph scaled to cell (nearest neighbour) at `at`, clipped to the screen.
void PaintGlyph(QImage& screen, QPoint at, QSize cell, const GlyphBits& glyph, QRgb ink, QRgb paper);
