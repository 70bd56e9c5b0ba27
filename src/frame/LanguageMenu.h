#pragma once

class CSettingsStore;
class QMenu;
class QWidget;

// Adds "语言" to the menu: follow the system, Chinese or English. The choice is
// kept in the settings and takes effect at the next start, which a note says in
// both languages.
void AddLanguageMenu(QMenu& menu, CSettingsStore& settings, QWidget* window);
