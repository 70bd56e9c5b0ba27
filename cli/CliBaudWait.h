#pragma once

class CDevCommands;

namespace cli {

// Switches the terminal to baud; with wait, closes the port and looks for the
// terminal at the new rate for up to a minute while the user restarts it.
bool SetTerminalBaud(CDevCommands& commands, int baud, bool wait);

} // namespace cli
