#pragma once

#include <QColor>

// Colour values are 0x00BBGGRR: red in the low byte, blue in bits 16–23.

inline QColor ColorFromRef(quint32 colorRef) {
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

inline quint32 ColorRefFrom(const QColor& color) {
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}
