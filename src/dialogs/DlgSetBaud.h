#pragma once

#include <QDialog>

class CDevCommands;
class QComboBox;

// Changes the terminal's baud rate to one of the rates it supports. The PC
// keeps its own rate; the terminal takes the new one when it restarts.
class CDlgSetBaud : public QDialog {
public:
    explicit CDlgSetBaud(CDevCommands& commands, QWidget* parent = nullptr);

    // The rate the terminal accepted; 0 when none was set.
    int AcceptedRate() const { return m_acceptedRate; }

private:
    void OnOk();

    CDevCommands& m_commands;
    QComboBox* m_rates = nullptr;
    int m_acceptedRate = 0;
};
