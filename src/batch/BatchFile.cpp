/*
 * Writes and reads the XML documents of batch files and carries out the file operations the rest
 * of the program calls. Writing builds a Document element with Ver, Model and Res attributes and a
 * Commands element holding one empty element per record. Loading reads at most one byte past
 * kMaxBatchFileBytes, counts attributes on the raw bytes, parses with a kind filter built from the
 * link, and then checks the header and the resolution before taking the commands. Saving and both
 * loads run inside RunReportingFailures, so an exception ends them as a reported failure. Paths of
 * file-naming records can be made relative on save and resolved beside the batch file for a run.
 */
#include "batch/BatchFile.h"

#include "app/CheckedSave.h"
#include "app/RegularFile.h"
#include "app/ResultReporter.h"
#include "batch/BatchAttributes.h"
#include "batch/BatchDocumentParser.h"
#include "link/DevLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

#include <algorithm>
#include <exception>
#include <new>

namespace BATCHCMD {

namespace {

// Message ids handed to the reporter or to the alerts, which look the text up by number.
constexpr int kMsgUnexpectedError = 20501;
constexpr int kMsgNotABatchFile = 20702;
constexpr int kMsgWrongVersion = 20703;
constexpr int kMsgWrongModel = 20704;
constexpr int kMsgWrongResolution = 20705;

const QString kFormatVersion = QStringLiteral("1.1");
const QString kModel = QStringLiteral("VKT-A");

// An empty reason still reports something: the unexpected-error message by id instead of a blank
// failure line.
void ReportFailure(IResultReporter& reporter, const QString& text) {
    if (text.isEmpty()) {
        reporter.ShowResult(ResultKind::Failure, kMsgUnexpectedError);
    } else {
        reporter.ShowResultText(ResultKind::Failure, text);
    }
}

// Runs one file operation; an exception escaping it (memory running out above
// all) ends the operation with false and a status failure.
template <typename Operation> bool RunReportingFailures(IResultReporter& reporter, Operation&& operation) {
    // std::bad_alloc is caught before std::exception because it derives from it; in the other
    // order its translated text would never be shown.
    try {
        return operation();
    } catch (const std::bad_alloc&) {
        ReportFailure(reporter, QCoreApplication::translate("BatchFile", "内存不足"));
    } catch (const std::exception& e) {
        ReportFailure(reporter, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reporter.ShowResult(ResultKind::Failure, kMsgUnexpectedError);
    }
    return false;
}

void WriteCommand(QXmlStreamWriter& writer, const CBatchCmdData& record, const BatchCmdKindInfo& kind) {
    writer.writeEmptyElement(QLatin1StringView(kind.elementName));
    for (const CmdAttribute& attribute : AttributesOf(record.kind)) {
        writer.writeAttribute(QLatin1StringView(attribute.name), EncodeField(record, attribute.field));
    }
}

// The document of a batch file; false with the reason when a command holds characters XML cannot.
bool WriteBatchDocument(const CBatchCmdList& list, qint32 resolution, QByteArray& document, QString& error) {
    QXmlStreamWriter writer(&document);
    // Passing true declares the document standalone; the newline after the declaration puts the
    // root element on its own line.
    writer.writeStartDocument(QStringLiteral("1.0"), true);
    writer.writeCharacters(QStringLiteral("\n"));
    writer.writeStartElement(QStringLiteral("Document"));
    writer.writeAttribute(QStringLiteral("Ver"), kFormatVersion);
    writer.writeAttribute(QStringLiteral("Model"), kModel);
    writer.writeAttribute(QStringLiteral("Res"), QString::number(resolution));
    writer.writeStartElement(QStringLiteral("Commands"));
    // number counts every record, including one whose kind has no entry and is left out, so the
    // error names the record's place in the list.
    int number = 0;
    for (const CBatchCmdData& record : list) {
        ++number;
        const BatchCmdKindInfo* kind = FindKindInfo(record.kind);
        if (kind == nullptr) {
            continue;
        }
        WriteCommand(writer, record, *kind);
        // The writer refuses characters that XML cannot hold (control characters, lone surrogates).
        if (writer.hasError()) {
            error = QCoreApplication::translate("BatchFile", "第 %1 条命令（%2）含有不能写入批处理文件的字符")
                        .arg(number)
                        .arg(QLatin1StringView(kind->elementName));
            return false;
        }
    }
    // writeEndDocument closes the Commands and Document elements that are still open.
    writer.writeEndDocument();
    return true;
}

bool WriteBatchFile(const CBatchCmdList& list, const QString& path, const CDevLink& link, IResultReporter& reporter) {
    QByteArray document;
    QString reason;
    // The file carries the resolution of the connected terminal, which ReadBatchFile later
    // requires to match.
    if (!WriteBatchDocument(list, PackedResolution(link.Info()), document, reason)) {
        ReportFailure(reporter, reason);
        return false;
    }
    if (!WriteFileChecked(path, document, &reason)) {
        ReportFailure(
            reporter,
            QCoreApplication::translate("BatchFile", "无法保存 %1：%2").arg(QDir::toNativeSeparators(path), reason));
        return false;
    }
    return true;
}

// Opens only what OpenRegularFile accepts; tooLarge tells a file over the limit apart from one
// that could not be read, and ReadBatchFile reports the two differently.
bool ReadFileBounded(const QString& path, QByteArray& bytes, bool& tooLarge) {
    tooLarge = false;
    QFile file(path);
    if (!OpenRegularFile(file, nullptr)) {
        return false;
    }
    // The file's own size bounds the buffer, so a small file does not cost a
    // buffer of the largest size; 0 may mean a size the system does not know.
    const qint64 known = file.size();
    bytes = file.read((known > 0 ? std::min(known, kMaxBatchFileBytes) : kMaxBatchFileBytes) + 1);
    if (file.error() != QFileDevice::NoError) {
        return false;
    }
    // Asking for one byte past the limit is what reveals an oversize file: a 10-byte file asks for
    // 11 and gets 10, while a 5 MiB file asks for kMaxBatchFileBytes + 1, gets that many, and is
    // flagged.
    tooLarge = bytes.size() > kMaxBatchFileBytes;
    return true;
}

// The message that refuses the header, or 0 when it passes these checks.
int HeaderRejection(const ParsedBatchDocument& document) {
    // Only the presence of Res is required here; its value is converted and compared in
    // ReadBatchFile, which lets ReadTextsToCheck use this check with no terminal.
    if (!document.hasRoot || !document.ver || !document.model || !document.res) {
        return kMsgNotABatchFile;
    }
    if (*document.ver != kFormatVersion) {
        return kMsgWrongVersion;
    }
    if (*document.model != kModel) {
        return kMsgWrongModel;
    }
    return 0;
}

bool ReadBatchFile(CBatchCmdList& list, const QString& path, const CDevLink& link, IBatchFileAlerts& alerts,
                   IResultReporter& reporter, bool keepPlaces) {
    // Clearing first means each refusal before the commands are taken leaves the list empty.
    list.clear();
    QByteArray bytes;
    bool tooLarge = false;
    if (!ReadFileBounded(path, bytes, tooLarge)) {
        // A file that cannot be opened or read gets the same alert as a document that is not a
        // batch file.
        alerts.ShowBatchFileError(kMsgNotABatchFile);
        return false;
    }
    if (tooLarge) {
        ReportFailure(
            reporter,
            QCoreApplication::translate("BatchFile", "批处理文件太大（超过 %1 字节）").arg(kMaxBatchFileBytes));
        return false;
    }
    if (const int attributes = MostAttributesOfAnElement(bytes); attributes > kMaxBatchElementAttributes) {
        ReportFailure(reporter, QCoreApplication::translate("BatchFile", "批处理文件中有元素带 %1 个属性（最多 %2 个）")
                                    .arg(attributes)
                                    .arg(kMaxBatchElementAttributes));
        return false;
    }
    ParsedBatchDocument document;
    // An empty UnreadReason makes the parser drop refused kinds; with keepPlaces each refused
    // command keeps its place, marked with WhyUnavailable's reason.
    CBatchDocumentParser::UnreadReason keepPlace;
    if (keepPlaces) {
        keepPlace = [&link](CmdKind kind) { return WhyUnavailable(kind, link); };
    }
    const CBatchDocumentParser parser([&link](CmdKind kind) { return IsBatchCmdAvailable(kind, link); }, keepPlace);
    if (!parser.Parse(bytes, document)) {
        alerts.ShowBatchFileError(kMsgNotABatchFile);
        return false;
    }
    if (const int rejection = HeaderRejection(document); rejection != 0) {
        alerts.ShowBatchFileError(rejection);
        return false;
    }
    bool resolutionConverts = false;
    // The resolution must be a base-10 integer that fits in 32 bits; a value such as "1.5" or an
    // empty one fails and is reported through ConversionErrorText.
    const qint32 resolution = QStringView(*document.res).toInt(&resolutionConverts, 10);
    if (!resolutionConverts) {
        ReportFailure(reporter, ConversionErrorText(document.rootName, QStringLiteral("Res"), *document.res));
        return false;
    }
    if (resolution != PackedResolution(link.Info())) {
        alerts.ShowBatchFileError(kMsgWrongResolution);
        return false;
    }
    if (!document.hasCommands) {
        ReportFailure(reporter, QCoreApplication::translate("BatchFile", "批处理文件中没有 Commands 元素"));
        return false;
    }
    // The commands are taken before the conversion error is looked at, so on that failure the list
    // keeps the commands read up to the attribute that did not convert.
    list = std::move(document.commands);
    if (!document.conversionError.isEmpty()) {
        ReportFailure(reporter, document.conversionError);
        return false;
    }
    return true;
}

} // namespace

qint32 PackedResolution(const CDevInfo& info) {
    return PackPair(info.width, info.height);
}

bool SaveBatchFile(const CBatchCmdList& list, const QString& path, const CDevLink& link, IResultReporter& reporter) {
    return RunReportingFailures(reporter, [&] { return WriteBatchFile(list, path, link, reporter); });
}

bool LoadBatchFile(CBatchCmdList& list, const QString& path, const CDevLink& link, IBatchFileAlerts& alerts,
                   IResultReporter& reporter) {
    // With keepPlaces false, commands this link cannot carry out are left out of the list.
    return RunReportingFailures(reporter, [&] { return ReadBatchFile(list, path, link, alerts, reporter, false); });
}

bool LoadBatchFileToRun(CBatchCmdList& list, const QString& path, const CDevLink& link, IBatchFileAlerts& alerts,
                        IResultReporter& reporter) {
    return RunReportingFailures(reporter, [&] {
        if (!ReadBatchFile(list, path, link, alerts, reporter, true)) {
            return false;
        }
        // Paths are resolved only after a successful read, against the absolute folder of the
        // batch file.
        ResolveBatchPaths(list, QFileInfo(path).absolutePath());
        return true;
    });
}

QByteArray BatchCommandsToBytes(const CBatchCmdList& list, QString& error) {
    QByteArray document;
    // Resolution 0 is written; BatchCommandsFromBytes checks no header attribute, so the value is
    // not compared there. When writing fails, the partial output is dropped and an empty array is
    // returned.
    return WriteBatchDocument(list, 0, document, error) ? document : QByteArray();
}

bool BatchCommandsFromBytes(const QByteArray& bytes, const CDevLink& link, CBatchCmdList& list) {
    // The size and attribute limits are checked here directly, because no bounded file read
    // precedes this; kinds this link refuses are dropped rather than kept in place.
    if (bytes.size() > kMaxBatchFileBytes || MostAttributesOfAnElement(bytes) > kMaxBatchElementAttributes) {
        return false;
    }
    ParsedBatchDocument document;
    const CBatchDocumentParser parser([&link](CmdKind kind) { return IsBatchCmdAvailable(kind, link); });
    if (!parser.Parse(bytes, document) || !document.hasCommands || !document.conversionError.isEmpty()) {
        return false;
    }
    list = std::move(document.commands);
    return true;
}

QString ResolveBatchPath(const QString& path, const QString& batchFolder) {
    // Empty paths, an empty folder and absolute paths come back unchanged.
    if (path.isEmpty() || batchFolder.isEmpty() || !QDir::isRelativePath(path)) {
        return path;
    }
    // For example, folder C:/b with path pics/x.bmp gives C:/b/pics/x.bmp when that file exists,
    // and ../x.bmp is cleaned to C:/x.bmp.
    const QString beside = QDir::cleanPath(QDir(batchFolder).filePath(path));
    return QFileInfo::exists(beside) ? beside : path;
}

namespace {

bool NamesAFile(CmdKind kind) {
    return kind == CmdKind::SendPicture || kind == CmdKind::SendFont || kind == CmdKind::Sound;
}

} // namespace

void StorePathsRelative(CBatchCmdList& list, const QString& batchFolder) {
    const QDir folder(batchFolder);
    for (CBatchCmdData& record : list) {
        const QString path = record.path.Text();
        if (!NamesAFile(record.kind) || path.isEmpty() || QDir::isRelativePath(path)) {
            continue;
        }
        // With folder /data/batch, /data/batch/pics/a.bmp becomes pics/a.bmp, while
        // /data/other/a.bmp gives ../other/a.bmp and stays absolute; a path that relativeFilePath
        // cannot make relative, such as one on another Windows drive, comes back absolute and also
        // stays.
        const QString relative = folder.relativeFilePath(path);
        if (!relative.startsWith(QLatin1String("..")) && QDir::isRelativePath(relative)) {
            record.path = relative;
        }
    }
}

void ResolveBatchPaths(CBatchCmdList& list, const QString& batchFolder) {
    for (CBatchCmdData& record : list) {
        if (!NamesAFile(record.kind)) {
            continue;
        }
        const QString resolved = ResolveBatchPath(record.path.Text(), batchFolder);
        // The bound is compared in UTF-16 code units, as QString::size counts them.
        if (resolved.size() <= decltype(record.path)::kMaxLength) {
            record.path = resolved;
        }
    }
}

bool ReadTextsToCheck(const QString& path, QList<PlacedText>& texts, QString& error) {
    // Any suffix other than obf, compared without regard to case, is read as plain text lines.
    if (QFileInfo(path).suffix().compare(QLatin1String("obf"), Qt::CaseInsensitive) != 0) {
        return ReadTextFileLines(path, texts, error);
    }
    QByteArray bytes;
    bool tooLarge = false;
    ParsedBatchDocument document;
    // A filter that keeps every kind means no command is skipped, so each step number counts every
    // command the parser returned, and no link is needed.
    const CBatchDocumentParser parser([](CmdKind) { return true; });
    // Every refusal, whatever its cause, gives the same error text; the conversion error is not
    // checked, so the texts come from the commands read before it.
    if (!ReadFileBounded(path, bytes, tooLarge) || tooLarge || !parser.Parse(bytes, document) ||
        HeaderRejection(document) != 0 || !document.hasCommands) {
        error = QCoreApplication::translate("BatchFile", "%1 不是可读的批处理文件").arg(path);
        return false;
    }
    int step = 0;
    for (const CBatchCmdData& command : document.commands) {
        ++step;
        if (command.kind == CmdKind::ShowText) {
            texts.append({QCoreApplication::translate("BatchFile", "第 %1 步").arg(step), command.text.Text()});
        }
    }
    return true;
}

} // namespace BATCHCMD
