#pragma once

#include "link/PortNames.h"

#include <QList>
#include <QString>

// A running terminal simulator publishes its device as a symbolic link "simN" in
// a per-user folder: $XDG_RUNTIME_DIR/vkt-lcd, or /tmp/vkt-lcd-UID without it.
QString SimulatorPortFolder();

// The friendly name the port list shows for the simulator published as linkName.
QString SimulatorFriendlyName(const QString& linkName);

// A port name as the list shows it today: a simulator's name remembered or typed
// in the other language ("VKT-A 模拟终端 (sim0)" in an English window, or the
// English name in a Chinese one) becomes today's; any other text stays as it is.
QString CurrentPortName(const QString& text);

// Beside each link "simN" the simulator keeps "simN.lock", locked (flock) for as
// long as it runs and holding its process id. A link whose lock is free was left
// by a simulator that died: its pseudo-terminal number may belong to another
// program by now.
QString SimulatorLockPath(const QString& linkPath);

// Whether a simulator holds the lock of this link.
bool IsSimulatorLockHeld(const QString& linkPath);

// Every published simulator that is still running, in the order of N: only links
// owned by the user, in a folder of the user's that nobody else may enter, that
// point at a pseudo-terminal (/dev/pts/N) and whose lock is held.
QList<PortListEntry> PublishedSimulatorPorts();
