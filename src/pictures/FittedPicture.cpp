/*
 * Turns decoded pictures into images of a target size and pixel format for the terminal, and reads
 * them back as single pixels or as raw bytes. Loading opens a file or a memory buffer and decodes
 * it. Fitted then either passes a same-size picture straight to Converted, or fills in the target
 * and runs ComposePicture. Composition computes the drawing rectangle, scales the source into it,
 * and lays it over the background, either by copying rows or by painting. Finally it converts to
 * the target format, dithering when a 5-6-5 target asks for it, and keeps the pre-reduction image
 * as fullColour.
 */
#include "pictures/FittedPicture.h"

#include "app/ColorRef.h"
#include "app/RegularFile.h"
#include "pictures/Dither.h"
#include "pictures/PictureDecoder.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Both dimensions must be nonzero for the fit's size to apply. For example, 240 x 0 keeps the
// source's size.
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
    // A same-size picture with alpha passes through only when no background is asked for and it is
    // already in the target format. Its transparency then stays as it is.
    return !source.hasAlphaChannel() || (fit.background == kNoBackground && source.format() == format);
}

bool Dithers(QImage::Format format, const PictureFit& fit) {
    // Only a Format_RGB16 target is ever dithered; every other format is converted directly.
    return fit.dither != DitherKind::None && format == QImage::Format_RGB16;
}

QImage Dithered(const QImage& image, DitherKind kind) {
    return kind == DitherKind::Ordered ? OrderedDitherTo565(image) : DitherTo565(image);
}

std::optional<CFittedPicture> Converted(const QImage& image, QImage::Format format, const PictureFit& fit) {
    CFittedPicture picture;
    // If the canvas is already in the target format it is kept. Otherwise a dithering 5-6-5 target
    // goes through Dithered, and anything else is converted plainly.
    picture.image = image.format() == format ? image
                    : Dithers(format, fit)   ? Dithered(image, fit.dither)
                                             : image.convertToFormat(format);
    // A failed conversion gives a null image, and so no picture at all.
    if (picture.image.isNull()) {
        return std::nullopt;
    }
    picture.fullColour = image;
    return picture;
}

// Scaling works on premultiplied alpha; converting a source that was handed over
// in place saves scaled() a copy of the whole picture.
QImage ScaledTo(QImage source, QSize size) {
    if (source.size() == size) {
        return source;
    }
    if (source.hasAlphaChannel()) {
        // 16-bit channels stay 16-bit: converting in place needs no second copy of a large picture.
        const bool wide = source.depth() == 64;
        // convertTo changes this by-value copy in place. A source that was moved in is therefore
        // never duplicated.
        source.convertTo(wide ? QImage::Format_RGBA64_Premultiplied : QImage::Format_ARGB32_Premultiplied);
    }
    // IgnoreAspectRatio is used because DrawingRect has already chosen a size that keeps the
    // aspect.
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// In these formats a pixel is a whole number of bytes (2, 3 or 4), which lets Placed copy rows
// with memcpy at byte offsets.
bool IsWholeByteRgb(QImage::Format format) {
    return format == QImage::Format_RGB16 || format == QImage::Format_BGR888 || format == QImage::Format_RGB888 ||
           format == QImage::Format_RGB32;
}

// An opaque picture is placed on the background by copying its rows.
QImage Placed(const QImage& picture, QRect drawing, QSize target, QImage::Format format, QColor background) {
    // A null picture, which comes from an empty drawing rectangle, gives an empty rows image, so
    // the canvas is only the background.
    const QImage rows = picture.isNull() ? QImage() : picture.convertToFormat(format);
    // A picture that already fills the target is returned as it is, with no canvas.
    if (rows.size() == target) {
        return rows;
    }
    QImage canvas(target, format);
    if (canvas.isNull()) {
        return canvas;
    }
    canvas.fill(background);
    // Row offsets are in bytes. For example, drawing x = 29 at 2 bytes per pixel starts 58 bytes
    // into the canvas row.
    const qsizetype bytesPerPixel = canvas.depth() / 8;
    for (int y = 0; y < rows.height(); ++y) {
        std::memcpy(canvas.scanLine(drawing.y() + y) + drawing.x() * bytesPerPixel, rows.constScanLine(y),
                    size_t(rows.width() * bytesPerPixel));
    }
    return canvas;
}

// A picture with transparency is drawn over the background, source over.
QImage Painted(const QImage& picture, QRect drawing, QSize target, QImage::Format format, QColor background) {
    // Painting always happens on RGB32 whatever the target format; the result is converted at the
    // end.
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
    // An empty target gives an empty rectangle, so no scaled picture is made.
    if (W <= 0 || H <= 0) {
        return {};
    }
    int w = W;
    int h = H;
    if (keepAspect && source.width() > 0) {
        // A source that fits keeps its own size. For example, 100 x 50 in 240 x 135 is drawn at
        // 100 x 50, at offset (70, 42).
        if (source.width() <= W && source.height() <= H) {
            w = source.width();
            h = std::max(source.height(), 0);
        } else {
            // The widest w <= W whose height ratio x w (truncated) fits in H. The
            // products stay in double, so no size overflows an int; the estimate
            // is corrected by a step or two instead of counting down from W.
            const double ratio = double(std::max(source.height(), 0)) / double(source.width());
            const auto fits = [&](qint64 width) { return ratio * double(width) < double(H) + 1.0; };
            // (H + 1) / ratio is an upper estimate of the width. For example, 400 x 300 into 240 x
            // 135 has ratio 0.75, so the estimate is min(240, 181.3) = 181. fits(181) holds
            // because 135.75 < 136, while fits(182) fails because 136.5 >= 136. The result is w =
            // 181 and h = 135. A zero ratio, from a zero-height source, allows the full W.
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
    // Integer division centres the rectangle, and any odd pixel goes right or below. For example,
    // (240 - 181) / 2 = 29.
    return QRect((W - w) / 2, (H - h) / 2, w, h);
}

std::optional<CFittedPicture> ComposePicture(QImage source, const PictureFit& fit) {
    if (source.isNull()) {
        return std::nullopt;
    }
    const QSize target = TargetSize(source.size(), fit);
    const QImage::Format format = TargetFormat(source.format(), fit);
    // A dithered picture is composed in full colour first, then reduced.
    const QImage::Format composeFormat = Dithers(format, fit) ? QImage::Format_RGB32 : format;
    const QRect drawing = DrawingRect(source.size(), target, fit.keepAspect);
    // The source is moved into ScaledTo so that its alpha conversion happens in place.
    const QImage picture = drawing.isEmpty() ? QImage() : ScaledTo(std::move(source), drawing.size());
    const QColor background = BackgroundColor(fit.background);
    // A null picture counts as opaque, so Placed just fills the background.
    const bool opaque = picture.isNull() || !picture.hasAlphaChannel();
    // Row copying is only possible without alpha and with whole-byte pixels; every other case is
    // painted source-over.
    const QImage canvas = opaque && IsWholeByteRgb(composeFormat)
                              ? Placed(picture, drawing, target, composeFormat, background)
                              : Painted(picture, drawing, target, composeFormat, background);
    return Converted(canvas, format, fit);
}

namespace {

std::optional<CFittedPicture> Fitted(QImage source, const PictureFit& fit) {
    const QSize target = TargetSize(source.size(), fit);
    const QImage::Format format = TargetFormat(source.format(), fit);
    if (PassesThrough(source, target, format, fit)) {
        return Converted(source, format, fit);
    }
    // ComposePicture is given the size and format decided here explicitly, rather than zeros or
    // Format_Invalid.
    PictureFit resolved = fit;
    resolved.width = target.width();
    resolved.height = target.height();
    resolved.format = format;
    return ComposePicture(std::move(source), resolved);
}

std::optional<CFittedPicture> DecodedAndFitted(QIODevice& device, const QString& name, const PictureFit& fit,
                                               QString* error) {
    // Held until the decoded source is gone, once the fitting is done.
    CDecodeReservation held;
    QImage source = DecodePicture(device, name, fit, error, held);
    if (source.isNull()) {
        return std::nullopt;
    }
    return Fitted(std::move(source), fit);
}

} // namespace

std::optional<CFittedPicture> LoadFittedPicture(const QString& path, const PictureFit& fit, QString* error) {
    QFile file(path);
    // A missing file is told apart from one that cannot be opened, and each gets its own message.
    if (!file.exists()) {
        if (error != nullptr) {
            *error = QCoreApplication::translate("FittedPicture", "文件不存在");
        }
        return std::nullopt;
    }
    QString reason;
    // The reason given by OpenRegularFile is put into the message for the user.
    if (!OpenRegularFile(file, &reason)) {
        if (error != nullptr) {
            *error = QCoreApplication::translate("FittedPicture", "无法读取文件：%1").arg(reason);
        }
        return std::nullopt;
    }
    return DecodedAndFitted(file, path, fit, error);
}

std::optional<CFittedPicture> LoadFittedPictureFromBytes(const QByteArray& bytes, const PictureFit& fit,
                                                         QString* error) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The decoder gets an empty name, so it has no file name to go on for a buffer.
    return DecodedAndFitted(buffer, QString(), fit, error);
}

std::optional<PixelReading> ReadPixel(const CFittedPicture& picture, QPoint at) {
    const QImage& image = picture.image;
    if (!image.rect().contains(at)) {
        return std::nullopt;
    }
    // fullColour supplies the source colour only when it has the same size as the image; otherwise
    // the image itself is read.
    const QImage& source = picture.fullColour.size() == image.size() ? picture.fullColour : image;
    PixelReading reading{source.pixel(at), 0, image.depth()};
    if (image.format() == QImage::Format_RGB16) {
        // The raw 16-bit value is read from the scan line, because pixel() would return it
        // expanded to 32-bit RGB.
        reading.terminalValue = reinterpret_cast<const quint16*>(image.constScanLine(at.y()))[at.x()];
    } else if (image.format() == QImage::Format_BGR888) {
        // For BGR888, pixel() returns ARGB; masking drops the alpha byte and leaves 0xRRGGBB.
        reading.terminalValue = image.pixel(at) & 0xFFFFFF;
    } else {
        return std::nullopt;
    }
    return reading;
}

std::optional<QByteArray> GetPictureBytes(CFittedPicture& picture, QImage::Format format) {
    const QImage image = format == QImage::Format_Invalid || picture.image.format() == format
                             ? picture.image
                             : picture.image.convertToFormat(format);
    // Format_Invalid is refused outright, and so is a failed conversion; both set status to
    // kImagingError.
    if (format == QImage::Format_Invalid || image.isNull()) {
        picture.status = CFittedPicture::kImagingError;
        return std::nullopt;
    }
    // Rows are copied one by one to leave out the padding of QImage scan lines. For example, a
    // 241-pixel BGR888 row is 241 x 24 / 8 = 723 bytes, while its scan line is padded to 724.
    const qsizetype rowLength = qsizetype(image.width()) * QImage::toPixelFormat(format).bitsPerPixel() / 8;
    QByteArray bytes(rowLength * image.height(), Qt::Uninitialized);
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(bytes.data() + y * rowLength, image.constScanLine(y), size_t(rowLength));
    }
    // Success resets status to 0, clearing any earlier failure.
    picture.status = 0;
    return bytes;
}
