/*
 * Sends a rate change to the terminal and, when asked to wait, keeps trying to reach it at the new
 * rate until the restart wait's time runs out. Success or failure of the wait is reported through
 * the commands' reporter.
 */
#include "CliBaudWait.h"

#include "app/ResultReporter.h"
#include "link/DevCommands.h"
#include "link/RestartWait.h"

#include <QCoreApplication>
#include <QThread>

namespace cli {

bool SetTerminalBaud(CDevCommands& commands, int baud, bool wait) {
    // A refused rate command returns false at once, so no wait is started.
    if (!commands.SetBaud(baud)) {
        return false;
    }
    if (!wait) {
        return true;
    }
    // The wait object is built on the same link with the new rate; each TryOnce is one attempt to
    // reach the terminal.
    CRestartWait restart(commands.Link(), baud);
    while (!restart.TimeIsUp()) {
        // The pause comes first: the terminal reads the rate command before the line changes rate.
        QThread::msleep(CRestartWait::kPauseMs);
        if (restart.TryOnce()) {
            commands.Reporter().ShowResultText(
                ResultKind::Success, QCoreApplication::translate("CliBaudWait", "终端已以 %1 连接").arg(baud));
            return true;
        }
    }
    commands.Reporter().ShowResultText(
        ResultKind::Failure, QCoreApplication::translate(
                                 "CliBaudWait", "一分钟内终端没有以 %1 应答，请确认终端已重新启动，再用 --baud %1 连接")
                                 .arg(baud));
    return false;
}

} // namespace cli
