#include "link/ComPort.h"

#include "link/BaudTable.h"
#include "link/SerialLine.h"
#include "link/SimulatorPorts.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace {

// A write that makes no progress for this long, plus the time the driver's
// buffer takes to drain at the line rate, is a dead line: a real port always drains.
constexpr int kWriteStallMs = 10000;
constexpr qint64 kDriverBufferBytes = 4096;
// Paced writes keep about this much of the line's time queued ahead, so the line
// never idles between writes while "written" stays close to "on the line".
constexpr std::chrono::milliseconds kLineLead(20);
// 8 data bits framed by a start and a stop bit.
constexpr qint64 kBitsPerByte = 10;

QString SystemErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Errors after which the device will never answer again: unplugged, powered off, hung up.
bool MeansDeviceGone(int error) {
    return error == EIO || error == ENXIO || error == ENODEV;
}

// Polls for events up to timeoutMs in slices short enough to notice a stop: the
// poll's result, or -1 with errno ECANCELED when a stop was requested.
int PollUnlessStopped(pollfd& pfd, int timeoutMs, const CStopToken* stop) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (StopRequested(stop)) {
            errno = ECANCELED;
            return -1;
        }
        const qint64 left =
            std::max<qint64>(0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        const int ready = ::poll(&pfd, 1, int(stop != nullptr ? std::min<qint64>(left, CStopToken::kCheckMs) : left));
        if (ready != 0 || left <= 0) {
            return ready;
        }
        if (stop != nullptr) {
            stop->RunWaitHook();
        }
    }
}

} // namespace

QString ComPortDevicePath(int number) {
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
}

QString TypedPortDevicePath(const QString& text) {
    return text.startsWith(QLatin1Char('/')) ? text : QStringLiteral("/dev/") + text;
}

CMyComPort::~CMyComPort() {
    CMyComPort::Close();
}

void CMyComPort::Close() {
    if (m_fd >= 0) {
        ::close(m_fd); // also drops the exclusive lock
        m_fd = -1;
    }
}

void CMyComPort::CloseRestoringSettings() {
    if (IsOpen() && !m_settingsBeforeOpen.isEmpty()) {
        serialline::DiscardBoth(m_fd);
        serialline::RestoreSettings(m_fd, m_settingsBeforeOpen);
    }
    Close();
}

void CMyComPort::SetError(int code, const QString& text) {
    m_lastError = code;
    m_lastErrorText = text;
}

void CMyComPort::SetSystemError(int error) {
    SetError(error, SystemErrorText(error));
}

bool CMyComPort::DeviceGone() const {
    return MeansDeviceGone(m_lastError);
}

bool CMyComPort::WasStopped() const {
    return m_lastError == ECANCELED;
}

bool CMyComPort::SleepUntil(Clock::time_point until) {
    if (SleepUntilUnlessStopped(m_stop, until)) {
        return true;
    }
    SetSystemError(ECANCELED);
    return false;
}

CMyComPort::Clock::duration CMyComPort::LineTime(qint64 count) const {
    if (m_baud <= 0) {
        return Clock::duration::zero();
    }
    return std::chrono::duration_cast<Clock::duration>(std::chrono::microseconds(count * kBitsPerByte * 1000000 / m_baud));
}

void CMyComPort::Queued(qint64 count) {
    m_lineFreeAt = std::max(Clock::now(), m_lineFreeAt) + LineTime(count);
}

int CMyComPort::WriteStallMs() const {
    const qint64 drainMs = m_baud > 0 ? kDriverBufferBytes * kBitsPerByte * 1000 / m_baud : 0;
    return int(kWriteStallMs + drainMs);
}

bool CMyComPort::Open(const QString& devicePath, int baud) {
    if (baud == 0) {
        return false;
    }
    if (IsOpen()) {
        SetError(kErrorAccessDenied, SystemErrorText(EBUSY));
        return false;
    }
    if (devicePath.isEmpty()) {
        SetError(kErrorInvalidParameter, SystemErrorText(EINVAL));
        return false;
    }
    const int fd = ::open(devicePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetSystemError(errno);
        return false;
    }
    // TIOCEXCL refuses further opens of the device; flock also holds against root,
    // which TIOCEXCL lets through.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
        const int error = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        SetSystemError(error);
        return false;
    }
    const QByteArray settingsBeforeOpen = serialline::Settings(fd);
    if (!serialline::ConfigureRaw(fd, baud)) {
        const int error = errno;
        ::close(fd);
        SetSystemError(error);
        return false;
    }
    m_fd = fd;
    m_settingsBeforeOpen = settingsBeforeOpen;
    m_baud = baud;
    m_devicePath = devicePath;
    m_lineFreeAt = Clock::now();
    DiscardBoth();
    SetError(0, QString());
    return true;
}

bool CMyComPort::SetPcBaud(int baud) {
    if (!IsOpen()) {
        return false;
    }
    // POSIX takes any rate, but a terminal speaks only the table's.
    if (FindBaudRow(baud) == nullptr) {
        SetError(kErrorInvalidParameter, SystemErrorText(EINVAL));
        return false;
    }
    const int current = serialline::Speed(m_fd);
    if (current < 0) {
        SetSystemError(errno);
        return false;
    }
    if (current == baud) {
        SetError(0, QString());
        return true;
    }
    if (!serialline::SetSpeed(m_fd, baud)) {
        SetSystemError(errno);
        return false;
    }
    // A driver may round the rate to one its clock makes; only the rate asked for counts as set.
    const int taken = serialline::Speed(m_fd);
    m_baud = taken > 0 ? taken : m_baud;
    if (taken != baud) {
        SetSystemError(taken < 0 ? errno : EINVAL);
        return false;
    }
    return true;
}

int CMyComPort::ConfiguredBaud() const {
    const int speed = IsOpen() ? serialline::Speed(m_fd) : -1;
    return speed > 0 ? speed : 0;
}

qint64 CMyComPort::Read(quint8* buffer, qint64 maxCount) {
    if (!IsOpen()) {
        return -1;
    }
    if (maxCount <= 0) {
        return 0;
    }
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, size_t(maxCount));
        if (n >= 0) {
            return n;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return 0;
        }
        if (errno != EINTR) {
            SetSystemError(errno);
            return -1;
        }
    }
}

bool CMyComPort::WaitReadable(int timeoutMs) {
    if (!IsOpen()) {
        return false;
    }
    pollfd pfd{m_fd, POLLIN, 0};
    int ready = 0;
    do {
        ready = PollUnlessStopped(pfd, timeoutMs, m_stop);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0 && errno == ECANCELED) {
        SetSystemError(ECANCELED);
        return false;
    }
    if (ready > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        // A hung-up line (an unplugged adapter) reads as empty for ever.
        SetSystemError(ENODEV);
        return false;
    }
    return ready > 0 && (pfd.revents & POLLIN) != 0;
}

bool CMyComPort::Write(const quint8* bytes, qint64 count) {
    if (!IsOpen()) {
        return false;
    }
    qint64 written = 0;
    while (written < count) {
        const ssize_t n = ::write(m_fd, bytes + written, size_t(count - written));
        if (n > 0) {
            written += n;
            Queued(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            SetSystemError(errno);
            return false;
        }
        pollfd pfd{m_fd, POLLOUT, 0};
        const int ready = PollUnlessStopped(pfd, WriteStallMs(), m_stop);
        if (ready == 0) {
            SetSystemError(ETIMEDOUT);
            return false;
        }
        if (ready < 0 && errno != EINTR) {
            SetSystemError(errno);
            return false;
        }
        if (ready > 0 && (pfd.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            SetSystemError(ENODEV);
            return false;
        }
    }
    return true;
}

bool CMyComPort::WriteAtLineRate(const quint8* bytes, qint64 count) {
    const qint64 slice = std::max<qint64>(1, qint64(m_baud) / kBitsPerByte * kLineLead.count() / 1000);
    for (qint64 written = 0; written < count;) {
        if (!SleepUntil(m_lineFreeAt - kLineLead)) {
            return false;
        }
        const qint64 n = std::min(slice, count - written);
        if (!Write(bytes + written, n)) {
            return false;
        }
        written += n;
    }
    return SleepUntil(m_lineFreeAt - kLineLead);
}

bool CMyComPort::WaitSent() {
    if (!IsOpen()) {
        return false;
    }
    // A real port reports when its last byte has left; a pseudo-terminal returns
    // at once, so the line time of what was written bounds the wait as well.
    if (!serialline::Drain(m_fd)) {
        SetSystemError(errno);
        return false;
    }
    return SleepUntil(m_lineFreeAt);
}

bool CMyComPort::DrainOutputAndDiscardInput() {
    if (!IsOpen()) {
        return false;
    }
    serialline::Drain(m_fd);
    return serialline::DiscardInput(m_fd);
}

bool CMyComPort::DiscardBoth() {
    return IsOpen() && serialline::DiscardBoth(m_fd);
}

QList<PortListEntry> CMyComPort::EnumeratePorts() {
    QList<PortListEntry> ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos) {
        const QString description = info.description().trimmed();
        const QString name =
            description.isEmpty() ? info.portName() : QStringLiteral("%1 (%2)").arg(description, info.portName());
        ports.append({name, info.systemLocation()});
    }
    ports.append(PublishedSimulatorPorts());
    return ports;
}

int CMyComPort::QueryOpenError(const QString& devicePath, QString& errorText) {
    const int fd = ::open(devicePath.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        errorText = SystemErrorText(error);
        return error;
    }
    ::close(fd);
    errorText.clear();
    return 0;
}

bool CMyComPort::IsBuiltinPortWithoutUart(const QString& devicePath) {
    if (!QFileInfo(devicePath).fileName().startsWith(QLatin1String("ttyS"))) {
        return false;
    }
    const int fd = ::open(devicePath.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    serial_struct serial{};
    const bool unknown = ::ioctl(fd, TIOCGSERIAL, &serial) == 0 && serial.type == PORT_UNKNOWN;
    ::close(fd);
    return unknown;
}

std::optional<quint32> CMyComPort::SettableBaudMask(const QString& devicePath) {
    // A query-only open: it takes no lock and changes nothing on the line.
    const int fd = ::open(devicePath.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    ::close(fd);
    return kAnyRateCapability;
}
