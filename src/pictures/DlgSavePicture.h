#pragma once

#include "pictures/SlotField.h"

#include <QDialog>

class CDevCommands;
class QComboBox;

// Stores what the terminal shows into a slot the user picks or types. OK with
// a valid slot saves and closes whatever the result; with an invalid slot the
// dialog reports it and stays open.
class CDlgSavePicture : public QDialog {
public:
    explicit CDlgSavePicture(CDevCommands& commands, QWidget* parent = nullptr);

    void accept() override;

private:
    CDevCommands& m_commands;
    SlotRange m_range;
    QComboBox* m_slots = nullptr;
};
