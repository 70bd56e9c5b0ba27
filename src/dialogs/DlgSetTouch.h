#pragma once

#include "dialogs/DlgEnterCloses.h"

class CDevCommands;
class QButtonGroup;
class QSettings;

// Sets the touch panel's reporting mode, starts the touch calibration and runs
// the touch demonstration. The checked mode is read from "DeviceTouch" "Mode"
// on opening and stored there on closing, whichever way the dialog closes.
class CDlgSetTouch : public CDlgEnterCloses {
public:
    CDlgSetTouch(CDevCommands& commands, QSettings& settings, QWidget* parent = nullptr);

    void done(int result) override;

private:
    // The stored value (3 … 7) of the checked radio; none checked counts as touch off.
    int CheckedStoredValue() const;
    void OnSetMode();
    void OnCalibrate();
    void OnExperience();

    CDevCommands& m_commands;
    QSettings& m_settings;
    QButtonGroup* m_modes = nullptr;
};
