#pragma once

#include <QString>

class CDevInfo;

// The highest DelayTime a terminal may ask for, in milliseconds.
constexpr int kMaxDelayTimeMs = 120000;
constexpr int kDefaultDelayTimeMs = 15000;

// Reads the information reply text ("Key = value" lines ended by a bare line
// feed, keys found anywhere, letter case ignored) into info. Each value is
// stored as soon as it is read; returns false at the first missing required key
// or a BitsPixel other than 16 or 24. portBaud is the rate used when the text
// names none; delayTimeMs receives DelayTime clamped to 0 … 120000.
bool ParseTerminalInfo(const QString& text, int portBaud, CDevInfo& info, int& delayTimeMs);
