#pragma once

#include <QString>

class CRecentFileList;

// The HTML table of the home page's recent batch files: one row per used entry,
// newest first. Each row's first cell shows the display name relative to
// currentFolder, with "openWord" and the full path as its tooltip; the second
// cell shows removeWord. Both cells carry the entry's index as their id. Paths
// are written with &, <, > and " as character references, so they show as they are.
QString RecentBatchTableHtml(const CRecentFileList& list, const QString& currentFolder, const QString& openWord,
                             const QString& removeWord);

// Replaces the content of the element whose id attribute equals id (letter case
// ignored) in the page's HTML text. False, with the page unchanged, when no such element exists.
bool SetInnerHtml(QString& page, const QString& id, const QString& html);

// The content of that element, or a null string when there is none.
QString InnerHtml(const QString& page, const QString& id);
