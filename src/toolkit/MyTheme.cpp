#include "toolkit/MyTheme.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QHash>

QIcon CMyTheme::Icon(const QString& name) {
    static QHash<QString, QIcon> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        it = cache.insert(name, QIcon(QStringLiteral(":/icons/%1.svg").arg(name)));
    }
    return *it;
}

void CMyTheme::ApplyApplicationFont() {
    QFont font = QApplication::font();
    const QStringList cjk = {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                             QStringLiteral("Source Han Sans SC")};
    const QStringList installed = QFontDatabase::families();
    QStringList families = font.families();
    for (const QString& family : cjk) {
        if (installed.contains(family) && !families.contains(family)) {
            families.append(family);
        }
    }
    font.setFamilies(families);
    QApplication::setFont(font);
}
