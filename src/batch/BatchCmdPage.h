#pragma once

#include "batch/BatchCmd.h"
#include "batch/BatchCmdRules.h"
#include "batch/BatchFileDialogs.h"
#include "dialogs/DialogPrompts.h"

#include <QWidget>

#include <functional>
#include <optional>

class CDevLink;
class CRecentFileList;
class IResultReporter;
struct RememberedFolders;

namespace BATCHCMD {

// The modal prompts of the configuration dialog and its pages, replaceable so
// that tests answer them without a modal loop.
struct BatchCfgPrompts {
    // The filter of the picture open dialog.
    std::function<QString()> pictureFilter;
    FileDialogFunction chooseOpenFile = ChooseOpenFile;
    FileDialogFunction chooseSaveFile = ChooseBatchSaveFile;
    ColorChooserFunction chooseColor = ChooseColor;
};

// What the configuration dialog and its pages use of the main window.
struct BatchCfgHost {
    CDevLink& link;
    IResultReporter& reporter;
    RememberedFolders& folders;
    CRecentFileList& recentBatchFiles;
    BatchCfgPrompts prompts;
};

// A page that edits the parameters of one command. It shows the record it was
// last loaded with and keeps no record of its own. Pages are plain child
// widgets of the configuration dialog, so Enter inside them closes nothing.
class CBatchCmdPage : public QWidget {
public:
    CBatchCmdPage(BatchCfgHost& host, QWidget* parent) : QWidget(parent), m_host(host) {}

    // Checks the controls by the command's rules and writes them into record;
    // otherwise reports why as a failure, leaves record as it was and answers false.
    virtual bool StoreCommand(CBatchCmdData& record) = 0;
    // Shows the record's values in the controls.
    virtual void LoadCommand(const CBatchCmdData& record) = 0;

protected:
    bool Apply(const StoreResult& result, CBatchCmdData& record);

    BatchCfgHost& m_host;
};

// The pages, one per group of kinds.
enum class BatchPageType { Blank, Mode, Baud, Picture, Font, Text, Color, Anchor, Repeat, Pause, Sound, Message };

// The page that edits this kind; none for a code that is no kind.
std::optional<BatchPageType> PageTypeForKind(CmdKind kind);

// Creates the page window of this type.
CBatchCmdPage* CreateBatchCmdPage(BatchPageType type, BatchCfgHost& host, QWidget* parent);

} // namespace BATCHCMD
