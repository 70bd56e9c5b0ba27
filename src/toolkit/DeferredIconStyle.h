#pragma once

#include <QProxyStyle>

// A style that hands out the base style's own images for the buttons every
// toolbar and filter box makes (a toolbar's overflow arrow, a text box's clear
// button) without making Qt load every picture decoder plugin it has, a tenth of
// the start-up: the arrows are read by the PNG decoder Qt holds itself, the clear
// button's image only when it is first drawn.
class CDeferredIconStyle : public QProxyStyle {
public:
    explicit CDeferredIconStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
