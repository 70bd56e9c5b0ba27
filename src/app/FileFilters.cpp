/*
 * Splits the pipe-separated list into text and pattern pairs and joins each pair as "text
 * (patterns)", with ";;" between pairs; for example "Pictures (*.bmp)|*.bmp;*.png|" gives
 * "Pictures (*.bmp *.png)".
 */
#include "app/FileFilters.h"

#include <QStringList>

QString DialogFilter(const QString& pipeSeparated) {
    const QStringList parts = pipeSeparated.split(QLatin1Char('|'));
    QStringList filters;
    // Pairs are read two at a time, so a final text with no patterns after it is dropped, and the
    // first empty text (the "||" that ends the list) stops the scan.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i].trimmed();
        if (text.isEmpty()) {
            break;
        }
        // The dialog shows the patterns in parentheses itself; a text that names them already loses its copy.
        if (text.endsWith(QLatin1Char(')')) && text.contains(QLatin1Char('('))) {
            text = text.left(text.lastIndexOf(QLatin1Char('('))).trimmed();
        }
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            // "*.*" needs a dot in the name, so files without an extension would be hidden; "*"
            // lists them too.
            if (pattern == QStringLiteral("*.*")) {
                pattern = QStringLiteral("*");
            }
        }
        filters.append(QStringLiteral("%1 (%2)").arg(text, patterns.join(QLatin1Char(' '))));
    }
    return filters.join(QStringLiteral(";;"));
}
