#pragma once

#include "batch/BatchCmd.h"
#include "fonts/FontTextCheck.h"

#include <QString>

class CDevInfo;
class CDevLink;
class IResultReporter;

namespace BATCHCMD {

// Where the batch file reader shows the message boxes that refuse a file's
// header: an error icon, the string-table text and only an OK button. The
// user interface shows a box; tests record the numbers.
class IBatchFileAlerts {
public:
    virtual ~IBatchFileAlerts() = default;
    virtual void ShowBatchFileError(int messageId) = 0;
};

// Files beyond this size are refused before parsing: a batch this long is no
// batch anyone composed, and the limit bounds the memory a hostile file can take.
constexpr qint64 kMaxBatchFileBytes = 4 * 1024 * 1024;
// Elements nested deeper than this make a file unreadable.
constexpr int kMaxBatchFileDepth = 64;
// No element of the format has a tenth of this many attributes. The XML reader
// compares every attribute of an element with every other, so a file with more
// is refused before it is parsed: 200,000 of them would cost a minute.
constexpr int kMaxBatchElementAttributes = 64;

// The screen resolution as batch files store it: height x 65536 + width, each taken modulo 65536.
qint32 PackedResolution(const CDevInfo& info);

// Writes the list for the connected terminal's resolution. The file is written
// to a temporary file beside it and renamed over the old one only when complete,
// so a failed save leaves an existing file untouched. Reports its failures as
// status failures; no success message. GUI thread.
bool SaveBatchFile(const CBatchCmdList& list, const QString& path, const CDevLink& link, IResultReporter& reporter);

// Empties the list, then fills it from the file with the commands available on
// this link. A file that is missing, unreadable, not well-formed XML or has a
// wrong header is refused through alerts (20702 … 20705), with the list empty;
// other failures are status failures, and then the list may hold the commands
// read before the fault. No success message. GUI thread.
bool LoadBatchFile(CBatchCmdList& list, const QString& path, const CDevLink& link, IBatchFileAlerts& alerts,
                   IResultReporter& reporter);
// As LoadBatchFile, but a command this link cannot carry out keeps its place in
// the list (marked unavailable, its attributes unread), so that a run counts and
// reports the steps as the file numbers them, and relative paths are resolved
// against the batch file's folder (ResolveBatchPaths).
bool LoadBatchFileToRun(CBatchCmdList& list, const QString& path, const CDevLink& link, IBatchFileAlerts& alerts,
                        IResultReporter& reporter);

// Commands as the document the batch file holds (without a resolution), for
// copying them between editors; empty with the reason when a command holds
// characters XML cannot.
QByteArray BatchCommandsToBytes(const CBatchCmdList& list, QString& error);
// The commands of such a document that this link can carry out; false when the bytes are no such document.
bool BatchCommandsFromBytes(const QByteArray& bytes, const CDevLink& link, CBatchCmdList& list);

// Where a file named in a batch file is: an absolute path as it is; a relative
// one beside the batch file (in batchFolder) when it exists there, else as it is,
// so that it is taken from the current folder as files written by older versions
// expect. A batch folder moved or shared with its pictures keeps working.
QString ResolveBatchPath(const QString& path, const QString& batchFolder);
// Resolves the path of every SendPicture, SendFont and Sound record. A path that
// would no longer fit its field once resolved is left as it is.
void ResolveBatchPaths(CBatchCmdList& list, const QString& batchFolder);

// Turns the path of every SendPicture, SendFont and Sound record that names a
// file in batchFolder or below it into a path relative to batchFolder; other
// paths stay as they are. Files written so move with their batch folder.
void StorePathsRelative(CBatchCmdList& list, const QString& batchFolder);

// The texts a font library must show for a file: for a batch file (.obf, any
// letter case) the texts of its ShowText steps, each as "第 N 步" with N its place
// among the file's commands; for any other file its lines. The batch's resolution
// is not checked (no terminal need be connected). False with the reason for the user.
bool ReadTextsToCheck(const QString& path, QList<PlacedText>& texts, QString& error);

} // namespace BATCHCMD
