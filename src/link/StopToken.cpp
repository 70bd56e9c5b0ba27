/*
 * Implements the stop token with a flag guarded by a mutex and a condition variable. Request sets
 * the flag and wakes every sleeper, and each sleep waits with the flag as its predicate. The
 * thread that set a wait hook sleeps in slices of kCheckMs and runs the hook between slices.
 */
#include "link/StopToken.h"

#include <algorithm>
#include <thread>

void CStopToken::Request() {
    std::lock_guard lock(m_mutex);
    // Setting the flag under the mutex keeps a sleeper from checking it and then missing the
    // notification.
    m_requested = true;
    m_changed.notify_all();
}

void CStopToken::Reset() {
    std::lock_guard lock(m_mutex);
    m_requested = false;
}

void CStopToken::SetWaitHook(std::function<void()> hook) {
    m_waitHook = std::move(hook);
    m_hookThread = std::this_thread::get_id();
}

void CStopToken::RunWaitHook() const {
    if (m_waitHook && std::this_thread::get_id() == m_hookThread) {
        m_waitHook();
    }
}

bool CStopToken::SleepFor(int milliseconds) const {
    return SleepUntil(Clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0)));
}

bool CStopToken::SleepUntil(Clock::time_point until) const {
    const bool hooked = m_waitHook && std::this_thread::get_id() == m_hookThread;
    for (;;) {
        // A hooked 50 ms sleep ends slices at 20, 40 and 50 ms, running the hook after the first
        // two.
        const Clock::time_point sliceEnd =
            hooked ? std::min(until, Clock::now() + std::chrono::milliseconds(kCheckMs)) : until;
        {
            std::unique_lock lock(m_mutex);
            // wait_until checks the predicate first, so an earlier stop ends even a zero-length
            // sleep with false.
            if (m_changed.wait_until(lock, sliceEnd, [this] { return m_requested.load(); })) {
                return false;
            }
        }
        if (sliceEnd >= until) {
            return true;
        }
        // The lock is already released here, so the hook may itself call Request.
        RunWaitHook();
    }
}

bool SleepUnlessStopped(const CStopToken* token, int milliseconds) {
    if (token != nullptr) {
        return token->SleepFor(milliseconds);
    }
    if (milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    return true;
}

bool SleepUntilUnlessStopped(const CStopToken* token, CStopToken::Clock::time_point until) {
    if (token != nullptr) {
        return token->SleepUntil(until);
    }
    std::this_thread::sleep_until(until);
    return true;
}
