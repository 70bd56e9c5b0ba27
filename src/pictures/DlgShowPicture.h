#pragma once

#include "dialogs/DlgEnterCloses.h"
#include "pictures/SlotField.h"
#include "pictures/SlotMapGrid.h"

class CDevCommands;
class QLabel;
class QLineEdit;

// The slot map: pages through the stored pictures, and shows the terminal's slots
// as a grid of what this program stored in each. Every change of the slot field
// shows the slot it names on the terminal, unless it is the slot shown last; the
// four buttons and a click on a slot of the grid only set the field. A slot's
// context menu stores the current picture there (through the actions given) or clears it.
class CDlgShowPicture : public CDlgEnterCloses {
public:
    explicit CDlgShowPicture(CDevCommands& commands, QWidget* parent = nullptr, CSlotMapGrid::Actions actions = {});

    CSlotMapGrid* Grid() const { return m_grid; }

private:
    // The slot in the field; an invalid one is reported, takes the focus and reads as -1.
    int ReadSlot();
    // Sets the field; setting the text it already holds is handled as a change too.
    void SetField(int slot);
    void OnFieldChanged();
    void OnPrevious();
    void OnNext();
    void ShowCacheProblem();

    CDevCommands& m_commands;
    SlotRange m_range;
    int m_lastShown = 0;
    QLineEdit* m_field = nullptr;
    CSlotMapGrid* m_grid = nullptr;
    QLabel* m_cacheProblem = nullptr;
};
