#pragma once

#include <QString>

class CSettingsStore;

// The language the program's texts are shown in. Chinese is the language the
// texts are written in; English comes from the compiled catalogue.
enum class UiLanguage { Chinese, English };

// What the user chose under View > Language, kept in the settings.
enum class LanguageChoice { FollowSystem, Chinese, English };

// The language a locale name such as "zh_CN.UTF-8", "C" or "de_DE" gives: a
// Chinese locale, C and POSIX (and no locale at all) give Chinese, any other English.
UiLanguage LanguageForLocaleName(const QString& localeName);

// The locale the user's messages follow: LC_ALL, else LC_MESSAGES, else LANG.
QString MessageLocaleName();

UiLanguage ResolveLanguage(LanguageChoice choice);

LanguageChoice ReadLanguageChoice(const CSettingsStore& settings);
void WriteLanguageChoice(CSettingsStore& settings, LanguageChoice choice);

// Loads the program's catalogue and Qt's own texts for the language into the
// application, so every text and every standard dialog speaks it. False, with
// the reason, when a catalogue the language needs could not be loaded.
bool InstallTranslations(UiLanguage language, QString* reason = nullptr);
