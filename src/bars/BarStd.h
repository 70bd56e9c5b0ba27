#pragma once

#include "toolkit/MyToolBar.h"

class CCommandTable;

// The standard toolbar: file, view and terminal commands. The send-picture button
// has a drop-down arrow of its own that opens the picture list.
class CBarStd : public CMyToolBar {
    Q_OBJECT
public:
    static constexpr int kId = 1002;
    static constexpr int kSendPictureId = 32901;
    static constexpr int kSendFontId = 35102;
    // Opens the picture list, as the send-picture button's arrow does.
    static constexpr int kSendAndSaveId = 32907;

    CBarStd(CCommandTable& commands, QWidget* parent);

    // A button: its command id (0 for a separator) and the text beside its image, if any.
    struct ButtonDef {
        int id;
        const char* text;
    };
    // The buttons in order.
    static const QList<ButtonDef>& Buttons();
    // Shows or hides the button of a command (the views show their send buttons while active).
    void ShowButton(int id, bool visible);
    bool IsButtonVisible(int id) const;
    // The button's rectangle in screen coordinates; empty while it is not shown.
    QRect ButtonScreenRect(int id) const;

Q_SIGNALS:
    // The arrow beside the button was pressed; the rectangle is the button's, in screen coordinates.
    void DropDownPressed(int id, const QRect& buttonScreenRect);

private:
    CCommandTable& m_commands;
};
