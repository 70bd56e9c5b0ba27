/*
 * Appends one record per terminal run to a results file, either as CSV or as JSON Lines. Both
 * formats are built from the same JSON object, so field names and values match. Helpers give the
 * stable serial name of a port, the SHA-256 of the batch file and the host name to fill a record.
 */
#include "batch/RunRecords.h"

#include "link/NetworkLine.h"
#include "link/TrafficFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

namespace BATCHCMD {

namespace {

QJsonObject RecordObject(const RunRecord& record) {
    // resolution is empty when width is 0 or less. For example, 800 and 480 give "800x480".
    return {{QStringLiteral("time"), record.time.toString(Qt::ISODateWithMs)},
            {QStringLiteral("host"), record.host},
            {QStringLiteral("port"), record.port},
            {QStringLiteral("stable_name"), record.stableName},
            {QStringLiteral("version"), record.version.trimmed()},
            {QStringLiteral("resolution"),
             record.width > 0 ? QStringLiteral("%1x%2").arg(record.width).arg(record.height) : QString()},
            {QStringLiteral("slots"), record.slotCount},
            {QStringLiteral("batch_file"), record.batchFile},
            {QStringLiteral("batch_sha256"), record.batchSha256},
            {QStringLiteral("result"), record.result},
            {QStringLiteral("failed_step"), record.failedStep},
            {QStringLiteral("failed_step_text"), record.failedStepText},
            {QStringLiteral("duration_ms"), record.durationMs}};
}

// Fixes the order of the CSV header and of each row. Each name is looked up among RecordObject's
// keys, so a name missing there yields an empty field.
const QStringList kColumns = {
    "time",       "host",         "port",   "stable_name", "version",          "resolution", "slots",
    "batch_file", "batch_sha256", "result", "failed_step", "failed_step_text", "duration_ms"};

QByteArray CsvLine(const QStringList& fields) {
    QStringList out;
    for (const QString& field : fields) {
        out.append(CsvField(field));
    }
    // Rows end in CRLF and are encoded as UTF-8.
    return out.join(QLatin1Char(',')).toUtf8() + "\r\n";
}

QByteArray CsvRecord(const RunRecord& record) {
    const QJsonObject object = RecordObject(record);
    QStringList fields;
    for (const QString& column : kColumns) {
        // toVariant().toString() turns numbers into text, so slots 4 becomes "4".
        fields.append(object.value(column).toVariant().toString());
    }
    return CsvLine(fields);
}

} // namespace

// Network ports are returned unchanged. Otherwise by-path is searched before by-id, and the first
// link whose canonical target equals devicePath's wins. The result is empty when devicePath does
// not resolve or no link matches.
QString StableSerialName(const QString& devicePath) {
    if (IsNetworkPortName(devicePath)) {
        return devicePath;
    }
    const QString target = QFileInfo(devicePath).canonicalFilePath();
    for (const QString& folder : {QStringLiteral("/dev/serial/by-path"), QStringLiteral("/dev/serial/by-id")}) {
        const QFileInfoList links = QDir(folder).entryInfoList(QDir::System | QDir::Files, QDir::Name);
        for (const QFileInfo& link : links) {
            if (!target.isEmpty() && link.canonicalFilePath() == target) {
                return link.filePath();
            }
        }
    }
    return QString();
}

QString FileSha256(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // An empty string means the file could not be opened or read.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
        return QString();
    }
    return QString::fromLatin1(hash.result().toHex());
}

QString HostName() {
    return QSysInfo::machineHostName();
}

bool AppendRunRecords(const QString& path, const std::vector<RunRecord>& records, QString& error) {
    // The suffix check ignores case, so "runs.JSONL" is written as JSON Lines.
    const bool jsonLines = path.endsWith(QLatin1String(".jsonl"), Qt::CaseInsensitive);
    QFile file(path);
    // Append only: what the file already holds is never read back or rewritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        error = QCoreApplication::translate("RunRecords", "%1：结果文件无法写入（%2）").arg(path, file.errorString());
        return false;
    }
    QByteArray bytes;
    // The size is checked after opening for append, so the header goes only into a new or empty
    // CSV file.
    if (!jsonLines && file.size() == 0) {
        bytes += CsvLine(kColumns);
    }
    for (const RunRecord& record : records) {
        bytes +=
            jsonLines ? QJsonDocument(RecordObject(record)).toJson(QJsonDocument::Compact) + '\n' : CsvRecord(record);
    }
    // The whole batch goes out in one write. A short write or a failed flush reports an error,
    // though any bytes already written stay in the file.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        error = QCoreApplication::translate("RunRecords", "%1：结果文件没有写完（%2）").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace BATCHCMD
