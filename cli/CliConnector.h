#pragma once

#include "CliArguments.h"

#include <QString>

class CDevLink;
class CSettingsStore;

namespace cli {

class CConsole;

// Finds the terminal the way the desktop program does: the port and rate given
// or remembered first, then that port at its other rates; when that finds nothing,
// the other listed ports in PortSearchOrder at each of their rates from the
// highest down, each attempt noted on stderr. A terminal found is
// remembered in the settings for the next run of either program; settings that
// cannot be written are reported as a failure.
class CConnector {
public:
    CConnector(CDevLink& link, CConsole& console, CSettingsStore& settings)
        : m_link(link), m_console(console), m_settings(settings) {}

    // Reports 20531 when no terminal answers. `walk` allows the search over other ports and rates.
    // A stop requested on the link's token ends the search at once, with nothing reported.
    bool Connect(const GlobalOptions& options, bool walk = true);
    // Whether the terminal found could not be remembered; every command then exits 1,
    // since the next run would not find the terminal.
    bool RememberFailed() const { return m_rememberFailed; }

private:
    // Every rate of the port from the highest down, except triedBaud (0: none tried yet).
    bool WalkPort(const QString& devicePath, const QString& displayText, int triedBaud);
    void Remember(const QString& listedName, int baud);

    CDevLink& m_link;
    CConsole& m_console;
    CSettingsStore& m_settings;
    bool m_rememberFailed = false;
};

} // namespace cli
