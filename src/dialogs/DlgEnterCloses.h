#pragma once

#include <QDialog>

// A dialog without an OK button of its own: Enter closes it like Escape and
// the close box, unless the focused push button takes the key; every way of
// closing ends in done().
class CDlgEnterCloses : public QDialog {
public:
    explicit CDlgEnterCloses(QWidget* parent = nullptr) : QDialog(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
