#pragma once

#include "panes/MyOutput.h"
#include "toolkit/MyPaneBase.h"

// The communication log pane, docked at the bottom.
class CPaneOutput : public CMyPaneBase {
    Q_OBJECT
public:
    static constexpr int kId = 1006;

    explicit CPaneOutput(QWidget* parent);
    CMyOutput& Log() { return *m_log; }

private:
    CMyOutput* m_log;
};
