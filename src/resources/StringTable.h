#pragma once

#include <QString>
#include <QStringList>

#include <type_traits>

// The text with this number from the program's string table, in the program's
// language; empty when there is none.
QString LoadString(int id);

// The raw UTF-8 text with this number as the table holds it, or nullptr when there is none.
const char* StringTableText(int id);

// The table's text with its printf-style %d and %s written as numbered
// placeholders %1, %2 … in their order, the form its translations use.
QString NumberedPlaceholders(const char* text);

// The status-bar prompt of a command: the part of its text before the line break.
QString LoadPrompt(int commandId);
// The tooltip of a command: the part after the line break, or the whole text when there is none.
QString LoadTooltip(int commandId);

// The text with this number in the program's language with its placeholders
// filled; count picks the singular or plural form where the language has them.
QString FormatStringArgs(int id, int count, const QStringList& args);

namespace stringtable_detail {
inline QString Arg(const QString& s) {
    return s;
}
template <typename T> QString Arg(const T& v) {
    return QString::number(v);
}
template <typename T> int Count(const T& v) {
    if constexpr (std::is_integral_v<T>) {
        return int(v);
    } else {
        return -1;
    }
}
} // namespace stringtable_detail

// Formats the text with this number (%d with numbers, %s with QString arguments).
// A first argument that is a number is the count its plural form follows.
template <typename First, typename... Rest> QString FormatString(int id, const First& first, const Rest&... rest) {
    using namespace stringtable_detail;
    return FormatStringArgs(id, Count(first), {Arg(first), Arg(rest)...});
}
