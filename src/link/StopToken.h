#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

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

    // Has the thread calling this run hook at least every kCheckMs while it waits
    // on the token (sleeps and line waits); other threads' waits never run it.
    // The desktop lets its window paint and take the stop there. Set it before the
    // work starts and clear it (an empty hook) after; not while a wait runs.
    void SetWaitHook(std::function<void()> hook);
    // Runs the hook when the calling thread is the one that set it.
    void RunWaitHook() const;

    // Sleeps up to milliseconds; false when a stop was requested before or during the sleep.
    bool SleepFor(int milliseconds) const;
    // Sleeps until the time given; false when a stop was requested before or during the sleep.
    bool SleepUntil(Clock::time_point until) const;

private:
    std::atomic<bool> m_requested{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::function<void()> m_waitHook;
    std::thread::id m_hookThread;
};

// The token's state for code that may run without one: false for nullptr.
inline bool StopRequested(const CStopToken* token) {
    return token != nullptr && token->IsRequested();
}

// Sleeps as CStopToken::SleepFor does, or plainly without a token.
bool SleepUnlessStopped(const CStopToken* token, int milliseconds);
// Sleeps as CStopToken::SleepUntil does, or plainly without a token.
bool SleepUntilUnlessStopped(const CStopToken* token, CStopToken::Clock::time_point until);
