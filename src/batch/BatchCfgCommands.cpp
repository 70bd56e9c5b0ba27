#include "batch/BatchCfgCommands.h"

#include "app/RememberedFolders.h"
#include "batch/BatchCmdCfg.h"
#include "frame/AppFrame.h"

namespace BATCHCMD {

namespace {

void ComposeBatch(CAppFrame& frame, const BatchCfgPrompts& prompts, CBatchCmdList batch, const QString& fileName) {
    BatchCfgHost host{frame.Link(), frame, frame.Folders(), frame.RecentBatchFiles(), prompts};
    CBatchCmdCfg dialog(host, std::move(batch), fileName, &frame);
    dialog.exec();
}

void EditBatchFile(CAppFrame& frame, const BatchCfgPrompts& prompts) {
    const QString path = prompts.chooseOpenFile(&frame, frame.Folders().batch, BatchFileFilter());
    if (path.isEmpty()) {
        return;
    }
    frame.Folders().batch = FolderOfChosenPath(path);
    CBatchCmdList batch;
    CBatchFileAlertBox alerts(&frame);
    if (!LoadBatchFile(batch, path, frame.Link(), alerts, frame)) {
        return;
    }
    ComposeBatch(frame, prompts, std::move(batch), path);
}

} // namespace

void RegisterBatchConfigCommands(CAppFrame& frame, BatchCfgPrompts prompts) {
    frame.SetCommandAction(32830, [&frame, prompts] { ComposeBatch(frame, prompts, {}, QString()); });
    frame.SetCommandAction(32831, [&frame, prompts] { EditBatchFile(frame, prompts); });
}

} // namespace BATCHCMD
