// The desktop program started in English: its own texts and Qt's are English,
// and no window or dialog shows Chinese but user data and font names.
#include "ShellTestSupport.h"
#include "SimTestSupport.h"

#include "app/SettingsStore.h"
#include "app/UiLanguage.h"
#include "bars/BarStatus.h"
#include "dialogs/DlgSendText.h"
#include "dialogs/DlgSetColor.h"
#include "fonts/DlgMakeFont.h"
#include "fonts/FontMaker.h"
#include "frame/App.h"
#include "frame/AppFrame.h"
#include "panes/MyList.h"
#include "workbench/Workbench.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QFontComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QRegularExpression kChinese(QStringLiteral("[\\x{3000}-\\x{303f}\\x{3400}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));

// Every text of the menu and its submenus.
void MenuTexts(const QMenu* menu, QStringList& texts) {
    texts << menu->title();
    for (const QAction* action : menu->actions()) {
        texts << action->text() << action->toolTip() << action->statusTip();
        if (action->menu() != nullptr) {
            MenuTexts(action->menu(), texts);
        }
    }
}

// The texts a window shows: titles, labels, buttons, lists, menus, tool tips.
// Font names (a font box), the log's command names and a language's own name in
// the language menu are shown as they are written.
QStringList ShownTexts(const QWidget* top) {
    QStringList texts{top->windowTitle()};
    QList<const QWidget*> widgets{top};
    for (const QWidget* child : top->findChildren<QWidget*>()) {
        widgets.append(child);
    }
    for (const QWidget* w : widgets) {
        if (qobject_cast<const QFontComboBox*>(w) != nullptr || qobject_cast<const QFontComboBox*>(w->parent())) {
            continue;
        }
        // The log's command filter names the commands in the log's own words,
        // which saved logs keep in every language.
        if (w->objectName() == QLatin1String("LogCommandFilter") ||
            (w->parent() != nullptr && w->parent()->objectName() == QLatin1String("LogCommandFilter"))) {
            continue;
        }
        texts << w->toolTip() << w->statusTip();
        if (w->isWindow() || qobject_cast<const QDockWidget*>(w) || qobject_cast<const QToolBar*>(w)) {
            texts << w->windowTitle();
        }
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            texts << label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            texts << button->text();
        } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
            texts << group->title();
        } else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i) {
                texts << combo->itemText(i);
            }
        } else if (const auto* tree = qobject_cast<const QTreeWidget*>(w)) {
            texts << tree->headerItem()->text(0);
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                texts << tree->topLevelItem(i)->text(0) << tree->topLevelItem(i)->toolTip(0);
            }
        } else if (const auto* list = qobject_cast<const QListWidget*>(w)) {
            for (int i = 0; i < list->count(); ++i) {
                texts << list->item(i)->text() << list->item(i)->toolTip();
            }
        } else if (const auto* browser = qobject_cast<const QTextBrowser*>(w)) {
            texts << browser->toPlainText();
        } else if (const auto* bar = qobject_cast<const QMenuBar*>(w)) {
            for (const QAction* action : bar->actions()) {
                MenuTexts(action->menu(), texts);
            }
        }
        for (const QAction* action : w->actions()) {
            texts << action->text() << action->toolTip();
        }
    }
    QStringList chinese;
    for (const QString& text : texts) {
        if (text.contains(kChinese) && text != QStringLiteral("简体中文")) {
            chinese << text;
        }
    }
    return chinese;
}

// Runs open, which shows a modal dialog; inspect sees the dialog, which is then rejected.
bool WithModal(const std::function<void()>& open, const std::function<void(QWidget*)>& inspect) {
    bool seen = false;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return;
        }
        timer.stop();
        seen = true;
        inspect(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    });
    timer.start();
    open();
    return seen;
}

} // namespace

class TestEnglish : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;
    QTemporaryDir m_files;
    std::unique_ptr<CApp> m_app;
    std::unique_ptr<CSimPty> m_sim;

    CAppFrame& Frame() { return *m_app->MainFrame(); }

    QString MakeFile(const QString& name) {
        QFile file(m_files.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write("x");
        return file.fileName();
    }

private Q_SLOTS:
    // The tests run under LC_ALL=C.UTF-8, which is Chinese: English comes from the choice in the settings.
    void initTestCase() {
        IsolateSettings(m_settingsDir);
        {
            CSettingsStore settings;
            WriteLanguageChoice(settings, LanguageChoice::English);
            QVERIFY(settings.Flush());
        }
        m_app = std::make_unique<CApp>();
        QVERIFY(m_app->InitInstance({}));
        m_sim = StartSimulator();
        UsePorts(Frame().DeviceBar(), {{QStringLiteral("Simulator"), m_sim->DevicePath()}});
    }

    void connectResultIsEnglish() {
        QVERIFY(Frame().Connect());
        QCOMPARE(Frame().StatusBar().Pane(0)->Text(),
                 QStringLiteral("Terminal connected; you can send it commands now"));
    }

    void cleanupTestCase() {
        m_app->ExitInstance(0);
        m_app.reset();
    }

    void menuBarTitlesAreEnglish() {
        QStringList titles;
        for (const QAction* action : Frame().menuBar()->actions()) {
            titles << action->text();
        }
        QCOMPARE(titles, QStringList({"&File", "&View", "&Device", "&Batch", "&Help"}));
    }

    // The file list's result in the status bar, in its singular and plural form.
    void statusResultWithItsPlural() {
        Frame().FileList().AddListFiles({MakeFile("one.png")}, FileGroup::Picture);
        QCOMPARE(Frame().StatusBar().Pane(0)->Text(),
                 QStringLiteral("1 file selected: 1 added, 0 already in the list, 0 of unknown type"));
        Frame().FileList().AddListFiles({MakeFile("two.png"), MakeFile("one.png")}, FileGroup::Picture);
        QCOMPARE(Frame().StatusBar().Pane(0)->Text(),
                 QStringLiteral("2 files selected: 1 added, 1 already in the list, 0 of unknown type"));
        Frame().FileList().ClearFileList();
    }

    void madeFontLibraryCountsItsMissingCharacters() {
        MadeFontLibrary library;
        library.family = QStringLiteral("Sans");
        library.missingGlyphs = 1;
        const QString one = MadeFontLibraryMessage("f_8x16.bin", library, {8, 16}, GlyphCharset::Ascii);
        QVERIFY2(one.endsWith(QLatin1String("; the font lacks 1 character, its glyph is blank")), qPrintable(one));
        library.missingGlyphs = 3;
        const QString three = MadeFontLibraryMessage("f_8x16.bin", library, {8, 16}, GlyphCharset::Ascii);
        QVERIFY2(three.endsWith(QLatin1String("; the font lacks 3 characters, their glyphs are blank")),
                 qPrintable(three));
    }

    // Choosing a language keeps it for the next start and says so in both languages.
    void languageChoiceIsKeptForTheNextStart() {
        auto* languages = Frame().findChild<QMenu*>(QStringLiteral("LanguageMenu"));
        QVERIFY(languages != nullptr);
        QCOMPARE(languages->title(), QStringLiteral("Lan&guage"));
        QList<QAction*> items = languages->actions();
        QCOMPARE(items.size(), 3);
        QVERIFY(items[2]->isChecked());
        QString notice;
        QVERIFY(WithModal([&] { items[1]->trigger(); },
                          [&](QWidget* box) { notice = qobject_cast<QMessageBox*>(box)->text(); }));
        QVERIFY2(notice.contains(QStringLiteral("下次启动")) && notice.contains(QLatin1String("next time")),
                 qPrintable(notice));
        QCOMPARE(ReadLanguageChoice(Frame().Workbench().Settings()), LanguageChoice::Chinese);
        QVERIFY(WithModal([&] { items[0]->trigger(); }, [](QWidget*) {}));
        QCOMPARE(ReadLanguageChoice(Frame().Workbench().Settings()), LanguageChoice::FollowSystem);
        // The texts stay English until the next start.
        QCOMPARE(Frame().menuBar()->actions().first()->text(), QStringLiteral("&File"));
    }

    void mainWindowShowsNoChinese() {
        Frame().ExecuteCommand(32824);
        QCOMPARE(ShownTexts(&Frame()).join(" | "), QString());
    }

    // Qt's own file dialog speaks the program's language, not the system's.
    void fileDialogButtonsAreEnglish() {
        QStringList buttons;
        QString title;
        QVERIFY(WithModal([this] { Frame().ExecuteCommand(32900); },
                          [&](QWidget* dialog) {
                              title = dialog->windowTitle();
                              for (const QAbstractButton* b : dialog->findChild<QDialogButtonBox*>()->buttons()) {
                                  buttons << b->text();
                              }
                              QVERIFY(qobject_cast<QFileDialog*>(dialog) != nullptr);
                              QCOMPARE(ShownTexts(dialog), QStringList());
                          }));
        QVERIFY(!title.contains(kChinese));
        buttons.sort();
        QCOMPARE(buttons, QStringList({"&Open", "Cancel"}));
    }

    void dialogsOpenedFromTheWindowAreEnglish_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("title");
        QTest::newRow("make font library") << CDlgMakeFont::kCommandId << QStringLiteral("Make Font Library");
        QTest::newRow("batch editor") << 32830 << QStringLiteral("Configure Batch File");
        QTest::newRow("clock") << 32854 << QStringLiteral("Clock");
        QTest::newRow("backlight") << 32855 << QStringLiteral("Backlight");
        QTest::newRow("touch") << 32856 << QStringLiteral("Touch");
        QTest::newRow("terminal baud rate") << 32853 << QStringLiteral("Terminal Baud Rate");
        QTest::newRow("save picture") << 32858 << QStringLiteral("Save Picture");
        QTest::newRow("browse pictures") << 32859 << QStringLiteral("Browse Pictures");
        QTest::newRow("send text") << CDlgSendText::kCommandId << QStringLiteral("Send Text");
        QTest::newRow("text colours") << CDlgSetColor::kCommandId << QStringLiteral("Text Colours");
    }

    void dialogsOpenedFromTheWindowAreEnglish() {
        QFETCH(int, command);
        QFETCH(QString, title);
        QString shownTitle;
        QStringList chinese;
        QVERIFY(WithModal([&] { Frame().ExecuteCommand(command); },
                          [&](QWidget* dialog) {
                              shownTitle = dialog->windowTitle();
                              chinese = ShownTexts(dialog);
                              // Each batch command's page, picked in the list of available commands.
                              auto* tree = dialog->findChild<QTreeWidget*>();
                              for (int i = 0; tree != nullptr && i < tree->topLevelItemCount(); ++i) {
                                  tree->setCurrentItem(tree->topLevelItem(i));
                                  chinese << ShownTexts(dialog);
                              }
                          }));
        QCOMPARE(shownTitle, title);
        chinese.removeDuplicates();
        QCOMPARE(chinese, QStringList());
    }

    void aboutBoxIsEnglish() {
        QMenu* help = Frame().menuBar()->actions().last()->menu();
        QString title;
        QStringList chinese;
        QVERIFY(WithModal([help] { help->actions().last()->trigger(); },
                          [&](QWidget* box) {
                              title = box->windowTitle();
                              chinese = ShownTexts(box);
                          }));
        QCOMPARE(title, QStringLiteral("About VKT-LCD"));
        QCOMPARE(chinese, QStringList());
    }
};

QTEST_MAIN(TestEnglish)
#include "tst_english.moc"
