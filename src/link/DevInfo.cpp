/*
 * Holds the default and partial-detection values for CDevInfo: Reset restores what is assumed
 * before any reply, ApplyHandshakeOnly zeroes what a handshake-only terminal cannot report, and
 * the setters keep paired fields consistent.
 */
#include "link/DevInfo.h"

void CDevInfo::Reset() {
    maxBaud = 115200;
    maxPictures = 0;
    bitsPixel = 16;
    pixelFormat = QImage::Format_RGB16;
    brightnessMin = 0;
    brightnessMax = 255;
    width = 0;
    height = 0;
    versionMajor = -1;
    versionMinor = -1;
    versionText.clear();
    fonts.clear();
    terminalBaud = -1;
    modeSupport = 0;
    currentMode = 0;
    legacyTerminal = 1;
    hardFont = 1;
    cmdSizeField = 1;
}

void CDevInfo::ApplyHandshakeOnly() {
    modeSupport = 0;
    currentMode = 0;
    hardFont = 0;
    terminalBaud = 0;
    versionMajor = 0;
    maxPictures = 0;
    width = 0;
    height = 0;
    versionText.clear();
}

bool CDevInfo::SetBitsPixel(int bits) {
    if (bits != 16 && bits != 24) {
        return false;
    }
    bitsPixel = bits;
    // 16 bits pairs with RGB16, 24 with BGR888; any other width leaves both fields unchanged.
    pixelFormat = bits == 16 ? QImage::Format_RGB16 : QImage::Format_BGR888;
    return true;
}

void CDevInfo::SetVersion(int major, int minor) {
    versionMajor = major;
    versionMinor = minor;
    versionText = QStringLiteral(" %1.%2 ").arg(major).arg(minor).left(128);
}
