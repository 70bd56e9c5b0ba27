/*
 * Builds the help menu, whose actions each connect to a lambda tied to the host's window. The home
 * item forwards a command id to the host. The batch item opens one non-modal page per window,
 * rendered from a Markdown resource. The About item opens a modal rich-text box whose text comes
 * from AboutText, filled with the program name, the versions, the build date and the settings file
 * path.
 */
#include "home/HelpMenu.h"

#include "app/SettingsStore.h"
#include "resources/StringTable.h"
#include "workbench/FrameHost.h"
#include "workbench/Workbench.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Command id sent to the host by the home page item and by F1.
constexpr int kShowHomeId = 32824;

// The batch commands page beside the window, in the home page's colours; one window however often it is asked for.
void ShowBatchHelp(QWidget* window) {
    const QString name = QStringLiteral("batchHelp");
    // Searches only the window's direct children, by object name, so a later request reuses the
    // page built the first time.
    auto* page = window->findChild<QDialog*>(name, Qt::FindDirectChildrenOnly);
    if (page == nullptr) {
        page = new QDialog(window);
        page->setObjectName(name);
        page->setWindowTitle(QCoreApplication::translate("HelpMenu", "批处理命令"));
        auto* browser = new QTextBrowser(page);
        browser->setOpenExternalLinks(false);
        QFile text(QStringLiteral(":/help/batch-format.md"));
        // If the resource cannot be read, the page opens empty.
        if (text.open(QIODevice::ReadOnly)) {
            browser->setMarkdown(QString::fromUtf8(text.readAll()));
        }
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(browser);
        page->resize(760, 640);
    }
    // The page is not modal; raise and activateWindow bring a page that is already open to the
    // front.
    page->show();
    page->raise();
    page->activateWindow();
}

} // namespace

QString AboutText(const QString& settingsFile) {
    // %1 to %6 take the six arguments in order. Only the settings path is HTML-escaped, because
    // the box shows the text as rich text.
    return QCoreApplication::translate("HelpMenu", "<p><b>%1 V%2</b></p>"
                                                   "<p>VKT-A 彩色液晶终端的开发助手。</p>"
                                                   "<p>Qt 版本：%3（编译时 %4）<br>构建日期：%5</p>"
                                                   "<p>许可证：MIT</p>"
                                                   "<p>设置保存在：<br>%6</p>")
        .arg(LoadString(57344), QStringLiteral(VKT_VERSION), QString::fromLatin1(qVersion()),
             QStringLiteral(QT_VERSION_STR), QStringLiteral(__DATE__), settingsFile.toHtmlEscaped());
}

void AddHelpMenu(QMenuBar& bar, IFrameHost& host) {
    QWidget* window = &host.Window();
    QMenu* help = bar.addMenu(QCoreApplication::translate("HelpMenu", "帮助(&H)"));
    QAction* home = help->addAction(QCoreApplication::translate("HelpMenu", "主页(&H)"));
    home->setShortcut(QKeySequence(Qt::Key_F1));
    // With a window shortcut context, F1 works wherever the focus is inside this window.
    home->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(home, &QAction::triggered, window, [&host] { host.ExecuteCommand(kShowHomeId); });
    QAction* batch = help->addAction(QCoreApplication::translate("HelpMenu", "批处理命令(&B)"));
    QObject::connect(batch, &QAction::triggered, window, [window] { ShowBatchHelp(window); });
    help->addSeparator();
    QAction* about = help->addAction(QCoreApplication::translate("HelpMenu", "关于 VKT-LCD(&A)..."));
    QObject::connect(about, &QAction::triggered, window, [&host, window] {
        // The settings file name is read each time the box opens.
        QMessageBox box(QMessageBox::Information, QCoreApplication::translate("HelpMenu", "关于 VKT-LCD"),
                        AboutText(host.Workbench().Settings().Settings().fileName()), QMessageBox::Ok, window);
        box.setIconPixmap(window->windowIcon().pixmap(48, 48));
        box.setTextFormat(Qt::RichText);
        box.exec();
    });
}
