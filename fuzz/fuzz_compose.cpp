// Fitting at any size: the drawing rectangle for any source and screen lies inside
// the screen with no overflow, and composing a small picture onto any screen a
// terminal may report gives that screen's size and pixel format.
#include "FuzzSupport.h"

#include "link/Protocol.h"
#include "pictures/FittedPicture.h"

namespace {

int AnyInt(fuzz::ByteReader& input) {
    return int(quint32(input.Word()) << 16 | input.Word());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ByteReader input(data, size);
    const quint8 flags = input.Byte();
    const bool keepAspect = (flags & 1) != 0;

    // The rectangle at any int sizes, negative ones included.
    const QSize anySource(AnyInt(input), AnyInt(input));
    const QSize anyTarget(AnyInt(input), AnyInt(input));
    const QRect rect = DrawingRect(anySource, anyTarget, keepAspect);
    if (anyTarget.width() > 0 && anyTarget.height() > 0) {
        FUZZ_CHECK(rect.width() >= 0 && rect.height() >= 0);
        FUZZ_CHECK(rect.x() >= 0 && rect.y() >= 0);
        FUZZ_CHECK(qint64(rect.x()) + rect.width() <= anyTarget.width());
        FUZZ_CHECK(qint64(rect.y()) + rect.height() <= anyTarget.height());
        if (!keepAspect) {
            FUZZ_CHECK(rect.size() == anyTarget);
        }
    } else {
        FUZZ_CHECK(rect.isEmpty());
    }

    // Composing: a small source of any format onto a screen a terminal may report.
    static const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB16,
                                             QImage::Format_BGR888, QImage::Format_Indexed8, QImage::Format_Mono,
                                             QImage::Format_Grayscale8, QImage::Format_RGBA64};
    const QImage::Format sourceFormat = formats[(flags >> 1) % std::size(formats)];
    const int sourceWidth = 1 + input.Byte() % 64;
    const int sourceHeight = 1 + input.Byte() % 64;
    const int side = protocol::kMaxScreenSide;
    const int width = 1 + input.Word() % side;
    const int height = 1 + input.Word() % side;
    // Big screens cost the fuzzer time: most stay small, and a big one is big on
    // one side only (up to the largest side against at most 64).
    const bool big = (flags & 0x90) == 0x90;
    const bool tall = (height & 1) != 0;
    const QSize target = !big ? QSize(1 + width % 400, 1 + height % 400)
                         : tall ? QSize(1 + width % 64, height)
                                : QSize(width, 1 + height % 64);
    QImage source(sourceWidth, sourceHeight, sourceFormat);
    if (sourceFormat == QImage::Format_Indexed8 || sourceFormat == QImage::Format_Mono) {
        source.setColorCount(sourceFormat == QImage::Format_Mono ? 2 : 256);
        for (int i = 0; i < source.colorCount(); ++i) {
            source.setColor(i, qRgba(i, 255 - i, i * 7, i));
        }
    }
    const QByteArray pixels = input.Rest();
    for (int y = 0; y < source.height(); ++y) {
        uchar* line = source.scanLine(y);
        for (qsizetype x = 0; x < source.bytesPerLine(); ++x) {
            line[x] = pixels.isEmpty() ? uchar(x * y) : uchar(pixels[(y * source.bytesPerLine() + x) % pixels.size()]);
        }
    }
    const QImage::Format targetFormat = (flags & 0x40) != 0 ? QImage::Format_BGR888 : QImage::Format_RGB16;
    const quint32 background = (flags & 0x20) != 0 ? kNoBackground : 0x0000FF00u;
    const std::optional<CFittedPicture> composed =
        ComposePicture(source, {target.width(), target.height(), targetFormat, background, keepAspect});
    FUZZ_CHECK(composed);
    FUZZ_CHECK(composed->image.size() == target);
    FUZZ_CHECK(composed->image.format() == targetFormat);
    return 0;
}
