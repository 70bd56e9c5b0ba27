// The desktop program started in English: its own texts and Qt's are English,
// and no window or dialog shows Chinese but user data and font names.
#include "ShellTestSupport.h"
#include "SimTestSupport.h"

#include "app/SettingsStore.h"
#include "app/UiLanguage.h"
#include "bars/BarStatus.h"
#include "batch/BatchStepText.h"
#include "dialogs/DlgSendText.h"
#include "dialogs/DlgSetColor.h"
#include "fonts/DlgMakeFont.h"
#include "fonts/FontMaker.h"
#include "frame/App.h"
#include "frame/AppFrame.h"
#include "link/DevCommands.h"
#include "link/PortNames.h"
#include "link/SimulatorPorts.h"
#include "panes/MyList.h"
#include "panes/MyOutput.h"
#include "panes/TrafficScreenText.h"
#include "panes/TrafficTableModel.h"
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

// Same ranges as the catalogue test: CJK punctuation, ideographs from U+3400 to U+9FFF, and
// halfwidth and fullwidth forms.
const QRegularExpression kChinese(QStringLiteral("[\\x{3000}-\\x{303f}\\x{3400}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));

// Every text of the menu and its submenus.
void MenuTexts(const QMenu* menu, QStringList& texts) {
    // Recurses into every submenu, collecting each action's tooltip and status tip along with its
    // text.
    texts << menu->title();
    for (const QAction* action : menu->actions()) {
        texts << action->text() << action->toolTip() << action->statusTip();
        if (action->menu() != nullptr) {
            MenuTexts(action->menu(), texts);
        }
    }
}

// The texts a window shows: titles, labels, buttons, lists, menus, tool tips.
// Font names (a font box) and a language's own name in the language menu are
// shown as they are written.
QStringList ShownTexts(const QWidget* top) {
    // Starts from the window itself and every descendant, since findChildren searches recursively.
    QStringList texts{top->windowTitle()};
    QList<const QWidget*> widgets{top};
    for (const QWidget* child : top->findChildren<QWidget*>()) {
        widgets.append(child);
    }
    for (const QWidget* w : widgets) {
        // A font box and its direct children are skipped, because font families keep their own
        // names.
        if (qobject_cast<const QFontComboBox*>(w) != nullptr || qobject_cast<const QFontComboBox*>(w->parent())) {
            continue;
        }
        texts << w->toolTip() << w->statusTip();
        // Only top-level windows, docks and tool bars show a title, so other widgets' window
        // titles are ignored.
        if (w->isWindow() || qobject_cast<const QDockWidget*>(w) || qobject_cast<const QToolBar*>(w)) {
            texts << w->windowTitle();
        }
        // Each widget adds the texts of the first matching kind in this chain; a QFontComboBox
        // would reach the combo branch, which is why it is skipped above.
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
            // Only column 0 of the header and of top-level items is read, and child items are not.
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
            // The bar's own texts come through the menus of its actions.
            for (const QAction* action : bar->actions()) {
                MenuTexts(action->menu(), texts);
            }
        }
        for (const QAction* action : w->actions()) {
            texts << action->text() << action->toolTip();
        }
    }
    // Keeps only texts that contain Chinese, less the language menu's own name, so an empty result
    // means the window passed and anything else is the failure message.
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
    // Returns whether any dialog was inspected, so the caller can require that one appeared.
    bool seen = false;
    QTimer timer;
    // The timer fires only while open() spins an event loop, as a modal dialog's exec does. On the
    // first modal widget it stops, inspects and dismisses it, which ends that loop so open()
    // returns.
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
            // A modal widget that is not a QDialog is closed instead of rejected.
            modal->close();
        }
    });
    timer.start();
    open();
    // A window that stays open beside the main window (the batch editor) is shown without a modal loop.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        // Checked only after open() returned and only if no modal widget was seen; the first
        // visible non-modal dialog found is inspected and rejected.
        if (!seen && dialog != nullptr && dialog->isVisible() && !dialog->isModal()) {
            seen = true;
            inspect(dialog);
            dialog->reject();
        }
    }
    return seen;
}

} // namespace

// One application instance serves every test function, and they run in declaration order. Later
// functions rely on earlier ones: the log test needs the connection that connectResultIsEnglish
// makes.
class TestEnglish : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;
    // Holds the files MakeFile creates for the file-list test.
    QTemporaryDir m_files;
    std::unique_ptr<CApp> m_app;
    std::unique_ptr<CSimPty> m_sim;

    CAppFrame& Frame() { return *m_app->MainFrame(); }

    // Writes one byte so the file is not empty, and returns its full path; the file closes when
    // the QFile goes out of scope.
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
            // The store is flushed and destroyed at the end of this scope, so the choice is on
            // disk before the application is created.
            CSettingsStore settings;
            WriteLanguageChoice(settings, LanguageChoice::English);
            QVERIFY(settings.Flush());
        }
        m_app = std::make_unique<CApp>();
        QVERIFY(m_app->InitInstance({}));
        // The simulator starts after the application and is offered to the device bar under the
        // name "Simulator".
        m_sim = StartSimulator();
        UsePorts(Frame().DeviceBar(), {{QStringLiteral("Simulator"), m_sim->DevicePath()}});
    }

    void connectResultIsEnglish() {
        // Connects the shared frame; the connection stays open for the log test below.
        QVERIFY(Frame().Connect());
        QCOMPARE(Frame().StatusBar().Pane(0)->Text(),
                 QStringLiteral("Terminal connected; you can send it commands now"));
    }

    // A simulator's port remembered by the tool or a Chinese window is found by its English name.
    void simulatorNamesOfEitherLanguageFindTheListedPort() {
        // The English name carries the port id in parentheses: sim3 gives the name expected here.
        const QString english = SimulatorFriendlyName(QStringLiteral("sim3"));
        QCOMPARE(english, QStringLiteral("VKT-A Simulated Terminal (sim3)"));
        const QList<PortListEntry> ports = {{QStringLiteral("USB Serial (ttyUSB0)"), QStringLiteral("/dev/ttyUSB0")},
                                            {english, QStringLiteral("/run/vkt-lcd/sim3")}};
        // The Chinese form of the same name must resolve to the listed English entry and its
        // device path, and be searched first.
        for (const QString& name : {QStringLiteral("VKT-A 模拟终端 (sim3)"), english}) {
            const std::optional<ResolvedPort> resolved = ResolvePortName(name, ports);
            QVERIFY(resolved && resolved->listed);
            QCOMPARE(resolved->devicePath, QStringLiteral("/run/vkt-lcd/sim3"));
            QCOMPARE(PortSearchOrder(ports, name, {}).first().devicePath, QStringLiteral("/run/vkt-lcd/sim3"));
        }
        // A simulator name with nothing in its parentheses, and a name that is not a simulator's,
        // both come back unchanged.
        QCOMPARE(CurrentPortName(QStringLiteral("VKT-A 模拟终端 ()")), QStringLiteral("VKT-A 模拟终端 ()"));
        QCOMPARE(CurrentPortName(QStringLiteral("USB Serial (ttyUSB0)")), QStringLiteral("USB Serial (ttyUSB0)"));
    }

    void decodedTextsReadInEnglish_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("part"); // 0 name, 1 fields, 2 problem
        QTest::newRow("a name with its code") << "未知命令 1F" << "Unknown command 1F" << 0;
        QTest::newRow("information fields") << "版本=1.5，波特率=115200（代码 0A）"
                                            << "Version=1.5, Baud=115200 (code 0A)" << 1;
        QTest::newRow("a payload chunk") << "3/100，1024 字节" << "3/100, 1024 bytes" << 1;
        QTest::newRow("a terminal's text holding the separator and a label")
            << "X=0，Y=0，文字=\"a，颜色=b\"" << "X=0, Y=0, Text=\"a，颜色=b\"" << 1;
        // The expected count of 1 takes the singular "byte"; the received count carries no unit.
        QTest::newRow("the narrower of two forms") << "应为 1 字节，收到 3 字节" << "expected 1 byte, received 3" << 2;
        QTest::newRow("a label inside a problem") << "触摸模式=9 超出 0 … 4" << "Touch mode=9 is outside 0 … 4" << 2;
        // A problem text outside the decoder's vocabulary passes through untranslated.
        QTest::newRow("a note of the link's own") << "终端没有应答" << "终端没有应答" << 2;
    }

    void decodedTextsReadInEnglish() {
        QFETCH(QString, written);
        QFETCH(QString, shown);
        QFETCH(int, part);
        // part selects the decoder function: 0 names, 1 fields, any other value problems.
        const QString translated = part == 0   ? TrafficScreenName(written)
                                   : part == 1 ? TrafficScreenFields(written)
                                               : TrafficScreenProblem(written);
        QCOMPARE(translated, shown);
    }

    // The log's rows speak English on the screen; what is saved keeps the log's own words.
    void logRowsAreEnglishOnTheScreenOnly() {
        QVERIFY(Frame().IsConnected());
        const QString userText = QStringLiteral("你好世界");
        // Sends a text whose content is Chinese user data, then a colour command, so the log gains
        // rows where only the user's text may stay Chinese.
        QVERIFY(Frame().Workbench().DevCommands().ShowText({10, 20, {8, 16}, userText}));
        QVERIFY(Frame().Workbench().DevCommands().SetColor({0xFFFFFF, 0xFF0000}));
        CTrafficTableModel& model = Frame().Log().Model();
        // The rows are read after ShowPending is called on the model.
        model.ShowPending();
        QStringList chinese;
        QStringList names;
        QString textFields;
        QString savedTextLine;
        for (int row = 0; row < model.rowCount(); ++row) {
            for (int column : {CTrafficTableModel::Name, CTrafficTableModel::Fields}) {
                for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)}) {
                    const QString shown = model.index(row, column).data(role).toString();
                    // The user's own text is removed first, so only the program's words are
                    // checked.
                    if (QString(shown).remove(userText).contains(kChinese)) {
                        chinese << shown;
                    }
                }
            }
            const QString name = model.index(row, CTrafficTableModel::Name).data().toString();
            names << name;
            if (name == QLatin1String("Show text")) {
                textFields = model.index(row, CTrafficTableModel::Fields).data().toString();
                // TextLine is the row as it is saved: it must keep the Chinese name and fields
                // with fullwidth commas while the screen shows English.
                savedTextLine = model.TextLine(row);
            }
        }
        QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(QLatin1String(" | "))));
        QVERIFY2(names.contains(QLatin1String("Terminal information")) && names.contains(QLatin1String("Set colours")),
                 qPrintable(names.join(QLatin1String(" | "))));
        QCOMPARE(textFields, QStringLiteral("Font=8x16, X=10, Y=20, Text=\"%1\"").arg(userText));
        QVERIFY2(savedTextLine.contains(QStringLiteral("显示文字")) &&
                     savedTextLine.contains(QStringLiteral("字体=8x16，X=10，Y=20，文字=\"%1\"").arg(userText)),
                 qPrintable(savedTextLine));
        // The log's command filter lists the commands by their English names.
        auto* filter = Frame().findChild<QComboBox*>(QStringLiteral("LogCommandFilter"));
        QVERIFY(filter != nullptr);
        // The filter's item whose data is 0x02 is labelled with its code and English name.
        QCOMPARE(filter->itemText(filter->findData(0x02)), QStringLiteral("0x02 Clear screen"));
    }

    void logColumnTitlesFitTheirColumns() {
        // CutLogTitles lists any log title cut short in its column, and any entry fails the test.
        const QStringList cut = CutLogTitles(Frame().Log());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String(" | "))));
        const QTableView* table = Frame().Log().Table();
        const int nameWidth = table->columnWidth(CTrafficTableModel::Name);
        // The Name column must be wider than this English name measured in the table's own font.
        QVERIFY2(nameWidth > table->fontMetrics().horizontalAdvance(QStringLiteral("Query terminal information")),
                 qPrintable(QString::number(nameWidth)));
    }

    // QtTest runs cleanupTestCase after every test function, wherever it is declared; ExitInstance
    // is called with 0 and the application is then destroyed.
    void cleanupTestCase() {
        m_app->ExitInstance(0);
        m_app.reset();
    }

    void menuBarTitlesAreEnglish() {
        QStringList titles;
        for (const QAction* action : Frame().menuBar()->actions()) {
            titles << action->text();
        }
        // Mnemonic ampersands are part of the compared titles.
        QCOMPARE(titles, QStringList({"&File", "&View", "&Device", "&Batch", "&Help"}));
    }

    // The file list's result in the status bar, in its singular and plural form.
    void statusResultWithItsPlural() {
        // One new file gives the singular form and 1 added.
        Frame().FileList().AddListFiles({MakeFile("one.png")}, FileGroup::Picture);
        QCOMPARE(Frame().StatusBar().Pane(0)->Text(),
                 QStringLiteral("1 file selected: 1 added, 0 already in the list, 0 of unknown type"));
        // one.png is already listed, so two files selected give 1 added and 1 already in the list;
        // clearing afterwards keeps these files out of later tests.
        Frame().FileList().AddListFiles({MakeFile("two.png"), MakeFile("one.png")}, FileGroup::Picture);
        QCOMPARE(Frame().StatusBar().Pane(0)->Text(),
                 QStringLiteral("2 files selected: 1 added, 1 already in the list, 0 of unknown type"));
        Frame().FileList().ClearFileList();
    }

    void madeFontLibraryCountsItsMissingCharacters() {
        MadeFontLibrary library;
        library.family = QStringLiteral("Sans");
        library.missingGlyphs = 1;
        // One missing glyph selects the singular clause, three the plural.
        const QString one = MadeFontLibraryMessage("f_8x16.bin", library, {8, 16}, GlyphCharset::Ascii);
        QVERIFY2(one.endsWith(QLatin1String("; the font lacks 1 character, its glyph is blank")), qPrintable(one));
        library.missingGlyphs = 3;
        const QString three = MadeFontLibraryMessage("f_8x16.bin", library, {8, 16}, GlyphCharset::Ascii);
        QVERIFY2(three.endsWith(QLatin1String("; the font lacks 3 characters, their glyphs are blank")),
                 qPrintable(three));
    }

    void batchEndLineCountsItsSteps() {
        // A default summary; only the step count changes between the singular and plural line.
        const BATCHCMD::BatchRunSummary done;
        QCOMPARE(BATCHCMD::RunEndText(done, 1, false), QStringLiteral("Batch file done: 1 step"));
        QCOMPARE(BATCHCMD::RunEndText(done, 6, false), QStringLiteral("Batch file done: 6 steps"));
    }

    // Choosing a language keeps it for the next start and says so in both languages.
    void languageChoiceIsKeptForTheNextStart() {
        auto* languages = Frame().findChild<QMenu*>(QStringLiteral("LanguageMenu"));
        QVERIFY(languages != nullptr);
        QCOMPARE(languages->title(), QStringLiteral("Lan&guage"));
        // Index 2 is checked as the current English choice; index 1 stores Chinese and index 0
        // stores following the system, as the comparisons below show.
        QList<QAction*> items = languages->actions();
        QCOMPARE(items.size(), 3);
        QVERIFY(items[2]->isChecked());
        QString notice;
        QVERIFY(WithModal([&] { items[1]->trigger(); },
                          [&](QWidget* box) { notice = qobject_cast<QMessageBox*>(box)->text(); }));
        QVERIFY2(notice.contains(QStringLiteral("下次启动")) && notice.contains(QLatin1String("next time")),
                 qPrintable(notice));
        QCOMPARE(ReadLanguageChoice(Frame().Workbench().Settings()), LanguageChoice::Chinese);
        // The second notice is dismissed without inspection, and the stored choice stays at
        // following the system for the rest of the run.
        QVERIFY(WithModal([&] { items[0]->trigger(); }, [](QWidget*) {}));
        QCOMPARE(ReadLanguageChoice(Frame().Workbench().Settings()), LanguageChoice::FollowSystem);
        // The texts stay English until the next start.
        QCOMPARE(Frame().menuBar()->actions().first()->text(), QStringLiteral("&File"));
    }

    void mainWindowShowsNoChinese() {
        // Runs command 32824, after which no shown text of the main window may hold Chinese;
        // joining the texts makes a failure print them.
        Frame().ExecuteCommand(32824);
        QCOMPARE(ShownTexts(&Frame()).join(" | "), QString());
    }

    // Qt's own file dialog speaks the program's language, not the system's.
    void fileDialogButtonsAreEnglish() {
        QStringList buttons;
        QString title;
        // Command 32900 must open a QFileDialog; its buttons and every shown text are checked
        // inside the callback.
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
        // Sorted, so the button box's layout order does not matter; '&' sorts before 'C'.
        buttons.sort();
        QCOMPARE(buttons, QStringList({"&Open", "Cancel"}));
    }

    void dialogsOpenedFromTheWindowAreEnglish_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("title");
        QTest::newRow("make font library") << CDlgMakeFont::kCommandId << QStringLiteral("Make Font Library");
        // The batch editor is the non-modal window found by WithModal's second pass; its title
        // keeps the [*] marker, as windowTitle returns it.
        QTest::newRow("batch editor") << 32830 << QStringLiteral("Untitled[*] - Configure Batch File");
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
                                  // Selecting an item shows its page, so texts are collected again
                                  // for each command.
                                  tree->setCurrentItem(tree->topLevelItem(i));
                                  chinese << ShownTexts(dialog);
                              }
                          }));
        QCOMPARE(shownTitle, title);
        // Duplicates from repeated pages are removed, so a failure lists each text once.
        chinese.removeDuplicates();
        QCOMPARE(chinese, QStringList());
    }

    void aboutBoxIsEnglish() {
        QMenu* help = Frame().menuBar()->actions().last()->menu();
        QString title;
        QStringList chinese;
        // The about box comes from the help menu's last action.
        QVERIFY(WithModal([help] { help->actions().last()->trigger(); },
                          [&](QWidget* box) {
                              title = box->windowTitle();
                              chinese = ShownTexts(box);
                          }));
        QCOMPARE(title, QStringLiteral("About VKT-LCD"));
        QCOMPARE(chinese, QStringList());
    }
};

// Creates a QApplication and runs every private slot of TestEnglish.
QTEST_MAIN(TestEnglish)
#include "tst_english.moc"
