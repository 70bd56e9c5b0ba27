#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// A serial port as the port list shows it.
struct PortListEntry {
    QString friendlyName;
    QString devicePath;
};

// What a text from the port box names.
struct ResolvedPort {
    QString devicePath;
    bool listed = false; // true when the text was the friendly name of a listed port
};

// Turns the port box text into a device path. A listed friendly name wins, then
// the device name of a listed port (the last part of its path); otherwise
// "COM%d" (1 … 255, exact case) becomes the platform's device for that port
// number and anything else goes to the platform's name rule. Empty text gives nothing.
std::optional<ResolvedPort> ResolvePortName(const QString& text, const QList<PortListEntry>& ports);

// How likely a listed port leads to a terminal, smaller first: a published
// terminal simulator, then a USB serial adapter (ttyUSB, ttyACM), then any other
// (a built-in port usually has nothing attached).
int PortLikelihoodRank(const PortListEntry& port);

// The order in which a search for a terminal tries the listed ports: the port
// named remembered first (the one the user chose last), then the others by
// PortLikelihoodRank, in list order among equals. Ports for which skip answers
// true are left out, except the remembered one.
using PortSkipRule = std::function<bool(const PortListEntry& port)>;
QList<PortListEntry> PortSearchOrder(const QList<PortListEntry>& ports, const QString& remembered,
                                     const PortSkipRule& skip);

// The rates to try on a port: first (when among them) ahead of the others, which
// keep their order.
std::vector<int> RateSearchOrder(const std::vector<int>& rates, int first);

// The port number n of a text that is exactly "COM%d" with 1 ≤ n ≤ 255, or 0.
int ComPortNumber(const QString& text);

// The device path of port number n (1 … 255) on this platform.
QString ComPortDevicePath(int number);

// The device path for a typed name that is not "COM%d" on this platform.
QString TypedPortDevicePath(const QString& text);
