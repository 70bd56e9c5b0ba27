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
    // The folder of the batch file being edited (empty for a new batch): relative paths are looked for there first.
    QString batchFolder = QString();
};

// A page that edits the parameters of one command. It shows the record it was
// last loaded with and keeps no record of its own. Pages are plain child
// widgets of the configuration dialog, so Enter inside them closes nothing.
class CBatchCmdPage : public QWidget {
public:
    CBatchCmdPage(BatchCfgHost& host, QWidget* parent) : QWidget(parent), m_host(host) {}

    // What the controls would make of record by the command's rules; the record is not changed.
    virtual StoreResult Check(const CBatchCmdData& record) = 0;
    // Shows the record's values in the controls.
    virtual void LoadCommand(const CBatchCmdData& record) = 0;

    // Checks the controls and writes them into record; otherwise reports why as a
    // failure, puts the cursor into the refused field, leaves record as it was and answers false.
    bool StoreCommand(CBatchCmdData& record);
    // Shows the record without telling `edited`.
    void Load(const CBatchCmdData& record);
    // Called whenever the user changes a control of the page.
    void WatchEdits(std::function<void()> edited);

protected:
    // The controls of the entered values in the order the page's rule takes them.
    void SetFields(std::initializer_list<QWidget*> fields) { m_fields = fields; }
    void NotifyEdited();

    BatchCfgHost& m_host;

private:
    void FocusField(int index);
    QList<QWidget*> m_fields;
    std::function<void()> m_edited;
    bool m_loading = false;
};

// The pages, one per group of kinds.
enum class BatchPageType { Blank, Mode, Baud, Picture, Font, Text, Color, Anchor, Repeat, Pause, Sound, Message };

// The page that edits this kind; none for a code that is no kind.
std::optional<BatchPageType> PageTypeForKind(CmdKind kind);

// Creates the page window of this type.
CBatchCmdPage* CreateBatchCmdPage(BatchPageType type, BatchCfgHost& host, QWidget* parent);

} // namespace BATCHCMD
