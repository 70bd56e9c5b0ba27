/*
 * CReportRelay passes each report to the target set through SetTarget and drops it while no target
 * is set. CWorkbench connects the link, traffic recorder, slot catalogue, device commands and
 * upload monitor in its constructor, then detaches them from the link in its destructor.
 */
#include "workbench/Workbench.h"

#include "app/SettingsStore.h"

void CReportRelay::ShowResultText(ResultKind kind, const QString& text) {
    if (m_target != nullptr) {
        m_target->ShowResultText(kind, text);
    }
}

void CReportRelay::SetPaneProgress(int percent, const QString& text) {
    if (m_target != nullptr) {
        m_target->SetPaneProgress(percent, text);
    }
}

void CReportRelay::BeginWait() {
    if (m_target != nullptr) {
        m_target->BeginWait();
    }
}

void CReportRelay::EndWait() {
    if (m_target != nullptr) {
        m_target->EndWait();
    }
}

void CReportRelay::RepaintMainWindow() {
    if (m_target != nullptr) {
        m_target->RepaintMainWindow();
    }
}

CWorkbench::CWorkbench(CSettingsStore& settings, CRecentFileList& recentFiles, const QString& slotCache)
    : m_settings(settings), m_recentFiles(recentFiles), m_link(protocol::LoadProtocolConstants(settings.Settings())),
      m_trafficRecorder(m_link.Constants()), m_slotCatalogue(m_link, slotCache), m_devCommands(m_link, m_reporter),
      m_uploadMonitor(nullptr) {
    m_devCommands.SetSlotCatalogue(&m_slotCatalogue);
    m_link.SetUploadMonitor(&m_uploadMonitor);
    // Every record the link sends to the recorder is also appended to the traffic log.
    m_trafficRecorder.AddConsumer([this](const TrafficRecord& record) { m_trafficLog.Append(record); });
    m_link.SetTrafficSink(&m_trafficRecorder);
}

CWorkbench::~CWorkbench() {
    // The link's pointers to these members are cleared in the destructor body, which runs before
    // any member is destroyed.
    m_link.SetTrafficSink(nullptr);
    m_link.SetUploadMonitor(nullptr);
}

void CWorkbench::AttachWindow(QWidget* window, IResultReporter* reporter) {
    m_uploadMonitor.SetWindow(window);
    // Passing a null reporter detaches the relay, after which reports are dropped.
    m_reporter.SetTarget(reporter);
}

void CWorkbench::LoadSettings() {
    m_recentBatchFiles.ReadList(m_settings);
    m_folders.Load(m_settings);
}

void CWorkbench::SaveSettings() {
    m_recentBatchFiles.WriteList(m_settings);
    m_folders.Save(m_settings);
}
