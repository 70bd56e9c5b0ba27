/*
 * Holds a font library file in memory and works out its glyph size and glyph count.
 * LoadFontLibrary settles the size from its arguments or from the path, rereads the file through
 * ReadFile and then sets the size, which recomputes how many whole glyphs the bytes hold.
 * CloseFontLibrary clears the path and the bytes, and SendFontLibrary hands the bytes to the
 * terminal's upload command.
 */
#include "fonts/FontLibrary.h"

#include "app/RegularFile.h"
#include "app/ResultReporter.h"
#include "link/DevCommands.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <new>

namespace {

// Only the first 15 digits of a number are read.
constexpr int kMaxDigits = 15;

constexpr const char* kSizeFromName =
    QT_TRANSLATE_NOOP("FontLibrary", "从字库文件名分析出字体尺寸是：%1 x %2，如果该结果不正确请手动设置字体尺寸"
                                     "（建议用“宽x高”的格式命名文件以便软件自动分析字体尺寸）");
constexpr const char* kDefaultSize =
    QT_TRANSLATE_NOOP("FontLibrary", "不能从字库文件名分析出有效字体尺寸信息，已使用默认值：%1 x %2");

QString SizeMessage(const char* text, int width, int height) {
    return QCoreApplication::translate("FontLibrary", text).arg(width).arg(height);
}

void ReportReadFailure(IResultReporter& reporter, const QString& reason) {
    reporter.ShowResultText(ResultKind::Failure,
                            QCoreApplication::translate("FontLibrary", "打开字库文件错误 %1").arg(reason));
}

} // namespace

std::optional<QSize> ParseGlyphSize(const QString& path) {
    static const QRegularExpression pair(QStringLiteral("[ \\t]*([0-9]+)[ \\t]*[xX_&-][ \\t]*([0-9]+)[ \\t]*"));
    const QRegularExpressionMatch match = pair.match(path);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // Keeping at most 15 digits keeps toLongLong from overflowing; a run of 20 nines reads as 15
    // nines and then fails the range check, as 0 or 200 would.
    const qint64 width = match.captured(1).left(kMaxDigits).toLongLong();
    const qint64 height = match.captured(2).left(kMaxDigits).toLongLong();
    const auto inRange = [](qint64 side) {
        return side >= CFontLibrary::kMinGlyphSide && side <= CFontLibrary::kMaxGlyphSide;
    };
    if (!inRange(width) || !inRange(height)) {
        return std::nullopt;
    }
    return QSize(int(width), int(height));
}

// Rounds up to whole bytes: a 12-pixel-wide glyph needs (12 + 7) / 8 = 2 bytes per row, so a 12 x
// 12 glyph takes 24 bytes.
int CFontLibrary::BytesPerRow() const {
    return (std::max(m_glyphWidth, 1) + 7) / 8;
}

int CFontLibrary::GlyphBytes() const {
    return std::max(BytesPerRow() * std::max(m_glyphHeight, 1), 1);
}

bool CFontLibrary::LoadFontLibrary(const QString& path, int width, int height, IResultReporter& reporter) {
    if (path.isEmpty()) {
        return false;
    }
    // The path is consulted only when a given side is out of range; a valid size passed by the
    // caller is used as it is.
    if (!IsGlyphSide(width) || !IsGlyphSide(height)) {
        if (const std::optional<QSize> named = ParseGlyphSize(path)) {
            width = named->width();
            height = named->height();
            reporter.ShowResultText(ResultKind::Info, SizeMessage(kSizeFromName, width, height));
        } else {
            width = kDefaultGlyphSide;
            height = kDefaultGlyphSide;
            reporter.ShowResultText(ResultKind::Info, SizeMessage(kDefaultSize, width, height));
        }
    }
    if (path == m_path && width == m_glyphWidth && height == m_glyphHeight) {
        return true;
    }
    // Closing first means a failed read leaves no library rather than the previous one.
    CloseFontLibrary();
    if (!ReadFile(path, reporter)) {
        return false;
    }
    m_path = path;
    // SetGlyphSize refuses the current size, so the sides are reset to 1 first; otherwise
    // reloading at an unchanged size would skip recounting the glyphs of the new file.
    m_glyphWidth = 1;
    m_glyphHeight = 1;
    SetGlyphSize(width, height);
    return true;
}

bool CFontLibrary::ReadFile(const QString& path, IResultReporter& reporter) {
    QFile file(path);
    QString reason;
    if (!OpenRegularFile(file, &reason)) {
        ReportReadFailure(reporter, reason);
        return false;
    }
    const qint64 length = file.size();
    // Checked before any allocation, so an oversized file never costs memory; the limit of about
    // 18 MB also keeps the later int cast of the length exact.
    if (length > kMaxFileBytes) {
        ReportReadFailure(reporter, QCoreApplication::translate("FontLibrary", "文件有 %1 字节，字库最大 %2 字节")
                                        .arg(length)
                                        .arg(kMaxFileBytes));
        return false;
    }
    try {
        QByteArray content(length, Qt::Uninitialized);
        // A short read with no error recorded by the file is reported as an I/O error.
        if (file.read(content.data(), length) != length) {
            ReportReadFailure(reporter,
                              file.error() != QFileDevice::NoError ? file.errorString() : qt_error_string(EIO));
            return false;
        }
        m_content = content;
    } catch (const std::bad_alloc&) {
        ReportReadFailure(reporter, qt_error_string(ENOMEM));
        return false;
    }
    m_length = int(length);
    return true;
}

bool CFontLibrary::SetGlyphSize(int width, int height) {
    if (!IsGlyphSide(width) || !IsGlyphSide(height) || (width == m_glyphWidth && height == m_glyphHeight)) {
        return false;
    }
    m_glyphWidth = width;
    m_glyphHeight = height;
    // Only whole glyphs count: 212064 bytes at 12 x 12 (24 bytes each) give 8836 glyphs, and a
    // trailing partial glyph is dropped.
    m_glyphCount = m_length / GlyphBytes();
    return true;
}

bool CFontLibrary::SendFontLibrary(CDevCommands& commands) {
    const CDevLink& link = commands.Link();
    // A terminal that reports a nonzero hardFont is never sent a library.
    if (!IsLoaded() || !link.IsConnected() || link.Info().hardFont != 0) {
        return false;
    }
    const FontUpload upload{m_glyphWidth, m_glyphHeight, m_length,
                            reinterpret_cast<const quint8*>(m_content.constData())};
    return commands.SendFont(upload, m_path);
}

void CFontLibrary::CloseFontLibrary() {
    m_path.clear();
    m_content = QByteArray();
    m_length = 0;
    m_glyphCount = 0;
}
