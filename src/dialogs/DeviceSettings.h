#pragma once

#include <QtGlobal>

class QSettings;

// How the terminal draws its clock, as remembered in the section "DeviceRTC".
// Colours are 0x00BBGGRR; the background colour is kept but never sent.
struct ClockDisplaySettings {
    int timeFormat = 0;
    int fontId = 0;
    int posX = 0;
    int posY = 0;
    quint32 color = 0xFFFFFF;
    quint32 bkColor = 0xFF0000;
};

// A missing or unreadable key gives its default.
ClockDisplaySettings LoadClockDisplaySettings(QSettings& settings);
void SaveClockDisplaySettings(QSettings& settings, const ClockDisplaySettings& display);

// The touch dialog's remembered choice ("DeviceTouch" "Mode"): the touch mode
// plus 3, so 3 means touch off and 4 … 7 the reporting modes 1 … 4.
constexpr int kTouchOffStoredValue = 3;
int LoadStoredTouchMode(QSettings& settings);
void SaveStoredTouchMode(QSettings& settings, int storedValue);
