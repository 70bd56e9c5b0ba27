/*
 * Watch starts the upload job and blocks, polling every 100 ms until the job finishes. It then
 * closes the progress line and optionally prints the timing. Progress redraws a 40-cell bar in
 * place with a carriage return, only when the whole percentage changes.
 */
#include "CliUploadMonitor.h"

#include "link/BulkUpload.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>

namespace cli {

namespace {

constexpr int kBarWidth = 40;
constexpr int kCheckIntervalMs = 100;

} // namespace

void CConsoleUploadMonitor::Watch(CBulkUpload& job) {
    // Reset so the first Progress of this upload always differs from the stored value and draws.
    m_lastPercent = -1;
    QElapsedTimer timer;
    timer.start();
    job.Resume();
    // The worker ends by itself: after the last byte, a failed write or a stop.
    while (!job.WaitFinished(kCheckIntervalMs)) {
    }
    const double elapsedMs = double(timer.nsecsElapsed()) / 1e6;
    if (m_showProgress) {
        std::fputc('\n', stderr);
    }
    if (m_logTiming) {
        std::fprintf(stderr, "# payload %d bytes in %.1f ms\n", job.Sent(), elapsedMs);
    }
}

void CConsoleUploadMonitor::Progress(UploadMode, int total, int sent) {
    if (!m_showProgress) {
        return;
    }
    // qint64 keeps sent*100 from overflowing, and qMax turns a total of 0 into 0%. For example,
    // 512 of 2048 gives 25%, which fills 10 of the 40 cells.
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
