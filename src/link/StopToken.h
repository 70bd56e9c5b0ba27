#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

// A request to stop long link work: shared by whoever runs it (the link, an
// upload's worker, the batch runner) and whoever may end it (Ctrl+C in the
// command-line tool, a stop button). Request and Reset may be called from any
// thread, but not from a signal handler (they take a lock). Sleeps end as soon
// as a stop is requested; waits on the line look at the token at least every
// kCheckMs, so a stop ends any wait within that time.
class CStopToken {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int kCheckMs = 20;

    CStopToken() = default;
    CStopToken(const CStopToken&) = delete;
    CStopToken& operator=(const CStopToken&) = delete;

    // Asks every wait watching the token to end; stays requested until Reset.
    void Request();
    // Ready for the next piece of work.
    void Reset();
    bool IsRequested() const { return m_requested.load(); }

    // Sleeps up to milliseconds; false when a stop was requested before or during the sleep.
    bool SleepFor(int milliseconds) const;
    // Sleeps until the time given; false when a stop was requested before or during the sleep.
    bool SleepUntil(Clock::time_point until) const;

private:
    std::atomic<bool> m_requested{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
};

// The token's state for code that may run without one: false for nullptr.
inline bool StopRequested(const CStopToken* token) {
    return token != nullptr && token->IsRequested();
}

// Sleeps as CStopToken::SleepFor does, or plainly without a token.
bool SleepUnlessStopped(const CStopToken* token, int milliseconds);
// Sleeps as CStopToken::SleepUntil does, or plainly without a token.
bool SleepUntilUnlessStopped(const CStopToken* token, CStopToken::Clock::time_point until);
