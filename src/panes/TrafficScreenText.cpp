#include "panes/TrafficScreenText.h"

#include "link/PacketCommands.h"
#include "link/TrafficTexts.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace {

// A form with arguments ("没有命令码 %1") and the pattern that finds them in a text.
struct Form {
    const char* source;
    QRegularExpression pattern;
    QList<int> argumentNumbers; // the %N of each captured group, in order
    qsizetype literalLength;    // how much of the form is its own words, not arguments
};

QString Translated(const char* source) {
    return QCoreApplication::translate(kTrafficTextContext, source);
}

Form MakeForm(const char* source) {
    static const QRegularExpression placeholder(QStringLiteral("%(\\d)"));
    const QString text = QString::fromUtf8(source);
    QString pattern = QStringLiteral("^");
    QList<int> numbers;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& m : placeholder.globalMatch(text)) {
        pattern += QRegularExpression::escape(text.mid(done, m.capturedStart() - done)) + QStringLiteral("(.*?)");
        numbers.append(m.captured(1).toInt());
        done = m.capturedEnd();
    }
    pattern += QRegularExpression::escape(text.mid(done)) + QStringLiteral("$");
    return {source, QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption), numbers,
            text.size() - 2 * numbers.size()};
}

// The decoder's words: the whole ones by their text, the forms with the most words
// of their own first, so that "应为 1 字节，收到 %1 字节" is tried before "应为 %1".
class Vocabulary {
public:
    Vocabulary() {
        for (const char* source : TrafficTextSources()) {
            Add(source);
        }
        for (const protocol::PacketCommand& command : protocol::PacketCommands()) {
            Add(command.name);
            for (const protocol::PacketField& field : command.fields) {
                Add(field.name);
            }
        }
        std::stable_sort(m_forms.begin(), m_forms.end(),
                         [](const Form& a, const Form& b) { return a.literalLength > b.literalLength; });
    }

    // The word translated, or the text as it is when it is none of the decoder's words.
    QString Word(const QString& text) const {
        const auto it = m_words.constFind(text);
        return it != m_words.cend() ? Translated(*it) : text;
    }
    bool IsWord(const QString& text) const { return m_words.contains(text); }

    // The text translated through the first form it fits, its arguments through Word.
    QString Sentence(const QString& text) const {
        if (text.isEmpty() || m_words.contains(text)) {
            return Word(text);
        }
        for (const Form& form : m_forms) {
            const QRegularExpressionMatch match = form.pattern.match(text);
            if (match.hasMatch()) {
                return Filled(form, match);
            }
        }
        return text;
    }

    // The text translated through this one form, or the text as it is.
    QString ThroughForm(TrafficTextId id, const QString& text) const {
        const char* source = TrafficTextSources()[size_t(id)];
        for (const Form& form : m_forms) {
            if (form.source == source) {
                const QRegularExpressionMatch match = form.pattern.match(text);
                return match.hasMatch() ? Filled(form, match) : text;
            }
        }
        return text;
    }

private:
    void Add(const char* source) {
        if (source == nullptr || *source == '\0') {
            return;
        }
        if (std::strchr(source, '%') != nullptr) {
            m_forms.append(MakeForm(source));
        } else {
            m_words.insert(QString::fromUtf8(source), source);
        }
    }

    // The form's translation with each %N replaced once by its argument.
    QString Filled(const Form& form, const QRegularExpressionMatch& match) const {
        const QString translated = Translated(form.source);
        QString result;
        for (qsizetype i = 0; i < translated.size(); ++i) {
            if (translated[i] == QLatin1Char('%') && i + 1 < translated.size() && translated[i + 1].isDigit()) {
                const int group = int(form.argumentNumbers.indexOf(translated[i + 1].digitValue())) + 1;
                result += group > 0 ? Word(match.captured(group)) : QString();
                ++i;
            } else {
                result += translated[i];
            }
        }
        return result;
    }

    QHash<QString, const char*> m_words;
    QList<Form> m_forms;
};

const Vocabulary& Words() {
    static const Vocabulary vocabulary;
    return vocabulary;
}

} // namespace

QString TrafficScreenName(const QString& name) {
    return Words().Sentence(name);
}

QString TrafficScreenProblem(const QString& problem) {
    return Words().Sentence(problem);
}

QString TrafficScreenFields(const QString& fields) {
    const Vocabulary& words = Words();
    const QString& separator = TrafficText(TrafficTextId::FieldSeparator);
    const QString payload = words.ThroughForm(TrafficTextId::PayloadChunk, fields);
    if (payload != fields || fields.isEmpty()) {
        return payload;
    }
    const QStringList parts = fields.split(separator);
    QStringList shown;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        const QString label = part.left(equals);
        if (equals <= 0 || !words.IsWord(label)) {
            shown << part;
            continue;
        }
        // A text field runs to the end and may hold the separator itself.
        if (part.mid(equals + 1).startsWith(QLatin1Char('"'))) {
            shown << words.Word(label) + parts.mid(i).join(separator).mid(equals);
            break;
        }
        shown << words.Word(label) + QLatin1Char('=') +
                     words.ThroughForm(TrafficTextId::BaudWithCode, part.mid(equals + 1));
    }
    return shown.join(words.Word(separator));
}

bool TrafficShownInOtherWords() {
    const QString& sample = TrafficText(TrafficTextId::Packet);
    return Words().Word(sample) != sample;
}

QString TrafficScreenTexts(const TrafficRecord& record) {
    return TrafficScreenName(record.decode.name) + QLatin1Char('\n') + TrafficScreenFields(record.decode.fields) +
           QLatin1Char('\n') + TrafficScreenProblem(record.decode.problem);
}
