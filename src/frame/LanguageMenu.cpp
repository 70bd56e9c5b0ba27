/*
 * Builds the language submenu from three fixed choices: following the system, or one of two
 * languages named in their own script. Each choice is a checkable action. The action that matches
 * the stored choice is checked when the menu is built. Picking a different choice writes it to the
 * settings and shows a note, in both languages, that it applies at the next start.
 */
#include "frame/LanguageMenu.h"

#include "app/SettingsStore.h"
#include "app/UiLanguage.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>

void AddLanguageMenu(QMenu& menu, CSettingsStore& settings, QWidget* window) {
    QMenu* languages = menu.addMenu(QCoreApplication::translate("LanguageMenu", "语言(&G)"));
    languages->setObjectName(QStringLiteral("LanguageMenu"));
    // A QActionGroup is exclusive by default, so checking one choice unchecks the others.
    auto* group = new QActionGroup(languages);
    const struct {
        LanguageChoice choice;
        QString text;
    } items[] = {
        {LanguageChoice::FollowSystem, QCoreApplication::translate("LanguageMenu", "跟随系统")},
        // Each language is offered under its own name, whatever the program speaks now.
        {LanguageChoice::Chinese, QStringLiteral("简体中文")},
        {LanguageChoice::English, QStringLiteral("English")},
    };
    const LanguageChoice current = ReadLanguageChoice(settings);
    for (const auto& item : items) {
        QAction* action = languages->addAction(item.text);
        action->setCheckable(true);
        action->setChecked(item.choice == current);
        group->addAction(action);
        // The lambda holds settings by reference, so the settings store must outlive the menu's
        // actions. The connection ends when window is destroyed.
        QObject::connect(action, &QAction::triggered, window, [&settings, window, choice = item.choice] {
            // Picking the choice already stored writes nothing and shows no note.
            if (choice == ReadLanguageChoice(settings)) {
                return;
            }
            WriteLanguageChoice(settings, choice);
            QMessageBox::information(window, QCoreApplication::translate("LanguageMenu", "语言"),
                                     QCoreApplication::translate("LanguageMenu",
                                                                 "新的语言在下次启动程序时生效。\n"
                                                                 "The new language takes effect the next time the "
                                                                 "program starts."));
        });
    }
}
