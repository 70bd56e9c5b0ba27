#pragma once

#include "app/RecentFileList.h"
#include "app/RememberedFolders.h"
#include "app/ResultReporter.h"
#include "link/BulkSendMonitor.h"
#include "link/DevCommands.h"
#include "link/DevLink.h"
#include "link/SlotCatalogue.h"
#include "link/TrafficLog.h"
#include "link/TrafficRecorder.h"

class CSettingsStore;
class QWidget;

// Passes every report on to the window that shows them; reports made while no
// window is set (start-up, shut-down) go nowhere.
class CReportRelay : public IResultReporter {
public:
    void SetTarget(IResultReporter* target) { m_target = target; }
    void ShowResultText(ResultKind kind, const QString& text) override;
    void SetPaneProgress(int percent, const QString& text) override;
    void BeginWait() override;
    void EndWait() override;
    void RepaintMainWindow() override;

private:
    IResultReporter* m_target = nullptr;
};

// What the program works with, apart from its windows: the terminal link and its
// commands, the log of its traffic, the settings store, the remembered folders, the
// recent file and batch lists, the upload monitor and where results are reported.
// The application makes one and hands it to the main window, which hands it to the
// views, bars, panes and dialogs. The settings store and the recent file list
// belong to the application, which writes them once the windows are gone.
class CWorkbench {
public:
    // slotCache: where what was stored in each terminal's slots is kept.
    CWorkbench(CSettingsStore& settings, CRecentFileList& recentFiles,
               const QString& slotCache = CSlotCatalogue::DefaultFolder());
    ~CWorkbench();
    CWorkbench(const CWorkbench&) = delete;
    CWorkbench& operator=(const CWorkbench&) = delete;

    CDevLink& Link() { return m_link; }
    bool IsConnected() const { return m_link.IsConnected(); }
    CDevCommands& DevCommands() { return m_devCommands; }
    // What this program stored in the connected terminal's picture slots.
    CSlotCatalogue& SlotCatalogue() { return m_slotCatalogue; }
    CSettingsStore& Settings() { return m_settings; }
    RememberedFolders& Folders() { return m_folders; }
    CRecentFileList& RecentFiles() { return m_recentFiles; }
    CMyRecentBatchFiles& RecentBatchFiles() { return m_recentBatchFiles; }
    // Runs the progress dialog of every upload; the views follow its progress signals.
    CBulkSendMonitor& UploadMonitor() { return m_uploadMonitor; }
    IResultReporter& Reporter() { return m_reporter; }
    // The link's traffic: the recorder is the link's sink and fills the log's ring.
    CTrafficRecorder& TrafficRecorder() { return m_trafficRecorder; }
    CTrafficLog& TrafficLog() { return m_trafficLog; }

    // The main window: shows the reports and owns the upload dialogs; nullptr when it goes.
    void AttachWindow(QWidget* window, IResultReporter* reporter);
    // The recent batch files and the remembered folders.
    void LoadSettings();
    void SaveSettings();

private:
    CSettingsStore& m_settings;
    CRecentFileList& m_recentFiles;
    CReportRelay m_reporter;
    CDevLink m_link;
    CTrafficRecorder m_trafficRecorder;
    CTrafficLog m_trafficLog;
    CSlotCatalogue m_slotCatalogue;
    CDevCommands m_devCommands;
    RememberedFolders m_folders;
    CMyRecentBatchFiles m_recentBatchFiles;
    CBulkSendMonitor m_uploadMonitor;
};
