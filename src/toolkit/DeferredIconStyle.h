#pragma once

#include <QProxyStyle>

// A style that hands out the base style's own images for the buttons every
// toolbar and filter box makes but seldom shows (a toolbar's overflow arrow, a
// text box's clear button) only when they are first drawn. Reading those images
// at once made Qt load every picture decoder it has, a tenth of the start-up.
class CDeferredIconStyle : public QProxyStyle {
public:
    explicit CDeferredIconStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
