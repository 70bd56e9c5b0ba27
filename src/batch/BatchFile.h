#pragma once

#include "batch/BatchCmd.h"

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
// reports the steps as the file numbers them.
bool LoadBatchFileToRun(CBatchCmdList& list, const QString& path, const CDevLink& link, IBatchFileAlerts& alerts,
                        IResultReporter& reporter);

} // namespace BATCHCMD
