#pragma once

#include "pictures/PicturePreset.h"

#include <QDialog>

#include <optional>

class CSettingsStore;
class IResultReporter;
class QComboBox;
class QLineEdit;

// 导出: where to write the picture, as what (.bin, .h, .png), in which byte and
// channel order, and with which saved preset. "保存为预设..." saves the options
// shown under a name, in the settings the command-line tool reads too.
class CDlgExportPicture : public QDialog {
    Q_OBJECT
public:
    // current: the view's own options; path: the file offered first.
    CDlgExportPicture(CSettingsStore& settings, IResultReporter& reporter, const PicturePreset& current,
                      const QString& path, QWidget* parent = nullptr);

    QString Path() const;
    PixelLayout Layout() const;
    PictureExportKind Kind() const;
    // The preset chosen; nothing for the view's own options.
    std::optional<PicturePreset> ChosenPreset() const;
    QString ChosenPresetName() const;

    void accept() override;

private:
    void FillPresets(const QString& select);
    // Shows the layout and kind of the preset chosen (or the view's own).
    void ShowPreset();
    void ShowKind(PictureExportKind kind);
    void Browse();
    void SaveAsPreset();
    // The options shown: the fit of the preset chosen (or the view's) with the layout and kind shown.
    PicturePreset ShownOptions() const;

    CSettingsStore& m_settings;
    IResultReporter& m_reporter;
    PicturePreset m_current;
    QComboBox* m_presets = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_byteOrder = nullptr;
    QComboBox* m_channelOrder = nullptr;
    QLineEdit* m_path = nullptr;
};
