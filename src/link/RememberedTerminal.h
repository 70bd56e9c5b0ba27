#pragma once

#include <QImage>
#include <QSize>

class CSettingsStore;
class CDevInfo;

// The screen of the terminal connected last, kept in the settings so that work
// without a terminal (converting pictures for firmware) produces its bytes.
struct TerminalScreen {
    QSize resolution{800, 480};
    QImage::Format pixelFormat = QImage::Format_RGB16;
};

// Keeps the resolution and pixel format a terminal reported; a terminal that
// reported none (handshake only) leaves the last one kept.
void RememberTerminalScreen(CSettingsStore& settings, const CDevInfo& info);

// The screen kept last, or 800 x 480 at 16 bits per pixel when none (or nothing readable) is kept.
TerminalScreen RememberedTerminalScreen(const CSettingsStore& settings);
