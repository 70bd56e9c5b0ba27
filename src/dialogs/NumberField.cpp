/*
 * Parses a trimmed string of decimal digits into an unsigned value no greater than a given
 * maximum.
 */
#include "dialogs/NumberField.h"

std::optional<quint32> ParseUnsignedNumber(const QString& text, quint32 maximum) {
    const QString digits = text.trimmed();
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    quint64 value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
        // The check after each digit keeps the 64-bit total at or below maximum * 10 + 9, so it
        // cannot overflow. With maximum 65535, "1000000" stops at its sixth digit. Leading zeros
        // are accepted, so "007" gives 7.
        value = value * 10 + (c.unicode() - '0');
        if (value > maximum) {
            return std::nullopt;
        }
    }
    return quint32(value);
}
