// The run-batch command of the main window.
#include "frame/AppFrame.h"

#include "app/FileFilters.h"
#include "batch/BatchFileDialogs.h"
#include "batch/BatchRun.h"
#include "workbench/Workbench.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

void CAppFrame::RunBatchFile(const QString& path) {
    RememberedFolders& folders = m_bench.Folders();
    QString file = path;
    if (file.isEmpty()) {
        file = QFileDialog::getOpenFileName(this, QString(), folders.batch, BATCHCMD::BatchFileFilter());
        if (file.isEmpty()) {
            return;
        }
        folders.batch = FolderOfChosenPath(file);
    }
    // A file named on the command line or in the recent list may be gone since.
    if (!QFileInfo::exists(file)) {
        ShowResultText(
            ResultKind::Failure,
            QCoreApplication::translate("AppFrameBatch", "找不到批处理文件 %1").arg(QDir::toNativeSeparators(file)));
        return;
    }
    if (!IsConnected() && !Connect()) {
        return;
    }
    BATCHCMD::BatchRunState state;
    BATCHCMD::CBatchFileAlertBox alerts(this);
    if (!BATCHCMD::LoadBatchFileToRun(state.list, file, m_bench.Link(), alerts, *this)) {
        return;
    }
    BATCHCMD::RunBatch(*this, state);
    // Whatever the run's outcome, the file loaded and belongs among the recent ones.
    m_bench.RecentBatchFiles().Add(file);
}
