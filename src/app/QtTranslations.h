#pragma once

#include <QLocale>

class QTranslator;

// Loads Qt's own texts (the standard dialogs' "Open", "Cancel" …) for the
// locale's language, or the Chinese ones when Qt has none for it, so the
// standard dialogs speak the program's language. True when a file was loaded.
bool LoadQtTranslation(QTranslator& translator, const QLocale& locale);

// Loads them for the locale and installs them in the application.
void InstallQtTranslation(const QLocale& locale);
