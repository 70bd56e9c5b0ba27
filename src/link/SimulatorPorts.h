#pragma once

#include "link/PortNames.h"

#include <QList>
#include <QString>

// A running terminal simulator publishes its device as a symbolic link "simN" in
// a per-user folder: $XDG_RUNTIME_DIR/vkt-lcd, or /tmp/vkt-lcd-UID without it.
QString SimulatorPortFolder();

// The friendly name the port list shows for the simulator published as linkName.
QString SimulatorFriendlyName(const QString& linkName);

// Every published simulator whose device still exists, in the order of N.
QList<PortListEntry> PublishedSimulatorPorts();
