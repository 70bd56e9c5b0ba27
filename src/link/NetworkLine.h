#pragma once

#include "link/StopToken.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <utility>

// True for a port named "rfc2217://HOST:PORT" or "socket://HOST:PORT".
bool IsNetworkPortName(const QString& name);

// A serial line reached over TCP: either a telnet server with the COM-PORT option
// (rfc2217://), which sets the remote line's rate, frame and buffers, or a raw
// TCP bridge (socket://) whose line settings are fixed at the server. Data bytes
// 0xFF are doubled on the way out and undoubled on the way in. The server's
// answers to line settings and purges are awaited (within kAnswerTimeoutMs);
// modem-control requests are never sent, so nothing waits for their answers.
// Every failure leaves Error() and ErrorText(); a closed or reset connection
// reads as ENODEV, the same as an unplugged adapter.
class CNetworkLine {
public:
    static constexpr int kConnectTimeoutMs = 5000;
    static constexpr int kAnswerTimeoutMs = 3000;

    explicit CNetworkLine(const CStopToken* stop) : m_stop(stop) {}
    ~CNetworkLine();
    CNetworkLine(const CNetworkLine&) = delete;
    CNetworkLine& operator=(const CNetworkLine&) = delete;

    // Connects, negotiates and sets the line to baud, 8N1, with both buffers purged.
    bool Open(const QString& name, int baud);

    void SetStopToken(const CStopToken* stop) { m_stop = stop; }
    int Fd() const { return m_fd; }
    int Error() const { return m_error; }
    QString ErrorText() const { return m_errorText; }

    bool SetSpeed(int baud);
    int Speed() const { return m_baud; }
    // Drops what the server and this side hold of the line's input.
    bool DiscardInput();
    // Drops input, and output the server has not yet put on the line.
    bool DiscardBoth();
    // Waits until the socket has handed every written byte to the server.
    bool Drain(int timeoutMs);

    // True when data bytes wait to be read.
    bool HasInput() const { return !m_input.isEmpty(); }
    // Takes in what the socket holds now without waiting; false on a failure.
    bool Pump();
    // Moves up to maxCount waiting data bytes to buffer; -1 on a failure.
    qint64 Read(quint8* buffer, qint64 maxCount);
    // Sends every byte, escaped, within timeoutMs of no progress.
    bool Write(const quint8* bytes, qint64 count, int timeoutMs);

private:
    enum class ParseState { Data, Iac, Option, Sub, SubIac };

    bool Fail(int error, const QString& text);
    bool Lost();
    bool Connect(const QString& host, quint16 port);
    bool SendRaw(const QByteArray& bytes, int timeoutMs);
    bool SendOption(quint8 verb, quint8 option);
    // Takes in the server's bytes until done() holds; false with timeoutText after kAnswerTimeoutMs.
    bool PumpUntil(const std::function<bool()>& done, const QString& timeoutText);
    bool Negotiate();
    // Sends a COM-PORT command and waits for the server's answer to it.
    std::optional<QByteArray> Command(quint8 command, const QByteArray& value, const char* what);
    bool SetByteSetting(quint8 command, quint8 value, const char* what);
    bool Purge(quint8 which);
    void Parse(const quint8* bytes, qint64 count);
    void OnOption(quint8 verb, quint8 option);
    void OnSubnegotiation();

    const CStopToken* m_stop;
    int m_fd = -1;
    bool m_telnet = true;
    QString m_name;
    int m_baud = 0;
    int m_error = 0;
    QString m_errorText;
    QByteArray m_input;
    ParseState m_state = ParseState::Data;
    quint8 m_verb = 0;
    QByteArray m_sub;
    // The server's answer to the COM-PORT option: nothing yet, accepted or refused.
    std::optional<bool> m_comPortAccepted;
    // The last answer to each COM-PORT command and how much input had arrived before it.
    std::array<std::optional<std::pair<QByteArray, qsizetype>>, 256> m_answers{};
    // Options already answered, so that a server repeating itself gets no new answer.
    std::set<std::pair<quint8, quint8>> m_answered;
};
