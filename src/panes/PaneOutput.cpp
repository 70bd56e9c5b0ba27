#include "panes/PaneOutput.h"

#include <QCoreApplication>

CPaneOutput::CPaneOutput(QWidget* parent)
    : CMyPaneBase(kId, QCoreApplication::translate("PaneOutput", "日志"), parent), m_log(new CMyOutput) {
    SetControl(m_log);
}
