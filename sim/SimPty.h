#pragma once

#include "sim/SimConfig.h"
#include "sim/SimTerminal.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

// A copy of what the simulated terminal shows and holds, for windows and tests.
struct SimSnapshot {
    SimState state;
    QImage screen;
    quint64 screenVersion = 0;
    int slotCount = 0;
    bool lineOpen = false;
    int hostRate = 0; // the rate the host set on the line, 0 when unknown
};

// The simulated terminal on the far end of a pseudo-terminal. A thread of its
// own reads the controller side, hands what it hears to CSimTerminal while the
// host's line rate equals the terminal's, and writes the replies back. The
// device side stays open for the whole run: without it the controller side
// reports a hang-up whenever the host closes the port. Every public function
// may be called from any thread.
class CSimPty {
public:
    explicit CSimPty(const SimConfig& config);
    ~CSimPty();
    CSimPty(const CSimPty&) = delete;
    CSimPty& operator=(const CSimPty&) = delete;

    // Opens the pseudo-terminal and starts answering; false with a reason on failure.
    bool Start(QString& error);
    // Stops answering and closes the pseudo-terminal.
    void Stop();

    // Restarts the terminal (see CSimTerminal::Restart) on the reading thread's next round.
    void Restart() { m_restartRequested = true; }

    // The device the host opens, such as /dev/pts/3.
    QString DevicePath() const { return m_devicePath; }
    // False once the line was closed by Stop or by the hang-up fault.
    bool IsOpen() const { return m_open; }
    SimSnapshot Snapshot() const;
    QImage Slot(int slot) const;

    // How long the reading thread waits for bytes before it runs the terminal's
    // timers (packet gaps, the end of a font library, the clock), in milliseconds.
    static constexpr int kIdleWaitMs = 50;
    // Its pause while the line is held (a stall, a throttled rate).
    static constexpr int kTickMs = 10;

private:
    struct PendingReply {
        qint64 dueMs;
        QByteArray bytes;
    };

    void Run();
    // Reads what the terminal may take now; noise at another rate goes straight to it.
    void ReadLine(qint64 nowMs);
    void Schedule(const QList<QByteArray>& replies, qint64 nowMs);
    void WriteDueReplies(qint64 nowMs);
    void DiscardInput();
    void WriteScreenFile();
    void CloseLine();
    int WaitMs(qint64 nowMs) const;

    SimConfig m_config;
    mutable std::mutex m_mutex; // guards m_terminal
    CSimTerminal m_terminal;
    int m_controller = -1;
    int m_deviceKeepAlive = -1;
    QString m_devicePath;
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_restartRequested{false};
    std::atomic<int> m_hostRate{0};
    std::thread m_thread;

    // Used by the reading thread only.
    QByteArray m_held; // bytes read while a stall holds the line
    std::deque<PendingReply> m_outbox;
    double m_byteBudget = 0;
    qint64 m_budgetMs = 0;
    quint64 m_writtenScreenVersion = ~quint64(0);
};
