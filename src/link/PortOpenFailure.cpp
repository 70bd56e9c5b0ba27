#include "link/PortOpenFailure.h"

#include <cerrno>

QString PortOpenFailureReason(const QString& devicePath, int error, const QString& errorText) {
    QString advice;
    switch (error) {
    case EACCES:
    case EPERM:
        advice = QStringLiteral("没有使用该端口的权限，请把当前用户加入 dialout 组后重新登录");
        break;
    case EBUSY:
        advice = QStringLiteral("该端口正被其他程序使用");
        break;
    case ENOENT:
    case ENODEV:
    case ENXIO:
        advice = QStringLiteral("该端口不存在");
        break;
    default:
        return QString();
    }
    return QStringLiteral("%1：%2，%3").arg(devicePath, errorText, advice);
}
