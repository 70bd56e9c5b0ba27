#pragma once

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QSize>

// The screen's pixel format: 5-6-5 for 16 bits per pixel, blue-green-red bytes for 24.
QImage::Format ScreenFormat(int bitsPixel);

// A 5-6-5 colour as RGB, each channel widened by repeating its top bits.
QRgb Rgb565ToRgb(quint16 value);

// The picture a payload carries: rows top to bottom, 16-bit pixels high byte
// first, 24-bit pixels as blue, green, red. payload holds exactly
// size.width() * size.height() * bitsPixel / 8 bytes.
QImage PictureFromPayload(const QByteArray& payload, QSize size, int bitsPixel);
