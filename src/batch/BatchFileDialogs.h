#pragma once

#include "batch/BatchFile.h"

#include <QString>

#include <functional>

class QWidget;

namespace BATCHCMD {

// A file dialog for one file. start is the folder to start in, or a path whose
// file name is proposed; filter is in the dialogs' "text (patterns);;…" form.
// Answers the chosen path, or empty when the user cancelled. Held as
// replaceable functions so that tests answer them without a modal loop.
using FileDialogFunction = std::function<QString(QWidget* parent, const QString& start, const QString& filter)>;

// Opens an existing file.
QString ChooseOpenFile(QWidget* parent, const QString& start, const QString& filter);
// Chooses where to save a batch file: ".obf" is added when the user types no
// extension, and replacing an existing file is asked first.
QString ChooseBatchSaveFile(QWidget* parent, const QString& start, const QString& filter);

// The dialog filter of batch files.
QString BatchFileFilter();
// Where a file dialog starts: the folder, with the file name of initialName
// proposed when there is one. An initial name with a folder of its own keeps it.
QString DialogStart(const QString& folder, const QString& initialName);

// Shows the refusals of a batch file's header as error message boxes.
class CBatchFileAlertBox : public IBatchFileAlerts {
public:
    explicit CBatchFileAlertBox(QWidget* parent) : m_parent(parent) {}
    void ShowBatchFileError(int messageId) override;

private:
    QWidget* m_parent;
};

} // namespace BATCHCMD
