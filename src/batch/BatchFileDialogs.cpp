/*
 * Wraps QFileDialog for opening and saving batch files, builds the batch filter and the start
 * path, and shows header refusals as error boxes with the string-table text for their number.
 */
#include "batch/BatchFileDialogs.h"

#include "app/FileFilters.h"
#include "dialogs/DialogPrompts.h"
#include "resources/StringTable.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace BATCHCMD {

QString ChooseOpenFile(QWidget* parent, const QString& start, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QString(), start, filter);
}

QString ChooseBatchSaveFile(QWidget* parent, const QString& start, const QString& filter) {
    QFileDialog dialog(parent, QString(), start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("obf"));
    // A start that names a folder, or ends in a separator and so has no file name, proposes no
    // file.
    if (QFileInfo(start).fileName() != QString() && !QFileInfo(start).isDir()) {
        dialog.selectFile(start);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}

QString BatchFileFilter() {
    return DialogFilter(LoadString(20204));
}

// For example, folder D:/work with name a.obf gives D:/work/a.obf, the name E:/x/a.obf stays as it
// is, and with no name the folder alone is the start.
QString DialogStart(const QString& folder, const QString& initialName) {
    if (initialName.isEmpty()) {
        return folder;
    }
    if (folder.isEmpty() || QFileInfo(initialName).isAbsolute()) {
        return initialName;
    }
    return QDir(folder).filePath(initialName);
}

void CBatchFileAlertBox::ShowBatchFileError(int messageId) {
    ShowErrorBox(m_parent, LoadString(messageId));
}

} // namespace BATCHCMD
