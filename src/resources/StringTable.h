#pragma once

#include <QByteArray>
#include <QString>

// The text with this number from the program's string table; empty when there is none.
QString LoadString(int id);

// The raw UTF-8 text with this number, or nullptr when there is none.
const char* StringTableText(int id);

// The status-bar prompt of a command: the part of its text before the line break.
QString LoadPrompt(int commandId);
// The tooltip of a command: the part after the line break, or the whole text when there is none.
QString LoadTooltip(int commandId);

namespace stringtable_detail {
inline QByteArray PrintfArg(const QString& s) {
    return s.toUtf8();
}
inline const char* PrintfValue(const QByteArray& b) {
    return b.constData();
}
template <typename T> T PrintfArg(const T& v) {
    return v;
}
template <typename T> T PrintfValue(const T& v) {
    return v;
}
} // namespace stringtable_detail

// Formats the text with this number printf-style (%d, %s with QString arguments, %%).
template <typename... Args> QString FormatString(int id, const Args&... args) {
    using namespace stringtable_detail;
    const char* format = StringTableText(id);
    if (format == nullptr) {
        return QString();
    }
    if constexpr (sizeof...(Args) == 0) {
        return QString::fromUtf8(format);
    } else {
        return QString::asprintf(format, PrintfValue(PrintfArg(args))...);
    }
}
