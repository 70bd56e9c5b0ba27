/*
 * Connects to and disconnects from the terminal. First it tries the port and rate chosen in the
 * device toolbar directly. If that fails, or there is no choice, and ports are listed, the
 * detection dialog searches them. Afterwards the user's choice is put back unless something
 * connected. The window refresh runs, and the outcome is reported as 20530, 20531, or 20531 with a
 * reason.
 */
#include "bars/Connect.h"

#include "app/ResultReporter.h"
#include "bars/BarDev.h"
#include "bars/DlgOpenPort.h"
#include "link/DevLink.h"

#include <QCoreApplication>

bool ConnectTerminal(ConnectContext& context) {
    if (context.link.IsConnected()) {
        return true;
    }
    // The wait cursor lasts for the whole call, including the dialog.
    CWaitCursor wait(context.reporter);
    QString reason;
    // The choice is taken before any attempt, because the detection dialog steps through both
    // boxes.
    const DeviceBarChoice choice = context.deviceBar.CurrentChoice();
    const std::optional<ConnectParams> params = context.deviceBar.GetConnectParams();
    bool connected = false;
    if (params) {
        connected = context.link.Open({params->baud, params->devicePath});
        if (!connected) {
            const CMyComPort& port = context.link.Port();
            reason = PortOpenFailureReason(params->portText, port.LastError(), port.LastErrorText());
        }
    }
    if (!connected && context.deviceBar.PortCount() > 0) {
        CDlgOpenPort dialog(context.link, context.deviceBar, context.dialogOwner);
        dialog.exec();
        if (dialog.StoppedByUser()) {
            // Stopping by the user replaces the reason the direct attempt gave.
            reason = QCoreApplication::translate("Connect", "用户停止了检测");
        }
        // A search that found nothing leaves the user's own port and rate, not its last attempt.
        if (!context.link.IsConnected()) {
            context.deviceBar.RestoreChoice(choice);
        }
    }
    // Read again, because the dialog may have connected.
    connected = context.link.IsConnected();
    if (context.updateConnectionUi) {
        context.updateConnectionUi();
    }
    if (connected) {
        context.reporter.ShowResult(ResultKind::Success, 20530);
    } else if (reason.isEmpty()) {
        context.reporter.ShowResult(ResultKind::Failure, 20531);
    } else {
        context.reporter.ShowResultText(
            ResultKind::Failure, QCoreApplication::translate("Connect", "%1（%2）").arg(LoadString(20531), reason));
    }
    return connected;
}

bool DisconnectTerminal(ConnectContext& context) {
    if (context.link.IsConnected()) {
        context.link.Disconnect();
        if (context.updateConnectionUi) {
            context.updateConnectionUi();
        }
    }
    // Returns true even when there was no connection to close.
    return true;
}
