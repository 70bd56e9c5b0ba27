#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class QWidget;

// The modal prompts a dialog opens from its handlers. Dialogs hold them as
// replaceable functions so that tests can answer them without a modal loop.

// Shows a modal message box with the error icon.
using ErrorBoxFunction = std::function<void(QWidget* parent, const QString& text)>;
void ShowErrorBox(QWidget* parent, const QString& text);

// Lets the user pick a colour (0x00BBGGRR), starting at `initial`; no value when cancelled.
using ColorChooserFunction = std::function<std::optional<quint32>(QWidget* parent, quint32 initial)>;
std::optional<quint32> ChooseColor(QWidget* parent, quint32 initial);
