#pragma once

#include "link/UploadMonitor.h"

#include <atomic>

namespace cli {

// The command-line tool's upload monitor: a one-line progress bar on stderr
// when stderr is a terminal, and Ctrl+C aborting between chunks the way the
// desktop program's abort question does.
class CConsoleUploadMonitor : public IUploadMonitor {
public:
    explicit CConsoleUploadMonitor(bool showProgress) : m_showProgress(showProgress) {}

    void Watch(CBulkUpload& job) override;
    void Progress(UploadMode mode, int total, int sent) override;

    bool WasInterrupted() const { return m_interrupted; }

private:
    bool m_showProgress;
    bool m_interrupted = false;
    std::atomic<int> m_lastPercent{-1};
};

} // namespace cli
