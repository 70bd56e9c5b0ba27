/*
 * Stores the screen a terminal reported under the "Terminal" section and reads it back. Any kept
 * value that is missing or out of range gives the default TerminalScreen.
 */
#include "link/RememberedTerminal.h"

#include "app/SettingsStore.h"
#include "link/DevInfo.h"

namespace {

const QString kSection = QStringLiteral("Terminal");
const QString kWidthKey = QStringLiteral("Width");
const QString kHeightKey = QStringLiteral("Height");
const QString kBitsKey = QStringLiteral("BitsPixel");

// The largest side a module's screen has; a larger kept value is a damaged setting.
constexpr int kLargestSide = 4096;

} // namespace

void RememberTerminalScreen(CSettingsStore& settings, const CDevInfo& info) {
    // A zero size means the terminal reported no screen. The bit depth is not checked when it is
    // written, so a kept value of 32 is refused on reading.
    if (info.width <= 0 || info.height <= 0) {
        return;
    }
    settings.WriteInt(kSection, kWidthKey, info.width);
    settings.WriteInt(kSection, kHeightKey, info.height);
    settings.WriteInt(kSection, kBitsKey, info.bitsPixel);
}

TerminalScreen RememberedTerminalScreen(const CSettingsStore& settings) {
    TerminalScreen screen;
    const int width = settings.GetInt(kSection, kWidthKey, 0);
    const int height = settings.GetInt(kSection, kHeightKey, 0);
    const int bits = settings.GetInt(kSection, kBitsKey, 0);
    // Missing keys read as 0 and fail. For example, 800, 480 and 24 give Format_BGR888, while a
    // width of 5000 or 32 bits gives the default screen.
    if (width < 1 || width > kLargestSide || height < 1 || height > kLargestSide || (bits != 16 && bits != 24)) {
        return screen;
    }
    screen.resolution = QSize(width, height);
    screen.pixelFormat = bits == 24 ? QImage::Format_BGR888 : QImage::Format_RGB16;
    return screen;
}
