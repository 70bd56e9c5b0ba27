#pragma once

#include "link/DevLink.h"

#include <QtGlobal>

class QSettings;

// How the terminal draws its clock, as remembered in the section "DeviceRTC": what
// the clock format command sends (white text unless chosen otherwise), and a
// background colour that is kept but never sent. Colours are 0x00BBGGRR.
struct ClockDisplaySettings : ClockDisplayRecord {
    ClockDisplaySettings() { color = 0xFFFFFF; }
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

// The text dialog's last choice ("DeviceText"): position, font size and text.
TextRecord LoadTextSettings(QSettings& settings);
void SaveTextSettings(QSettings& settings, const TextRecord& text);

// The colour dialog's last choice ("DeviceColor"): white on black unless chosen otherwise.
ColorPair LoadColorSettings(QSettings& settings);
void SaveColorSettings(QSettings& settings, const ColorPair& colors);
