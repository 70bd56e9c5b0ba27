#pragma once

#include "toolkit/CommandTarget.h"

#include <QWidget>

// The base of the main window's views: the first link of the command route
// while shown, told when it becomes or stops being the shown view, and drawn
// with a thin coloured border.
class CMyViewBase : public QWidget, public CCommandTarget {
    Q_OBJECT
public:
    explicit CMyViewBase(QWidget* parent = nullptr);

    // Called once, after the frame created the view and before it is first shown.
    virtual void OnInitialUpdate() {}
    // Called on both views when the shown view changes.
    virtual void OnActivateView(bool activate, CMyViewBase* activated, CMyViewBase* deactivated);

protected:
    void paintEvent(QPaintEvent* event) override;
};
