#include "CliUploadMonitor.h"

#include "link/BulkUpload.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <csignal>
#include <cstdio>

namespace cli {

namespace {

constexpr int kBarWidth = 40;
constexpr int kCheckIntervalMs = 100;

volatile std::sig_atomic_t g_interruptRequested = 0;

extern "C" void OnInterrupt(int) {
    g_interruptRequested = 1;
}

// Ctrl+C asks for an abort while the payload goes out, and ends the tool as usual otherwise.
class InterruptGuard {
public:
    InterruptGuard() {
        g_interruptRequested = 0;
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_previous);
    }
    ~InterruptGuard() { sigaction(SIGINT, &m_previous, nullptr); }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    struct sigaction m_previous {};
};

} // namespace

void CConsoleUploadMonitor::Watch(CBulkUpload& job) {
    InterruptGuard guard;
    m_lastPercent = -1;
    QElapsedTimer timer;
    timer.start();
    job.Resume();
    while (!job.WaitFinished(kCheckIntervalMs)) {
        if (g_interruptRequested != 0 && !m_interrupted) {
            m_interrupted = true;
            job.Abort();
        }
    }
    const double elapsedMs = double(timer.nsecsElapsed()) / 1e6;
    if (m_showProgress) {
        std::fputc('\n', stderr);
    }
    if (m_logTiming) {
        std::fprintf(stderr, "# payload %d bytes in %.1f ms\n", job.Sent(), elapsedMs);
    }
    if (m_interrupted) {
        std::fputs(
            qUtf8Printable(QCoreApplication::translate("CliUploadMonitor", "数据发送已终止，建议您重新启动终端\n")),
            stderr);
    }
}

void CConsoleUploadMonitor::Progress(UploadMode, int total, int sent) {
    if (!m_showProgress) {
        return;
    }
    const int percent = int(qint64(sent) * 100 / qMax(total, 1));
    if (percent == m_lastPercent.exchange(percent)) {
        return;
    }
    const int filled = percent * kBarWidth / 100;
    const QString bar = QString(filled, QLatin1Char('#')) + QString(kBarWidth - filled, QLatin1Char('-'));
    const QString line = QStringLiteral("\r[%1] %2% %3/%4").arg(bar).arg(percent, 3).arg(sent).arg(total);
    std::fputs(qUtf8Printable(line), stderr);
    std::fflush(stderr);
}

} // namespace cli
