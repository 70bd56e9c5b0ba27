#pragma once

#include <QImage>
#include <QList>
#include <QString>

// A font entry the terminal might report; no reply fills the list yet.
struct CFontInfo {
    int value1 = 0;
    int value2 = 0;
    int value3 = 0;
};

// What the terminal reported about itself. Valid only while connected; reset on
// construction, at the start of every detection and on disconnect.
class CDevInfo {
public:
    CDevInfo() { Reset(); }

    void Reset();
    // The fields a terminal found by the handshake alone is given.
    void ApplyHandshakeOnly();
    // Sets BitsPixel and the matching pixel format; false unless bits is 16 or 24.
    bool SetBitsPixel(int bits);
    // Sets the version and its status-bar text " major.minor ".
    void SetVersion(int major, int minor);

    int maxBaud;
    int maxPictures;
    int bitsPixel;
    QImage::Format pixelFormat;
    int brightnessMin;
    int brightnessMax;
    int width;
    int height;
    int versionMajor;
    int versionMinor;
    QString versionText;
    QList<CFontInfo> fonts;
    int terminalBaud;
    quint8 modeSupport;
    quint8 currentMode;
    int legacyTerminal;
    int hardFont;
    int cmdSizeField;
};
