#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The value of a number-only field: decimal digits, optionally surrounded by
// spaces, and not above maximum. Anything else (empty, a sign, other
// characters, too large) gives no value. The one parser of typed numbers.
std::optional<quint32> ParseUnsignedNumber(const QString& text, quint32 maximum);
