#include "CliInterrupt.h"

#include <QtGlobal>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace cli {

namespace {

constexpr int kSignalExitBase = 128;

// Lock-free, so the handler may touch them.
std::atomic<int> g_firstSignal{0};
std::atomic<int> g_wakeFd{-1};

static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnStopSignal(int signal) {
    int none = 0;
    if (!g_firstSignal.compare_exchange_strong(none, signal)) {
        // The second signal: the user does not want to wait.
        ::_exit(kSignalExitBase + signal);
    }
    const int fd = g_wakeFd.load();
    if (fd >= 0) {
        const char byte = 1;
        const ssize_t written = ::write(fd, &byte, 1);
        Q_UNUSED(written);
    }
}

} // namespace

CInterruptWatch::CInterruptWatch() {
    g_firstSignal = 0;
    if (::pipe2(m_pipe, O_CLOEXEC) != 0) {
        // Without the pipe the signals keep their usual effect: the tool ends at once.
        qWarning("Ctrl+C will end the tool at once: %s", std::strerror(errno));
        return;
    }
    g_wakeFd = m_pipe[1];
    m_thread = std::thread([this] { Watch(); });
    // No SA_RESTART: a system call the signal lands in returns, and the caller looks at the token.
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &m_previousInterrupt);
    sigaction(SIGTERM, &action, &m_previousTerminate);
}

CInterruptWatch::~CInterruptWatch() {
    if (m_pipe[1] < 0) {
        return;
    }
    sigaction(SIGINT, &m_previousInterrupt, nullptr);
    sigaction(SIGTERM, &m_previousTerminate, nullptr);
    g_wakeFd = -1;
    ::close(m_pipe[1]); // the watching thread reads the end of the pipe and ends
    m_thread.join();
    ::close(m_pipe[0]);
}

void CInterruptWatch::Watch() {
    for (;;) {
        char byte = 0;
        const ssize_t n = ::read(m_pipe[0], &byte, 1);
        if (n > 0) {
            m_token.Request();
        } else if (n == 0 || errno != EINTR) {
            return;
        }
    }
}

int CInterruptWatch::Signal() const {
    return g_firstSignal.load();
}

int CInterruptWatch::ExitStatus(int exitCode) const {
    const int signal = Signal();
    return signal != 0 ? kSignalExitBase + signal : exitCode;
}

} // namespace cli
