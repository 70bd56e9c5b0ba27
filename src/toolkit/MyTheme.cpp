/*
 * Supplies the program's icons from its SVG resources, cached by name, and sets the
 * application-wide font and look. ApplyApplicationFont keeps the platform font's families and
 * appends installed CJK families after them. ApplyApplicationStyle installs the Fusion style
 * wrapped in CDeferredIconStyle, then one style sheet for the main window's bars, menus, tabs,
 * lists and progress bars.
 */
#include "toolkit/MyTheme.h"

#include "toolkit/DeferredIconStyle.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QStyleFactory>

QIcon CMyTheme::Icon(const QString& name) {
    // The cache lives for the whole run and is never emptied, so each name's QIcon is built on its
    // first request and returned from the hash afterwards; for example, Icon("drop-arrow") reads
    // ":/icons/drop-arrow.svg" only once.
    static QHash<QString, QIcon> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        it = cache.insert(name, QIcon(QStringLiteral(":/icons/%1.svg").arg(name)));
    }
    return *it;
}

void CMyTheme::ApplyApplicationFont() {
    QFont font = QApplication::font();
    // These go after the platform's own families, in this order, so they only supply glyphs the
    // earlier families lack.
    const QStringList cjk = {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                             QStringLiteral("Source Han Sans SC")};
    const QStringList installed = QFontDatabase::families();
    QStringList families = font.families();
    for (const QString& family : cjk) {
        // A family that is not installed is skipped, and one already in the list is not added
        // again, so repeated calls leave the list unchanged.
        if (installed.contains(family) && !families.contains(family)) {
            families.append(family);
        }
    }
    font.setFamilies(families);
    QApplication::setFont(font);
}

void CMyTheme::ApplyApplicationStyle() {
    // If Fusion cannot be created, the platform's default style stays in place; the style sheet
    // below is applied either way.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(new CDeferredIconStyle(fusion));
    }
    // The blue #2d6cdf matches CMyTheme::Accent(). The QToolButton#DropDownArrow rule matches the
    // object name that CMyToolBar::AddDropDownArrow gives its arrows and strips their padding, so
    // renaming either side undoes that rule.
    qApp->setStyleSheet(QStringLiteral(R"(
QMainWindow { background: #eef1f5; }
QMainWindow::separator { background: #d5dbe3; width: 4px; height: 4px; }
QMenuBar { background: #f7f9fb; border-bottom: 1px solid #dde2e8; padding: 1px 2px; }
QMenuBar::item { padding: 4px 10px; border-radius: 4px; background: transparent; }
QMenuBar::item:selected { background: #dde8f7; color: #10243f; }
QMenu { background: #ffffff; border: 1px solid #c3ccd8; padding: 4px 0; }
QMenu::item { padding: 5px 28px 5px 28px; }
QMenu::item:selected { background: #2d6cdf; color: #ffffff; }
QMenu::item:disabled { color: #9aa5b3; }
QMenu::separator { height: 1px; background: #e2e6ec; margin: 4px 10px; }
QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfcfd, stop:1 #eaeef3);
           border: none; border-bottom: 1px solid #d3d9e1; padding: 2px 4px; spacing: 2px; }
QToolBar::separator { background: #cfd6df; width: 1px; margin: 6px 5px; }
QToolButton { border: 1px solid transparent; border-radius: 4px; padding: 2px 4px; color: #1e2a3a; }
QToolButton:hover { background: #e3ecf9; border-color: #b6cbea; }
QToolButton:pressed { background: #cddcf3; border-color: #8fb0e0; }
QToolButton:checked { background: #d6e4f8; border-color: #7fa5dd; }
QToolButton:disabled { color: #a2acb8; }
QToolButton#DropDownArrow { padding: 0px; }
QStatusBar { background: #e9edf2; border-top: 1px solid #d3d9e1; }
QStatusBar::item { border: none; }
QDockWidget { border: none; }
QTabWidget::pane { border: none; border-top: 1px solid #d3d9e1; }
QTabBar::tab { background: #e4e9ef; color: #4a5666; padding: 5px 16px; border: 1px solid #d3d9e1;
               border-bottom: none; border-top-left-radius: 4px; border-top-right-radius: 4px; margin-right: 2px; }
QTabBar::tab:selected { background: #ffffff; color: #10243f; border-top: 2px solid #2d6cdf; }
QTreeWidget, QListWidget { background: #ffffff; alternate-background-color: #f6f8fb; }
QTreeWidget::item { padding: 3px 2px; }
QTreeWidget::item:selected, QListWidget::item:selected { background: #2d6cdf; color: #ffffff; }
QComboBox { padding: 2px 6px; }
QProgressBar { border: 1px solid #b6c2d1; border-radius: 4px; background: #ffffff; height: 14px; }
QProgressBar::chunk { background: #2d6cdf; border-radius: 3px; }
)"));
}
