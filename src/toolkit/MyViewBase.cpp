/*
 * Paints the view background and a one-pixel border in the theme's colours, takes focus by both
 * tab and click, and by default ignores view activation changes.
 */
#include "toolkit/MyViewBase.h"

#include "toolkit/MyTheme.h"

#include <QPainter>

CMyViewBase::CMyViewBase(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
}

void CMyViewBase::OnActivateView(bool, CMyViewBase*, CMyViewBase*) {}

void CMyViewBase::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), CMyTheme::ViewBackground());
    painter.setPen(CMyTheme::ViewBorder());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
