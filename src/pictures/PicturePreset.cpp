/*
 * Converts picture presets to and from a single "key=value;..." line and stores each one as a
 * string under its name in the PicturePresets settings section. Parsing reads every field through
 * the same name functions that wrote it. A missing key or an unknown value therefore makes the
 * whole text unreadable rather than falling back to a default. Saving checks the name, writes the
 * text and flushes at once; loading and listing reject names that fail the same check.
 */
#include "pictures/PicturePreset.h"

#include "app/SettingsStore.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace {

const QString kPresetSection = QStringLiteral("PicturePresets");
constexpr int kLongestName = 64;

// Colours are held as 0x00BBGGRR and written as #RRGGBB, so red and blue trade places. For
// example, 0x00336699 becomes "#996633".
QString ColourText(quint32 colour) {
    if (colour == kNoBackground) {
        return QStringLiteral("none");
    }
    const quint32 rgb = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

// This reverses ColourText, so "#996633" gives 0x00336699. The hex digits may be in either case,
// and only "#" followed by six characters is accepted.
std::optional<quint32> ColourFromText(const QString& text) {
    if (text == QLatin1String("none")) {
        return kNoBackground;
    }
    bool ok = false;
    const quint32 rgb = text.mid(1).toUInt(&ok, 16);
    if (!text.startsWith(QLatin1Char('#')) || text.size() != 7 || !ok) {
        return std::nullopt;
    }
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// Only the exact texts "1" and "0" count; "true" or an absent key make the preset unreadable.
std::optional<bool> FlagFromText(const QString& text) {
    if (text == QLatin1String("1") || text == QLatin1String("0")) {
        return text == QLatin1String("1");
    }
    return std::nullopt;
}

} // namespace

PictureFit PicturePreset::FitFor(QSize target, QImage::Format pixelFormat) const {
    PictureFit fit{target.width(), target.height(), pixelFormat, background, keepAspect};
    fit.dither = dither;
    fit.applyOrientation = applyOrientation;
    return fit;
}

QString DitherKindName(DitherKind kind) {
    switch (kind) {
    case DitherKind::Diffusion:
        return QStringLiteral("diffusion");
    case DitherKind::Ordered:
        return QStringLiteral("ordered");
    case DitherKind::None:
        break;
    }
    return QStringLiteral("none");
}

std::optional<DitherKind> DitherKindFromName(const QString& name) {
    // Tries each kind's written name, so reading can never drift from DitherKindName.
    for (DitherKind kind : {DitherKind::None, DitherKind::Diffusion, DitherKind::Ordered}) {
        if (name == DitherKindName(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

QString PresetText(const PicturePreset& preset) {
    // A byte order left to the terminal is written as "terminal". The default preset gives
    // "keep-aspect=1;background=none;dither=none;orientation=1;byte-order=terminal;channel-order=rgb;format=bin".
    const QString byteOrder =
        preset.layout.byteOrder ? ByteOrderName(*preset.layout.byteOrder) : QStringLiteral("terminal");
    return QStringLiteral("keep-aspect=%1;background=%2;dither=%3;orientation=%4;byte-order=%5;channel-order=%6;"
                          "format=%7")
        .arg(preset.keepAspect ? 1 : 0)
        .arg(ColourText(preset.background), DitherKindName(preset.dither))
        .arg(preset.applyOrientation ? 1 : 0)
        .arg(byteOrder, ChannelOrderName(preset.layout.channelOrder), ExportKindName(preset.format));
}

std::optional<PicturePreset> PresetFromText(const QString& text) {
    QHash<QString, QString> values;
    // Empty items are skipped, so a trailing ';' is harmless. An item without '=', or with '='
    // first, rejects the whole text. For a repeated key the last value wins, and keys that nothing
    // reads are ignored.
    for (const QString& item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (equals <= 0) {
            return std::nullopt;
        }
        values.insert(item.left(equals).trimmed(), item.mid(equals + 1).trimmed());
    }
    const std::optional<bool> keepAspect = FlagFromText(values.value(QStringLiteral("keep-aspect")));
    const std::optional<quint32> background = ColourFromText(values.value(QStringLiteral("background")));
    const std::optional<DitherKind> dither = DitherKindFromName(values.value(QStringLiteral("dither")));
    const std::optional<bool> orientation = FlagFromText(values.value(QStringLiteral("orientation")));
    const QString byteOrderText = values.value(QStringLiteral("byte-order"));
    const std::optional<PixelByteOrder> byteOrder = ByteOrderFromName(byteOrderText);
    const std::optional<PixelChannelOrder> channels =
        ChannelOrderFromName(values.value(QStringLiteral("channel-order")));
    const std::optional<PictureExportKind> format = ExportKindFromName(values.value(QStringLiteral("format")));
    // "terminal" is accepted while byteOrder stays empty, which keeps the terminal's default
    // order; any other unknown text rejects the preset.
    const bool byteOrderRead = byteOrder || byteOrderText == QLatin1String("terminal");
    if (!keepAspect || !background || !dither || !orientation || !byteOrderRead || !channels || !format) {
        return std::nullopt;
    }
    PicturePreset preset;
    preset.keepAspect = *keepAspect;
    preset.background = *background;
    preset.dither = *dither;
    preset.applyOrientation = *orientation;
    preset.layout.byteOrder = byteOrder;
    preset.layout.channelOrder = *channels;
    preset.format = *format;
    return preset;
}

bool IsPresetName(const QString& name) {
    // A name made only of whitespace is refused. The limit counts UTF-16 code units.
    return !name.trimmed().isEmpty() && name.size() <= kLongestName && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\'));
}

QStringList PicturePresetNames(const CSettingsStore& settings) {
    QStringList names = settings.Keys(kPresetSection);
    // Drops stored names that LoadPicturePreset would refuse, so every listed name can be loaded.
    names.removeIf([](const QString& name) { return !IsPresetName(name); });
    // QString ordering compares code units, so upper-case names sort before lower-case ones.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<PicturePreset> LoadPicturePreset(const CSettingsStore& settings, const QString& name) {
    if (!IsPresetName(name)) {
        return std::nullopt;
    }
    return PresetFromText(settings.GetString(kPresetSection, name));
}

bool SavePicturePreset(CSettingsStore& settings, const QString& name, const PicturePreset& preset, QString* reason) {
    if (!IsPresetName(name)) {
        *reason = QCoreApplication::translate("PicturePreset", "预设名称不能为空，不能含有 / 或 \\，最多 %1 个字")
                      .arg(kLongestName);
        return false;
    }
    settings.WriteString(kPresetSection, name, PresetText(preset));
    return settings.Flush(reason);
}
