#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

namespace BATCHCMD {

// One terminal's run as a results file keeps it.
struct RunRecord {
    QDateTime time; // when the run started, local time with its offset
    QString host;
    QString port;
    QString stableName; // the /dev/serial/by-path or by-id name of the port, empty when none
    QString version;
    int width = 0;
    int height = 0;
    int slotCount = 0;
    QString batchFile;
    QString batchSha256;
    QString result; // "passed", "failed", "interrupted" or "no terminal"
    int failedStep = 0;
    QString failedStepText;
    qint64 durationMs = 0;
};

// The name under /dev/serial/by-path (preferred, it follows the USB socket) or
// /dev/serial/by-id that leads to devicePath; a network port is its own stable name.
QString StableSerialName(const QString& devicePath);
// The SHA-256 of a file in hex, empty when it cannot be read.
QString FileSha256(const QString& path);
QString HostName();

// Appends the records to a results file: JSON Lines for a name ending in ".jsonl",
// otherwise CSV with a header line when the file is new or empty. Earlier records
// are never rewritten. False with the reason in error.
bool AppendRunRecords(const QString& path, const std::vector<RunRecord>& records, QString& error);

} // namespace BATCHCMD
