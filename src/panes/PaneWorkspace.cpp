/*
 * Puts a new file list, served by the host, into a pane with this pane's id and title.
 */
#include "panes/PaneWorkspace.h"

#include <QCoreApplication>

CPaneWorkspace::CPaneWorkspace(IFileListHost& host, QWidget* parent)
    : CMyPaneBase(kId, QCoreApplication::translate("PaneWorkspace", "文件"), parent), m_list(new CMyList(host)) {
    SetControl(m_list);
}
