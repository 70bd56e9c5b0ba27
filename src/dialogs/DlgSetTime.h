#pragma once

#include "dialogs/DeviceSettings.h"
#include "dialogs/DialogPrompts.h"
#include "dialogs/DlgEnterCloses.h"

#include <QDateTime>

#include <functional>
#include <optional>

class CColorButton;
class CDevCommands;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QSettings;

// What the clock dialog asks of its surroundings: the PC's present local time
// and the modal prompts. Tests give a fixed clock and recording prompts.
struct ClockDialogServices {
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    ErrorBoxFunction errorBox = ShowErrorBox;
    ColorChooserFunction chooseColor = ChooseColor;
};

// Sets the terminal's clock from the PC, chooses how and where the terminal
// draws it, switches the clock display off and clears the screen. The choice
// is read from the section "DeviceRTC" on opening and stored there on closing
// when it is valid.
class CDlgSetTime : public CDlgEnterCloses {
public:
    CDlgSetTime(CDevCommands& commands, QSettings& settings, QWidget* parent = nullptr,
                ClockDialogServices services = {});

    void done(int result) override;

private:
    QWidget* CreateFormatRadios();
    QWidget* CreateFontGroup();
    QWidget* CreatePositionGroup();
    QWidget* CreateButtons();
    void ShowSettings(const ClockDisplaySettings& display);
    // The choice in the controls; an error box names the first invalid field.
    std::optional<ClockDisplaySettings> ReadChoice();
    void OnSetFormat();
    void OnCloseRtc();
    void OnClearScreen();
    void OnLocalTime();
    void OnUtcTime();
    void ShowPcTime();

    CDevCommands& m_commands;
    QSettings& m_settings;
    ClockDialogServices m_services;
    QButtonGroup* m_formats = nullptr;
    QButtonGroup* m_fonts = nullptr;
    CColorButton* m_color = nullptr;
    CColorButton* m_bkColor = nullptr;
    QLineEdit* m_x = nullptr;
    QLineEdit* m_y = nullptr;
    QLabel* m_pcTime = nullptr;
};
