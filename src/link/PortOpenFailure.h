#pragma once

#include <QString>

// Why a port could not be opened, in the user's words: the port as the port box
// names it and what went wrong (no permission, busy, missing), the system's text
// only for other errors; empty for error 0 (the port opened but nobody answered).
QString PortOpenFailureReason(const QString& portName, int error, const QString& errorText);

// Why the port may not be opened at all (no permission, busy, missing), asked
// without opening it; empty when it may.
QString PortRefusalReason(const QString& devicePath);
