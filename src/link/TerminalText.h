#pragma once

#include <QByteArray>
#include <QString>

// Text as the terminal's fonts know it: GBK (code page 936).

// Full-width forms that have a half-width form become half-width (U+FF01–U+FF5E, U+3000).
QString ToHalfWidth(const QString& text);

// The bytes ShowText sends: at most 1023 UTF-16 units mapped to half width, in
// GBK, with the terminating zero; at most 4096 bytes. Characters GBK lacks become '?'.
QByteArray EncodeTerminalText(const QString& text);

// GBK bytes from the terminal as text, at most 2049 characters.
QString DecodeTerminalText(const char* bytes, int count);
