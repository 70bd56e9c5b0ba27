#pragma once

#include "../shell/ShellTestSupport.h"

#include "SimTestSupport.h"

#include <QFile>
#include <QImage>

#include <memory>

// Connects the window to the simulator through the device toolbar's choice,
// at the rate the simulator runs at.
inline bool ConnectSimulator(CAppFrame& frame, CSimPty& sim) {
    CBarDev& bar = frame.DeviceBar();
    UsePorts(bar, {{QStringLiteral("Simulator"), sim.DevicePath()}});
    return SelectBaud(bar, sim.Snapshot().state.rate) && frame.Connect();
}

// A picture of varied colours that 16-bit 5-6-5 keeps exactly (each channel
// is a 5- or 6-bit value widened by repeating its top bits).
inline QImage PatternPicture(int width, int height) {
    const auto widen5 = [](int v) { return (v << 3) | (v >> 2); };
    const auto widen6 = [](int v) { return (v << 2) | (v >> 4); };
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb(widen5(x % 32), widen6(y % 64), widen5((x / 32 + y / 64 * 8) % 32)));
        }
    }
    return image;
}

inline QString SavePicture(const QImage& image, const QString& path) {
    return image.save(path, "PNG") ? path : QString();
}

// A font library whose glyphs all differ: byte j of glyph i is (i * 31 + j * 7) & 0xFF.
inline QByteArray FontBytes(int glyphCount, int glyphBytes) {
    QByteArray bytes(qsizetype(glyphCount) * glyphBytes, Qt::Uninitialized);
    for (int i = 0; i < glyphCount; ++i) {
        for (int j = 0; j < glyphBytes; ++j) {
            bytes[qsizetype(i) * glyphBytes + j] = char((i * 31 + j * 7) & 0xFF);
        }
    }
    return bytes;
}

inline QString SaveFile(const QByteArray& bytes, const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}
