#include "pictures/Dither.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// 8-bit values of the levels a 5- or 6-bit channel shows: the bits repeated,
// as the preview widens them again.
constexpr int Widened5(int level) {
    return (level << 3) | (level >> 2);
}
constexpr int Widened6(int level) {
    return (level << 2) | (level >> 4);
}

// For every 8-bit value: the nearest level, and whether the value is a level exactly.
struct ChannelTable {
    std::array<quint8, 256> nearest{};
    std::array<bool, 256> exact{};
    std::array<int, 64> widened{};
};

constexpr int Distance(int a, int b) {
    return a > b ? a - b : b - a;
}

template <int Bits>
constexpr ChannelTable MakeTable() {
    ChannelTable table;
    constexpr int levels = 1 << Bits;
    for (int level = 0; level < levels; ++level) {
        table.widened[size_t(level)] = Bits == 5 ? Widened5(level) : Widened6(level);
        table.exact[size_t(table.widened[size_t(level)])] = true;
    }
    for (int value = 0; value < 256; ++value) {
        int best = 0;
        for (int level = 1; level < levels; ++level) {
            if (Distance(table.widened[size_t(level)], value) < Distance(table.widened[size_t(best)], value)) {
                best = level;
            }
        }
        table.nearest[size_t(value)] = quint8(best);
    }
    return table;
}

constexpr ChannelTable kFive = MakeTable<5>();
constexpr ChannelTable kSix = MakeTable<6>();

// Errors are kept in sixteenths so the 7-3-5-1 weights divide without loss until
// they are used, then rounded to the nearest whole value.
constexpr int kShift = 4;
constexpr int kHalf = 1 << (kShift - 1);

int Clamped(int value) {
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

// One row's pending errors, red, green and blue side by side per pixel, with a
// guard pixel at each end so the neighbours of the first and last pixel need no test.
class ErrorRow {
public:
    explicit ErrorRow(int width) : m_errors(3 * (size_t(width) + 2), 0) {}
    void Clear() { std::fill(m_errors.begin(), m_errors.end(), 0); }
    // The errors of pixel x (x = -1 and x = width are the guards).
    int* At(int x) { return m_errors.data() + 3 * (x + 1); }

private:
    std::vector<int> m_errors;
};

// Spreads a pixel's error: 7/16 ahead, 3/16 below behind, 5/16 below, 1/16 below ahead.
inline void Spread(int* ahead, int* below, int step, int channel, int error) {
    ahead[3 * step + channel] += error * 7;
    below[-3 * step + channel] += error * 3;
    below[channel] += error * 5;
    below[3 * step + channel] += error;
}

void DitherRow(const QRgb* in, quint16* out, int width, bool leftToRight, ErrorRow& current, ErrorRow& next) {
    const int step = leftToRight ? 1 : -1;
    int x = leftToRight ? 0 : width - 1;
    for (int n = 0; n < width; ++n, x += step) {
        const QRgb pixel = in[x];
        const int r = qRed(pixel);
        const int g = qGreen(pixel);
        const int b = qBlue(pixel);
        if (kFive.exact[size_t(r)] && kSix.exact[size_t(g)] && kFive.exact[size_t(b)]) {
            out[x] = quint16((kFive.nearest[size_t(r)] << 11) | (kSix.nearest[size_t(g)] << 5) |
                             kFive.nearest[size_t(b)]);
            continue;
        }
        int* here = current.At(x);
        int* below = next.At(x);
        const int wantR = Clamped(r + ((here[0] + kHalf) >> kShift));
        const int wantG = Clamped(g + ((here[1] + kHalf) >> kShift));
        const int wantB = Clamped(b + ((here[2] + kHalf) >> kShift));
        const int levelR = kFive.nearest[size_t(wantR)];
        const int levelG = kSix.nearest[size_t(wantG)];
        const int levelB = kFive.nearest[size_t(wantB)];
        out[x] = quint16((levelR << 11) | (levelG << 5) | levelB);
        Spread(here, below, step, 0, wantR - kFive.widened[size_t(levelR)]);
        Spread(here, below, step, 1, wantG - kSix.widened[size_t(levelG)]);
        Spread(here, below, step, 2, wantB - kFive.widened[size_t(levelB)]);
    }
}

// The classic 8 x 8 Bayer matrix: thresholds 0 … 63 spread so that every
// sub-square of the pattern holds low and high ones alike.
constexpr int kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},    {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},   {63, 31, 55, 23, 61, 29, 53, 21},
};

// The level of a channel value at a place with this threshold: the level at or
// below it, or the one above when the value lies further than (threshold + 1/2) / 64
// of the way there.
int OrderedLevel(const ChannelTable& table, int levels, int value, int threshold) {
    int below = table.nearest[size_t(value)];
    if (table.widened[size_t(below)] > value) {
        --below;
    }
    if (below + 1 >= levels || table.widened[size_t(below)] == value) {
        return below;
    }
    const int span = table.widened[size_t(below + 1)] - table.widened[size_t(below)];
    const int travelled = value - table.widened[size_t(below)];
    return travelled * 128 > (2 * threshold + 1) * span ? below + 1 : below;
}

QImage AsRgb32(const QImage& source) {
    return source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
               ? source
               : source.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QImage OrderedDitherTo565(const QImage& source) {
    const QImage rgb = AsRgb32(source);
    QImage result(rgb.size(), QImage::Format_RGB16);
    if (rgb.isNull() || result.isNull()) {
        return QImage();
    }
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        auto* out = reinterpret_cast<quint16*>(result.scanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const int threshold = kBayer[y & 7][x & 7];
            const int r = OrderedLevel(kFive, 32, qRed(in[x]), threshold);
            const int g = OrderedLevel(kSix, 64, qGreen(in[x]), threshold);
            const int b = OrderedLevel(kFive, 32, qBlue(in[x]), threshold);
            out[x] = quint16((r << 11) | (g << 5) | b);
        }
    }
    return result;
}

QImage DitherTo565(const QImage& source) {
    const QImage rgb = AsRgb32(source);
    QImage result(rgb.size(), QImage::Format_RGB16);
    if (rgb.isNull() || result.isNull()) {
        return QImage();
    }
    const int width = rgb.width();
    ErrorRow current(width);
    ErrorRow next(width);
    for (int y = 0; y < rgb.height(); ++y) {
        DitherRow(reinterpret_cast<const QRgb*>(rgb.constScanLine(y)), reinterpret_cast<quint16*>(result.scanLine(y)),
                  width, y % 2 == 0, current, next);
        std::swap(current, next);
        next.Clear();
    }
    return result;
}
