#include "resources/StringTable.h"

#include <algorithm>
#include <iterator>

namespace {

struct StringEntry {
    int id;
    const char* text;
};

const StringEntry kStrings[] = {
#include "resources/StringTableData.inc"
};

} // namespace

const char* StringTableText(int id) {
    const auto* end = std::end(kStrings);
    const auto* it =
        std::lower_bound(std::begin(kStrings), end, id, [](const StringEntry& e, int key) { return e.id < key; });
    return it != end && it->id == id ? it->text : nullptr;
}

QString LoadString(int id) {
    const char* text = StringTableText(id);
    return text != nullptr ? QString::fromUtf8(text) : QString();
}

QString LoadPrompt(int commandId) {
    return LoadString(commandId).section(QLatin1Char('\n'), 0, 0);
}

QString LoadTooltip(int commandId) {
    const QString text = LoadString(commandId);
    const int lineBreak = text.indexOf(QLatin1Char('\n'));
    return lineBreak < 0 ? text : text.mid(lineBreak + 1);
}
