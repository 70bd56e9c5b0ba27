#pragma once

#include <QString>

class CSettingsStore;

// The folders in which the font, picture and batch file dialogs start, each a
// folder path ending with a separator. Until a file of its kind was chosen, the
// picture dialog starts in the user's Pictures folder (home when there is none)
// and the font and batch dialogs in home.
struct RememberedFolders {
    QString font;
    QString picture;
    QString batch;

    void Load(const CSettingsStore& store);
    void Save(CSettingsStore& store) const;
};

// The folder to remember after a file dialog returned chosenPath: the path, cut to
// 259 characters, without its last component and with a trailing separator.
QString FolderOfChosenPath(const QString& chosenPath);
