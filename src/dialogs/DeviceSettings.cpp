/*
 * Reads and writes the device dialogs' remembered choices in QSettings. Each value is read as
 * "section/key" and written either the same way or under beginGroup. Every numeric key goes
 * through ReadInt, so a missing or unparsable value falls back to its default.
 */
#include "dialogs/DeviceSettings.h"

#include <QSettings>

#include <algorithm>
#include <climits>

namespace {

const QString kClockSection = QStringLiteral("DeviceRTC");
const QString kTouchSection = QStringLiteral("DeviceTouch");
constexpr int kDefaultStoredTouchMode = 4;

// A missing key or text that is not a number fails toLongLong and gives the fallback. Values from
// INT_MIN to UINT_MAX keep their 32 bits, so both 4294967295 and -1 come back as int -1. Anything
// outside that range gives the fallback.
int ReadInt(QSettings& settings, const QString& section, const QString& key, qint64 fallback) {
    bool ok = false;
    const qint64 value = settings.value(section + QLatin1Char('/') + key).toLongLong(&ok);
    // Colours are written as unsigned 32-bit values, so both signed and unsigned readings are taken.
    if (!ok || value < INT_MIN || value > UINT_MAX) {
        return int(fallback);
    }
    return int(quint32(value));
}

} // namespace

ClockDisplaySettings LoadClockDisplaySettings(QSettings& settings) {
    // d only supplies the per-field defaults, including white text and the background from
    // ClockDisplaySettings.
    const ClockDisplaySettings d;
    ClockDisplaySettings s;
    s.timeFormat = ReadInt(settings, kClockSection, QStringLiteral("TimeFormat"), d.timeFormat);
    s.fontId = ReadInt(settings, kClockSection, QStringLiteral("FontID"), d.fontId);
    s.posX = ReadInt(settings, kClockSection, QStringLiteral("PosX"), d.posX);
    s.posY = ReadInt(settings, kClockSection, QStringLiteral("PosY"), d.posY);
    // Casting back to quint32 restores the unsigned colour bits that ReadInt carried as an int.
    s.color = quint32(ReadInt(settings, kClockSection, QStringLiteral("Color"), d.color));
    s.bkColor = quint32(ReadInt(settings, kClockSection, QStringLiteral("BkColor"), d.bkColor));
    return s;
}

void SaveClockDisplaySettings(QSettings& settings, const ClockDisplaySettings& display) {
    settings.beginGroup(kClockSection);
    settings.setValue(QStringLiteral("TimeFormat"), display.timeFormat);
    settings.setValue(QStringLiteral("FontID"), display.fontId);
    settings.setValue(QStringLiteral("PosX"), display.posX);
    settings.setValue(QStringLiteral("PosY"), display.posY);
    settings.setValue(QStringLiteral("Color"), display.color);
    settings.setValue(QStringLiteral("BkColor"), display.bkColor);
    settings.endGroup();
}

// When no mode is stored the value is 4, which the header maps to reporting mode 1.
int LoadStoredTouchMode(QSettings& settings) {
    return ReadInt(settings, kTouchSection, QStringLiteral("Mode"), kDefaultStoredTouchMode);
}

void SaveStoredTouchMode(QSettings& settings, int storedValue) {
    settings.setValue(kTouchSection + QStringLiteral("/Mode"), storedValue);
}

namespace {

const QString kTextSection = QStringLiteral("DeviceText");
const QString kColorSection = QStringLiteral("DeviceColor");

} // namespace

// The text starts at (0, 0) with a 16×16 font and the stored text, which is empty when absent.
// Negative positions are raised to 0. A stored font size is kept only when TextCommandForFont
// accepts it (a result of 0 or more); otherwise 16×16 stays.
TextRecord LoadTextSettings(QSettings& settings) {
    TextRecord text{0, 0, {16, 16}, settings.value(kTextSection + QStringLiteral("/Text")).toString()};
    text.x = std::max(0, ReadInt(settings, kTextSection, QStringLiteral("X"), 0));
    text.y = std::max(0, ReadInt(settings, kTextSection, QStringLiteral("Y"), 0));
    const FontSize font{ReadInt(settings, kTextSection, QStringLiteral("FontWidth"), 0),
                        ReadInt(settings, kTextSection, QStringLiteral("FontHeight"), 0)};
    if (CDevLink::TextCommandForFont(font) >= 0) {
        text.font = font;
    }
    return text;
}

void SaveTextSettings(QSettings& settings, const TextRecord& text) {
    settings.beginGroup(kTextSection);
    settings.setValue(QStringLiteral("X"), text.x);
    settings.setValue(QStringLiteral("Y"), text.y);
    settings.setValue(QStringLiteral("FontWidth"), text.font.width);
    settings.setValue(QStringLiteral("FontHeight"), text.font.height);
    settings.setValue(QStringLiteral("Text"), text.text);
    settings.endGroup();
}

// Both colours are masked to their low 24 bits, so a stored 0xFFFFFFFF reads as 0xFFFFFF. Fore
// defaults to white and Back to black.
ColorPair LoadColorSettings(QSettings& settings) {
    constexpr quint32 kWhite = 0xFFFFFF;
    return {quint32(ReadInt(settings, kColorSection, QStringLiteral("Fore"), kWhite)) & kWhite,
            quint32(ReadInt(settings, kColorSection, QStringLiteral("Back"), 0)) & kWhite};
}

void SaveColorSettings(QSettings& settings, const ColorPair& colors) {
    settings.setValue(kColorSection + QStringLiteral("/Fore"), colors.foreground);
    settings.setValue(kColorSection + QStringLiteral("/Back"), colors.background);
}
