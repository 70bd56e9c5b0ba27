#pragma once

#include "dialogs/DlgEnterCloses.h"

class CDevLink;
class QSlider;

// Switches the terminal's backlight and sets its brightness. Every movement of
// the slider sends the position it reached; nothing is sent on opening and
// nothing is reported (a failed command shows only in the communication log).
class CDlgSetBacklight : public CDlgEnterCloses {
public:
    explicit CDlgSetBacklight(CDevLink& link, QWidget* parent = nullptr);

private:
    void SendBrightness();

    CDevLink& m_link;
    QSlider* m_slider = nullptr;
};
