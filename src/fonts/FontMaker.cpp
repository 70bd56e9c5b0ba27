/*
 * Turns an outline font, given as a font file or as an installed family name, into the monochrome
 * glyph cells of a font library, and names, previews and writes the result. CGlyphRenderer must be
 * opened before it renders: Open loads the font at the cell height, fixes the baseline and the
 * canvas, and sets up a direct raster only when the font came from a file at a whole pixel size.
 * RenderAll then fills a zeroed buffer, taking precomputed results, the direct raster or Qt
 * painting on one shared canvas. MakeFontLibrary drives a whole character set through these steps
 * and counts the characters the font lacks.
 */
#include "fonts/FontMaker.h"

#include "app/CheckedSave.h"
#include "app/RegularFile.h"

#include "fonts/FontLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainter>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Paths are told from family names by their look, so that a mistyped path is
// reported as a missing file rather than a missing family.
bool LooksLikePath(const QString& font) {
    // A slash or a known font suffix marks a path: "Song.ttf" is a file to look for, while "Noto
    // Sans" is a family.
    static const QStringList fontSuffixes = {"ttf", "otf", "ttc", "otc", "pfb", "pfa", "woff", "woff2"};
    return font.contains(QLatin1Char('/')) || fontSuffixes.contains(QFileInfo(font).suffix(), Qt::CaseInsensitive);
}

bool IsInstalledFamily(const QString& family) {
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

// The file whose first face (the face a font file opens at) is the regular
// face of an installed family, as fontconfig finds it; empty for a family that
// is another face of its file or that fontconfig answers with another family.
QString FirstFaceFileOf(const QString& family) {
    const QByteArray name = family.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) {
        return {};
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    // The substitutions run before matching so that the pattern carries the defaults that
    // fontconfig's matching compares against.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return {};
    }
    QString path;
    FcChar8* file = nullptr;
    int index = -1;
    // Only face index 0 is accepted, because the file is later opened whole and that opens its
    // first face.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch && index == 0) {
        FcChar8* matched = nullptr;
        // A match may list several family names; the file counts only if one of them equals the
        // name asked for, so a fallback family picked by fontconfig yields no file.
        for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &matched) == FcResultMatch; ++n) {
            if (QString::fromUtf8(reinterpret_cast<const char*>(matched)).compare(family, Qt::CaseInsensitive) == 0) {
                path = QFile::decodeName(reinterpret_cast<const char*>(file));
                break;
            }
        }
    }
    FcPatternDestroy(match);
    return path;
}

// Fonts, CJK ones included, stay far below this.
constexpr qint64 kMaxFontFileBytes = 64 * 1024 * 1024;

// Opens a font file for reading: a regular file (a pipe would block the read
// for ever) no larger than any font; false with the reason in error.
bool OpenFontFile(const QString& path, QFile& file, QString& error) {
    file.setFileName(path);
    QString reason;
    if (!OpenRegularFile(file, &reason)) {
        error = QCoreApplication::translate("FontMaker", "无法读取字体文件 %1：%2").arg(path, reason);
        return false;
    }
    if (file.size() > kMaxFontFileBytes) {
        error = QCoreApplication::translate("FontMaker", "字体文件 %1 有 %2 字节，最多可用 %3 字节")
                    .arg(path)
                    .arg(file.size())
                    .arg(kMaxFontFileBytes);
        return false;
    }
    return true;
}

// The bytes of an open font file: mapped, so that only the tables and glyphs
// used are ever read (a CJK font holds megabytes), and read whole where the
// system maps none (an empty file). The mapping lasts as long as file.
QByteArray FontFileBytes(QFile& file) {
    // A zero-length file is not mapped. fromRawData does not copy, so the returned bytes stay
    // valid only as long as the file and its mapping.
    if (uchar* mapped = file.size() > 0 ? file.map(0, file.size()) : nullptr) {
        return QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), file.size());
    }
    return file.readAll();
}

} // namespace

QString DescribeGlyph(int index, QSize glyphSize) {
    // Index 65 at 8 x 16 reads "字模 65：“A” ASCII 0x41", and index 95 at 16 x 16 ends in "GB2312
    // A2A2"; at 8 x 8, which has no character set, only the index is given.
    QString text = QCoreApplication::translate("FontMaker", "字模 %1").arg(index);
    const std::optional<GlyphCharset> charset = CharsetForGlyphSize(glyphSize);
    const std::optional<GlyphCode> glyph = charset ? GlyphCodeAt(*charset, index) : std::nullopt;
    if (!glyph) {
        return text;
    }
    text += QCoreApplication::translate("FontMaker", "：");
    if (!glyph->character.isEmpty()) {
        text += QStringLiteral("“%1” ").arg(glyph->character);
    }
    if (*charset == GlyphCharset::Gb2312) {
        return text + QStringLiteral("GB2312 ") + QString::number(glyph->code, 16).toUpper();
    }
    return text + QStringLiteral("ASCII 0x") + QStringLiteral("%1").arg(glyph->code, 2, 16, QLatin1Char('0')).toUpper();
}

bool CGlyphRenderer::Open(const QString& font, QSize glyphSize, GlyphCharset charset, QString& error) {
    // A bad size is refused before the previous font is dropped.
    if (!CFontLibrary::IsGlyphSide(glyphSize.width()) || !CFontLibrary::IsGlyphSide(glyphSize.height())) {
        error = QCoreApplication::translate("FontMaker", "字体尺寸 %1 x %2 无效，宽和高都须在 4 到 128 之间")
                    .arg(glyphSize.width())
                    .arg(glyphSize.height());
        return false;
    }
    const qreal height = glyphSize.height();
    const QFileInfo file(font);
    // State is cleared before loading, so a failed open leaves no font; the font is dropped before
    // the mapping it may have been loaded from.
    m_fontFile.clear();
    m_font = QRawFont();
    m_mappedFile.reset();
    // A name that exists on disk is loaded as a file, a missing path-like name is an error, and
    // anything else must be an installed family.
    if (file.exists()) {
        if (!LoadFontFile(file.absoluteFilePath(), height, error)) {
            return false;
        }
        if (!m_font.isValid()) {
            error = QCoreApplication::translate("FontMaker", "%1 不是可用的字体文件").arg(file.absoluteFilePath());
            return false;
        }
    } else if (LooksLikePath(font)) {
        error = QCoreApplication::translate("FontMaker", "找不到字体文件 %1").arg(font);
        return false;
    } else if (font.trimmed().isEmpty() || !IsInstalledFamily(font)) {
        error = QCoreApplication::translate("FontMaker", "系统中没有安装字体“%1”").arg(font);
        return false;
    } else if (const QString path = FirstFaceFileOf(font); !path.isEmpty()) {
        // Drawn as its file is, which is what the family gives at vertical hinting.
        if (!LoadFontFile(path, height, error)) {
            return false;
        }
    }
    if (!m_font.isValid()) {
        m_fontFile.clear();
        QFont qfont(font);
        qfont.setPixelSize(int(height));
        // Without merging, a character this family lacks maps to glyph 0 and is counted as
        // missing, instead of being borrowed from another font.
        qfont.setStyleStrategy(QFont::NoFontMerging);
        qfont.setHintingPreference(QFont::PreferVerticalHinting);
        m_font = QRawFont::fromFont(qfont);
        if (!m_font.isValid()) {
            error = QCoreApplication::translate("FontMaker", "不能载入字体“%1”").arg(font);
            return false;
        }
    }
    // Latin letters hang below the baseline; their whole line must fit the cell.
    if (charset == GlyphCharset::Ascii && m_font.ascent() + m_font.descent() > height) {
        // Example: a 16-pixel cell with ascent 14 and descent 4 gives a line of 18, so the size
        // becomes floor(16 x 16 / 18) = 14 and the line shrinks to about 15.75.
        m_font.setPixelSize(std::floor(height * height / (m_font.ascent() + m_font.descent())));
    }
    m_glyphSize = glyphSize;
    // Centers the font's line in the cell: height 16, ascent 12 and descent 3 give (16 - 15) / 2 +
    // 12 = 12.5, rounded to 13.
    m_baseline = std::round((height - (m_font.ascent() + m_font.descent())) / 2 + m_font.ascent());
    m_canvas = QImage(glyphSize, QImage::Format_RGB32);
    if (m_canvas.isNull()) {
        error = QCoreApplication::translate("FontMaker", "内存不足");
        return false;
    }
    m_raster = OpenRaster();
    return true;
}

bool CGlyphRenderer::LoadFontFile(const QString& path, qreal pixelSize, QString& error) {
    auto file = std::make_unique<QFile>();
    if (!OpenFontFile(path, *file, error)) {
        return false;
    }
    m_fontFile = path;
    // Vertical hinting whatever the desktop's font settings say, so that a
    // library comes out the same everywhere and the direct raster matches it.
    m_font = QRawFont(FontFileBytes(*file), pixelSize, QFont::PreferVerticalHinting);
    // The file is kept open because the raw font's bytes may point into its mapping.
    m_mappedFile = std::move(file);
    return true;
}

std::unique_ptr<CMonoGlyphRaster> CGlyphRenderer::OpenRaster() const {
    const qreal pixelSize = m_font.pixelSize();
    // The direct raster needs the font's file, a whole pixel size and a size within its bitmap
    // limit; a family opened through QFont has no file, so it never gets one.
    if (m_fontFile.isEmpty() || pixelSize > CMonoGlyphRaster::kLargestBitmapGlyph ||
        pixelSize != std::floor(pixelSize)) {
        return nullptr;
    }
    auto raster = std::make_unique<CMonoGlyphRaster>();
    return raster->Open(m_fontFile, int(pixelSize)) ? std::move(raster) : nullptr;
}

quint32 CGlyphRenderer::GlyphIndex(const QString& character) const {
    const QList<quint32> glyphs = m_font.glyphIndexesForString(character);
    // A character that maps to no glyph or to several glyphs gets glyph 0, the index a font uses
    // for a missing character.
    return glyphs.size() == 1 ? glyphs.first() : 0;
}

bool CGlyphRenderer::Render(const QString& character, uchar* out) {
    const quint32 glyph = GlyphIndex(character);
    RenderAll({&glyph, 1}, out);
    return glyph != 0;
}

void CGlyphRenderer::RenderAll(std::span<const quint32> glyphs, uchar* out, std::span<const AheadGlyph> ahead) {
    const qsizetype count = qsizetype(glyphs.size());
    // out must hold one GlyphBytes cell per glyph; it is zeroed first so that missing glyphs stay
    // blank and Paint can OR its bits in.
    std::fill_n(out, count * GlyphBytes(), uchar(0));
    QList<qsizetype> painted;
    // Precomputed results are used only with a direct raster, one result per glyph and the font
    // still at the cell height, that is, not shrunk for ASCII. Glyphs handed to Qt are collected
    // in painted and drawn last, one at a time, on the shared canvas.
    if (m_raster && ahead.size() == glyphs.size() && m_font.pixelSize() == m_glyphSize.height()) {
        PlaceAhead(glyphs, ahead, out, painted);
    } else if (!m_raster) {
        for (qsizetype i = 0; i < count; ++i) {
            painted.append(i);
        }
    } else {
        RenderDirectly(glyphs, out, painted);
    }
    for (const qsizetype i : painted) {
        Paint(glyphs[size_t(i)], out + i * GlyphBytes());
    }
}

void CGlyphRenderer::RenderDirectly(std::span<const quint32> glyphs, uchar* out, QList<qsizetype>& painted) {
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const quint32 glyph = glyphs[i];
        if (glyph != 0 && m_raster->Render(glyph, m_glyphSize, int(m_baseline), out + qsizetype(i) * GlyphBytes()) ==
                              CMonoGlyphRaster::Outcome::ForQt) {
            painted.append(qsizetype(i));
        }
    }
}

void CGlyphRenderer::PlaceAhead(std::span<const quint32> glyphs, std::span<const AheadGlyph> ahead, uchar* out,
                                QList<qsizetype>& painted) {
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const quint32 glyph = glyphs[i];
        if (glyph == 0) {
            continue;
        }
        uchar* cell = out + qsizetype(i) * GlyphBytes();
        // Qt and FreeType may map a character to different glyphs (another
        // character map); such a glyph is drawn here as without a head start.
        CMonoGlyphRaster::Outcome outcome = ahead[i].raster.outcome;
        // A precomputed result for a different glyph is discarded, and this glyph is rasterized
        // now.
        if (ahead[i].glyph != glyph) {
            outcome = m_raster->Render(glyph, m_glyphSize, int(m_baseline), cell);
        } else if (outcome == CMonoGlyphRaster::Outcome::Drawn) {
            CMonoGlyphRaster::Place(ahead[i].raster, m_glyphSize, int(m_baseline), cell);
        }
        if (outcome == CMonoGlyphRaster::Outcome::ForQt) {
            painted.append(qsizetype(i));
        }
    }
}

void CGlyphRenderer::Paint(quint32 glyph, uchar* out) {
    if (glyph == 0) {
        return;
    }
    // Bits are ORed straight into out with the library's row stride, so out must be this glyph's
    // zeroed cell.
    const int rowBytes = (m_glyphSize.width() + 7) / 8;
    const QList<quint32> glyphs{glyph};
    const qreal advance = m_font.advancesForGlyphIndexes(glyphs).value(0).x();
    const qreal width = m_glyphSize.width();

    m_canvas.fill(Qt::white);
    {
        QPainter painter(&m_canvas);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::black);
        // The advance is centered: an advance of 14 in a 16-wide cell starts at floor(1 + 0.5) =
        // 1. A glyph wider than the cell is squeezed instead, so an advance of 20 in 16 is scaled
        // by 0.8 and starts at x = 0.
        qreal x = std::floor((width - advance) / 2 + 0.5);
        if (advance > width) {
            painter.scale(width / advance, 1);
            x = 0;
        }
        QGlyphRun run;
        run.setRawFont(m_font);
        run.setGlyphIndexes(glyphs);
        run.setPositions({QPointF(0, 0)});
        painter.drawGlyphRun(QPointF(x, m_baseline), run);
    }
    for (int y = 0; y < m_glyphSize.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(m_canvas.constScanLine(y));
        uchar* row = out + qsizetype(y) * rowBytes;
        for (int x = 0; x < m_glyphSize.width(); ++x) {
            // With antialiasing off, pixels are black or white; a dark pixel at x = 10 sets bit
            // 0x80 >> 2 = 0x20 of byte 1 in its row.
            if (qBlue(line[x]) < 128) {
                row[x / 8] |= uchar(0x80 >> (x % 8));
            }
        }
    }
}

bool MakeFontLibrary(const QString& font, QSize glyphSize, GlyphCharset charset, MadeFontLibrary& library,
                     QString& error) {
    CGlyphRenderer renderer;
    if (!renderer.Open(font, glyphSize, charset, error)) {
        return false;
    }
    const int count = CharsetGlyphCount(charset);
    const int glyphBytes = renderer.GlyphBytes();
    // The buffer starts all zero, so codes without a character stay blank; GB2312 at 16 x 16 takes
    // 8836 x 32 = 282752 bytes.
    library.bytes = QByteArray(qsizetype(count) * glyphBytes, '\0');
    library.family = renderer.FamilyName();
    library.missingGlyphs = 0;
    std::vector<quint32> glyphs(size_t(count), 0);
    for (int index = 0; index < count; ++index) {
        // Indices stay within the set, so GlyphCodeAt yields a value here; only codes that stand
        // for a character get a glyph and can count as missing.
        const QString character = GlyphCodeAt(charset, index)->character;
        if (!character.isEmpty()) {
            glyphs[size_t(index)] = renderer.GlyphIndex(character);
            library.missingGlyphs += glyphs[size_t(index)] == 0 ? 1 : 0;
        }
    }
    // A GB2312 set is rasterized on every core (or was, ahead, by the command line).
    const std::vector<AheadGlyph> ahead = charset == GlyphCharset::Gb2312 && !renderer.FontFile().isEmpty()
                                              ? RasterizeGlyphSet(renderer.FontFile(), glyphSize)
                                              : std::vector<AheadGlyph>();
    // Precomputed glyphs exist only for GB2312 from a font file; otherwise RenderAll rasterizes or
    // paints each glyph itself.
    renderer.RenderAll(glyphs, reinterpret_cast<uchar*>(library.bytes.data()), ahead);
    return true;
}

QString MadeFontLibraryMessage(const QString& path, const MadeFontLibrary& library, QSize glyphSize,
                               GlyphCharset charset) {
    QString text = QCoreApplication::translate("FontMaker", "字库生成完毕 %1（%2，%3 x %4，%5 个字，字体 %6）")
                       .arg(path, charset == GlyphCharset::Gb2312 ? QStringLiteral("GB2312") : QStringLiteral("ASCII"))
                       .arg(glyphSize.width())
                       .arg(glyphSize.height())
                       .arg(CharsetGlyphCount(charset))
                       .arg(library.family);
    if (library.missingGlyphs > 0) {
        text += QCoreApplication::translate("FontMaker", "，字体缺少其中 %n 个字符，这些字模为空白", nullptr,
                                            library.missingGlyphs);
    }
    return text;
}

QImage GlyphImage(const uchar* bits, QSize glyphSize) {
    QImage image(glyphSize, QImage::Format_Mono);
    // Index 0 is white and index 1 black, matching the library's set bits; Format_Mono stores the
    // most significant bit first, as the library does.
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    const int rowBytes = (glyphSize.width() + 7) / 8;
    for (int y = 0; y < glyphSize.height(); ++y) {
        // Each line is copied on its own because image lines are padded to 32 bits while library
        // rows are not.
        std::copy_n(bits + qsizetype(y) * rowBytes, rowBytes, image.scanLine(y));
    }
    return image;
}

QString MadeFontFileName(const QString& family, QSize glyphSize, GlyphCharset charset) {
    // Digits in the family could form a size pair of their own before the real one.
    QString stem;
    // Only letters are kept: "Noto Sans CJK SC" at 16 x 16 gives "NotoSansCJKSC_16x16_gb2312.bin",
    // whose only size pair is the one ParseGlyphSize reads back.
    for (const QChar c : family) {
        if (c.isLetter()) {
            stem += c;
        }
    }
    if (stem.isEmpty()) {
        stem = QStringLiteral("font");
    }
    return QStringLiteral("%1_%2x%3_%4.bin")
        .arg(stem)
        .arg(glyphSize.width())
        .arg(glyphSize.height())
        .arg(CharsetName(charset));
}

QString MadeFontLibraryPath(const QString& out, const QString& family, QSize glyphSize, GlyphCharset charset) {
    const QFileInfo info(out);
    // An existing folder, a trailing slash, or a name with neither a size pair nor a .bin suffix
    // is treated as a folder: "fonts/" and "out" get a generated name, while "lib_12x12" and
    // "lib.bin" are used as given.
    const bool folder = info.isDir() || out.endsWith(QLatin1Char('/')) ||
                        (!ParseGlyphSize(out) && info.suffix().compare(QLatin1String("bin"), Qt::CaseInsensitive) != 0);
    return folder ? QDir(info.absoluteFilePath()).filePath(MadeFontFileName(family, glyphSize, charset))
                  : info.absoluteFilePath();
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString& error) {
    // A folder named for the library (make-font … ~/fonts/) may not exist yet.
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        error = QCoreApplication::translate("FontMaker", "无法建立文件夹 %1").arg(folder);
        return false;
    }
    QString reason;
    if (WriteFileChecked(path, bytes, &reason)) {
        return true;
    }
    error = QCoreApplication::translate("FontMaker", "%1：%2").arg(path, reason);
    return false;
}
