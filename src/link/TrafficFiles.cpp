/*
 * Turns traffic records into the bytes of a log file in one of three formats, along with the time
 * and line text the text format shares with other printers. CTrafficFileWriter appends each record
 * to m_bytes as Add is called. It adds the format's header only when Bytes is called, so SetPort
 * can still change a pcapng interface name after records have been added. Text lines come from
 * TrafficTextLine and CSV rows quote their free-text columns. Pcapng output is a section header
 * block, one interface block and then one enhanced packet block per record, all little-endian.
 */
#include "link/TrafficFiles.h"

#include "link/TrafficDecoder.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>

namespace {

// Block types and option codes of the pcapng format. An option code only has meaning within its
// block type, which is why 2 appears twice.
constexpr quint32 kSectionHeaderBlock = 0x0A0D0D0A;
constexpr quint32 kInterfaceBlock = 1;
constexpr quint32 kEnhancedPacketBlock = 6;
constexpr quint32 kByteOrderMagic = 0x1A2B3C4D;
constexpr quint16 kOptEnd = 0;
constexpr quint16 kOptComment = 1;
constexpr quint16 kOptShbUserApplication = 4;
constexpr quint16 kOptIfName = 2;
constexpr quint16 kOptIfTsResolution = 9;
constexpr quint16 kOptEpbFlags = 2;
constexpr quint32 kFlagInbound = 1;
constexpr quint32 kFlagOutbound = 2;
// The if_tsresol value 9 means timestamps count in units of 10⁻⁹ s, so wallNs is written without
// scaling.
constexpr quint8 kNanoseconds = 9;

// How a record's direction is written: the mark of the text format and the word of the CSV file.
struct DirectionText {
    const char* mark;
    const char* word;
};

DirectionText DirectionOf(const TrafficRecord& record) {
    // In the order of TrafficKind: packet, reply, payload chunk, note, failure.
    static constexpr DirectionText kTexts[] = {
        {">", "sent"}, {"<", "received"}, {">", "sent"}, {"!", "note"}, {"!", "failure"}};
    // The table is indexed by the enum's numeric value, so it must follow TrafficKind's order and
    // length.
    return kTexts[int(record.kind)];
}

// Microseconds of a nanosecond time, as ".123456".
QString Micros(qint64 ns) {
    // For example, ns = 1 081 667 000 gives 1 081 667 µs, whose last six digits become ".081667".
    return QStringLiteral(".%1").arg((ns / 1000) % 1000000, 6, 10, QLatin1Char('0'));
}

// "yyyy-MM-dd HH:mm:ss" of a second, in local time or in UTC. Turning a time into
// text costs microseconds and records come many to a second, so the last one is kept.
QString SecondText(qint64 second, bool utc) {
    struct Cache {
        qint64 second = -1;
        QString text;
    };
    // There is one cache per thread and per zone, so local and UTC calls for the same second can
    // alternate without evicting each other.
    thread_local Cache caches[2];
    Cache& cache = caches[utc ? 1 : 0];
    if (second != cache.second) {
        const QDateTime time =
            utc ? QDateTime::fromSecsSinceEpoch(second, Qt::UTC) : QDateTime::fromSecsSinceEpoch(second);
        cache.second = second;
        // The UTC form puts a T between date and time, which is what UtcWallTime's text builds on.
        cache.text = time.toString(utc ? QStringLiteral("yyyy-MM-ddTHH:mm:ss") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return cache.text;
}

QString UtcWallTime(qint64 wallNs) {
    // For example, wallNs = 5 000 000 123 gives second 5 and "1970-01-01T00:00:05.000000123Z".
    return SecondText(wallNs / 1000000000, true) +
           QStringLiteral(".%1Z").arg(wallNs % 1000000000, 9, 10, QLatin1Char('0'));
}

QString LatencyMs(qint64 latencyNs) {
    // For example, 1 234 567 ns gives "1.235".
    return QString::number(double(latencyNs) / 1e6, 'f', 3);
}

QString CsvField(const QString& text) {
    // Only a field holding a comma, a quote or a line break is quoted, and quotes inside are
    // doubled: a"b,c becomes "a""b,c".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r'))) {
        return text;
    }
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Values are written little-endian; the byte-order magic in the section header tells readers so.
void Put32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void Put16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

// Pcapng blocks and option values must end on a multiple of four bytes.
void PadTo4(QByteArray& out) {
    while (out.size() % 4 != 0) {
        out.append('\0');
    }
}

void PutOption(QByteArray& out, quint16 code, const QByteArray& value) {
    Put16(out, code);
    // The length is the value's own length, before padding.
    Put16(out, quint16(value.size()));
    out.append(value);
    PadTo4(out);
}

// Wraps a block body as type, total length, body, total length.
void PutBlock(QByteArray& out, quint32 type, const QByteArray& body) {
    // The 12 counts the type word and the two length words; body must already be a multiple of
    // four bytes.
    const auto total = quint32(body.size() + 12);
    Put32(out, type);
    Put32(out, total);
    out.append(body);
    Put32(out, total);
}

QByteArray PcapngHeader(const QString& port) {
    QByteArray out;
    QByteArray section;
    // Major version 1, minor version 0, then a 64-bit section length of all ones, which means
    // unknown.
    Put32(section, kByteOrderMagic);
    Put16(section, 1);
    Put16(section, 0);
    Put32(section, 0xFFFFFFFF); // section length unknown
    Put32(section, 0xFFFFFFFF);
    PutOption(section, kOptShbUserApplication, QByteArrayLiteral("vkt-lcd"));
    Put32(section, kOptEnd);
    PutBlock(out, kSectionHeaderBlock, section);

    QByteArray interface;
    // Link type, a reserved 16-bit word, then the snapshot length.
    Put16(interface, kPcapngLinkTypeUser0);
    Put16(interface, 0);
    Put32(interface, 0); // no snapshot limit
    if (!port.isEmpty()) {
        PutOption(interface, kOptIfName, port.toUtf8());
    }
    PutOption(interface, kOptIfTsResolution, QByteArray(1, char(kNanoseconds)));
    Put32(interface, kOptEnd);
    PutBlock(out, kInterfaceBlock, interface);
    return out;
}

} // namespace

std::optional<TrafficFileFormat> TrafficFileFormatNamed(const QString& name) {
    // Names are compared exactly, so letter case matters.
    if (name == QLatin1String("text")) {
        return TrafficFileFormat::Text;
    }
    if (name == QLatin1String("csv")) {
        return TrafficFileFormat::Csv;
    }
    if (name == QLatin1String("pcapng")) {
        return TrafficFileFormat::Pcapng;
    }
    return std::nullopt;
}

TrafficFileFormat TrafficFileFormatForPath(const QString& path) {
    // The extension is compared in lower case, so ".CSV" counts; any other extension, or none,
    // gives text.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv")) {
        return TrafficFileFormat::Csv;
    }
    if (suffix == QLatin1String("pcapng")) {
        return TrafficFileFormat::Pcapng;
    }
    return TrafficFileFormat::Text;
}

QString TrafficLocalTime(qint64 wallNs) {
    return SecondText(wallNs / 1000000000, false) + Micros(wallNs);
}

QString TrafficSinceStart(const TrafficRecord& record, qint64 startMonotonicNs) {
    const qint64 ns = record.monotonicNs - startMonotonicNs;
    // For example, 81 667 000 ns after the start gives "+0.081667".
    return QStringLiteral("+%1").arg(double(ns) / 1e9, 0, 'f', 6);
}

QString TrafficTextLine(const TrafficRecord& record, qint64 startMonotonicNs) {
    // Parts are joined by two blanks, and the optional parts below are added only when they have
    // content.
    QStringList parts = {TrafficLocalTime(record.wallNs), TrafficSinceStart(record, startMonotonicNs),
                         QLatin1String(DirectionOf(record).mark), record.decode.name};
    if (!record.decode.fields.isEmpty()) {
        parts.append(record.decode.fields);
    }
    if (record.answers > 0) {
        parts.append(QStringLiteral("应答 #%1 %2 ms").arg(record.answers).arg(LatencyMs(record.latencyNs)));
    }
    if (record.IsMalformed()) {
        parts.append(QStringLiteral("错误：") + record.decode.problem);
    }
    if (!record.bytes.isEmpty()) {
        parts.append(QStringLiteral("| ") + TrafficHex(record.bytes));
    }
    // A note quotes what the terminal sent, which may hold line breaks; a record stays one line.
    QString line = parts.join(QStringLiteral("  "));
    // The escaping is done after the join, so it covers every part, including notes quoting the
    // terminal.
    line.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    line.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return line;
}

CTrafficFileWriter::CTrafficFileWriter(TrafficFileFormat format, const TrafficFileSource& source)
    : m_format(format), m_source(source) {}

QByteArray CTrafficFileWriter::Bytes() const {
    switch (m_format) {
    case TrafficFileFormat::Text:
        break;
    case TrafficFileFormat::Csv:
        // The CSV rows end in CR LF, like this header row.
        return QByteArrayLiteral(
                   "number,time,since_start_s,direction,name,fields,problem,answers,latency_ms,line_bytes,hex\r\n") +
               m_bytes;
    case TrafficFileFormat::Pcapng:
        // The header is built from m_source at output time, so a port set with SetPort after
        // records were added still names the interface.
        return PcapngHeader(m_source.port) + m_bytes;
    }
    // The text format has no header.
    return m_bytes;
}

void CTrafficFileWriter::Add(const TrafficRecord& record) {
    switch (m_format) {
    case TrafficFileFormat::Text:
        AddText(record);
        break;
    case TrafficFileFormat::Csv:
        AddCsv(record);
        break;
    case TrafficFileFormat::Pcapng:
        AddPcapng(record);
        break;
    }
}

void CTrafficFileWriter::AddText(const TrafficRecord& record) {
    m_bytes += TrafficTextLine(record, m_source.startMonotonicNs).toUtf8();
    m_bytes += '\n';
}

void CTrafficFileWriter::AddCsv(const TrafficRecord& record) {
    const QStringList fields = {
        QString::number(record.number),
        UtcWallTime(record.wallNs),
        TrafficSinceStart(record, m_source.startMonotonicNs).mid(1),
        QLatin1String(DirectionOf(record).word),
        CsvField(record.decode.name),
        CsvField(record.decode.fields),
        CsvField(record.decode.problem),
        record.answers > 0 ? QString::number(record.answers) : QString(),
        record.answers > 0 ? LatencyMs(record.latencyNs) : QString(),
        QString::number(record.lineBytes),
        TrafficHex(record.bytes),
    };
    m_bytes += fields.join(QLatin1Char(',')).toUtf8();
    m_bytes += "\r\n";
}

void CTrafficFileWriter::AddPcapng(const TrafficRecord& record) {
    QByteArray body;
    // Interface 0 is the only interface block the header writes.
    Put32(body, 0); // the one interface
    const auto ns = quint64(record.wallNs);
    // The 64-bit timestamp is written as two words, high word first, as the enhanced packet block
    // lays it out.
    Put32(body, quint32(ns >> 32));
    Put32(body, quint32(ns & 0xFFFFFFFF));
    // The captured length is the bytes kept, and the original length is what crossed the line.
    Put32(body, quint32(record.bytes.size()));
    // A payload chunk's bytes went out but are not kept: captured 0 of them.
    Put32(body, quint32(record.lineBytes));
    body.append(record.bytes);
    PadTo4(body);
    // Packets and payload chunks are flagged outbound and replies inbound; notes and failures get
    // no direction flag.
    if (record.kind == TrafficKind::Packet || record.kind == TrafficKind::Payload) {
        QByteArray flags;
        Put32(flags, kFlagOutbound);
        PutOption(body, kOptEpbFlags, flags);
    } else if (record.kind == TrafficKind::Reply) {
        QByteArray flags;
        Put32(flags, kFlagInbound);
        PutOption(body, kOptEpbFlags, flags);
    }
    // Payload chunks, notes and failures hold no captured bytes to decode, so their name and
    // fields go into a comment option.
    if (record.kind != TrafficKind::Packet && record.kind != TrafficKind::Reply) {
        QString comment = record.decode.name;
        if (!record.decode.fields.isEmpty()) {
            comment += QLatin1Char(' ') + record.decode.fields;
        }
        PutOption(body, kOptComment, comment.toUtf8());
    }
    Put32(body, kOptEnd);
    PutBlock(m_bytes, kEnhancedPacketBlock, body);
}
