#include "link/RestartWait.h"

#include <QCoreApplication>

CRestartWait::CRestartWait(CDevLink& link, int baud, int limitMs)
    : m_link(link), m_request{baud, link.Port().DevicePath()}, m_limitMs(limitMs) {
    // The terminal still runs at its old rate until it restarts: a command sent now
    // would go out at the wrong rate the moment it does, so the port stays closed.
    m_link.Disconnect();
    m_clock.start();
}

QString CRestartWait::PromptText() const {
    return RestartPromptText(m_request.baud);
}

bool CRestartWait::TryOnce() {
    return !m_request.devicePath.isEmpty() && m_link.Open(m_request);
}

int CRestartWait::SecondsLeft() const {
    const qint64 left = std::max<qint64>(0, m_limitMs - m_clock.elapsed());
    return int((left + 999) / 1000);
}

QString RestartPromptText(int baud) {
    return QCoreApplication::translate("RestartWait", "请重新启动终端；重启后将以 %1 连接").arg(baud);
}
