// The English catalogue against the sources: every Chinese text the programs can
// show has a finished English text, and nothing in the catalogue is left over.
#include "app/UiLanguage.h"
#include "resources/StringTable.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Root of the source tree, fixed at build time by the VKT_SOURCE_DIR macro; the catalogue and
// scanned sources are read there, not from an installed copy.
const QString kSourceDir = QStringLiteral(VKT_SOURCE_DIR);

// One row of the string table: its numeric id and UTF-8 text.
struct TableEntry {
    int id;
    const char* text;
};

// The included file supplies the initializers at compile time, so the test walks the same rows as
// resources/StringTableData.inc.
const TableEntry kTable[] = {
#include "resources/StringTableData.inc"
};

// Counts as Chinese any CJK symbol or punctuation (U+3000–U+303F), any ideograph from U+3400 to
// U+9FFF, and any halfwidth or fullwidth form (U+FF00–U+FFEF), so fullwidth commas and digits
// count too.
const QRegularExpression kChinese(QStringLiteral("[\\x{3000}-\\x{303f}\\x{3400}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));

// Chinese literals the programs show as they are in every language: a
// language's own name in the language menu, the sample line of the font
// maker's preview, and the clock the simulated terminal draws on its screen.
const QSet<QString> kShownAsWritten = {
    QStringLiteral("简体中文"),       QStringLiteral("你好，字库预览ＡＢｇ１２"),
    QStringLiteral("日一二三四五六"), QStringLiteral("%1年%2月%3日 %4 星期%5"),
    QStringLiteral("%1月%2日"),
};

// Files whose Chinese texts are the words of saved traffic logs beyond the
// decoder's tables (which are translated for the window's log): a log reads the
// same whatever language wrote it, and the Wireshark dissector compares against
// these words.
const QSet<QString> kSavedLogVocabulary = {
    QStringLiteral("src/link/TrafficFiles.cpp"),
};

// One <message> of the .ts file, tagged with the name of the <context> it sits in.
struct Message {
    QString context;
    QString source;
    QString comment;
    QStringList translations;
    QString type; // "unfinished", "vanished", "obsolete" or empty when done
    // Set from numerus="yes"; such a message keeps one translation per <numerusform>.
    bool numerus = false;
};

// Walks start elements in document order: a <name> sets the context for the messages that follow,
// a <message> starts a new entry, and <source>, <comment> and <translation> fill the latest one. A
// failed open returns no messages; an XML error is reported, but messages read before it are kept.
QList<Message> ReadCatalogue(QString* error) {
    QFile file(kSourceDir + QStringLiteral("/i18n/vkt-lcd_en.ts"));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    QList<Message> messages;
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            const bool numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            messages.append({context, {}, {}, {}, {}, numerus});
        } else if (xml.name() == QLatin1String("source")) {
            messages.last().source = xml.readElementText();
        } else if (xml.name() == QLatin1String("comment")) {
            messages.last().comment = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            messages.last().type = xml.attributes().value(QLatin1String("type")).toString();
            // For a numerus message the <translation> text is not read, so the reader goes on into
            // its <numerusform> children, which add the forms.
            if (!messages.last().numerus) {
                messages.last().translations.append(xml.readElementText());
            }
        } else if (xml.name() == QLatin1String("numerusform")) {
            messages.last().translations.append(xml.readElementText());
        }
    }
    if (xml.hasError()) {
        *error = xml.errorString();
    }
    return messages;
}

// The text a C string literal stands for (the escapes the sources use).
QString Unescaped(const QString& literal) {
    // Handles only \n, \t, \" and \\; any other escape is left as written. The literal a\"b\"
    // becomes a"b".
    QString text = literal;
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
    text.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    text.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return text;
}

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT

    QList<Message> m_messages;

    // Done means no type attribute, at least one translation and no empty one; for a numerus
    // message every form must be filled.
    bool Translated(const Message& m) const {
        return m.type.isEmpty() && !m.translations.isEmpty() &&
               std::all_of(m.translations.begin(), m.translations.end(), [](const QString& t) { return !t.isEmpty(); });
    }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        m_messages = ReadCatalogue(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // An empty catalogue would let every later loop pass without checking anything, so it
        // fails here.
        QVERIFY(!m_messages.isEmpty());
    }

    void everyEntryIsFinishedAndCurrent() {
        for (const Message& m : m_messages) {
            // The failure names the context and source; a message with no type is reported as
            // untranslated.
            QVERIFY2(Translated(m), qPrintable(QStringLiteral("%1 \"%2\" is %3 in i18n/vkt-lcd_en.ts")
                                                   .arg(m.context, m.source,
                                                        m.type.isEmpty() ? QStringLiteral("untranslated") : m.type)));
        }
    }

    // Numbered placeholders let a translation put the values where its language wants them.
    void translationsKeepEveryPlaceholder() {
        // Matches %1 … %9 and %n. Placeholders are compared as sets, so a translation may reorder
        // or repeat them: "%1 of %2" and "%2: %1" both give {%1, %2}. Each numerus form is
        // compared on its own.
        static const QRegularExpression placeholder(QStringLiteral("%(\\d|n)"));
        auto placeholders = [](const QString& text) {
            QSet<QString> found;
            for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
                found.insert(match.captured());
            }
            return found;
        };
        for (const Message& m : m_messages) {
            for (const QString& translation : m.translations) {
                QVERIFY2(placeholders(translation) == placeholders(m.source),
                         qPrintable(QStringLiteral("\"%1\" → \"%2\"").arg(m.source, translation)));
            }
        }
    }

    void everyTableTextHasItsEnglish() {
        QHash<QString, const Message*> byId;
        for (const Message& m : m_messages) {
            // StringTable messages carry the table id as their comment, which serves as the key; a
            // later message with the same comment replaces an earlier one.
            if (m.context == QLatin1String("StringTable")) {
                byId.insert(m.comment, &m);
            }
        }
        for (const TableEntry& entry : kTable) {
            const QString text = QString::fromUtf8(entry.text);
            // Table texts without Chinese need no translation and are skipped.
            if (!text.contains(kChinese)) {
                continue;
            }
            const Message* m = byId.value(QString::number(entry.id));
            const QString where = QStringLiteral("string table %1 \"%2\"").arg(entry.id).arg(text);
            QVERIFY2(m != nullptr, qPrintable(where + QStringLiteral(" is missing from i18n/vkt-lcd_en.ts; run "
                                                                     "scripts/update-translations")));
            // The catalogue holds the text with %d and %s renumbered ("a %d b %s" becomes "a %1 b
            // %2"), so the table text is compared after the same conversion.
            QVERIFY2(m->source == NumberedPlaceholders(entry.text),
                     qPrintable(where + QStringLiteral(" changed; run scripts/update-translations")));
            QVERIFY2(Translated(*m), qPrintable(where + QStringLiteral(" has no English")));
        }
    }

    // A Chinese text in the code that is not in the catalogue would stay Chinese
    // under English: each literal must be (part of) a translated source text.
    void everyChineseLiteralInTheCodeIsTranslated() {
        // Only translated messages count as sources, so a literal that matches only an unfinished
        // entry is still reported.
        QStringList sources;
        for (const Message& m : m_messages) {
            if (Translated(m)) {
                sources.append(m.source);
            }
        }
        // A double-quoted run of characters other than quote, backslash or newline, or of
        // backslash escapes; group 1 is the literal's body.
        static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
        QStringList missing;
        for (const char* folder : {"src", "cli", "sim"}) {
            QDirIterator it(kSourceDir + QLatin1Char('/') + QLatin1String(folder), {"*.cpp", "*.h"}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                if (kSavedLogVocabulary.contains(path.mid(kSourceDir.size() + 1))) {
                    continue;
                }
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
                for (int i = 0; i < lines.size(); ++i) {
                    const QString code = lines[i].trimmed();
                    // Whole-line comments are skipped, and only the code before the first " // "
                    // is scanned below, so Chinese in comments is never checked.
                    if (code.startsWith(QLatin1String("//"))) {
                        continue;
                    }
                    for (const QRegularExpressionMatch& match :
                         literal.globalMatch(code.section(QLatin1String(" // "), 0, 0))) {
                        const QString text = Unescaped(match.captured(1));
                        if (!text.contains(kChinese) || kShownAsWritten.contains(text)) {
                            continue;
                        }
                        // A literal passes if it is part of any translated source, so a piece the
                        // code joins into a longer message counts.
                        const bool found = std::any_of(sources.begin(), sources.end(),
                                                       [&text](const QString& s) { return s.contains(text); });
                        if (!found) {
                            // Reported as the relative path, a 1-based line number and the
                            // literal's text.
                            missing.append(QStringLiteral("%1:%2 \"%3\"")
                                               .arg(path.mid(kSourceDir.size() + 1))
                                               .arg(i + 1)
                                               .arg(text));
                        }
                    }
                }
            }
        }
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("Chinese texts without English (wrap them in QCoreApplication::translate, "
                                           "run scripts/update-translations, add the English):\n") +
                            missing.join(QLatin1Char('\n'))));
    }

    void homePageTextsHaveTheirEnglish() {
        QFile page(kSourceDir + QStringLiteral("/src/resources/home/index.htm"));
        QFile banner(kSourceDir + QStringLiteral("/src/resources/home/bk.svg"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(banner.open(QIODevice::ReadOnly));
        // Captures text after '>' or an opening title or alt attribute, up to the next '<', '>' or
        // quote, when it holds a character from U+3000 to U+9FFF. The whole capture, spaces
        // included, must equal a translated HomePage source.
        static const QRegularExpression piece(
            QStringLiteral("(?:>|(?:title|alt)=\")([^<>\"]*[\\x{3000}-\\x{9fff}][^<>\"]*)"));
        QSet<QString> translated;
        for (const Message& m : m_messages) {
            if (m.context == QLatin1String("HomePage") && Translated(m)) {
                translated.insert(m.source);
            }
        }
        for (const QRegularExpressionMatch& match :
             piece.globalMatch(QString::fromUtf8(page.readAll() + banner.readAll()))) {
            QVERIFY2(translated.contains(match.captured(1)), qPrintable(match.captured(1)));
        }
    }

    void languageFollowsTheLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("english");
        // Empty, C, C.UTF-8, POSIX and Chinese locales keep Chinese; every other name in these
        // rows, cs_CZ included though it starts with C, selects English.
        QTest::newRow("no locale") << QString() << false;
        QTest::newRow("C") << QStringLiteral("C") << false;
        QTest::newRow("C.UTF-8") << QStringLiteral("C.UTF-8") << false;
        QTest::newRow("POSIX") << QStringLiteral("POSIX") << false;
        QTest::newRow("simplified Chinese") << QStringLiteral("zh_CN.UTF-8") << false;
        QTest::newRow("traditional Chinese") << QStringLiteral("zh_TW") << false;
        QTest::newRow("US English") << QStringLiteral("en_US.UTF-8") << true;
        QTest::newRow("German with a modifier") << QStringLiteral("de_DE@euro") << true;
        QTest::newRow("a name starting with C") << QStringLiteral("cs_CZ.UTF-8") << true;
    }

    void languageFollowsTheLocale() {
        QFETCH(QString, locale);
        QFETCH(bool, english);
        // Only whether the result is English is compared.
        QCOMPARE(LanguageForLocaleName(locale) == UiLanguage::English, english);
    }

    // The table's %d and %s become %1, %2 …; filling them is one pass, so a
    // placeholder inside a value stays as it is.
    void tableTextsAreFilledInOnePass() {
        QCOMPARE(NumberedPlaceholders("a %d b %s c %% d"), QStringLiteral("a %1 b %2 c % d"));
        // The value holds %1 and %2, yet they stay literal in the output because filling is a
        // single pass.
        QCOMPARE(FormatString(20560, QStringLiteral("/tmp/%1 %2.png")), QStringLiteral("图象发送完毕 /tmp/%1 %2.png"));
        // Four values fill the text's placeholders in order: 3, 1, 1, 1.
        QCOMPARE(FormatString(20280, 3, 1, 1, 1),
                 QStringLiteral("共选择3个文件，已经添加1个文件，忽略1个已存在文件，1个未知文件"));
    }
};

// Runs under a QCoreApplication; nothing here needs widgets.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "test_catalogue.moc"
