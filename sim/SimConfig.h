#pragma once

#include "link/Protocol.h"

#include <QSize>
#include <QString>
#include <QStringList>

// Faults the simulator can inject so that tests see how the host copes.
struct SimFaults {
    int noAnswerCommand = -1; // a command code that is neither run nor answered
    bool badReady = false;    // uploads are answered 0xFD instead of 0xFC
    bool badEcho = false;     // slot echoes carry the slot plus one
    int stallAfter = -1;      // payload bytes taken before the terminal stops reading
    int hangUpAfter = -1;     // payload bytes taken before the terminal closes the line
    int splitDelayMs = 0;     // replies go out in three pieces this far apart
};

// What the simulated terminal is: every value its information reply reports,
// its own line rate and how it behaves on the line.
struct SimConfig {
    QSize resolution{320, 240};
    int bitsPixel = 16;
    int maxPictures = 64;
    int versionMajor = 1;
    int versionMinor = 5;
    int hardFont = 0;
    int cmdSizeField = 1;
    int delayTimeMs = 15000;
    int maxBaud = 921600;
    int baud = 115200;
    bool legacy = false;   // answers the handshake only, like an old terminal
    bool throttle = false; // takes bytes no faster than baud / 10 per second
    bool headless = false;
    QString screenFile; // PNG written after every change of the screen
    SimFaults faults;
    protocol::ProtocolConstants constants;

    int BytesPerPixel() const { return bitsPixel / 8; }
};

// Reads one "--fault KIND[@N]" value into faults; false with a reason for anything else.
bool ParseSimFault(const QString& text, SimFaults& faults, QString& error);

// Reads the program's options (arguments[0] is the program). False with a reason
// (or the help text, with helpRequested set) when the program should not run.
bool ParseSimArguments(const QStringList& arguments, SimConfig& config, QString& message, bool& helpRequested);
