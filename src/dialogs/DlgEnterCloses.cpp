#include "dialogs/DlgEnterCloses.h"

#include <QKeyEvent>

void CDlgEnterCloses::keyPressEvent(QKeyEvent* event) {
    // A focused push button clicks itself on Enter and never passes the key on;
    // what arrives here comes from the other controls.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}
