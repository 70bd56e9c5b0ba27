#pragma once

#include "pictures/FittedPicture.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// What a picture is exported as, chosen by the output file's extension.
enum class PictureExportKind {
    TerminalBytes, // .bin: exactly the bytes the terminal receives
    CHeader,       // .h: those bytes as a C array with the size and format beside it
    Png,           // .png: the picture as shown in the preview
};

// The kind an output path asks for by its extension (any letter case); nothing for another extension.
std::optional<PictureExportKind> ExportKindForPath(const QString& path);
// "bin", "h", "png": the extension of a kind, as --format and the presets write it.
QString ExportKindName(PictureExportKind kind);
std::optional<PictureExportKind> ExportKindFromName(const QString& name);

// A pixel is a number whose channels run from its most significant bits down in
// the channel order (RGB: red, green, blue; 5-6-5 or 8-8-8 bits), stored in the
// byte order. The terminal takes RGB high byte first at 16 bits (first byte red
// and the upper green bits) and RGB low byte first at 24 bits (blue, green, red).
enum class PixelByteOrder { HighFirst, LowFirst };
enum class PixelChannelOrder { Rgb, Bgr };

// How exported pixels are laid out; a byte order not given is the terminal's for the depth.
struct PixelLayout {
    std::optional<PixelByteOrder> byteOrder;
    PixelChannelOrder channelOrder = PixelChannelOrder::Rgb;

    PixelByteOrder ByteOrderFor(int bitsPerPixel) const;
    friend bool operator==(const PixelLayout&, const PixelLayout&) = default;
};

// "be"/"le" and "rgb"/"bgr", as the command line and the presets write them.
QString ByteOrderName(PixelByteOrder order);
std::optional<PixelByteOrder> ByteOrderFromName(const QString& name);
QString ChannelOrderName(PixelChannelOrder order);
std::optional<PixelChannelOrder> ChannelOrderFromName(const QString& name);

// The bytes of the picture in this pixel format and layout: rows top to bottom
// without padding. The default layout gives exactly the bytes the terminal receives.
// Nothing, with the picture's status set, when the byte image cannot be made.
std::optional<QByteArray> TerminalPictureBytes(CFittedPicture& picture, QImage::Format format,
                                               const PixelLayout& layout = {});

// A C header holding the bytes as `static const uint8_t name[]`, a comment that
// states the layout, and NAME_WIDTH, NAME_HEIGHT, NAME_BITS (also as
// NAME_BITS_PER_PIXEL), NAME_BYTE_ORDER (4321 high byte first, 1234 low byte
// first, as the compilers' __ORDER_BIG_ENDIAN__ and __ORDER_LITTLE_ENDIAN__) and
// NAME_CHANNEL_ORDER (1 RGB, 2 BGR); name is made a C identifier.
QByteArray PictureHeaderText(const QByteArray& bytes, const QString& name, QSize size, int bitsPerPixel,
                             const PixelLayout& layout = {});

// Writes the picture in the kind its path asks for, in the terminal's pixel format
// and the layout, through the checked save (the old file stays whole on failure).
// False with the reason in words for the user.
bool ExportPicture(CFittedPicture& picture, QImage::Format format, const QString& path, QString* reason,
                   const PixelLayout& layout = {});
