#pragma once

#include "link/PortOpenFailure.h"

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
