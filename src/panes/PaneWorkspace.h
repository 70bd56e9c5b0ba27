#pragma once

#include "panes/MyList.h"
#include "toolkit/MyPaneBase.h"

// The file list pane, docked at the left.
class CPaneWorkspace : public CMyPaneBase {
    Q_OBJECT
public:
    static constexpr int kId = 1005;

    CPaneWorkspace(IFileListHost& host, QWidget* parent);
    CMyList& List() { return *m_list; }

private:
    CMyList* m_list;
};
