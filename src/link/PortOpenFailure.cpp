/*
 * Words an error number from opening a port as a message that names the port. PortRefusalReason
 * gets the error from the port class without opening the port and uses the same wording.
 */
#include "link/PortOpenFailure.h"

#include "link/ComPort.h"

#include <cerrno>

#include <QCoreApplication>

QString PortOpenFailureReason(const QString& portName, int error, const QString& errorText) {
    QString reason;
    switch (error) {
    case 0:
        return QString();
    case EACCES:
    case EPERM:
        reason = QCoreApplication::translate("PortOpenFailure",
                                             "没有使用该端口的权限，请把当前用户加入 dialout 组后重新登录");
        break;
    case EBUSY:
        reason = QCoreApplication::translate("PortOpenFailure", "该端口正被其他程序使用");
        break;
    case ENOENT:
    case ENODEV:
        reason = QCoreApplication::translate("PortOpenFailure", "该端口不存在");
        break;
    default:
        // Only for errors the program has no words of its own for.
        reason = errorText;
        break;
    }
    // An empty reason, such as the default case with empty system text, gives an empty result
    // rather than a bare "port：".
    return reason.isEmpty() ? QString()
                            : QCoreApplication::translate("PortOpenFailure", "%1：%2").arg(portName, reason);
}

QString PortRefusalReason(const QString& devicePath) {
    QString errorText;
    const int error = CMyComPort::QueryOpenError(devicePath, errorText);
    // Error 0 means nothing stands in the way, so the result is empty.
    return error != 0 ? PortOpenFailureReason(devicePath, error, errorText) : QString();
}
