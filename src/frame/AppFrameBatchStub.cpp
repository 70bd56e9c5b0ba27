#include "frame/AppFrame.h"

#include "app/FileFilters.h"
#include "resources/StringTable.h"

#include <QFileDialog>

// Stand-in until the batch runner is merged: choose the file, then list it as the runner does after a successful load.
void CAppFrame::RunBatchFile(const QString& path) {
    QString chosen = path;
    if (chosen.isEmpty()) {
        chosen = QFileDialog::getOpenFileName(this, QString(), m_folders.batch, DialogFilter(LoadString(20204)));
        if (chosen.isEmpty()) {
            return;
        }
        m_folders.batch = FolderOfChosenPath(chosen);
    }
    m_recentBatchFiles.Add(chosen);
}
