/*
 * Turns a fitted picture into an export file, with the output path's extension choosing PNG, raw
 * terminal bytes or a C header that wraps those bytes. The raw bytes come from GetPictureBytes in
 * the terminal's own layout. They are then rearranged in place to reach the requested channel and
 * byte order: a red/blue swap, a byte swap within each 16-bit pixel, or a reversal of each 3-byte
 * pixel. The header builder describes the same layout in its comment (through LayoutText) and in
 * its macros. ExportPicture chains these steps and writes the result through WriteFileChecked. The
 * name round-trips for kinds, byte orders and channel orders serve the presets and the command
 * line.
 */
#include "pictures/PictureExport.h"

#include "app/CheckedSave.h"
#include "link/BulkUpload.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageWriter>

#include <utility>

namespace {

// Number of array elements on each line of the generated header.
constexpr int kBytesPerLine = 16;

// Letters, digits and underscores; a leading digit gets an underscore before it.
QString CIdentifier(const QString& name) {
    QString identifier;
    for (const QChar c : name) {
        identifier += c.isLetterOrNumber() && c.unicode() < 0x80 ? c : QLatin1Char('_');
    }
    if (identifier.isEmpty() || identifier.front().isDigit()) {
        identifier.prepend(QLatin1Char('_'));
    }
    return identifier;
}

constexpr int kBigEndianMacro = 4321;
constexpr int kLittleEndianMacro = 1234;
constexpr int kRgbMacro = 1;
constexpr int kBgrMacro = 2;

// "RGB 5-6-5, each pixel high byte first (red and the upper green bits, then ...)".
QByteArray LayoutText(int bitsPerPixel, const PixelLayout& layout) {
    // At 16 bits the text lists the byte holding the top field first when high byte first. For RGB
    // low byte first that is "the lower 3 bits of green and blue, then red and the upper 3 bits of
    // green".
    const bool rgb = layout.channelOrder == PixelChannelOrder::Rgb;
    const bool highFirst = layout.ByteOrderFor(bitsPerPixel) == PixelByteOrder::HighFirst;
    QByteArray text = rgb ? "RGB" : "BGR";
    text += bitsPerPixel == 16 ? " 5-6-5" : " 8-8-8";
    text += highFirst ? ", each pixel high byte first" : ", each pixel low byte first";
    if (bitsPerPixel == 16) {
        const QByteArray top = rgb ? "red" : "blue";
        const QByteArray bottom = rgb ? "blue" : "red";
        const QByteArray upper = top + " and the upper 3 bits of green";
        const QByteArray lower = "the lower 3 bits of green and " + bottom;
        return text + " (" + (highFirst ? upper : lower) + ", then " + (highFirst ? lower : upper) + ")";
    }
    // The bytes in order: the most significant channel first when high byte first.
    const bool redFirst = rgb == highFirst;
    return text + (redFirst ? " (red, green, blue)" : " (blue, green, red)");
}

// Exchanges the red and blue fields of every 5-6-5 value (stored as the host stores quint16).
void SwapRedAndBlue565(QByteArray& bytes) {
    // Red sits in bits 11-15, green in bits 5-10 and blue in bits 0-4, so the green mask stays and
    // the two 5-bit fields trade places. For example, 0xF800 becomes 0x001F. This works on
    // host-order values, so it must run before any byte swap.
    auto* pixel = reinterpret_cast<quint16*>(bytes.data());
    for (qsizetype i = 0; i < bytes.size() / 2; ++i) {
        const quint16 v = pixel[i];
        pixel[i] = quint16((v & 0x07E0) | (v >> 11) | ((v & 0x1F) << 11));
    }
}

void ReverseTriples(QByteArray& bytes) {
    // The i + 2 < size condition leaves a trailing partial triple untouched.
    for (qsizetype i = 0; i + 2 < bytes.size(); i += 3) {
        std::swap(bytes[i], bytes[i + 2]);
    }
}

// An empty array means the PNG writer failed, and ExportPicture reports that as a failure.
QByteArray PngBytes(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    return writer.write(image) ? png : QByteArray();
}

} // namespace

// QFileInfo::suffix takes the text after the last dot, so "pic.tar.h" gives a header and "README"
// gives nothing.
std::optional<PictureExportKind> ExportKindForPath(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("bin")) {
        return PictureExportKind::TerminalBytes;
    }
    if (suffix == QLatin1String("h")) {
        return PictureExportKind::CHeader;
    }
    if (suffix == QLatin1String("png")) {
        return PictureExportKind::Png;
    }
    return std::nullopt;
}

// With no byte order given, 16-bit pixels are high byte first and every other depth is low byte
// first.
PixelByteOrder PixelLayout::ByteOrderFor(int bitsPerPixel) const {
    return byteOrder.value_or(bitsPerPixel == 16 ? PixelByteOrder::HighFirst : PixelByteOrder::LowFirst);
}

// TerminalBytes breaks out of the switch and shares the "bin" return with any value no case names.
QString ExportKindName(PictureExportKind kind) {
    switch (kind) {
    case PictureExportKind::CHeader:
        return QStringLiteral("h");
    case PictureExportKind::Png:
        return QStringLiteral("png");
    case PictureExportKind::TerminalBytes:
        break;
    }
    return QStringLiteral("bin");
}

// Reuses the extension rules with a dummy base name, so letter case is ignored ("PNG" reads as
// Png). A dot is refused because "a.h" would otherwise turn into "x.a.h" and be read as a header.
std::optional<PictureExportKind> ExportKindFromName(const QString& name) {
    return name.isEmpty() || name.contains(QLatin1Char('.')) ? std::nullopt
                                                             : ExportKindForPath(QStringLiteral("x.") + name);
}

QString ByteOrderName(PixelByteOrder order) {
    return order == PixelByteOrder::HighFirst ? QStringLiteral("be") : QStringLiteral("le");
}

std::optional<PixelByteOrder> ByteOrderFromName(const QString& name) {
    if (name == QLatin1String("be")) {
        return PixelByteOrder::HighFirst;
    }
    if (name == QLatin1String("le")) {
        return PixelByteOrder::LowFirst;
    }
    return std::nullopt;
}

QString ChannelOrderName(PixelChannelOrder order) {
    return order == PixelChannelOrder::Rgb ? QStringLiteral("rgb") : QStringLiteral("bgr");
}

std::optional<PixelChannelOrder> ChannelOrderFromName(const QString& name) {
    if (name == QLatin1String("rgb")) {
        return PixelChannelOrder::Rgb;
    }
    if (name == QLatin1String("bgr")) {
        return PixelChannelOrder::Bgr;
    }
    return std::nullopt;
}

// The byte image holds 5-6-5 RGB as the host stores a quint16 (low byte first)
// and 24-bit pixels as blue, green, red: RGB low byte first at either depth.
std::optional<QByteArray> TerminalPictureBytes(CFittedPicture& picture, QImage::Format format,
                                               const PixelLayout& layout) {
    // A failed conversion passes its empty result straight through; the conversion is the one that
    // sets the picture's status.
    std::optional<QByteArray> bytes = GetPictureBytes(picture, format);
    if (!bytes) {
        return bytes;
    }
    const int bitsPerPixel = QImage::toPixelFormat(format).bitsPerPixel();
    const bool bgr = layout.channelOrder == PixelChannelOrder::Bgr;
    const bool highFirst = layout.ByteOrderFor(bitsPerPixel) == PixelByteOrder::HighFirst;
    // The field swap runs before the byte swap because SwapRedAndBlue565 reads each value as a
    // host-order quint16.
    if (format == QImage::Format_RGB16) {
        if (bgr) {
            SwapRedAndBlue565(*bytes);
        }
        if (highFirst) {
            SwapPixelBytes(reinterpret_cast<quint8*>(bytes->data()), int(bytes->size()));
        }
    } else if (bitsPerPixel == 24 && highFirst != bgr) {
        ReverseTriples(*bytes);
    }
    return bytes;
}

QByteArray PictureHeaderText(const QByteArray& bytes, const QString& name, QSize size, int bitsPerPixel,
                             const PixelLayout& layout) {
    // The identifier names the array, and its upper-case form prefixes every macro and the include
    // guard.
    const QByteArray id = CIdentifier(name).toLatin1();
    const QByteArray upper = id.toUpper();
    const bool highFirst = layout.ByteOrderFor(bitsPerPixel) == PixelByteOrder::HighFirst;
    const bool rgb = layout.channelOrder == PixelChannelOrder::Rgb;
    const auto define = [&upper](const char* macro, int value) {
        return "#define " + upper + macro + ' ' + QByteArray::number(value) + '\n';
    };
    QByteArray text;
    // Each byte takes at most six characters (" 0xAB," or four spaces, "0x" and two digits), and
    // 1024 leaves room for the comment and the macros.
    text.reserve(bytes.size() * 6 + 1024);
    text += "/* " + QByteArray::number(size.width()) + " x " + QByteArray::number(size.height()) + ", " +
            QByteArray::number(bitsPerPixel) + " bits per pixel (" + LayoutText(bitsPerPixel, layout) + "), " +
            QByteArray::number(bytes.size()) + " bytes, rows top to bottom */\n";
    text += "#ifndef " + upper + "_PICTURE_H\n#define " + upper + "_PICTURE_H\n\n#include <stdint.h>\n\n";
    text += define("_WIDTH", size.width());
    text += define("_HEIGHT", size.height());
    text += define("_BITS", bitsPerPixel);
    text += define("_BITS_PER_PIXEL", bitsPerPixel);
    text += "/* 4321: each pixel high byte first; 1234: low byte first */\n";
    text += define("_BYTE_ORDER", highFirst ? kBigEndianMacro : kLittleEndianMacro);
    text += "/* 1: red in the most significant bits (RGB); 2: blue there (BGR) */\n";
    text += define("_CHANNEL_ORDER", rgb ? kRgbMacro : kBgrMacro);
    text += '\n';
    text += "static const uint8_t " + id + "[" + QByteArray::number(bytes.size()) + "] = {\n";
    static const char kHex[] = "0123456789ABCDEF";
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = quint8(bytes[i]);
        // With 17 bytes, bytes 0 to 15 fill the first line (byte 15 ends in ",\n") and byte 16
        // stands alone on the second line with no comma. With no bytes the loop writes no
        // elements.
        text += i % kBytesPerLine == 0 ? "    0x" : " 0x";
        text += kHex[byte >> 4];
        text += kHex[byte & 0xF];
        text += i + 1 == bytes.size() ? "\n" : (i % kBytesPerLine == kBytesPerLine - 1 ? ",\n" : ",");
    }
    text += "};\n\n#endif\n";
    return text;
}

bool ExportPicture(CFittedPicture& picture, QImage::Format format, const QString& path, QString* reason,
                   const PixelLayout& layout) {
    const std::optional<PictureExportKind> kind = ExportKindForPath(path);
    if (!kind) {
        *reason = QCoreApplication::translate("PictureExport", "不支持的导出类型，请用 .bin、.h 或 .png");
        return false;
    }
    QByteArray content;
    // A PNG is encoded from the previewed image, so it ignores both the pixel format and the
    // layout.
    if (*kind == PictureExportKind::Png) {
        content = PngBytes(picture.image);
    } else {
        const std::optional<QByteArray> bytes = TerminalPictureBytes(picture, format, layout);
        if (bytes) {
            // The header name comes from the file's complete base name: "my.logo.h" gives
            // "my.logo", which CIdentifier turns into "my_logo".
            content = *kind == PictureExportKind::TerminalBytes
                          ? *bytes
                          : PictureHeaderText(*bytes, QFileInfo(path).completeBaseName(), picture.image.size(),
                                              QImage::toPixelFormat(format).bitsPerPixel(), layout);
        }
    }
    // Empty content covers both a failed PNG encoding and a byte image that could not be made.
    if (content.isEmpty()) {
        *reason = QCoreApplication::translate("PictureExport", "无法生成图象数据");
        return false;
    }
    return WriteFileChecked(path, content, reason);
}
