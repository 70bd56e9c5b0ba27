/*
 * Connects the terminal by first opening the link with the device toolbar's port and rate and,
 * when that fails and the toolbar lists any port, running the detection dialog on the same link.
 * The final state is read back from the link, the connection UI refreshed and the outcome
 * reported. Disconnecting acts only on a connected link.
 */
#include "link/Connect.h"

#include "app/ResultReporter.h"
#include "bars/BarDev.h"
#include "link/DevLink.h"
#include "link/DlgOpenPort.h"

bool ConnectTerminal(ConnectContext& context) {
    if (context.link.IsConnected()) {
        return true;
    }
    CWaitCursor wait(context.reporter);
    QString reason;
    const std::optional<ConnectParams> params = context.deviceBar.GetConnectParams();
    bool connected = false;
    if (params) {
        connected = context.link.Open({params->baud, params->devicePath});
        if (!connected) {
            const CMyComPort& port = context.link.Port();
            reason = PortOpenFailureReason(params->devicePath, port.LastError(), port.LastErrorText());
        }
    }
    // This also runs when the toolbar gave no parameters, so the dialog is then the only way to
    // connect.
    if (!connected && context.deviceBar.PortCount() > 0) {
        CDlgOpenPort dialog(context.link, context.deviceBar, context.dialogOwner);
        dialog.exec();
    }
    // Re-read from the link because the dialog may have connected it after the first attempt
    // failed.
    connected = context.link.IsConnected();
    if (context.updateConnectionUi) {
        context.updateConnectionUi();
    }
    if (connected) {
        context.reporter.ShowResult(ResultKind::Success, 20530);
    } else if (reason.isEmpty()) {
        context.reporter.ShowResult(ResultKind::Failure, 20531);
    } else {
        context.reporter.ShowResultText(ResultKind::Failure, QStringLiteral("%1（%2）").arg(LoadString(20531), reason));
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
    return true;
}
