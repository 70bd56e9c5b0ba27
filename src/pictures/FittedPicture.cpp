#include "pictures/FittedPicture.h"

#include "app/ColorRef.h"

#include <QColor>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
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
    return ColorFromRef(color);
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

// Scaling works on premultiplied alpha; converting a source that was handed over
// in place saves scaled() a copy of the whole picture.
QImage ScaledTo(QImage source, QSize size) {
    if (source.size() == size) {
        return source;
    }
    if (source.hasAlphaChannel()) {
        source.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool IsWholeByteRgb(QImage::Format format) {
    return format == QImage::Format_RGB16 || format == QImage::Format_BGR888 || format == QImage::Format_RGB888 ||
           format == QImage::Format_RGB32;
}

// An opaque picture is placed on the background by copying its rows.
QImage Placed(const QImage& picture, QRect drawing, QSize target, QImage::Format format, QColor background) {
    const QImage rows = picture.isNull() ? QImage() : picture.convertToFormat(format);
    if (rows.size() == target) {
        return rows;
    }
    QImage canvas(target, format);
    if (canvas.isNull()) {
        return canvas;
    }
    canvas.fill(background);
    const qsizetype bytesPerPixel = canvas.depth() / 8;
    for (int y = 0; y < rows.height(); ++y) {
        std::memcpy(canvas.scanLine(drawing.y() + y) + drawing.x() * bytesPerPixel, rows.constScanLine(y),
                    size_t(rows.width() * bytesPerPixel));
    }
    return canvas;
}

// A picture with transparency is drawn over the background, source over.
QImage Painted(const QImage& picture, QRect drawing, QSize target, QImage::Format format, QColor background) {
    QImage canvas(target, QImage::Format_RGB32);
    if (canvas.isNull()) {
        return canvas;
    }
    canvas.fill(background);
    if (!picture.isNull()) {
        QPainter painter(&canvas);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(drawing.topLeft(), picture);
    }
    return canvas.convertToFormat(format);
}

} // namespace

QRect DrawingRect(QSize source, QSize target, bool keepAspect) {
    const int W = target.width();
    const int H = target.height();
    if (W <= 0 || H <= 0) {
        return {};
    }
    int w = W;
    int h = H;
    if (keepAspect && source.width() > 0) {
        if (source.width() <= W && source.height() <= H) {
            w = source.width();
            h = std::max(source.height(), 0);
        } else {
            // The widest w <= W whose height ratio x w (truncated) fits in H. The
            // products stay in double, so no size overflows an int; the estimate
            // is corrected by a step or two instead of counting down from W.
            const double ratio = double(std::max(source.height(), 0)) / double(source.width());
            const auto fits = [&](qint64 width) { return ratio * double(width) < double(H) + 1.0; };
            qint64 widest = ratio > 0 ? qint64(std::min(double(W), (double(H) + 1.0) / ratio)) : W;
            while (widest > 0 && !fits(widest)) {
                --widest;
            }
            while (widest < W && fits(widest + 1)) {
                ++widest;
            }
            w = int(widest);
            h = int(ratio * double(w));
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
    const QImage picture = drawing.isEmpty() ? QImage() : ScaledTo(std::move(source), drawing.size());
    const QColor background = BackgroundColor(fit.background);
    const bool opaque = picture.isNull() || !picture.hasAlphaChannel();
    CFittedPicture composed{opaque && IsWholeByteRgb(format) ? Placed(picture, drawing, target, format, background)
                                                             : Painted(picture, drawing, target, format, background)};
    if (composed.image.isNull()) {
        return std::nullopt;
    }
    return composed;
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
