#include "link/StopToken.h"

#include <algorithm>
#include <thread>

void CStopToken::Request() {
    std::lock_guard lock(m_mutex);
    m_requested = true;
    m_changed.notify_all();
}

void CStopToken::Reset() {
    std::lock_guard lock(m_mutex);
    m_requested = false;
}

bool CStopToken::SleepFor(int milliseconds) const {
    return SleepUntil(Clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0)));
}

bool CStopToken::SleepUntil(Clock::time_point until) const {
    std::unique_lock lock(m_mutex);
    return !m_changed.wait_until(lock, until, [this] { return m_requested.load(); });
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
