#pragma once

#include "toolkit/MyViewBase.h"

// The view shown at start and whenever no file is open.
class CMyHomeView : public CMyViewBase {
    Q_OBJECT
public:
    explicit CMyHomeView(QWidget* parent = nullptr);
};
