#pragma once

// Line settings of an open terminal device, kept apart from the rest of the port
// code because the kernel's termios2 header cannot share a file with <termios.h>.
// Every function returns false (or -1) and leaves errno set when the device refuses.
#include <QByteArray>

namespace serialline {

// Raw 8N1 at any rate: no parity, no flow control, no character processing,
// reads that return at once with whatever has arrived.
bool ConfigureRaw(int fd, int baud);
// Changes only the rate.
bool SetSpeed(int fd, int baud);
// The configured output rate, or -1. On a pseudo-terminal's controller side this
// is the rate the program on the other side set.
int Speed(int fd);
// Discards unread input.
bool DiscardInput(int fd);
// Discards unread input and unsent output.
bool DiscardBoth(int fd);
// Waits until every byte written has left the device.
bool Drain(int fd);
// The device's whole line settings, to be put back later; empty when they cannot be read.
QByteArray Settings(int fd);
// Puts back settings that Settings() gave.
bool RestoreSettings(int fd, const QByteArray& settings);

} // namespace serialline
