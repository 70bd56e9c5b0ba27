/*
 * Builds the translated failure texts of a serial link, each looked up under the LinkFailures
 * context so that one translation file covers them all.
 */
#include "link/LinkFailures.h"

#include <QCoreApplication>

QString DeviceGoneText(const QString& devicePath) {
    return QCoreApplication::translate("LinkFailures", "终端连接已断开（%1：设备已移除）").arg(devicePath);
}

QString WriteFailureText(const QString& systemText) {
    return QCoreApplication::translate("LinkFailures", "发送失败：%1").arg(systemText);
}

QString ReadFailureText(const QString& systemText) {
    return QCoreApplication::translate("LinkFailures", "接收失败：%1").arg(systemText);
}

// waitedMs becomes seconds with one decimal, so 2500 gives 2.5; the chained .arg calls fill %1, %2
// and %3 in that order.
QString ReplyMissingText(int received, int expected, int waitedMs) {
    return QCoreApplication::translate("LinkFailures", "等待应答超时：%1 秒内收到 %2 字节，应为 %3 字节")
        .arg(QString::number(waitedMs / 1000.0, 'f', 1))
        .arg(received)
        .arg(expected);
}

QString StoppedText() {
    return QCoreApplication::translate("LinkFailures", "操作已停止");
}

QString UploadCutShortText() {
    return QCoreApplication::translate("LinkFailures", "数据发送已终止，建议您重新启动终端");
}
