/*
 * Chooses the language of the interface and installs its translations. A stored choice of "zh" or
 * "en" is used as it is, and any other stored value follows the system. Following the system reads
 * LC_ALL, then LC_MESSAGES, then LANG, and maps the result to Chinese or English. Chinese needs
 * only Qt's own Chinese texts, because the program's texts are written in Chinese. English loads
 * the compiled catalogue from the resources and also switches the default locale.
 */
#include "app/UiLanguage.h"

#include "app/QtTranslations.h"
#include "app/SettingsStore.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace {

const QString kLanguageSection = QStringLiteral("Settings");
const QString kLanguageKey = QStringLiteral("Language");
constexpr const char* kCatalogue = ":/i18n/vkt-lcd_en.qm";

} // namespace

UiLanguage LanguageForLocaleName(const QString& localeName) {
    // Cuts the encoding and then the modifier, so "zh_CN.UTF-8@euro" becomes "zh_CN" and
    // "de_DE.UTF-8" becomes "de_DE".
    const QString name = localeName.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    // If none of the three variables is set, the name is empty, so an unset environment gives
    // Chinese.
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX") ||
        name.startsWith(QLatin1String("zh"))) {
        return UiLanguage::Chinese;
    }
    return UiLanguage::English;
}

QString MessageLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty()) {
            return value;
        }
    }
    return QString();
}

UiLanguage ResolveLanguage(LanguageChoice choice) {
    switch (choice) {
    case LanguageChoice::Chinese:
        return UiLanguage::Chinese;
    case LanguageChoice::English:
        return UiLanguage::English;
    case LanguageChoice::FollowSystem:
        break;
    }
    // Reached only for FollowSystem, because the switch returns for the other two choices.
    return LanguageForLocaleName(MessageLocaleName());
}

LanguageChoice ReadLanguageChoice(const CSettingsStore& settings) {
    const QString value = settings.GetString(kLanguageSection, kLanguageKey);
    if (value == QLatin1String("zh")) {
        return LanguageChoice::Chinese;
    }
    if (value == QLatin1String("en")) {
        return LanguageChoice::English;
    }
    // A missing key, the "system" that WriteLanguageChoice stores, and any unknown text all read
    // back as FollowSystem.
    return LanguageChoice::FollowSystem;
}

void WriteLanguageChoice(CSettingsStore& settings, LanguageChoice choice) {
    const char* value = choice == LanguageChoice::Chinese ? "zh" : choice == LanguageChoice::English ? "en" : "system";
    settings.WriteString(kLanguageSection, kLanguageKey, QString::fromLatin1(value));
}

bool InstallTranslations(UiLanguage language, QString* reason) {
    if (language == UiLanguage::Chinese) {
        InstallQtTranslation(QLocale(QLocale::Chinese, QLocale::China));
        // Chinese reports success whatever InstallQtTranslation does, because its result is not
        // looked at.
        return true;
    }
    // Qt's own texts are English without a catalogue of theirs.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // The translator's parent is the application, so a loaded one lives as long as the
    // application; a failed one is deleted at once and the reason names the resource path.
    if (!translator->load(QString::fromLatin1(kCatalogue))) {
        delete translator;
        if (reason != nullptr) {
            *reason = QStringLiteral("the English catalogue %1 is missing from the program")
                          .arg(QString::fromLatin1(kCatalogue));
        }
        return false;
    }
    QCoreApplication::installTranslator(translator);
    // Dates and numbers in Qt's dialogs follow the language too, not a Chinese system locale.
    if (QLocale::system().language() != QLocale::English) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    return true;
}
