#pragma once

#include <QDialog>

class CDevCommands;
class QComboBox;

// Changes the terminal's baud rate to one of the rates it supports. The PC
// keeps its own rate; the user reconnects at the new one afterwards.
class CDlgSetBaud : public QDialog {
public:
    explicit CDlgSetBaud(CDevCommands& commands, QWidget* parent = nullptr);

private:
    void OnOk();

    CDevCommands& m_commands;
    QComboBox* m_rates = nullptr;
};
