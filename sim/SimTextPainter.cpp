/*
 * Turns the text commands' GBK byte strings into pixels on the terminal screen. Draw walks the
 * bytes, takes a half or full cell from CellsForFont, moves and wraps the pen, and hands each
 * character to DrawAscii or DrawDoubleByte. Both end in two-colour pixels: PaintGlyph scales a
 * bitmap glyph, or a system-font rendering is cut at an alpha threshold. Glyphs are looked up in
 * the shared font store at each draw, so a library uploaded to it changes all later text.
 */
#include "sim/SimTextPainter.h"

#include "link/TerminalText.h"
#include "sim/SimFontStore.h"

#include <QFont>
#include <QPainter>

namespace {

constexpr quint8 kLineFeed = 0x0A;
constexpr quint8 kFirstLeadByte = 0x81;
constexpr quint8 kLastLeadByte = 0xFE;
// The built-in size that is scaled to any cell with no glyph of its own size.
const QSize kScaledSource(8, 16);

// A system font's anti-aliased edge counts as ink from half coverage on.
constexpr int kInkAlpha = 128;

bool IsLeadByte(quint8 byte) {
    return byte >= kFirstLeadByte && byte <= kLastLeadByte;
}

// The character drawn with a CJK system font into a transparent image of the cell's size.
QImage RenderWithSystemFont(const QString& character, QSize cell) {
    QImage image(cell, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QFont font;
    // The font is as tall as the cell in pixels and the character is centred; anything falling
    // outside the image is lost.
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(cell.height());
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, character);
    return image;
}

} // namespace

TextCells CellsForFont(QSize font) {
    // Square sizes halve the width, the others keep it: 32 x 32 gives 16 x 32 and 32 x 32, while
    // 16 x 32 gives 16 x 32 and 32 x 32.
    const int halfWidth = font.width() == font.height() ? font.width() / 2 : font.width();
    return {QSize(halfWidth, font.height()), QSize(halfWidth * 2, font.height())};
}

void PaintGlyph(QImage& screen, QPoint at, QSize cell, const GlyphBits& glyph, QRgb ink, QRgb paper) {
    const QRect visible = QRect(at, cell).intersected(screen.rect());
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        // Nearest-neighbour lookup: an 8 x 16 glyph in a 12 x 24 cell gives cell row 23 glyph row
        // 23 * 16 / 24 = 15, so each glyph row covers one or two screen rows.
        const int gy = (y - at.y()) * glyph.size.height() / cell.height();
        for (int x = visible.left(); x <= visible.right(); ++x) {
            const int gx = (x - at.x()) * glyph.size.width() / cell.width();
            screen.setPixel(x, y, glyph.Ink(gx, gy) ? ink : paper);
        }
    }
}

void CSimTextPainter::Draw(QImage& screen, QPoint at, QSize font, const QByteArray& text, QRgb ink, QRgb paper) const {
    const TextCells cells = CellsForFont(font);
    // A zero width, or a square size of width 1, gives an empty half cell, and nothing is drawn.
    if (cells.half.isEmpty()) {
        return;
    }
    QPoint pen = at;
    const int lineHeight = font.height();
    for (qsizetype i = 0; i < text.size() && text[i] != '\0'; ++i) {
        const quint8 byte = quint8(text[i]);
        if (byte == kLineFeed) {
            // The new line starts at x = 0, not at the starting column of `at`.
            pen = QPoint(0, pen.y() + lineHeight);
            continue;
        }
        // A lead byte that is last in the array, or is followed by the terminating zero, is drawn
        // as a single byte.
        const bool doubleByte = IsLeadByte(byte) && i + 1 < text.size() && text[i + 1] != '\0';
        const QSize cell = doubleByte ? cells.full : cells.half;
        // Wrapping needs pen.x > 0, so a cell wider than the whole screen is drawn clipped at the
        // left edge instead of wrapping on every line.
        if (pen.x() + cell.width() > screen.width() && pen.x() > 0) {
            pen = QPoint(0, pen.y() + lineHeight);
        }
        // This test comes after the wrap, so a character pushed onto a line below the screen ends
        // the text.
        if (pen.y() >= screen.height()) {
            return;
        }
        if (doubleByte) {
            DrawDoubleByte(screen, pen, cell, byte, quint8(text[i + 1]), ink, paper);
            // Skips the trail byte that was just drawn.
            ++i;
        } else {
            DrawAscii(screen, pen, cell, byte, ink, paper);
        }
        pen.rx() += cell.width();
    }
}

void CSimTextPainter::DrawAscii(QImage& screen, QPoint at, QSize cell, quint8 code, QRgb ink, QRgb paper) const {
    GlyphBits glyph = m_fonts.LibraryGlyph(cell, code);
    if (glyph.IsNull()) {
        glyph = CSimFontStore::BuiltinGlyph(cell, code);
    }
    if (glyph.IsNull()) {
        glyph = CSimFontStore::BuiltinGlyph(kScaledSource, code);
    }
    if (glyph.IsNull()) {
        // When no font of either size has the code, a question mark from the 8 x 16 font stands
        // in.
        glyph = CSimFontStore::BuiltinGlyph(kScaledSource, '?');
    }
    PaintGlyph(screen, at, cell, glyph, ink, paper);
}

void CSimTextPainter::DrawDoubleByte(QImage& screen, QPoint at, QSize cell, quint8 high, quint8 low, QRgb ink,
                                     QRgb paper) const {
    const GlyphBits glyph = m_fonts.LibraryGlyph(cell, Gb2312GlyphIndex(high, low));
    if (!glyph.IsNull()) {
        PaintGlyph(screen, at, cell, glyph, ink, paper);
        return;
    }
    const char bytes[] = {char(high), char(low)};
    // The two bytes are decoded into one character for the system font.
    const QImage rendered = RenderWithSystemFont(DecodeTerminalText(bytes, 2), cell);
    const QRect visible = QRect(at, cell).intersected(screen.rect());
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        for (int x = visible.left(); x <= visible.right(); ++x) {
            // The rendering has the cell's size and the visible area lies inside QRect(at, cell),
            // so these offsets stay inside the image.
            const bool ink_ = qAlpha(rendered.pixel(x - at.x(), y - at.y())) >= kInkAlpha;
            screen.setPixel(x, y, ink_ ? ink : paper);
        }
    }
}
