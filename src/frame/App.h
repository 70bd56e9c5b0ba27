#pragma once

#include "app/RecentFileList.h"
#include "frame/DocBase.h"
#include "pictures/AppImage.h"
#include "toolkit/CommandTarget.h"

#include <QStringList>

#include <memory>

class CAppFrame;
class CSettingsStore;
class CWorkbench;

// The application object: starts the services the program needs, creates the
// workbench and the main window on it, opens files given by path, and writes the recent file list at the end.
class CApp : public CCommandTarget {
public:
    CApp();
    ~CApp() override;
    CApp(const CApp&) = delete;
    CApp& operator=(const CApp&) = delete;

    // The one application object of the run, nullptr before it exists.
    static CApp* Instance();

    // Runs the start-up sequence and shows the main window, then opens each path
    // given. False when the program must end.
    bool InitInstance(const QStringList& paths);
    // Destroys the main window (which saves its settings) and the workbench, then
    // writes the recent file list. Returns the exit code to use.
    int ExitInstance(int exitCode);

    // Opens a file in the file list: pictures in the picture group, anything else
    // in the font group. False when there is no main window.
    bool OpenDocument(const QString& path);

    CAppFrame* MainFrame() const { return m_frame.get(); }
    CAppImage& Image() { return m_image; }
    CSettingsStore* Settings() const { return m_settings.get(); }
    CRecentFileList& RecentFiles() { return m_recentFiles; }

private:
    void RegisterHandlers();

    CAppImage m_image;
    std::unique_ptr<CSettingsStore> m_settings;
    CRecentFileListMenu m_recentFiles;
    CMyDocBase m_document;
    std::unique_ptr<CWorkbench> m_bench;
    std::unique_ptr<CAppFrame> m_frame;
};
