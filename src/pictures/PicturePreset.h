#pragma once

#include "pictures/FittedPicture.h"
#include "pictures/PictureExport.h"

#include <QString>
#include <QStringList>

#include <optional>

class CSettingsStore;

// The picture options saved under a name: how a picture is fitted and reduced,
// how its pixels are laid out and which kind of file it is exported as. The
// window and the command-line tool read them from the same settings section, so
// one preset gives the same bytes in both.
struct PicturePreset {
    bool keepAspect = true;
    quint32 background = kNoBackground; // 0x00BBGGRR
    DitherKind dither = DitherKind::None;
    bool applyOrientation = true;
    PixelLayout layout;
    PictureExportKind format = PictureExportKind::TerminalBytes;

    // The fit for a target of this size and pixel format with the preset's choices.
    PictureFit FitFor(QSize target, QImage::Format pixelFormat) const;
    friend bool operator==(const PicturePreset&, const PicturePreset&) = default;
};

// "none", "diffusion", "ordered": the dithering kinds as the command line and the presets write them.
QString DitherKindName(DitherKind kind);
std::optional<DitherKind> DitherKindFromName(const QString& name);

// The stored form of a preset: "keep-aspect=1;background=#RRGGBB;dither=ordered;...";
// nothing for a text that is not one (hand-edited, damaged).
QString PresetText(const PicturePreset& preset);
std::optional<PicturePreset> PresetFromText(const QString& text);

// A name is any text without a slash or backslash (they would nest settings sections), at most 64 characters.
bool IsPresetName(const QString& name);
// The saved presets' names, sorted.
QStringList PicturePresetNames(const CSettingsStore& settings);
// The preset of that name; nothing when none is saved or its value cannot be read.
std::optional<PicturePreset> LoadPicturePreset(const CSettingsStore& settings, const QString& name);
// Saves (or replaces) a preset and writes the settings at once, so that the other
// program sees it; false with the reason in words for the user.
bool SavePicturePreset(CSettingsStore& settings, const QString& name, const PicturePreset& preset, QString* reason);
