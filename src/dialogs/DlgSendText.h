#pragma once

#include "link/DevLink.h"

#include <QDialog>
#include <QWidget>

class CDevCommands;
class QComboBox;
class QLineEdit;
class QSettings;
class QSpinBox;

// Where a text lands on the terminal's screen: the screen at its resolution,
// scaled into the widget, with the text's box at its position.
class CTextPlacementPreview : public QWidget {
public:
    explicit CTextPlacementPreview(QSize screen, QWidget* parent = nullptr);

    void SetText(const TextRecord& text);
    // The text's box in screen pixels (what the preview draws, scaled).
    QRect TextBox() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize m_screen;
    TextRecord m_text;
};

// 设备 → 发送文字: position, font size and text, sent as the command-line tool's
// `text` does; the choice is remembered when sent.
class CDlgSendText : public QDialog {
public:
    static constexpr int kCommandId = 32860;

    CDlgSendText(CDevCommands& commands, QSettings& settings, QWidget* parent = nullptr);

    TextRecord Choice() const;

private:
    void OnSend();
    void UpdatePreview();

    CDevCommands& m_commands;
    QSettings& m_settings;
    QSpinBox* m_x = nullptr;
    QSpinBox* m_y = nullptr;
    QComboBox* m_size = nullptr;
    QLineEdit* m_text = nullptr;
    CTextPlacementPreview* m_preview = nullptr;
};
