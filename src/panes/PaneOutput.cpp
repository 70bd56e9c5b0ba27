#include "panes/PaneOutput.h"

CPaneOutput::CPaneOutput(QWidget* parent) : CMyPaneBase(kId, QStringLiteral("日志"), parent), m_log(new CMyOutput) {
    SetControl(m_log);
}
