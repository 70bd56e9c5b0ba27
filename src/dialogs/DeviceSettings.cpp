#include "dialogs/DeviceSettings.h"

#include <QSettings>

#include <climits>

namespace {

const QString kClockSection = QStringLiteral("DeviceRTC");
const QString kTouchSection = QStringLiteral("DeviceTouch");
constexpr int kDefaultStoredTouchMode = 4;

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
    const ClockDisplaySettings d;
    ClockDisplaySettings s;
    s.timeFormat = ReadInt(settings, kClockSection, QStringLiteral("TimeFormat"), d.timeFormat);
    s.fontId = ReadInt(settings, kClockSection, QStringLiteral("FontID"), d.fontId);
    s.posX = ReadInt(settings, kClockSection, QStringLiteral("PosX"), d.posX);
    s.posY = ReadInt(settings, kClockSection, QStringLiteral("PosY"), d.posY);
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

int LoadStoredTouchMode(QSettings& settings) {
    return ReadInt(settings, kTouchSection, QStringLiteral("Mode"), kDefaultStoredTouchMode);
}

void SaveStoredTouchMode(QSettings& settings, int storedValue) {
    settings.setValue(kTouchSection + QStringLiteral("/Mode"), storedValue);
}
