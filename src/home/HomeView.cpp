#include "home/HomeView.h"

CMyHomeView::CMyHomeView(QWidget* parent) : CMyViewBase(parent) {
    setObjectName(QStringLiteral("HomeView"));
}
