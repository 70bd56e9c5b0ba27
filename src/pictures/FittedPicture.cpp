#include "pictures/FittedPicture.h"

#include <QColor>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <cstring>
#include <utility>

namespace {

QSize TargetSize(QSize source, const PictureFit& fit) {
    return fit.width == 0 || fit.height == 0 ? source : QSize(fit.width, fit.height);
}

QImage::Format TargetFormat(QImage::Format source, const PictureFit& fit) {
    return fit.format == QImage::Format_Invalid ? source : fit.format;
}

QColor BackgroundColor(quint32 color) {
    if (color == kNoBackground) {
        return Qt::white;
    }
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// A picture of the target's size needs no resampling: only an alpha channel that
// must be laid over a background makes it go through composition.
bool PassesThrough(const QImage& source, QSize target, QImage::Format format, const PictureFit& fit) {
    if (source.size() != target) {
        return false;
    }
    return !source.hasAlphaChannel() || (fit.background == kNoBackground && source.format() == format);
}

std::optional<CFittedPicture> Converted(const QImage& image, QImage::Format format) {
    CFittedPicture picture{image.format() == format ? image : image.convertToFormat(format)};
    if (picture.image.isNull()) {
        return std::nullopt;
    }
    return picture;
}

} // namespace

QRect DrawingRect(QSize source, QSize target, bool keepAspect) {
    const int W = target.width();
    const int H = target.height();
    int w = W;
    int h = H;
    if (keepAspect && source.width() > 0) {
        if (source.width() <= W && source.height() <= H) {
            w = source.width();
            h = source.height();
        } else {
            const double ratio = double(source.height()) / double(source.width());
            h = int(ratio * w);
            while (h > H) {
                --w;
                h = int(ratio * w);
            }
        }
    }
    return QRect((W - w) / 2, (H - h) / 2, w, h);
}

std::optional<CFittedPicture> ComposePicture(QImage source, const PictureFit& fit) {
    if (source.isNull()) {
        return std::nullopt;
    }
    const QSize target = TargetSize(source.size(), fit);
    const QImage::Format format = TargetFormat(source.format(), fit);
    const QRect drawing = DrawingRect(source.size(), target, fit.keepAspect);
    QImage canvas;
    if (drawing.size() == source.size()) {
        canvas = source;
    } else if (!drawing.isEmpty()) {
        // Scaling and drawing work on premultiplied alpha; converting here avoids a copy inside scaled().
        if (source.hasAlphaChannel()) {
            source.convertTo(QImage::Format_ARGB32_Premultiplied);
        }
        canvas = source.scaled(drawing.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // An opaque picture that covers the whole target needs no background under it.
    if (drawing.size() != target || canvas.isNull() || canvas.hasAlphaChannel()) {
        QImage composed(target, QImage::Format_RGB32);
        if (composed.isNull()) {
            return std::nullopt;
        }
        composed.fill(BackgroundColor(fit.background));
        if (!canvas.isNull()) {
            QPainter painter(&composed);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.drawImage(drawing.topLeft(), canvas);
        }
        canvas = composed;
    }
    return Converted(canvas, format);
}

namespace {

// The decoder that the file name suggests is tried first: finding one by content
// loads every decoder plugin, which costs a command-line run more than the picture.
void ChooseDecoder(QImageReader& reader, const QString& path) {
    const QFileInfo file(path);
    reader.setFileName(path);
    reader.setFormat(file.suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    if (!file.isFile() || !file.isReadable() || !reader.canRead()) {
        reader.setFileName(path);
        reader.setFormat(QByteArray());
        reader.setAutoDetectImageFormat(true);
    }
    // Pixels are taken as stored, so the declared size is also the decoded size.
    reader.setAutoTransform(false);
}

// A JPEG larger than it will be drawn is decoded at reduced size. Other decoders
// that scale while reading average colours without their alpha, so only JPEG does.
void DecodeJpegAtDrawingSize(QImageReader& reader, const PictureFit& fit) {
    const QSize declared = reader.size();
    const QByteArray decoder = reader.format();
    if (!declared.isValid() || (decoder != "jpeg" && decoder != "jpg")) {
        return;
    }
    const QRect drawing = DrawingRect(declared, TargetSize(declared, fit), fit.keepAspect);
    if (!drawing.isEmpty() && drawing.width() < declared.width() && drawing.height() < declared.height()) {
        reader.setScaledSize(drawing.size());
    }
}

} // namespace

std::optional<CFittedPicture> LoadFittedPicture(const QString& path, const PictureFit& fit, QString* error) {
    QImageReader reader;
    ChooseDecoder(reader, path);
    DecodeJpegAtDrawingSize(reader, fit);
    QImage source;
    if (!reader.read(&source)) {
        if (error != nullptr) {
            *error = reader.errorString();
        }
        return std::nullopt;
    }
    const QSize target = TargetSize(source.size(), fit);
    const QImage::Format format = TargetFormat(source.format(), fit);
    if (PassesThrough(source, target, format, fit)) {
        return Converted(source, format);
    }
    return ComposePicture(std::move(source), {target.width(), target.height(), format, fit.background, fit.keepAspect});
}

std::optional<QByteArray> GetPictureBytes(CFittedPicture& picture, QImage::Format format) {
    const QImage image = format == QImage::Format_Invalid || picture.image.format() == format
                             ? picture.image
                             : picture.image.convertToFormat(format);
    if (format == QImage::Format_Invalid || image.isNull()) {
        picture.status = CFittedPicture::kImagingError;
        return std::nullopt;
    }
    const qsizetype rowLength = qsizetype(image.width()) * QImage::toPixelFormat(format).bitsPerPixel() / 8;
    QByteArray bytes(rowLength * image.height(), Qt::Uninitialized);
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(bytes.data() + y * rowLength, image.constScanLine(y), size_t(rowLength));
    }
    picture.status = 0;
    return bytes;
}
