#pragma once

#include <QString>

// Names a control "ctl<id>" after its control id, so that it can be found by id.
template <typename Widget> Widget* WithControlId(Widget* widget, int id) {
    widget->setObjectName(QStringLiteral("ctl%1").arg(id));
    return widget;
}
