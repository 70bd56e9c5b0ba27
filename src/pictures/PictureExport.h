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

// The bytes the terminal receives for the picture in this pixel format: rows top
// to bottom, 16-bit pixels high byte first, 24-bit pixels blue, green, red.
// Nothing, with the picture's status set, when the byte image cannot be made.
std::optional<QByteArray> TerminalPictureBytes(CFittedPicture& picture, QImage::Format format);

// A C header holding the bytes as `static const uint8_t name[]`, with NAME_WIDTH,
// NAME_HEIGHT and NAME_BITS_PER_PIXEL; name is made a C identifier.
QByteArray PictureHeaderText(const QByteArray& bytes, const QString& name, QSize size, int bitsPerPixel);

// Writes the picture in the kind its path asks for, in the terminal's pixel format,
// through the checked save (the old file stays whole on failure). False with the
// reason in words for the user.
bool ExportPicture(CFittedPicture& picture, QImage::Format format, const QString& path, QString* reason);
