#pragma once

#include "batch/BatchCmd.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace BATCHCMD {

// What a batch document holds, gathered in one pass so that a document that
// is not well-formed is refused as a whole before any of it is judged.
struct ParsedBatchDocument {
    bool hasRoot = false;
    QString rootName;
    std::optional<QString> ver;
    std::optional<QString> model;
    std::optional<QString> res;
    bool hasCommands = false;
    // The commands of the first Commands element up to the first attribute that does not convert.
    CBatchCmdList commands;
    // Why that attribute did not convert; empty when all did.
    QString conversionError;
};

// Reads batch documents. Refuses DTDs (so no entity is ever declared or
// expanded) and nesting deeper than kMaxBatchFileDepth.
class CBatchDocumentParser {
public:
    // Decides which command kinds are kept; the others are skipped unread.
    using KindFilter = std::function<bool(CmdKind)>;
    // For a kind the filter refuses: why, when its place is to be kept (a record of
    // that kind alone, marked with the reason, its attributes unread).
    using UnreadReason = std::function<SkipReason(CmdKind)>;

    explicit CBatchDocumentParser(KindFilter keepKind, UnreadReason keepPlace = {})
        : m_keepKind(std::move(keepKind)), m_keepPlace(std::move(keepPlace)) {}

    // False when the document is not well-formed or is refused; the document then holds nothing useful.
    bool Parse(const QByteArray& bytes, ParsedBatchDocument& document) const;

private:
    KindFilter m_keepKind;
    UnreadReason m_keepPlace;
};

// The most attributes any element of the bytes has, counted without parsing
// (an "=" in a tag outside quoted values; comments, CDATA sections and
// processing instructions are skipped). Linear in the length; meant for
// refusing a document before the XML reader parses it.
int MostAttributesOfAnElement(const QByteArray& bytes);

// The status text of an attribute whose text does not convert to its number type.
QString ConversionErrorText(const QString& elementName, const QString& attributeName, const QString& value);

} // namespace BATCHCMD
