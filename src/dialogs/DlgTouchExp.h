#pragma once

#include <QDialog>

class CDevCommands;

// The touch demonstration: while it is open the terminal shows where it is
// touched. Opening starts the demonstration; closing it, whichever way, switches
// touch off, restores white on black, clears the screen and says so on the
// terminal, each step reported.
class CDlgTouchExp : public QDialog {
public:
    explicit CDlgTouchExp(CDevCommands& commands, QWidget* parent = nullptr);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void StopOnTerminal();

    CDevCommands& m_commands;
    bool m_started = false;
};
