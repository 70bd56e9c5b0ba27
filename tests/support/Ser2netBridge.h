#pragma once

// For tests that need a network serial port: the real ser2net in front of a simulator.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ser2nettest {

inline sockaddr_in Loopback(quint16 port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A loopback port nothing listens on (the kernel's pick, released again).
inline quint16 FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

inline bool Listening(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(port);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

} // namespace ser2nettest

// ser2net serving one simulated terminal on 127.0.0.1 only, through its RFC 2217
// accepter or, when raw, a plain TCP one; killed (like a server that fails) when
// the object ends.
class CSer2netBridge {
public:
    CSer2netBridge(const QString& device, int baud, bool raw = false) : m_raw(raw) {
        m_port = ser2nettest::FreePort();
        const QString config = m_dir.filePath(QStringLiteral("ser2net.yaml"));
        QFile file(config);
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("connection: &sim\n"
                                  "  accepter: %4tcp,127.0.0.1,%1\n"
                                  "  connector: serialdev,%2,%3n81,local\n"
                                  "  options:\n"
                                  "    kickolduser: true\n")
                       .arg(m_port)
                       .arg(device)
                       .arg(baud)
                       .arg(raw ? QString() : QStringLiteral("telnet(rfc2217),"))
                       .toUtf8());
        file.close();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("ser2net"),
                        {QStringLiteral("-n"), QStringLiteral("-d"), QStringLiteral("-c"), config});
        m_process.waitForStarted();
        // Listening once a connection is taken; the probe's connection is closed at once.
        for (int i = 0; i < 200; ++i) {
            if (ser2nettest::Listening(m_port)) {
                return;
            }
            QThread::msleep(50);
        }
        qFatal("ser2net did not start listening");
    }
    ~CSer2netBridge() { Kill(); }
    void Kill() {
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_process.processId()), SIGKILL);
            m_process.waitForFinished();
        }
    }
    qint64 Pid() const { return m_process.processId(); }
    QString Url() const {
        const QString scheme = m_raw ? QStringLiteral("socket") : QStringLiteral("rfc2217");
        return QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(m_port);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    bool m_raw;
    quint16 m_port = 0;
};
