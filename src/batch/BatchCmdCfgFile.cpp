// The batch editor's file and run commands: saving under the file's own name
// or a new one, the title with the modified mark, the question before unsaved
// changes are lost, and running the batch as it stands.
#include "batch/BatchCmdCfg.h"

#include "app/RecentFileList.h"
#include "app/RememberedFolders.h"
#include "batch/BatchCmdTree.h"
#include "batch/BatchFile.h"
#include "batch/BatchMessageLine.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>

#include <algorithm>

namespace BATCHCMD {

UnsavedAnswer AskUnsavedChanges(QWidget* parent, const QString& fileName) {
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("BatchCmdCfg", "批处理配置"),
                    QCoreApplication::translate("BatchCmdCfg", "%1 有未保存的修改。要保存吗？").arg(fileName),
                    QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton(QCoreApplication::translate("BatchCmdCfg", "保存"), QMessageBox::AcceptRole);
    QPushButton* discard =
        box.addButton(QCoreApplication::translate("BatchCmdCfg", "不保存"), QMessageBox::DestructiveRole);
    box.addButton(QCoreApplication::translate("BatchCmdCfg", "取消"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.exec();
    if (box.clickedButton() == save) {
        return UnsavedAnswer::Save;
    }
    return box.clickedButton() == discard ? UnsavedAnswer::Discard : UnsavedAnswer::Cancel;
}

namespace {

QString ShownName(const QString& fileName) {
    return fileName.isEmpty() ? QCoreApplication::translate("BatchCmdCfg", "未命名") : QFileInfo(fileName).fileName();
}

} // namespace

bool CBatchCmdCfg::IsModified() const {
    return !(m_selectedList == m_savedList);
}

void CBatchCmdCfg::UpdateTitle() {
    setWindowTitle(QStringLiteral("%1[*] - %2")
                       .arg(ShownName(m_fileName), QCoreApplication::translate("BatchCmdCfg", "批处理配置")));
    setWindowModified(IsModified());
}

bool CBatchCmdCfg::Save() {
    if (m_fileName.isEmpty()) {
        return SaveAs();
    }
    return StoreShownPage() && WriteTo(m_fileName);
}

bool CBatchCmdCfg::SaveAs() {
    if (!StoreShownPage()) {
        return false;
    }
    const QString path =
        m_host.prompts.chooseSaveFile(this, DialogStart(m_host.folders.batch, m_fileName), BatchFileFilter());
    if (path.isEmpty()) {
        return false;
    }
    return WriteTo(path);
}

bool CBatchCmdCfg::WriteTo(const QString& path) {
    CBatchCmdList written = m_selectedList;
    if (m_relativePaths->isChecked()) {
        StorePathsRelative(written, QFileInfo(path).absolutePath());
    }
    // A file that was not written is neither the dialog's file, a recent batch file nor where the next dialog starts.
    if (!SaveBatchFile(written, path, m_host.link, *m_message)) {
        return false;
    }
    // The editor shows what the file holds.
    if (!(written == m_selectedList)) {
        std::copy(written.begin(), written.end(), m_selectedList.begin());
        RefreshRows();
        if (m_currentPage != nullptr && m_pageRecord != nullptr) {
            m_currentPage->Load(*m_pageRecord);
        }
    }
    m_fileName = path;
    m_host.batchFolder = QFileInfo(path).absolutePath();
    m_savedList = m_selectedList;
    m_host.folders.batch = FolderOfChosenPath(path);
    m_host.recentBatchFiles.Add(path);
    m_message->ShowResultText(ResultKind::Success, QCoreApplication::translate("BatchCmdCfg", "已保存 %1")
                                                       .arg(QDir::toNativeSeparators(path)));
    UpdateTitle();
    return true;
}

void CBatchCmdCfg::reject() {
    if (MayClose()) {
        QDialog::reject();
    }
}

bool CBatchCmdCfg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Close && isVisible() && !MayClose()) {
        event->ignore();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool CBatchCmdCfg::MayClose() {
    if (m_running) {
        m_message->ShowResultText(ResultKind::Failure,
                                  QCoreApplication::translate("BatchCmdCfg", "批处理正在运行，请先停止运行再关闭"));
        return false;
    }
    // A page that holds an entry it cannot store holds an unsaved change too.
    const bool pageRefuses = m_currentPage != nullptr && m_pageRecord != nullptr &&
                             !m_currentPage->Check(*m_pageRecord).IsAccepted();
    if (IsModified() || pageRefuses) {
        switch (m_services.askUnsaved(this, ShownName(m_fileName))) {
        case UnsavedAnswer::Cancel:
            return false;
        case UnsavedAnswer::Save:
            return Save();
        case UnsavedAnswer::Discard:
            break;
        }
    }
    return true;
}

void CBatchCmdCfg::Run(bool fromSelected) {
    if (!m_services.runList || m_running || !StoreShownPage()) {
        return;
    }
    CBatchCmdList list = m_selectedList;
    if (const std::vector<int> rows = m_selected->SelectedRows(); fromSelected && !rows.empty()) {
        list.erase(list.begin(), std::next(list.begin(), rows.front()));
    }
    if (list.empty()) {
        m_message->ShowResultText(ResultKind::Failure, QCoreApplication::translate("BatchCmdCfg", "没有可运行的命令"));
        return;
    }
    // Files named relative to the batch file are found beside it, as when the saved file runs.
    ResolveBatchPaths(list, m_host.batchFolder);
    m_message->ClearFailure();
    QScopedValueRollback<bool> running(m_running, true);
    m_services.runList(list);
}

} // namespace BATCHCMD
