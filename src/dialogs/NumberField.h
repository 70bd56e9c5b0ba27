#pragma once

#include <QString>

#include <optional>

// The value of a number-only field: decimal digits, optionally surrounded by
// spaces, and not above maximum. Anything else (empty, a sign, other
// characters, too large) gives no value.
std::optional<int> ParseUnsignedNumber(const QString& text, int maximum);
