#pragma once

#include "link/BaudTable.h"

#include <vector>

// The rates the terminal can be switched to: the rows of the baud table up to
// its MaxBaud, lowest first.
std::vector<BaudRow> TerminalBaudRows(int maxBaud);

// The rate to preselect: the terminal's present rate when it reported one,
// otherwise 19200.
int PreselectedTerminalBaud(int terminalBaud);
