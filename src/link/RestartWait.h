#pragma once

#include "link/DevLink.h"

#include <QElapsedTimer>
#include <QString>

// After the terminal accepted a new rate, which it takes when it restarts: the
// port is closed and the terminal is looked for at the new rate, one attempt at a
// time, until it answers or the time is up. The caller paces the attempts (a
// dialog's timer, a command line's loop) and may give up between them.
class CRestartWait {
public:
    static constexpr int kDefaultLimitMs = 60000;
    // The pause between two attempts.
    static constexpr int kPauseMs = 200;

    // Closes the link's port; the next attempt opens it again at baud.
    CRestartWait(CDevLink& link, int baud, int limitMs = kDefaultLimitMs);

    // What the user is asked to do: "请重新启动终端；重启后将以 N 连接".
    QString PromptText() const;
    // Tries once to open the port at the new rate; true when the terminal answered.
    bool TryOnce();
    bool TimeIsUp() const { return m_clock.elapsed() >= m_limitMs; }
    // Seconds left of the wait, rounded up.
    int SecondsLeft() const;
    int Baud() const { return m_request.baud; }

private:
    CDevLink& m_link;
    OpenRequest m_request;
    int m_limitMs;
    QElapsedTimer m_clock;
};

// The prompt after a new rate, for a terminal that still has to restart.
QString RestartPromptText(int baud);
