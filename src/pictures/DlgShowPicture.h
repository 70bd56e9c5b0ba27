#pragma once

#include "dialogs/DlgEnterCloses.h"
#include "pictures/SlotField.h"

class CDevCommands;
class QLineEdit;

// Pages through the stored pictures: every change of the slot field shows the
// slot it names on the terminal, unless it is the slot shown last. The four
// buttons only set the field.
class CDlgShowPicture : public CDlgEnterCloses {
public:
    explicit CDlgShowPicture(CDevCommands& commands, QWidget* parent = nullptr);

private:
    // The slot in the field; an invalid one is reported, takes the focus and reads as -1.
    int ReadSlot();
    // Sets the field; setting the text it already holds is handled as a change too.
    void SetField(int slot);
    void OnFieldChanged();
    void OnPrevious();
    void OnNext();

    CDevCommands& m_commands;
    SlotRange m_range;
    int m_lastShown = 0;
    QLineEdit* m_field = nullptr;
};
