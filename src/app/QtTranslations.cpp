/*
 * Loads Qt's "qtbase" translation from Qt's own translations folder, trying the locale first and
 * Chinese after it, and installs the loaded translator on the application object.
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool LoadQtTranslation(QTranslator& translator, const QLocale& locale) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QString file = QStringLiteral("qtbase");
    // The C locale names no language, so it goes straight to the Chinese file.
    if (locale.language() != QLocale::C && translator.load(locale, file, QStringLiteral("_"), folder)) {
        return true;
    }
    return translator.load(QLocale(QLocale::Chinese, QLocale::China), file, QStringLiteral("_"), folder);
}

void InstallQtTranslation(const QLocale& locale) {
    // Parented to the application so it lives as long as the application does; it is deleted at
    // once when no file loaded.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (LoadQtTranslation(*translator, locale)) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}
