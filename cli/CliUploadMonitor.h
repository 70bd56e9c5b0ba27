#pragma once

#include "link/UploadMonitor.h"

#include <atomic>

namespace cli {

// The command-line tool's upload monitor: a one-line progress bar on stderr
// when stderr is a terminal. Ctrl+C ends the upload through the link's stop token.
class CConsoleUploadMonitor : public IUploadMonitor {
public:
    // logTiming adds a line "# payload N bytes in T ms" to the traffic log after each upload.
    CConsoleUploadMonitor(bool showProgress, bool logTiming) : m_showProgress(showProgress), m_logTiming(logTiming) {}

    void Watch(CBulkUpload& job) override;
    void Progress(UploadMode mode, int total, int sent) override;

private:
    bool m_showProgress;
    bool m_logTiming;
    std::atomic<int> m_lastPercent{-1};
};

} // namespace cli
