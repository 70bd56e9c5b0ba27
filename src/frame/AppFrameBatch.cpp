// The run-batch command of the main window.
#include "frame/AppFrame.h"

#include "app/FileFilters.h"
#include "batch/BatchFileDialogs.h"
#include "batch/BatchRun.h"

#include <QFileDialog>

void CAppFrame::RunBatchFile(const QString& path) {
    QString file = path;
    if (file.isEmpty()) {
        file = QFileDialog::getOpenFileName(this, QString(), m_folders.batch, BATCHCMD::BatchFileFilter());
        if (file.isEmpty()) {
            return;
        }
        m_folders.batch = FolderOfChosenPath(file);
    }
    if (!IsConnected() && !Connect()) {
        return;
    }
    BATCHCMD::BatchRunState state;
    BATCHCMD::CBatchFileAlertBox alerts(this);
    if (!BATCHCMD::LoadBatchFile(state.list, file, m_link, alerts, *this)) {
        return;
    }
    BATCHCMD::RunBatch(*this, state);
    // Whatever the run's outcome, the file loaded and belongs among the recent ones.
    m_recentBatchFiles.Add(file);
}
