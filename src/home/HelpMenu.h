#pragma once

#include <QString>

class IFrameHost;
class QMenuBar;

// The text of the About box: the program's name and version, the Qt version,
// the build's date, the licence and the file that keeps the settings.
QString AboutText(const QString& settingsFile);

// Adds the "帮助(&H)" menu at the end of the window's menu bar: the home page
// (also on F1), the page that describes the batch commands and the About box.
void AddHelpMenu(QMenuBar& bar, IFrameHost& host);
