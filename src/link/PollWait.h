#pragma once

#include "link/StopToken.h"

#include <poll.h>

// Polls for events up to timeoutMs in slices short enough to notice a stop: the
// poll's result, or -1 with errno ECANCELED when a stop was requested.
int PollUnlessStopped(pollfd& pfd, int timeoutMs, const CStopToken* stop);
