#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// The program's look: its icons and the colours its own pieces draw with.
class CMyTheme {
public:
    // The icon drawn from the SVG image of this name in the program's resources.
    static QIcon Icon(const QString& name);
    // The interface font: the platform's font, with a CJK family to fall back on.
    static void ApplyApplicationFont();
    // The light, flat look of the main window's bars, panes and menus.
    static void ApplyApplicationStyle();
    static QColor Accent() { return QColor(0x2d, 0x6c, 0xdf); }
    static QColor ViewBorder() { return QColor(0xb8, 0xc4, 0xd6); }
    static QColor ViewBackground() { return QColor(0xf4, 0xf6, 0xfa); }
};
