#include "panes/PaneWorkspace.h"

CPaneWorkspace::CPaneWorkspace(IFileListHost& host, QWidget* parent)
    : CMyPaneBase(kId, QStringLiteral("文件"), parent), m_list(new CMyList(host)) {
    SetControl(m_list);
}
