#include "pictures/PictureDecoder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>

#include <algorithm>
#include <memory>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// A reader bound to one decoder and the device; nothing when that decoder does not claim the content.
std::unique_ptr<QImageReader> ReaderIfClaimed(QIODevice& device, const QByteArray& format) {
    if (!device.seek(0)) {
        return nullptr;
    }
    auto reader = std::make_unique<QImageReader>(&device, format);
    reader->setAutoDetectImageFormat(false);
    reader->setDecideFormatFromContent(false);
    if (!reader->canRead()) {
        return nullptr;
    }
    device.seek(0);
    return reader;
}

// Whether a decoder of a picture type answers to this name. Unlike the offered
// list this needs no MIME database, which would cost a command-line run more
// than a small picture's whole decode. The types Qt decodes itself are known
// without asking: that question loads every decoder plugin and its libraries
// (TIFF, WebP, SVG, colour management), more than a small picture's decode costs.
bool IsTypedDecoder(const QByteArray& format) {
    static const QByteArrayList common = {"bmp", "png"};
    if (format.isEmpty()) {
        return false;
    }
    if (common.contains(format)) {
        return true;
    }
    const QList<QByteArray> types = QImageReader::supportedMimeTypes();
    return std::any_of(types.begin(), types.end(), [&format](const QByteArray& type) {
        return QImageReader::imageFormatsForMimeType(type).contains(format);
    });
}

// The decoder the name suggests when it decodes a picture type, else the first
// offered decoder that recognises the content. Decoders outside the offered types
// never judge the bytes: some trust sizes declared in a file and read gigabytes for a tiny one.
std::unique_ptr<QImageReader> ChooseReader(QIODevice& device, const QString& name) {
    const QByteArray suggested = QFileInfo(name).suffix().toLower().toLatin1();
    if (IsTypedDecoder(suggested)) {
        if (auto reader = ReaderIfClaimed(device, suggested)) {
            return reader;
        }
    }
    for (const QByteArray& format : OfferedDecoderFormats()) {
        if (format == suggested) {
            continue;
        }
        if (auto reader = ReaderIfClaimed(device, format)) {
            return reader;
        }
    }
    return nullptr;
}

bool IsJpeg(const QImageReader& reader) {
    return reader.format() == "jpeg" || reader.format() == "jpg";
}

bool TurnsSideways(QImageIOHandler::Transformations transformation) {
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

// The decoded size a JPEG is read at: the size it will be drawn at when that is
// smaller, in the orientation the pixels are stored. Other decoders that scale
// while reading average colours without their alpha, so only JPEG does.
QSize ReducedJpegSize(const QImageReader& reader, QSize stored, bool sideways, const PictureFit& fit) {
    if (!IsJpeg(reader)) {
        return stored;
    }
    const QSize upright = sideways ? stored.transposed() : stored;
    const QSize target = fit.width == 0 || fit.height == 0 ? upright : QSize(fit.width, fit.height);
    const QRect drawing = DrawingRect(upright, target, fit.keepAspect);
    if (drawing.isEmpty() || drawing.width() >= upright.width() || drawing.height() >= upright.height()) {
        return stored;
    }
    return sideways ? drawing.size().transposed() : drawing.size();
}

// Bytes the decoded pixels take; the decoder's pixel format decides (a 16-bit PNG takes 8 bytes a pixel).
qint64 DecodedBytes(QSize size, QImage::Format format) {
    const int bits = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    return qint64(size.width()) * size.height() * bits / 8;
}

QString TooLarge(QSize size, qint64 bytes, qint64 limit) {
    return QCoreApplication::translate("PictureDecoder", "图象太大：%1 x %2 像素，解码需要 %3 MB 内存，最多允许 %4 MB")
        .arg(size.width())
        .arg(size.height())
        .arg((bytes + kMiB - 1) / kMiB)
        .arg(limit / kMiB);
}

QString DamagedText() {
    return QCoreApplication::translate("PictureDecoder", "图象数据不完整或已损坏");
}

QString ReadFailure(const QImageReader& reader) {
    switch (reader.error()) {
    case QImageReader::UnsupportedFormatError:
        return QCoreApplication::translate("PictureDecoder", "不是能打开的图象类型");
    case QImageReader::DeviceError:
        return QCoreApplication::translate("PictureDecoder", "读取文件失败");
    default:
        return DamagedText();
    }
}

// Whether a JPEG stream runs to its end marker. The decoder pads a stream cut
// short with grey and reports it only as a warning, so the bytes are walked
// instead: segments by their lengths, entropy-coded data up to the next marker
// (0xFF 0x00 is a data byte, 0xFF 0xD0-0xD7 restart markers), until 0xFF 0xD9.
bool JpegRunsToItsEnd(const QByteArray& bytes) {
    const auto at = [&bytes](qsizetype i) { return quint8(bytes.at(i)); };
    qsizetype i = 2;
    while (i + 1 < bytes.size()) {
        if (at(i) != 0xFF) {
            return false;
        }
        const quint8 marker = at(i + 1);
        i += 2;
        if (marker == 0xD9) {
            return true;
        }
        if (marker == 0xFF || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i -= marker == 0xFF ? 1 : 0;
            continue;
        }
        if (i + 1 >= bytes.size()) {
            return false;
        }
        i += (qsizetype(at(i)) << 8 | at(i + 1));
        if (marker != 0xDA) {
            continue;
        }
        while (i + 1 < bytes.size() &&
               !(at(i) == 0xFF && at(i + 1) != 0x00 && (at(i + 1) < 0xD0 || at(i + 1) > 0xD7))) {
            ++i;
        }
    }
    return false;
}

void SetFailure(QString* failure, const QString& reason) {
    if (failure != nullptr) {
        *failure = reason;
    }
}

} // namespace

const QByteArrayList& OfferedDecoderFormats() {
    static const QByteArrayList formats = [] {
        QByteArrayList list;
        const QMimeDatabase database;
        for (const QByteArray& name : QImageReader::supportedMimeTypes()) {
            const QMimeType type = database.mimeTypeForName(QString::fromLatin1(name));
            if (!type.isValid() || type.globPatterns().isEmpty()) {
                continue;
            }
            for (const QByteArray& format : QImageReader::imageFormatsForMimeType(name)) {
                if (!list.contains(format)) {
                    list.append(format);
                }
            }
        }
        return list;
    }();
    return formats;
}

QImage DecodePicture(QIODevice& device, const QString& name, const PictureFit& fit, QString* failure,
                     CDecodeReservation& held) {
    std::unique_ptr<QImageReader> reader = ChooseReader(device, name);
    if (!reader) {
        SetFailure(failure, QCoreApplication::translate("PictureDecoder", "不是能打开的图象类型"));
        return QImage();
    }
    reader->setAutoTransform(fit.applyOrientation);
    const QSize stored = reader->size();
    if (stored.isValid()) {
        const bool sideways = fit.applyOrientation && TurnsSideways(reader->transformation());
        const QSize decoded = ReducedJpegSize(*reader, stored, sideways, fit);
        const qint64 limit = qint64(QImageReader::allocationLimit()) * kMiB;
        const qint64 bytes = DecodedBytes(decoded, reader->imageFormat());
        if (limit > 0 && bytes > limit) {
            SetFailure(failure, TooLarge(stored, bytes, limit));
            return QImage();
        }
        if (decoded != stored) {
            reader->setScaledSize(decoded);
        }
        held = CDecodeReservation(bytes);
    }
    QImage image;
    if (!reader->read(&image)) {
        SetFailure(failure, ReadFailure(*reader));
        return QImage();
    }
    if (IsJpeg(*reader) && (!device.seek(0) || !JpegRunsToItsEnd(device.readAll()))) {
        SetFailure(failure, DamagedText());
        return QImage();
    }
    return image;
}
