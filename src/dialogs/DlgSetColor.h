#pragma once

#include "link/DevLink.h"

#include <QDialog>

class CColorButton;
class CDevCommands;
class QLabel;
class QSettings;

// 设备 → 设置颜色: the text colours, sent as the command-line tool's `color` does;
// the choice is remembered when sent.
class CDlgSetColor : public QDialog {
public:
    static constexpr int kCommandId = 32861;

    CDlgSetColor(CDevCommands& commands, QSettings& settings, QWidget* parent = nullptr);

    CColorButton& ForegroundButton() { return *m_fore; }
    CColorButton& BackgroundButton() { return *m_back; }
    ColorPair Choice() const;

private:
    void OnOk();
    void UpdatePreview();

    CDevCommands& m_commands;
    QSettings& m_settings;
    CColorButton* m_fore = nullptr;
    CColorButton* m_back = nullptr;
    QLabel* m_preview = nullptr;
};
