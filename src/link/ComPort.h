#pragma once

#include "link/BaudTable.h"
#include "link/PortNames.h"
#include "link/StopToken.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <optional>
#include <vector>

class IResultReporter;

// The serial port: one device opened exclusively, raw 8N1 without flow control,
// reads that return at once. Open and connected are the same test everywhere.
// Not thread-safe: the GUI thread uses it, except that an upload's worker writes
// while the GUI thread only waits. Every wait (for input, for room to write, for
// the line) ends within CStopToken::kCheckMs of a stop request, failing with
// ECANCELED.
class CMyComPort {
public:
    // Codes of LastError() for the argument faults; other failures keep the system's errno.
    static constexpr int kErrorAccessDenied = 5;
    static constexpr int kErrorInvalidParameter = 87;

    CMyComPort() = default;
    virtual ~CMyComPort();
    CMyComPort(const CMyComPort&) = delete;
    CMyComPort& operator=(const CMyComPort&) = delete;

    // Closes the device when it is open; safe to call when closed.
    virtual void Close();
    // Puts back the line settings the device had before Open, then closes it:
    // for a device that turned out to be no terminal (another program's terminal,
    // left raw, would no longer take Ctrl+C).
    void CloseRestoringSettings();

    // Opens and configures the device and clears both directions; no detection.
    // Fails at once for baud 0, an open port (error 5), no path (error 87), and a
    // device that is missing, busy (another open, in any process) or not permitted.
    bool Open(const QString& devicePath, int baud);
    bool IsOpen() const { return m_fd >= 0; }

    // The token that ends the port's waits; nullptr (the default) waits for as long as each wait says.
    void SetStopToken(const CStopToken* token) { m_stop = token; }
    // True when the last failure was a wait ended by the stop token.
    bool WasStopped() const;

    // Changes only the rate of the open port.
    bool SetPcBaud(int baud);
    // The rate the open port is configured for, 0 when it cannot be read.
    int ConfiguredBaud() const;

    // Reads what has arrived, at most maxCount bytes, without waiting; -1 on failure.
    qint64 Read(quint8* buffer, qint64 maxCount);
    // Waits up to timeoutMs for bytes to read; false when none arrived or the port is closed.
    bool WaitReadable(int timeoutMs);
    // Writes every byte or fails; gives up when the device takes nothing for
    // longer than its buffer needs to drain at the configured rate.
    bool Write(const quint8* bytes, qint64 count);
    // Writes every byte no faster than the line carries them at the configured
    // rate, and returns once all but the last few milliseconds of them have left.
    bool WriteAtLineRate(const quint8* bytes, qint64 count);
    // Waits until every byte written has left the line.
    bool WaitSent();
    // Waits until sent bytes have left, then drops unread input.
    bool DrainOutputAndDiscardInput();
    // Drops unread input and unsent output.
    bool DiscardBoth();

    // The device of the open port, or of the port last open.
    QString DevicePath() const { return m_devicePath; }
    // True when the last failure means the device is gone (unplugged, hung up).
    bool DeviceGone() const;

    // 5 or 87 for the argument faults, otherwise the errno of the last failure, 0 for none.
    int LastError() const { return m_lastError; }
    QString LastErrorText() const { return m_lastErrorText; }

    // Every serial port of the PC, then every running terminal simulator.
    static QList<PortListEntry> EnumeratePorts();
    // The settable-rate mask of a port, or nothing when it cannot be opened for a query.
    static std::optional<quint32> SettableBaudMask(const QString& devicePath);
    // Why a port cannot be opened for a query: the errno and its text; 0 when it can.
    static int QueryOpenError(const QString& devicePath, QString& errorText);
    // True for a built-in port (ttyS*) the kernel lists although no UART answers
    // behind it (its serial type reads unknown): probing it only costs time.
    static bool IsBuiltinPortWithoutUart(const QString& devicePath);

private:
    using Clock = std::chrono::steady_clock;

    void SetError(int code, const QString& text);
    void SetSystemError(int error);
    // Line time of count bytes at the configured rate (10 bits a byte).
    Clock::duration LineTime(qint64 count) const;
    // Notes that count more bytes were queued for the line.
    void Queued(qint64 count);
    int WriteStallMs() const;
    // Sleeps until the time given; false with ECANCELED noted when a stop was requested.
    bool SleepUntil(Clock::time_point until);

    int m_fd = -1;
    QByteArray m_settingsBeforeOpen;
    int m_baud = 0;
    QString m_devicePath;
    // When the bytes written so far will all have left the line.
    Clock::time_point m_lineFreeAt{};
    int m_lastError = 0;
    QString m_lastErrorText;
    const CStopToken* m_stop = nullptr;
};

// The rows of the baud table the port can use, in table order. When the port
// cannot be queried, reports 20514 with displayText and returns nothing.
std::vector<BaudRow> SupportedBauds(const QString& devicePath, const QString& displayText, IResultReporter& reporter);
