#pragma once

#include <QString>

#include <functional>

class CBarDev;
class CDevLink;
class IResultReporter;
class QWidget;

// What connecting works with: the link, the device toolbar's choice, where the
// outcome is shown, the owner of the detection dialog and the window refresh.
struct ConnectContext {
    CDevLink& link;
    CBarDev& deviceBar;
    IResultReporter& reporter;
    QWidget* dialogOwner;
    std::function<void()> updateConnectionUi;
};

// Connects with the device toolbar's port and rate, and when that fails searches
// every listed port and rate in the detection dialog. Reports 20530 or 20531
// (with the system's reason when the chosen port could not be opened); does
// nothing when already connected. True when connected afterwards.
bool ConnectTerminal(ConnectContext& context);

// Closes the port and forgets the terminal; always true.
bool DisconnectTerminal(ConnectContext& context);

// Why a port could not be opened, in the user's words: the port as the port box
// names it and what went wrong (no permission, busy, missing), the system's text
// only for other errors; empty for error 0 (the port opened but nobody answered).
QString PortOpenFailureReason(const QString& portName, int error, const QString& errorText);
