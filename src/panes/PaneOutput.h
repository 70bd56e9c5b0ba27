#pragma once

#include "panes/MyOutput.h"
#include "toolkit/MyPaneBase.h"

class CWorkbench;

// The communication log pane, docked at the bottom.
class CPaneOutput : public CMyPaneBase {
    Q_OBJECT
public:
    static constexpr int kId = 1006;

    CPaneOutput(CWorkbench& bench, QWidget* parent);
    CMyOutput& Log() { return *m_log; }

private:
    CMyOutput* m_log;
};
