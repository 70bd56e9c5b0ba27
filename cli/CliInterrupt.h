#pragma once

#include "link/StopToken.h"

#include <csignal>
#include <thread>

namespace cli {

// While it lives, Ctrl+C (SIGINT) and SIGTERM request a stop on its token instead
// of ending the tool: whatever the terminal is doing ends within
// CStopToken::kCheckMs, and the tool exits 128 + the signal's number (130, 143).
// A second signal ends the tool at once with that status. The signal handler only
// writes a byte to a pipe; a thread of the watch turns it into the request, so
// any thread may take the signal. One watch at a time per process.
class CInterruptWatch {
public:
    CInterruptWatch();
    ~CInterruptWatch();
    CInterruptWatch(const CInterruptWatch&) = delete;
    CInterruptWatch& operator=(const CInterruptWatch&) = delete;

    const CStopToken& Token() const { return m_token; }
    // The first signal that arrived, 0 while none has.
    int Signal() const;
    // exitCode, or 128 + the signal once one has arrived.
    int ExitStatus(int exitCode) const;

private:
    void Watch();

    CStopToken m_token;
    int m_pipe[2] = {-1, -1};
    struct sigaction m_previousInterrupt {};
    struct sigaction m_previousTerminate {};
    std::thread m_thread;
};

} // namespace cli
