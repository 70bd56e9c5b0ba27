#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

class CDevCommands;
class IResultReporter;

// The glyph size a path names: the first "<width> x <height>" in the whole path
// (separator x, X, _, - or &, blanks allowed around it and the numbers), valid
// only when both lie in 4 … 128. Only the first such pair counts, so a folder
// named 2010-12 hides a size in the file name.
std::optional<QSize> ParseGlyphSize(const QString& path);

// A font library file in memory: headerless monochrome glyphs of one size,
// rows of (width + 7) / 8 bytes, most significant bit leftmost. The font view
// owns one and draws from it; every call runs on the GUI thread.
class CFontLibrary {
public:
    static constexpr int kMinGlyphSide = 4;
    static constexpr int kMaxGlyphSide = 128;
    static constexpr int kDefaultGlyphSide = 32;
    // The largest library there is: every GB2312 code (94 x 94) as a 128 x 128
    // glyph. A larger file is refused before a byte of it is read.
    static constexpr qint64 kMaxFileBytes = qint64(94 * 94) * ((kMaxGlyphSide + 7) / 8) * kMaxGlyphSide;

    // True when a glyph width or height lies in 4 … 128.
    static bool IsGlyphSide(int value) { return value >= kMinGlyphSide && value <= kMaxGlyphSide; }

    bool IsLoaded() const { return !m_path.isEmpty(); }
    const QString& Path() const { return m_path; }
    const QByteArray& Content() const { return m_content; }
    int Length() const { return m_length; }
    int GlyphWidth() const { return m_glyphWidth; }
    int GlyphHeight() const { return m_glyphHeight; }
    int GlyphCount() const { return m_glyphCount; }
    // Bytes in one row of a glyph and in a whole glyph; a side or size below 1 counts as 1.
    int BytesPerRow() const;
    int GlyphBytes() const;

    // Reads the whole file and takes the glyph size; a width or height outside
    // 4 … 128 asks for the size named by the path (32 x 32 when there is none),
    // which is reported as information. The same path with the same size changes
    // nothing. A file that cannot be read, is not a regular file or is larger
    // than kMaxFileBytes reports "打开字库文件错误 %s" with the
    // system's reason and leaves no library. False for an empty path or a failure.
    bool LoadFontLibrary(const QString& path, int width, int height, IResultReporter& reporter);

    // Changes the glyph size and the glyph count; false (nothing changed) for a
    // side outside 4 … 128 or the current size.
    bool SetGlyphSize(int width, int height);

    // Hands the whole file unchanged to the terminal's font upload and reports how
    // it ended with the path. Does nothing and reports nothing unless a library is
    // loaded, the port is open and the terminal takes font libraries (HardFont 0).
    bool SendFontLibrary(CDevCommands& commands);

    // Forgets the library; the glyph size stays.
    void CloseFontLibrary();

private:
    bool ReadFile(const QString& path, IResultReporter& reporter);

    QString m_path;
    QByteArray m_content;
    int m_length = 0;
    int m_glyphWidth = 1;
    int m_glyphHeight = 1;
    int m_glyphCount = 0;
};
