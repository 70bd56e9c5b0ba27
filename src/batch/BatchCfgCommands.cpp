#include "batch/BatchCfgCommands.h"

#include "app/RememberedFolders.h"
#include "app/SettingsStore.h"
#include "batch/BatchCmdCfg.h"
#include "batch/BatchRun.h"
#include "workbench/FrameHost.h"
#include "workbench/Workbench.h"

namespace BATCHCMD {

namespace {

// Whether the editor stores the files below a batch file's folder relative to it; off until the user turns it on.
const QString kSettingsSection = QStringLiteral("Settings");
const QString kRelativePathsKey = QStringLiteral("BatchRelativePaths");

// Opens an editor beside the window; it stays open while the user works in the
// window and runs its batch in the window's run panel.
void ComposeBatch(IFrameHost& frame, const BatchCfgPrompts& prompts, CBatchCmdList batch, const QString& fileName) {
    CWorkbench& bench = frame.Workbench();
    const BatchCfgHost host{bench.Link(), bench.Reporter(), bench.Folders(), bench.RecentBatchFiles(), prompts};
    BatchEditorServices services;
    services.runList = [&frame](const CBatchCmdList& list) {
        BatchRunState state;
        state.list = list;
        RunBatch(frame, state);
    };
    services.relativePaths = bench.Settings().GetInt(kSettingsSection, kRelativePathsKey, 0) != 0;
    services.rememberRelativePaths = [&bench](bool on) {
        bench.Settings().WriteInt(kSettingsSection, kRelativePathsKey, on ? 1 : 0);
    };
    auto* dialog = new CBatchCmdCfg(host, std::move(batch), fileName, std::move(services), &frame.Window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
}

void EditBatchFile(IFrameHost& frame, const BatchCfgPrompts& prompts) {
    CWorkbench& bench = frame.Workbench();
    const QString path = prompts.chooseOpenFile(&frame.Window(), bench.Folders().batch, BatchFileFilter());
    if (path.isEmpty()) {
        return;
    }
    bench.Folders().batch = FolderOfChosenPath(path);
    CBatchCmdList batch;
    CBatchFileAlertBox alerts(&frame.Window());
    if (!LoadBatchFile(batch, path, bench.Link(), alerts, bench.Reporter())) {
        return;
    }
    ComposeBatch(frame, prompts, std::move(batch), path);
}

} // namespace

void RegisterBatchConfigCommands(IFrameHost& frame, BatchCfgPrompts prompts) {
    frame.SetCommandAction(32830, [&frame, prompts] { ComposeBatch(frame, prompts, {}, QString()); });
    frame.SetCommandAction(32831, [&frame, prompts] { EditBatchFile(frame, prompts); });
}

} // namespace BATCHCMD
