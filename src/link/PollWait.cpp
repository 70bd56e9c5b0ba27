/*
 * Waits on one descriptor for up to timeoutMs and checks the stop token before each poll. When a
 * token is given, each poll lasts at most kCheckMs, so a stop is noticed within one slice.
 */
#include "link/PollWait.h"

#include <algorithm>
#include <cerrno>

int PollUnlessStopped(pollfd& pfd, int timeoutMs, const CStopToken* stop) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (StopRequested(stop)) {
            errno = ECANCELED;
            return -1;
        }
        const long long left = std::max<long long>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        const int ready =
            ::poll(&pfd, 1, int(stop != nullptr ? std::min<long long>(left, CStopToken::kCheckMs) : left));
        // A nonzero result means there were events or an error. left 0 ends the wait after one
        // last poll with zero timeout, so timeoutMs 0 polls exactly once.
        if (ready != 0 || left <= 0) {
            return ready;
        }
        if (stop != nullptr) {
            stop->RunWaitHook();
        }
    }
}
