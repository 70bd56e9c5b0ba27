#pragma once

#include <QString>
#include <QStringList>

class CDevInfo;

// The highest DelayTime a terminal may ask for, in milliseconds.
constexpr int kMaxDelayTimeMs = 120000;
constexpr int kDefaultDelayTimeMs = 15000;

// Reads the information reply text ("Key = value" lines ended by a bare line
// feed, keys found anywhere, letter case ignored) into info. Each value is
// stored as soon as it is read; returns false at the first missing required key,
// a BitsPixel other than 16 or 24, or a resolution no module has (a side of 0 or
// above kMaxScreenSide). MaxPictures above the 16-bit slot field is taken as
// 65535. Numbers too long for 64 bits read as the largest value. portBaud is the
// rate used when the text names none; delayTimeMs receives DelayTime clamped to
// 0 … 120000. notes (when given) receives a line for every value refused or cut.
bool ParseTerminalInfo(const QString& text, int portBaud, CDevInfo& info, int& delayTimeMs,
                       QStringList* notes = nullptr);
