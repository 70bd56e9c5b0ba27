/*
 * Runs the simulated terminal behind a pseudo-terminal on a worker thread. Start opens both ends,
 * makes the controller non-blocking and raw, and launches Run. Each round of Run polls the
 * controller, reads into m_held, then under m_mutex feeds m_terminal, runs its timers and moves
 * its replies into m_outbox. Outside the lock it then writes due replies and the screen file. Stop
 * joins the thread before closing descriptors. Snapshot and Slot take m_mutex from other threads.
 */
#include "sim/SimPty.h"

#include "app/CheckedSave.h"
#include "link/SerialLine.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace {

// The most bytes one read takes; also the size of DiscardInput's stack buffer.
constexpr int kReadChunk = 65536;
// How many pieces a reply is cut into when the split-delay fault is set.
constexpr int kSplitPieces = 3;
// Enough budget for one tick and a little more, so a throttled line never bursts.
constexpr double kThrottleBurstSeconds = 0.05;

} // namespace

CSimPty::CSimPty(const SimConfig& config) : m_config(config), m_terminal(config) {}

CSimPty::~CSimPty() {
    Stop();
}

bool CSimPty::Start(QString& error) {
    char name[256] = {};
    // Both ends are kept: m_controller is read and written here, and m_deviceKeepAlive only stays
    // open.
    if (::openpty(&m_controller, &m_deviceKeepAlive, name, nullptr, nullptr) != 0) {
        error = QStringLiteral("cannot open a pseudo-terminal: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    ::fcntl(m_controller, F_SETFL, ::fcntl(m_controller, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_controller, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_deviceKeepAlive, F_SETFD, FD_CLOEXEC);
    // Raw from the start: a cooked line would echo the terminal's replies back to it.
    if (!serialline::ConfigureRaw(m_deviceKeepAlive, m_config.baud)) {
        error = QStringLiteral("cannot configure the pseudo-terminal: %1")
                    .arg(QString::fromLocal8Bit(std::strerror(errno)));
        // Closes both ends opened above, so a failed Start leaves no descriptor open.
        CloseLine();
        return false;
    }
    m_devicePath = QString::fromLocal8Bit(name);
    m_open = true;
    // Cleared so a Start after Stop runs the loop again.
    m_stop = false;
    // The thread starts only after the descriptors and flags are set, because Run reads them at
    // once.
    m_thread = std::thread([this] { Run(); });
    return true;
}

void CSimPty::Stop() {
    // Run checks m_stop once per round, so the join waits for at most one poll timeout plus that
    // round's work.
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // Descriptors close only after the join, so the thread never uses a closed one.
    CloseLine();
}

void CSimPty::CloseLine() {
    if (m_controller >= 0) {
        ::close(m_controller);
        m_controller = -1;
    }
    if (m_deviceKeepAlive >= 0) {
        ::close(m_deviceKeepAlive);
        m_deviceKeepAlive = -1;
    }
    m_open = false;
}

SimSnapshot CSimPty::Snapshot() const {
    std::lock_guard lock(m_mutex);
    // Images are deep-copied under the lock, so the caller shares no pixel data with the terminal
    // once the lock is released.
    return {m_terminal.State(), m_terminal.Screen().copy(), m_terminal.ScreenVersion(), m_config.maxPictures, m_open,
            m_hostRate};
}

QImage CSimPty::Slot(int slot) const {
    std::lock_guard lock(m_mutex);
    return m_terminal.Slot(slot).copy();
}

void CSimPty::Run() {
    QElapsedTimer clock;
    clock.start();
    // The first screen is written before any bytes arrive.
    WriteScreenFile();
    while (!m_stop) {
        pollfd pfd{m_controller, POLLIN, 0};
        // The timeout shrinks to the first queued reply's due time.
        const int ready = ::poll(&pfd, 1, WaitMs(clock.elapsed()));
        const qint64 now = clock.elapsed();
        if (ready > 0 && (pfd.revents & POLLIN) != 0) {
            ReadLine(now);
        } else if (ready > 0) {
            // A hang-up or error with nothing to read would wake poll at once, again and again.
            ::usleep(kTickMs * 1000);
        }
        bool hangUp = false;
        {
            std::lock_guard lock(m_mutex);
            // Reading and clearing the flag in one step keeps a request made later in this round
            // for the next round.
            if (m_restartRequested.exchange(false)) {
                m_terminal.Restart();
                m_held.clear();
                m_outbox.clear();
            }
            // Feed returns how many bytes it took; only those are removed, and the rest waits for
            // a later round.
            if (!m_held.isEmpty() && !m_terminal.IsStalled()) {
                m_held.remove(
                    0, m_terminal.Feed(reinterpret_cast<const quint8*>(m_held.constData()), int(m_held.size()), now));
            }
            m_terminal.Poll(now);
            // When a stall ends, the terminal drops the upload, so bytes held here and those still
            // in the pty buffer are thrown away.
            if (m_terminal.TakeDiscardRequest()) {
                m_held.clear();
                DiscardInput();
            }
            Schedule(m_terminal.TakeReplies(), now);
            hangUp = m_terminal.WantsHangUp();
        }
        // Writing replies and the PNG happens outside the lock, so Snapshot callers do not wait
        // for them.
        WriteDueReplies(now);
        WriteScreenFile();
        if (hangUp) {
            // The thread ends here and IsOpen turns false.
            CloseLine();
            return;
        }
    }
}

int CSimPty::WaitMs(qint64 nowMs) const {
    qint64 wait = kIdleWaitMs;
    if (!m_outbox.empty()) {
        // A reply due in 30 ms gives a 30 ms wait, an overdue one 0, and one due later than
        // kIdleWaitMs gives kIdleWaitMs.
        wait = std::clamp<qint64>(m_outbox.front().dueMs - nowMs, 0, wait);
    }
    return int(wait);
}

void CSimPty::ReadLine(qint64 nowMs) {
    int room = kReadChunk;
    if (m_config.throttle) {
        const int rate = m_terminal.Rate(); // only this thread changes it
        // Each byte counts as ten bits on the line, so 9600 gives 960 bytes per second.
        const double perSecond = rate / 10.0;
        // The budget refills with elapsed time and is capped at max(1, 5% of a second): at 960
        // bytes per second the cap is 48 bytes, and 10 ms adds 9.6.
        m_byteBudget = std::min(m_byteBudget + perSecond * double(nowMs - m_budgetMs) / 1000.0,
                                std::max(1.0, perSecond * kThrottleBurstSeconds));
        m_budgetMs = nowMs;
        // int() drops the fraction, so a budget of 0.9 allows no read.
        room = std::min(room, int(m_byteBudget));
    }
    {
        std::lock_guard lock(m_mutex);
        // While stalled or hanging up nothing is read, and the bytes wait in the pty buffer.
        if (m_terminal.IsStalled() || m_terminal.WantsHangUp()) {
            ::usleep(kTickMs * 1000);
            return;
        }
    }
    if (room <= 0) {
        ::usleep(kTickMs * 1000);
        return;
    }
    QByteArray bytes(room, Qt::Uninitialized);
    const ssize_t n = ::read(m_controller, bytes.data(), size_t(room));
    // On the non-blocking controller an empty line gives -1, and the budget is left as it was.
    if (n <= 0) {
        return;
    }
    bytes.truncate(n);
    if (m_config.throttle) {
        m_byteBudget -= double(n);
    }
    const int hostRate = serialline::Speed(m_controller);
    // A negative reading is kept as 0, which the snapshot treats as unknown.
    m_hostRate = std::max(hostRate, 0);
    std::lock_guard lock(m_mutex);
    // At a different rate the bytes are not held: they only count as heard and reset the parser.
    if (hostRate != m_terminal.Rate()) {
        // A terminal at another rate than the host's hears only garbage.
        m_terminal.HearNoise(int(n));
        return;
    }
    m_held.append(bytes);
}

void CSimPty::Schedule(const QList<QByteArray>& replies, qint64 nowMs) {
    // Replies start no earlier than the last queued one, so they leave in order.
    qint64 due = m_outbox.empty() ? nowMs : std::max(nowMs, m_outbox.back().dueMs);
    const int delay = m_config.faults.splitDelayMs;
    for (const QByteArray& reply : replies) {
        if (delay <= 0 || reply.size() < 2) {
            m_outbox.push_back({due, reply});
            continue;
        }
        // A 7-byte reply gives pieces of 3, 3 and 1 bytes, due at due, due + delay and due + 2 *
        // delay.
        const qsizetype piece = (reply.size() + kSplitPieces - 1) / kSplitPieces;
        for (qsizetype at = 0; at < reply.size(); at += piece) {
            m_outbox.push_back({due, reply.mid(at, piece)});
            due += delay;
        }
        // The loop advanced one delay past the last piece; stepping back lets the next reply start
        // at the last piece's time.
        due -= delay;
    }
}

void CSimPty::WriteDueReplies(qint64 nowMs) {
    while (!m_outbox.empty() && m_outbox.front().dueMs <= nowMs) {
        QByteArray& bytes = m_outbox.front().bytes;
        // A write may take part of the bytes.
        const ssize_t n = ::write(m_controller, bytes.constData(), size_t(bytes.size()));
        if (n < 0) {
            // A full line takes the rest on a later tick; a broken one never will.
            if (errno != EAGAIN && errno != EINTR) {
                m_outbox.clear();
            }
            return;
        }
        // The unwritten rest stays at the front, so nothing behind it can overtake it.
        bytes.remove(0, n);
        if (!bytes.isEmpty()) {
            return;
        }
        m_outbox.pop_front();
    }
}

void CSimPty::DiscardInput() {
    char sink[kReadChunk];
    // Reads until the read returns 0 or -1; on the non-blocking controller -1 means the buffer is
    // empty.
    while (::read(m_controller, sink, sizeof sink) > 0) {
    }
}

void CSimPty::WriteScreenFile() {
    if (m_config.screenFile.isEmpty()) {
        return;
    }
    QImage screen;
    {
        std::lock_guard lock(m_mutex);
        // m_writtenScreenVersion starts at ~0, so the first call always writes.
        if (m_terminal.ScreenVersion() == m_writtenScreenVersion) {
            return;
        }
        m_writtenScreenVersion = m_terminal.ScreenVersion();
        screen = m_terminal.Screen().copy();
    }
    QString reason;
    // A failed write only warns, and the loop goes on.
    if (!WriteImageChecked(m_config.screenFile, screen, "PNG", &reason)) {
        qWarning("vkt-sim: cannot write %s: %s", qPrintable(m_config.screenFile), qPrintable(reason));
    }
}
