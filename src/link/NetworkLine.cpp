/*
 * Carries a remote serial line over a TCP socket. Open resolves and connects with a wait that a
 * stop can cut short; for rfc2217 names it then offers telnet options and sets rate, 8 data bits,
 * no parity and one stop bit, then purges both buffers, awaiting each answer through PumpUntil.
 * Pump drains the non-blocking socket into Parse, a byte-at-a-time state machine that keeps data
 * in m_input, passes option verbs to OnOption and files COM-PORT answers in m_answers, where
 * Command finds them. Failures go through Fail, which records code and text and returns false, so
 * steps chain with &&.
 */
#include "link/NetworkLine.h"

#include "link/PollWait.h"

#include <QCoreApplication>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <linux/sockios.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr quint8 kIac = 255;
constexpr quint8 kDont = 254;
constexpr quint8 kDo = 253;
constexpr quint8 kWont = 252;
constexpr quint8 kWill = 251;
constexpr quint8 kSb = 250;
constexpr quint8 kSe = 240;

constexpr quint8 kOptBinary = 0;
constexpr quint8 kOptSuppressGoAhead = 3;
constexpr quint8 kOptComPort = 44;

// COM-PORT commands from the client; the server answers each with the code plus 100.
constexpr quint8 kSetBaudRate = 1;
constexpr quint8 kSetDataSize = 2;
constexpr quint8 kSetParity = 3;
constexpr quint8 kSetStopSize = 4;
constexpr quint8 kPurgeData = 12;
constexpr quint8 kServerAnswerOffset = 100;

constexpr quint8 kParityNone = 1;
constexpr quint8 kStopBitsOne = 1;
constexpr quint8 kPurgeReceive = 1;
constexpr quint8 kPurgeBoth = 3;

const QString kRfc2217Scheme = QStringLiteral("rfc2217");
const QString kSocketScheme = QStringLiteral("socket");

// Doubles each 0xFF so the telnet peer reads it as data: 41 FF 42 goes out as 41 FF FF 42. The
// reserve allows one extra byte per 64; the array grows past that if needed.
QByteArray Escaped(const quint8* bytes, qint64 count) {
    QByteArray out;
    out.reserve(count + count / 64 + 8);
    for (qint64 i = 0; i < count; ++i) {
        out.append(char(bytes[i]));
        if (bytes[i] == kIac) {
            out.append(char(kIac));
        }
    }
    return out;
}

QByteArray Bytes(std::initializer_list<quint8> bytes) {
    QByteArray out;
    for (const quint8 b : bytes) {
        out.append(char(b));
    }
    return out;
}

// Most significant byte first, so 9600 (0x2580) becomes 00 00 25 80.
QByteArray BigEndian32(quint32 value) {
    return Bytes({quint8(value >> 24), quint8(value >> 16), quint8(value >> 8), quint8(value)});
}

} // namespace

// Checks only the prefix; Open rejects a missing host or port later.
bool IsNetworkPortName(const QString& name) {
    return name.startsWith(kRfc2217Scheme + QLatin1String("://")) ||
           name.startsWith(kSocketScheme + QLatin1String("://"));
}

CNetworkLine::~CNetworkLine() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

// Returning false lets every failure path end in a single return Fail(...), leaving Error() and
// ErrorText() with the latest failure.
bool CNetworkLine::Fail(int error, const QString& text) {
    m_error = error;
    m_errorText = text;
    return false;
}

// ENODEV makes a dropped connection look like an unplugged adapter to callers.
bool CNetworkLine::Lost() {
    return Fail(ENODEV, QCoreApplication::translate("NetworkLine", "与网络串口 %1 的连接已断开").arg(m_name));
}

// m_telnet comes from the scheme alone, so any valid name other than rfc2217 takes the raw path
// with no negotiation.
bool CNetworkLine::Open(const QString& name, int baud) {
    m_name = name;
    const QUrl url(name);
    m_telnet = url.scheme() == kRfc2217Scheme;
    // QUrl::port() is -1 when no port is given, so a name without a port fails here.
    if (!url.isValid() || url.host().isEmpty() || url.port() <= 0) {
        return Fail(EINVAL,
                    QCoreApplication::translate("NetworkLine", "网络串口 %1 的写法应为 rfc2217://主机:端口 或 socket://主机:端口").arg(name));
    }
    if (!Connect(url.host(), quint16(url.port()))) {
        return false;
    }
    m_baud = baud;
    if (!m_telnet) {
        return true;
    }
    // Negotiation must be settled before any COM-PORT command; the && chain stops at the first
    // failing step, leaving that step's error.
    return Negotiate() && SetSpeed(baud) && SetByteSetting(kSetDataSize, 8, QT_TRANSLATE_NOOP("NetworkLine", "数据位")) &&
           SetByteSetting(kSetParity, kParityNone, QT_TRANSLATE_NOOP("NetworkLine", "校验")) && SetByteSetting(kSetStopSize, kStopBitsOne, QT_TRANSLATE_NOOP("NetworkLine", "停止位")) &&
           DiscardBoth();
}

// Tries each address getaddrinfo returns until one connects; error starts as ECONNREFUSED and ends
// as the failure of the last address tried.
bool CNetworkLine::Connect(const QString& host, quint16 port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int lookup = ::getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &found);
    if (lookup != 0) {
        return Fail(EHOSTUNREACH,
                    QCoreApplication::translate("NetworkLine", "找不到主机 %1：%2").arg(host, QString::fromLocal8Bit(::gai_strerror(lookup))));
    }
    int error = ECONNREFUSED;
    // The loop runs only while m_fd is negative, so it needs m_fd to be -1 on entry.
    for (addrinfo* a = found; a != nullptr && m_fd < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            error = errno;
            continue;
        }
        // On a non-blocking socket EINPROGRESS is the normal start; whether the connect succeeded
        // is learned from POLLOUT and SO_ERROR below.
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0 && errno != EINPROGRESS) {
            error = errno;
            ::close(fd);
            continue;
        }
        pollfd pfd{fd, POLLOUT, 0};
        const int ready = PollUnlessStopped(pfd, kConnectTimeoutMs, m_stop);
        int soError = 0;
        socklen_t length = sizeof soError;
        if (ready <= 0) {
            // ready 0 means kConnectTimeoutMs passed; a negative ready takes errno.
            error = ready == 0 ? ETIMEDOUT : errno;
        } else if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length) != 0 || soError != 0) {
            // If getsockopt itself fails, soError stays 0 and errno is reported instead.
            error = soError != 0 ? soError : errno;
        } else {
            m_fd = fd;
            break;
        }
        ::close(fd);
    }
    ::freeaddrinfo(found);
    if (m_fd < 0) {
        return Fail(
            error, QCoreApplication::translate("NetworkLine", "无法连接网络串口 %1：%2").arg(m_name, QString::fromLocal8Bit(std::strerror(error))));
    }
    // Packets are small and a reply waits for each: no coalescing delay.
    const int on = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return true;
}

// Loops until every byte is accepted; when the socket is full it waits for POLLOUT, and each wait
// restarts timeoutMs, so the limit measures time without progress, not the whole send.
bool CNetworkLine::SendRaw(const QByteArray& bytes, int timeoutMs) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL: a closed connection is an error to report, not a signal that ends the program.
        const ssize_t n = ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        // A send cut short by a signal is simply retried.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            return errno == EPIPE || errno == ECONNRESET ? Lost()
                                                         : Fail(errno, QString::fromLocal8Bit(std::strerror(errno)));
        }
        pollfd pfd{m_fd, POLLOUT, 0};
        const int ready = PollUnlessStopped(pfd, timeoutMs, m_stop);
        if (ready == 0) {
            return Fail(ETIMEDOUT, QCoreApplication::translate("NetworkLine", "网络串口 %1 长时间不接收数据").arg(m_name));
        }
        if (ready < 0 && errno != EINTR) {
            return Fail(errno, QString::fromLocal8Bit(std::strerror(errno)));
        }
        // Error or hang-up on the socket means the connection is gone.
        if (ready > 0 && (pfd.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            return Lost();
        }
    }
    return true;
}

// Recording the pair before sending keeps OnOption from echoing it: after we send WILL BINARY and
// the server answers DO BINARY, the computed reply WILL BINARY is already in m_answered, so
// nothing more goes out.
bool CNetworkLine::SendOption(quint8 verb, quint8 option) {
    m_answered.insert({verb, option});
    return SendRaw(Bytes({kIac, verb, option}), kAnswerTimeoutMs);
}

// done() is checked before any wait, so an answer already parsed returns at once. The deadline is
// fixed once and the remaining time recomputed each round, so a stream of unrelated bytes cannot
// extend the wait; once nothing is left, ready is 0 and the timeout text is set.
bool CNetworkLine::PumpUntil(const std::function<bool()>& done, const QString& timeoutText) {
    const auto deadline = CStopToken::Clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
    while (!done()) {
        pollfd pfd{m_fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - CStopToken::Clock::now());
        const int ready = left.count() > 0 ? PollUnlessStopped(pfd, int(left.count()), m_stop) : 0;
        if (ready == 0) {
            return Fail(ETIMEDOUT, timeoutText);
        }
        if (ready < 0) {
            return Fail(errno, QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (!Pump()) {
            return false;
        }
    }
    return true;
}

// Only the COM-PORT answer is awaited; the server's answers about binary mode and
// suppress-go-ahead are handled by OnOption as they arrive.
bool CNetworkLine::Negotiate() {
    if (!SendOption(kWill, kOptBinary) || !SendOption(kDo, kOptBinary) || !SendOption(kWill, kOptSuppressGoAhead) ||
        !SendOption(kDo, kOptSuppressGoAhead) || !SendOption(kWill, kOptComPort)) {
        return false;
    }
    if (!PumpUntil([this] { return m_comPortAccepted.has_value(); },
                   QCoreApplication::translate("NetworkLine", "网络串口 %1 没有回答 RFC 2217 协商").arg(m_name))) {
        return false;
    }
    // The server answered DONT to our WILL COM-PORT.
    if (!*m_comPortAccepted) {
        return Fail(EPROTO,
                    QCoreApplication::translate("NetworkLine", "网络串口 %1 的服务器不支持 RFC 2217 线路设置，请改用 socket://").arg(m_name));
    }
    return true;
}

// The server answers a command with its code plus 100, e.g. SET-BAUDRATE 1 is answered with 101.
// Clearing that slot first keeps an earlier answer from ending the wait. The value is escaped
// because a 0xFF inside a subnegotiation must also be doubled. Returns the answer's value bytes.
std::optional<QByteArray> CNetworkLine::Command(quint8 command, const QByteArray& value, const char* what) {
    const quint8 answerCode = quint8(command + kServerAnswerOffset);
    m_answers[answerCode].reset();
    QByteArray request = Bytes({kIac, kSb, kOptComPort, command});
    request += Escaped(reinterpret_cast<const quint8*>(value.constData()), value.size());
    request += Bytes({kIac, kSe});
    if (!SendRaw(request, kAnswerTimeoutMs)) {
        return std::nullopt;
    }
    if (!PumpUntil([&] { return m_answers[answerCode].has_value(); },
                   QCoreApplication::translate("NetworkLine", "网络串口 %1 没有回答%2的设置").arg(m_name, QCoreApplication::translate("NetworkLine", what)))) {
        return std::nullopt;
    }
    return m_answers[answerCode]->first;
}

// The server must echo exactly one byte equal to the request, e.g. 8 for data size 8; any other
// answer counts as a refusal.
bool CNetworkLine::SetByteSetting(quint8 command, quint8 value, const char* what) {
    const std::optional<QByteArray> answer = Command(command, QByteArray(1, char(value)), what);
    if (!answer) {
        return false;
    }
    if (answer->size() != 1 || quint8(answer->at(0)) != value) {
        return Fail(EPROTO, QCoreApplication::translate("NetworkLine", "网络串口 %1 的服务器拒绝了%2的设置").arg(m_name, QCoreApplication::translate("NetworkLine", what)));
    }
    return true;
}

// The four answer bytes are read most significant first; an answer of any other length is taken as
// 0 and fails the comparison with the requested rate.
bool CNetworkLine::SetSpeed(int baud) {
    if (!m_telnet) {
        // A raw bridge keeps the rate its server was set up with; pacing follows the rate asked for.
        m_baud = baud;
        return true;
    }
    const std::optional<QByteArray> answer = Command(kSetBaudRate, BigEndian32(quint32(baud)), QT_TRANSLATE_NOOP("NetworkLine", "波特率"));
    if (!answer) {
        return false;
    }
    const quint32 granted = answer->size() == 4
                                ? (quint32(quint8(answer->at(0))) << 24) | (quint32(quint8(answer->at(1))) << 16) |
                                      (quint32(quint8(answer->at(2))) << 8) | quint8(answer->at(3))
                                : 0;
    if (granted != quint32(baud)) {
        return Fail(EPROTO, QCoreApplication::translate("NetworkLine", "网络串口 %1 的服务器拒绝了波特率 %2").arg(m_name).arg(baud));
    }
    m_baud = baud;
    return true;
}

// Without telnet there is no remote purge: whatever the socket holds now is taken in and then
// dropped with the local input. With telnet, only input that arrived before the server's answer is
// removed. If m_input held 30 bytes when the answer was parsed and 10 came after, the first 30 go
// and 10 remain; min covers input consumed meanwhile.
bool CNetworkLine::Purge(quint8 which) {
    if (!m_telnet) {
        if (!Pump()) {
            return false;
        }
        m_input.clear();
        return true;
    }
    const quint8 answerCode = kPurgeData + kServerAnswerOffset;
    if (!Command(kPurgeData, QByteArray(1, char(which)), QT_TRANSLATE_NOOP("NetworkLine", "清空缓冲"))) {
        return false;
    }
    // Data that arrived before the answer was in the server's buffer when it purged.
    m_input.remove(0, std::min(m_input.size(), m_answers[answerCode]->second));
    return true;
}

bool CNetworkLine::DiscardInput() {
    return Purge(kPurgeReceive);
}

bool CNetworkLine::DiscardBoth() {
    return Purge(kPurgeBoth);
}

// SIOCOUTQ reports the bytes still in the kernel's send queue; the queue is checked every
// millisecond until it is empty or timeoutMs has passed. An ioctl failure is taken as drained, and
// a stop during the sleep fails with ECANCELED.
bool CNetworkLine::Drain(int timeoutMs) {
    const auto deadline = CStopToken::Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int queued = 0;
        if (::ioctl(m_fd, SIOCOUTQ, &queued) != 0 || queued == 0) {
            return true;
        }
        if (CStopToken::Clock::now() >= deadline) {
            return Fail(ETIMEDOUT, QCoreApplication::translate("NetworkLine", "网络串口 %1 长时间不接收数据").arg(m_name));
        }
        if (!SleepUnlessStopped(m_stop, 1)) {
            return Fail(ECANCELED, QString::fromLocal8Bit(std::strerror(ECANCELED)));
        }
    }
}

// The socket is non-blocking, so this reads until EAGAIN and never waits; recv returning 0 means
// the server closed the connection.
bool CNetworkLine::Pump() {
    quint8 chunk[4096];
    for (;;) {
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            Parse(chunk, n);
            continue;
        }
        if (n == 0) {
            return Lost();
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return true;
        }
        return errno == ECONNRESET ? Lost() : Fail(errno, QString::fromLocal8Bit(std::strerror(errno)));
    }
}

// The socket is pumped only when no data is waiting, so a call can return 0 when nothing has
// arrived.
qint64 CNetworkLine::Read(quint8* buffer, qint64 maxCount) {
    if (m_input.isEmpty() && !Pump()) {
        return -1;
    }
    const qint64 n = std::min<qint64>(maxCount, m_input.size());
    std::memcpy(buffer, m_input.constData(), size_t(n));
    m_input.remove(0, n);
    return n;
}

// Raw bridges get the bytes unchanged; only the telnet path doubles 0xFF.
bool CNetworkLine::Write(const quint8* bytes, qint64 count, int timeoutMs) {
    return m_telnet ? SendRaw(Escaped(bytes, count), timeoutMs)
                    : SendRaw(QByteArray(reinterpret_cast<const char*>(bytes), count), timeoutMs);
}

// m_state, m_verb and m_sub persist between calls, so a telnet sequence split across two recv
// chunks is resumed where it stopped. In raw mode every byte is data.
void CNetworkLine::Parse(const quint8* bytes, qint64 count) {
    if (!m_telnet) {
        m_input.append(reinterpret_cast<const char*>(bytes), count);
        return;
    }
    for (qint64 i = 0; i < count; ++i) {
        const quint8 b = bytes[i];
        switch (m_state) {
        case ParseState::Data:
            if (b == kIac) {
                m_state = ParseState::Iac;
            } else {
                m_input.append(char(b));
            }
            break;
        case ParseState::Iac:
            if (b == kIac) {
                m_input.append(char(b));
                m_state = ParseState::Data;
            } else if (b == kSb) {
                m_sub.clear();
                m_state = ParseState::Sub;
            } else if (b >= kWill) {
                m_verb = b;
                m_state = ParseState::Option;
            } else {
                m_state = ParseState::Data; // a two-byte command (NOP, go-ahead …) carries nothing here
            }
            break;
        case ParseState::Option:
            OnOption(m_verb, b);
            m_state = ParseState::Data;
            break;
        case ParseState::Sub:
            if (b == kIac) {
                m_state = ParseState::SubIac;
            } else {
                m_sub.append(char(b));
            }
            break;
        // IAC SE ends the subnegotiation; IAC IAC adds a single 0xFF, undoing the server's
        // doubling, and any other byte after IAC is kept as it is.
        case ParseState::SubIac:
            if (b == kSe) {
                OnSubnegotiation();
                m_state = ParseState::Data;
            } else {
                m_sub.append(char(b));
                m_state = ParseState::Sub;
            }
            break;
        }
    }
}

// Only binary, suppress-go-ahead and COM-PORT are wanted. The server's DO or DONT on COM-PORT
// answers our WILL and sets m_comPortAccepted. A server offering WILL COM-PORT gets DONT, since
// here the client is the side that sends COM-PORT commands; WONT gets DONT. A reply already sent
// for the pair is not sent again.
void CNetworkLine::OnOption(quint8 verb, quint8 option) {
    const bool wanted = option == kOptBinary || option == kOptSuppressGoAhead || option == kOptComPort;
    if (option == kOptComPort && (verb == kDo || verb == kDont)) {
        m_comPortAccepted = verb == kDo;
    }
    quint8 answer = 0;
    switch (verb) {
    case kDo:
        answer = wanted ? kWill : kWont;
        break;
    case kDont:
        answer = kWont;
        break;
    case kWill:
        answer = wanted && option != kOptComPort ? kDo : kDont;
        break;
    default:
        answer = kDont;
        break;
    }
    if (m_answered.count({answer, option}) == 0) {
        SendOption(answer, option);
    }
}

// m_sub holds the option byte, the server's answer code, then the value. The answer is stored
// under that code along with the size of m_input at this moment, which Purge uses to tell old
// input from new.
void CNetworkLine::OnSubnegotiation() {
    if (m_sub.size() < 2 || quint8(m_sub.at(0)) != kOptComPort) {
        return;
    }
    m_answers[quint8(m_sub.at(1))] = std::make_pair(m_sub.mid(2), m_input.size());
}
