#include "pictures/PictureExport.h"

#include "app/CheckedSave.h"
#include "link/BulkUpload.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageWriter>

namespace {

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

QString FormatText(int bitsPerPixel) {
    return bitsPerPixel == 16 ? QStringLiteral("RGB 5-6-5, each pixel high byte first")
                              : QStringLiteral("24-bit, each pixel blue, green, red");
}

QByteArray PngBytes(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    return writer.write(image) ? png : QByteArray();
}

} // namespace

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

std::optional<QByteArray> TerminalPictureBytes(CFittedPicture& picture, QImage::Format format) {
    std::optional<QByteArray> bytes = GetPictureBytes(picture, format);
    if (bytes && format == QImage::Format_RGB16) {
        SwapPixelBytes(reinterpret_cast<quint8*>(bytes->data()), int(bytes->size()));
    }
    return bytes;
}

QByteArray PictureHeaderText(const QByteArray& bytes, const QString& name, QSize size, int bitsPerPixel) {
    const QByteArray id = CIdentifier(name).toLatin1();
    const QByteArray upper = id.toUpper();
    QByteArray text;
    text.reserve(bytes.size() * 6 + 512);
    text += "/* " + QByteArray::number(size.width()) + " x " + QByteArray::number(size.height()) + ", " +
            QByteArray::number(bitsPerPixel) + " bits per pixel (" + FormatText(bitsPerPixel).toLatin1() + "), " +
            QByteArray::number(bytes.size()) + " bytes, rows top to bottom */\n";
    text += "#ifndef " + upper + "_PICTURE_H\n#define " + upper + "_PICTURE_H\n\n#include <stdint.h>\n\n";
    text += "#define " + upper + "_WIDTH " + QByteArray::number(size.width()) + "\n";
    text += "#define " + upper + "_HEIGHT " + QByteArray::number(size.height()) + "\n";
    text += "#define " + upper + "_BITS_PER_PIXEL " + QByteArray::number(bitsPerPixel) + "\n\n";
    text += "static const uint8_t " + id + "[" + QByteArray::number(bytes.size()) + "] = {\n";
    static const char kHex[] = "0123456789ABCDEF";
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = quint8(bytes[i]);
        text += i % kBytesPerLine == 0 ? "    0x" : " 0x";
        text += kHex[byte >> 4];
        text += kHex[byte & 0xF];
        text += i + 1 == bytes.size() ? "\n" : (i % kBytesPerLine == kBytesPerLine - 1 ? ",\n" : ",");
    }
    text += "};\n\n#endif\n";
    return text;
}

bool ExportPicture(CFittedPicture& picture, QImage::Format format, const QString& path, QString* reason) {
    const std::optional<PictureExportKind> kind = ExportKindForPath(path);
    if (!kind) {
        *reason = QCoreApplication::translate("PictureExport", "不支持的导出类型，请用 .bin、.h 或 .png");
        return false;
    }
    QByteArray content;
    if (*kind == PictureExportKind::Png) {
        content = PngBytes(picture.image);
    } else {
        const std::optional<QByteArray> bytes = TerminalPictureBytes(picture, format);
        if (bytes) {
            content = *kind == PictureExportKind::TerminalBytes
                          ? *bytes
                          : PictureHeaderText(*bytes, QFileInfo(path).completeBaseName(), picture.image.size(),
                                              QImage::toPixelFormat(format).bitsPerPixel());
        }
    }
    if (content.isEmpty()) {
        *reason = QCoreApplication::translate("PictureExport", "无法生成图象数据");
        return false;
    }
    return WriteFileChecked(path, content, reason);
}
