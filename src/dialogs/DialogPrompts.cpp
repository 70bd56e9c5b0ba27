/*
 * Default prompts for dialogs: an error box titled with the application's display name, and a
 * colour dialog converting between 0x00BBGGRR values and QColor. Cancelling gives no value.
 */
#include "dialogs/DialogPrompts.h"

#include "app/ColorRef.h"
#include "dialogs/ColorButton.h"

#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>

void ShowErrorBox(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QApplication::applicationDisplayName(), text);
}

std::optional<quint32> ChooseColor(QWidget* parent, quint32 initial) {
    const QColor chosen = QColorDialog::getColor(ColorFromRef(initial), parent);
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return ColorRefFrom(chosen);
}
