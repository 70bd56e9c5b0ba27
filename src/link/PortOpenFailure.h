#pragma once

#include <QString>

// Why a port could not be opened, for the user: the device, the system's text
// and what to do about it; empty when the error says nothing useful.
QString PortOpenFailureReason(const QString& devicePath, int error, const QString& errorText);
