#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSize>

// One glyph: rows top to bottom, each starting on a byte boundary, the most
// significant bit of a row's first byte leftmost; a set bit is ink.
struct GlyphBits {
    const quint8* bits = nullptr;
    QSize size;

    bool IsNull() const { return bits == nullptr; }
    int BytesPerRow() const { return (size.width() + 7) / 8; }
    bool Ink(int x, int y) const { return (bits[y * BytesPerRow() + x / 8] & (0x80 >> (x % 8))) != 0; }
};

// The index of a GB2312 character in a library laid out like the GB2312 font
// libraries: 94 glyphs per row, rows and cells from 0xA1; -1 outside that set.
int Gb2312GlyphIndex(quint8 high, quint8 low);

// The terminal's fonts: built-in ASCII in 6 x 10 and 8 x 16, and the libraries
// the host uploaded, one per glyph size. An uploaded ASCII library (12 x 24,
// 16 x 32) is indexed by the character code, a Chinese one (16 x 16, 24 x 24,
// 32 x 32) like a GB2312 library.
class CSimFontStore {
public:
    // Keeps bytes as the library of this glyph size, replacing an earlier one.
    void StoreLibrary(QSize glyphSize, const QByteArray& bytes);
    bool HasLibrary(QSize glyphSize) const { return m_libraries.contains(Key(glyphSize)); }
    QList<QSize> LibrarySizes() const;
    int GlyphCount(QSize glyphSize) const;
    // Glyph index of the library of this size; null when there is no such glyph.
    GlyphBits LibraryGlyph(QSize glyphSize, int index) const;

    // A built-in glyph of this size for a printable ASCII code; null otherwise.
    static GlyphBits BuiltinGlyph(QSize size, quint8 code);

private:
    static quint64 Key(QSize size) { return (quint64(quint32(size.width())) << 32) | quint32(size.height()); }

    QMap<quint64, QByteArray> m_libraries;
};
