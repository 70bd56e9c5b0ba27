/*
 * Puts a new communication log for the workbench into a pane with this pane's id and title.
 */
#include "panes/PaneOutput.h"

#include <QCoreApplication>

CPaneOutput::CPaneOutput(CWorkbench& bench, QWidget* parent)
    : CMyPaneBase(kId, QCoreApplication::translate("PaneOutput", "日志"), parent), m_log(new CMyOutput(bench)) {
    SetControl(m_log);
}
