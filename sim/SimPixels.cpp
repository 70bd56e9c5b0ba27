/*
 * Turns the host's picture payloads and 5-6-5 colour values into images in the screen's pixel
 * format.
 */
#include "sim/SimPixels.h"

#include <cstring>

QImage::Format ScreenFormat(int bitsPixel) {
    // Any depth other than 24 gets the 16-bit format.
    return bitsPixel == 24 ? QImage::Format_BGR888 : QImage::Format_RGB16;
}

QRgb Rgb565ToRgb(quint16 value) {
    const int red5 = (value >> 11) & 0x1F;
    const int green6 = (value >> 5) & 0x3F;
    const int blue5 = value & 0x1F;
    // Repeating the top bits maps full channels to 255: red5 = 0x1F gives 0xF8 | 0x07 = 0xFF, and
    // 0 stays 0.
    return qRgb((red5 << 3) | (red5 >> 2), (green6 << 2) | (green6 >> 4), (blue5 << 3) | (blue5 >> 2));
}

QImage PictureFromPayload(const QByteArray& payload, QSize size, int bitsPixel) {
    QImage picture(size, ScreenFormat(bitsPixel));
    const int rowBytes = size.width() * bitsPixel / 8;
    const auto* source = reinterpret_cast<const quint8*>(payload.constData());
    for (int y = 0; y < size.height(); ++y) {
        const quint8* row = source + qsizetype(y) * rowBytes;
        if (bitsPixel == 24) {
            // The payload's blue, green, red byte order matches BGR888 memory, so a row copies
            // unchanged.
            std::memcpy(picture.scanLine(y), row, size_t(rowBytes));
            continue;
        }
        auto* pixels = reinterpret_cast<quint16*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // The payload's high-byte-first pixel is assembled into a native 16-bit value.
            pixels[x] = quint16((row[2 * x] << 8) | row[2 * x + 1]);
        }
    }
    return picture;
}
