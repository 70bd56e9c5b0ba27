#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include <optional>

// A colour value 0x00BBGGRR; this one means that no background colour is given.
constexpr quint32 kNoBackground = 0xFFFFFFFF;

// How a picture is reduced to 16-bit 5-6-5: by cutting the low bits, by error
// diffusion (suits photos) or by an 8 x 8 ordered pattern (the same pixels on
// every run; suits interface art). Colours 5-6-5 holds exactly stay as they are.
enum class DitherKind { None = 0, Diffusion = 1, Ordered = 2 };

// What a picture is fitted to.
struct PictureFit {
    int width = 0; // with height: 0 in either keeps the picture's own size
    int height = 0;
    QImage::Format format = QImage::Format_Invalid; // Invalid keeps the picture's own format
    quint32 background = kNoBackground;             // 0x00BBGGRR; kNoBackground composes on white
    bool keepAspect = true;                         // off: stretched over the whole target
    DitherKind dither = DitherKind::None;           // 5-6-5 targets only
    bool applyOrientation = true; // turn the picture upright as its file says (EXIF); off: pixels as stored
};

// A picture fitted to the terminal, with the outcome of the last imaging
// operation on it (0: it succeeded).
struct CFittedPicture {
    static constexpr int kImagingError = 1;

    QImage image;
    int status = 0;
    // The picture before it was reduced to the target's pixel format (the same
    // image when no reduction was needed): the colours the source gave.
    QImage fullColour = QImage();
};

// One pixel of a fitted picture: the colour the source gave there and the value
// the terminal gets (5-6-5 as a 16-bit number, 24-bit as 0xRRGGBB).
struct PixelReading {
    QRgb source = 0;
    quint32 terminalValue = 0;
    int bitsPerPixel = 0;
};
// Nothing outside the picture or for a pixel format other than 5-6-5 and 24-bit.
std::optional<PixelReading> ReadPixel(const CFittedPicture& picture, QPoint at);

// Where a source of this size is drawn inside the target. Keeping the aspect
// ratio, a source that fits is drawn at its own size; a larger one gets the
// target's width, narrowed one pixel at a time until its height fits. The
// rectangle is centred (offsets rounded toward zero).
QRect DrawingRect(QSize source, QSize target, bool keepAspect);

// Decodes a picture file and fits it; nothing when the file cannot be decoded
// (missing, unreadable, unknown type, damaged, or larger than the allocation
// limit), with the reason in words for the user in error. A source that is larger
// than it will be drawn is decoded at reduced size when it is a JPEG.
std::optional<CFittedPicture> LoadFittedPicture(const QString& path, const PictureFit& fit, QString* error = nullptr);
// The same for the bytes of a picture file held in memory.
std::optional<CFittedPicture> LoadFittedPictureFromBytes(const QByteArray& bytes, const PictureFit& fit,
                                                         QString* error = nullptr);

// Draws the source onto an opaque background of the target size with bilinear
// scaling; transparent parts show the background; a 5-6-5 target is dithered as
// fit.dither says. Nothing when no image can be made.
// A source handed over with std::move is converted in place instead of copied.
std::optional<CFittedPicture> ComposePicture(QImage source, const PictureFit& fit);

// The byte image in a pixel format: rows top to bottom without padding, row
// length width x bits per pixel / 8; 16-bit 5-6-5 low byte first, 24-bit as
// blue, green, red. Nothing, and the picture's status set, when it cannot be made.
std::optional<QByteArray> GetPictureBytes(CFittedPicture& picture, QImage::Format format);
