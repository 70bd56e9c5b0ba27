#pragma once

#include "dialogs/DialogPrompts.h"

#include <QPushButton>

// A push button that shows a colour swatch beside its caption and lets the
// user choose the colour when pressed. Colours are 0x00BBGGRR; kNoColor
// means the button has none, which reads as black.
class CColorButton : public QPushButton {
public:
    static constexpr quint32 kNoColor = 0xFFFFFFFF;

    CColorButton(const QString& caption, QWidget* parent = nullptr);

    void SetColorChooser(ColorChooserFunction chooser) { m_chooser = std::move(chooser); }
    // Called after the user chose a colour.
    void SetChanged(std::function<void()> changed) { m_changed = std::move(changed); }
    void SetColor(quint32 color);
    // The colour, or 0 (black) when the button has none.
    quint32 Color() const { return m_color == kNoColor ? 0 : m_color; }

private:
    void Choose();
    void UpdateSwatch();

    quint32 m_color = kNoColor;
    ColorChooserFunction m_chooser = ChooseColor;
    std::function<void()> m_changed;
};
