#include "panes/PaneOutput.h"

CPaneOutput::CPaneOutput(CWorkbench& bench, QWidget* parent)
    : CMyPaneBase(kId, QStringLiteral("日志"), parent), m_log(new CMyOutput(bench)) {
    SetControl(m_log);
}
