/*
 * Looks up texts by number in a table built from an included data file and translates them.
 * Printf-style %d and %s are rewritten as %1, %2 … before translation, and each text is looked up
 * in the "StringTable" context with its number as the disambiguation. FormatStringArgs then fills
 * the numbered placeholders in one pass. A command's text holds its prompt before the first line
 * break and its tooltip after it.
 */
#include "resources/StringTable.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace {

struct StringEntry {
    int id;
    const char* text;
};

// lower_bound in StringTableText needs this table sorted by ascending id, with one entry per id.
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

// For example, "%d of %s, 100%%" becomes "%1 of %2, 100%". A % followed by any other character, or
// at the very end, is left as it is.
QString NumberedPlaceholders(const char* text) {
    QString result = QString::fromUtf8(text);
    int number = 0;
    for (qsizetype i = result.indexOf(QLatin1Char('%')); i >= 0 && i + 1 < result.size();
         i = result.indexOf(QLatin1Char('%'), i + 2)) {
        const QChar kind = result.at(i + 1);
        if (kind == QLatin1Char('d') || kind == QLatin1Char('s')) {
            result.replace(i + 1, 1, QString::number(++number));
        } else if (kind == QLatin1Char('%')) {
            // Drops the first % of "%%". The --i makes the next search start just past the
            // remaining literal %, so it is not read as a placeholder.
            result.remove(i, 1);
            --i;
        }
    }
    return result;
}

namespace {

// The table's texts are found in the catalogue under this context, told apart by their number.
QString Translated(int id, int count) {
    const char* text = StringTableText(id);
    if (text == nullptr) {
        return QString();
    }
    const QByteArray source = NumberedPlaceholders(text).toUtf8();
    return QCoreApplication::translate("StringTable", source.constData(), QByteArray::number(id).constData(), count);
}

} // namespace

QString LoadString(int id) {
    // A count of -1 asks the translator for no plural form.
    return Translated(id, -1);
}

// Only a single digit from 1 to the number of arguments counts as a placeholder; "%0" or "%5" with
// four arguments is copied unchanged. For example, "%1 in %2" with args {"3", "a%1"} gives "3 in
// a%1".
QString FormatStringArgs(int id, int count, const QStringList& args) {
    // One pass, so a "%2" inside a file name is never taken for a placeholder.
    const QString text = Translated(id, count);
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype index = i + 1 < text.size() ? text.at(i + 1).digitValue() : -1;
        if (text.at(i) == QLatin1Char('%') && index >= 1 && index <= args.size()) {
            result += args.at(index - 1);
            ++i;
        } else {
            result += text.at(i);
        }
    }
    return result;
}

QString LoadPrompt(int commandId) {
    // A text without a line break gives the whole text as its prompt.
    return LoadString(commandId).section(QLatin1Char('\n'), 0, 0);
}

QString LoadTooltip(int commandId) {
    const QString text = LoadString(commandId);
    const int lineBreak = text.indexOf(QLatin1Char('\n'));
    return lineBreak < 0 ? text : text.mid(lineBreak + 1);
}
