/*
 * Builds the recent batch table's HTML and splices HTML into a page's raw text by element id,
 * using regular expressions rather than a parsed document. FindElement finds the first opening tag
 * whose id attribute holds the given value in double quotes. It then walks forward, counting
 * opening and closing tags of the same name, until the depth falls back to zero. SetInnerHtml
 * replaces the text between that opening tag and its matching close, and InnerHtml returns that
 * text.
 */
#include "home/RecentBatchTable.h"

#include "app/RecentFileList.h"

#include <QRegularExpression>

namespace {

// Row i of the table. Browsers accept attributes that follow a closing quote without a blank.
constexpr const char* kRowFormat =
    "<TR><TD class=\"FileList\" id=\"%1\"onmouseover=\"this.style.borderColor='#0099FF'\""
    "onmouseout=\"this.style.borderColor='window'\"title=\"%2 %3\">%4</TD>"
    "<TD class=\"FileListDel\" id=\"%1\"onmouseover=\"this.style.color='blue'\""
    "onmouseout=\"this.style.color=''\">%5</TD></TR>";

// Where the element with this id starts and where its content begins and ends;
// false when the page has no such element with a closing tag.
bool FindElement(const QString& page, const QString& id, qsizetype& contentStart, qsizetype& contentEnd) {
    // The id is escaped so that characters such as '.' match literally. Only a double-quoted id
    // value is found, and only the first matching tag in the page counts.
    const QRegularExpression open(
        QStringLiteral("<([A-Za-z][A-Za-z0-9]*)\\b[^>]*\\bid\\s*=\\s*\"%1\"[^>]*>").arg(QRegularExpression::escape(id)),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = open.match(page);
    if (!match.hasMatch()) {
        return false;
    }
    const QString tag = match.captured(1);
    const QRegularExpression close(QStringLiteral("</%1\\s*>").arg(tag), QRegularExpression::CaseInsensitiveOption);
    // The \b keeps other tags out of the count: for tag TD, "<TDX" does not match, but "<TD " and
    // "<TD>" do.
    const QRegularExpression nestedOpen(QStringLiteral("<%1\\b").arg(tag), QRegularExpression::CaseInsensitiveOption);
    contentStart = match.capturedEnd();
    // Elements of the same tag may nest inside it; the matching close tag ends it.
    qsizetype from = contentStart;
    // Trace for a DIV whose content is "<DIV>a</DIV>". The inner open comes before the first
    // close, so depth goes to 2. That close brings it to 1, and the outer close brings it to 0
    // with contentEnd at its start.
    int depth = 1;
    while (depth > 0) {
        const QRegularExpressionMatch nextClose = close.match(page, from);
        if (!nextClose.hasMatch()) {
            // An unclosed element fails. contentStart may already be set, but neither caller uses
            // it after a false return.
            return false;
        }
        const QRegularExpressionMatch nextOpen = nestedOpen.match(page, from);
        if (nextOpen.hasMatch() && nextOpen.capturedStart() < nextClose.capturedStart()) {
            ++depth;
            from = nextOpen.capturedEnd();
        } else {
            --depth;
            from = nextClose.capturedEnd();
            // Overwritten at every close; the one kept belongs to the close that brings the depth
            // to zero.
            contentEnd = nextClose.capturedStart();
        }
    }
    return true;
}

} // namespace

QString RecentBatchTableHtml(const CRecentFileList& list, const QString& currentFolder, const QString& openWord,
                             const QString& removeWord) {
    QString html = QStringLiteral("<TABLE border=0 cols=2 width=100%>\n");
    for (int i = 0; i < list.Size(); ++i) {
        // The loop stops at the first empty display name, so later entries are not shown even when
        // they have names.
        const QString name = list.DisplayName(i, currentFolder);
        if (name.isEmpty()) {
            break;
        }
        // Multi-argument arg fills all placeholders in one pass, so a "%4" inside a path is not
        // substituted again. %1, the row index, fills both cells' id.
        html += QString::fromLatin1(kRowFormat)
                    .arg(QString::number(i), openWord, list.FullPath(i).toHtmlEscaped(), name.toHtmlEscaped(),
                         removeWord);
    }
    html += QStringLiteral("</TABLE>");
    return html;
}

bool SetInnerHtml(QString& page, const QString& id, const QString& html) {
    qsizetype start = 0;
    qsizetype end = 0;
    if (!FindElement(page, id, start, end)) {
        return false;
    }
    // end is never before start, because FindElement takes the close from after the opening tag.
    page.replace(start, end - start, html);
    return true;
}

QString InnerHtml(const QString& page, const QString& id) {
    qsizetype start = 0;
    qsizetype end = 0;
    if (!FindElement(page, id, start, end)) {
        return QString();
    }
    return page.mid(start, end - start);
}
