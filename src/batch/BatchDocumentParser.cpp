/*
 * Reads a batch file in XML form into a ParsedBatchDocument while tracking element depth. The
 * root's name and its Ver, Model and Res attributes are taken at depth 1, the first Commands
 * element at depth 2, and its children at depth 3. Command kinds accepted by m_keepKind are
 * decoded attribute by attribute; other known kinds become placeholder records when m_keepPlace is
 * set. After the first attribute that fails to convert, no further commands are read, but parsing
 * continues so that malformed XML is still reported. MostAttributesOfAnElement is a separate scan
 * of the raw bytes for the largest attribute count of any tag.
 */
#include "batch/BatchDocumentParser.h"

#include "batch/BatchAttributes.h"
#include "batch/BatchFile.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

#include <algorithm>
#include <iterator>
#include <utility>

namespace BATCHCMD {

namespace {

// Depths count from 1 at the root element.
constexpr int kRootDepth = 1;
constexpr int kCommandsDepth = 2;
constexpr int kCommandDepth = 3;
// A status line has room for the start of an offending value only.
constexpr int kShownValueLength = 32;

std::optional<QString> OptionalAttribute(const QXmlStreamAttributes& attributes, const QString& name) {
    // Keeps an absent attribute distinct from an empty one.
    if (!attributes.hasAttribute(name)) {
        return std::nullopt;
    }
    return attributes.value(name).toString();
}

void ReadRoot(const QXmlStreamReader& reader, ParsedBatchDocument& document) {
    const QXmlStreamAttributes attributes = reader.attributes();
    document.hasRoot = true;
    document.rootName = reader.qualifiedName().toString();
    // Any of these that is absent stays nullopt.
    document.ver = OptionalAttribute(attributes, QStringLiteral("Ver"));
    document.model = OptionalAttribute(attributes, QStringLiteral("Model"));
    document.res = OptionalAttribute(attributes, QStringLiteral("Res"));
}

// Appends the command of this element; on an attribute that does not convert,
// keeps the reason and appends nothing.
void ReadCommand(const QXmlStreamReader& reader, CmdKind kind, ParsedBatchDocument& document) {
    const QXmlStreamAttributes attributes = reader.attributes();
    // Starts from the defaults for the kind, so absent attributes keep their defaults. Only the
    // attributes AttributesOf lists are looked for; any others are ignored.
    CBatchCmdData record = CBatchCmdData::OfKind(kind);
    for (const CmdAttribute& attribute : AttributesOf(kind)) {
        const QString name = QLatin1StringView(attribute.name);
        if (!attributes.hasAttribute(name)) {
            continue;
        }
        const QStringView value = attributes.value(name);
        if (!DecodeField(record, attribute.field, value)) {
            // Only the first failing attribute is reported. This record is dropped, and Parse
            // reads no command after it.
            document.conversionError = ConversionErrorText(reader.qualifiedName().toString(), name, value.toString());
            return;
        }
    }
    document.commands.push_back(record);
}

// Appends a record that only holds the place of a command that is not read.
void KeepPlace(CmdKind kind, SkipReason reason, ParsedBatchDocument& document) {
    CBatchCmdData record = CBatchCmdData::OfKind(kind);
    // The kind is kept so the command keeps its position in the list, marked with the reason from
    // m_keepPlace.
    record.unavailable = reason;
    document.commands.push_back(record);
}

} // namespace

int MostAttributesOfAnElement(const QByteArray& bytes) {
    const QByteArrayView text(bytes);
    // What ends a construct that may hold "<", quotes and "=" freely.
    static const std::pair<QByteArrayView, QByteArrayView> skipped[] = {
        {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
    int most = 0;
    // Counts without an XML parser, so it also works on input that QXmlStreamReader would reject.
    qsizetype i = text.indexOf('<');
    while (i >= 0 && i < text.size()) {
        const QByteArrayView rest = text.sliced(i);
        const auto construct = std::find_if(std::begin(skipped), std::end(skipped),
                                            [rest](const auto& pair) { return rest.startsWith(pair.first); });
        if (construct != std::end(skipped)) {
            // For "<!---->", the search for "-->" starts just after "<!--" and finds it at once.
            // An unterminated construct sets i to -1 and ends the scan.
            const qsizetype end = text.indexOf(construct->second, i + construct->first.size());
            i = end < 0 ? -1 : text.indexOf('<', end + construct->second.size());
            continue;
        }
        int attributes = 0;
        // Counts each "=" outside quotes up to the first ">" outside quotes, so <a b="x=y" c='>'>
        // counts 2.
        char quote = 0;
        // The ++i steps past the "<". A tag with no closing ">" runs to the end of the text.
        for (++i; i < text.size() && (quote != 0 || text[i] != '>'); ++i) {
            const char c = text[i];
            if (quote != 0) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                ++attributes;
            }
        }
        most = std::max(most, attributes);
        // After an unclosed tag, i equals the size, indexOf returns -1, and the loop ends.
        i = text.indexOf('<', i);
    }
    return most;
}

QString ConversionErrorText(const QString& elementName, const QString& attributeName, const QString& value) {
    const QString shown =
        value.size() > kShownValueLength ? CutText(value, kShownValueLength) + QStringLiteral("…") : value;
    return QCoreApplication::translate("BatchDocumentParser", "%1 元素的 %2 属性值“%3”不是有效的数字")
        .arg(elementName, attributeName, shown);
}

bool CBatchDocumentParser::Parse(const QByteArray& bytes, ParsedBatchDocument& document) const {
    QXmlStreamReader reader(bytes);
    // Names are matched as written, prefix and all.
    reader.setNamespaceProcessing(false);
    int depth = 0;
    // True only between the start and end tags of the first Commands element; later Commands
    // elements are skipped because hasCommands is already set.
    bool insideFirstCommands = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        // Any DTD fails the whole parse, even though document may already hold the root values.
        case QXmlStreamReader::DTD:
            return false;
        case QXmlStreamReader::StartElement:
            // Going deeper than kMaxBatchFileDepth fails the parse immediately.
            if (++depth > kMaxBatchFileDepth) {
                return false;
            }
            if (depth == kRootDepth) {
                ReadRoot(reader, document);
            } else if (depth == kCommandsDepth && !document.hasCommands &&
                       reader.qualifiedName() == QLatin1StringView("Commands")) {
                document.hasCommands = true;
                insideFirstCommands = true;
            } else if (depth == kCommandDepth && insideFirstCommands && document.conversionError.isEmpty()) {
                CmdKind kind{};
                // Unknown element names are skipped without a placeholder, so they do not appear
                // in the list at all.
                const bool known = KindFromElementName(reader.qualifiedName(), kind);
                if (known && m_keepKind(kind)) {
                    ReadCommand(reader, kind, document);
                } else if (known && m_keepPlace) {
                    KeepPlace(kind, m_keepPlace(kind), document);
                }
            }
            break;
        case QXmlStreamReader::EndElement:
            // Inside the first Commands, the depth-2 end tag is its own, which closes the window
            // for reading commands.
            if (depth == kCommandsDepth) {
                insideFirstCommands = false;
            }
            --depth;
            break;
        default:
            break;
        }
    }
    // A conversion error does not make the result false; only a reader error, a DTD or excessive
    // depth does.
    return !reader.hasError();
}

} // namespace BATCHCMD
