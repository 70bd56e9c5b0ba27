#pragma once

#include "link/TrafficRecord.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The files a traffic log is saved as.
enum class TrafficFileFormat {
    Text,   // one line a record: time, direction, name, fields, latency, problem, hex
    Csv,    // the same columns with a header row
    Pcapng, // one interface of link type USER0 (147), nanosecond times, the direction in each packet's flags
};

// "text", "csv" or "pcapng"; nothing for any other name.
std::optional<TrafficFileFormat> TrafficFileFormatNamed(const QString& name);
// The format a file name's extension asks for (.csv, .pcapng), text otherwise.
TrafficFileFormat TrafficFileFormatForPath(const QString& path);

// What a log file says about the run it comes from.
struct TrafficFileSource {
    QString port;                // the interface's name in a pcapng file
    qint64 startMonotonicNs = 0; // times "since start" count from here
};

// Builds the bytes of one log file, header first, a record at a time; the
// caller writes them through the program's checked save path.
class CTrafficFileWriter {
public:
    CTrafficFileWriter(TrafficFileFormat format, const TrafficFileSource& source);

    void Add(const TrafficRecord& record);
    // The interface's name in a pcapng file, when it is known only after the first records.
    void SetPort(const QString& port) { m_source.port = port; }
    // The whole file: the header, then every record added.
    QByteArray Bytes() const;

private:
    void AddText(const TrafficRecord& record);
    void AddCsv(const TrafficRecord& record);
    void AddPcapng(const TrafficRecord& record);

    TrafficFileFormat m_format;
    TrafficFileSource m_source;
    QByteArray m_bytes; // the records, without the header
};

// The link type a pcapng file of traffic carries: the first of the user types.
constexpr quint16 kPcapngLinkTypeUser0 = 147;

// Local wall-clock time with microseconds: "2026-03-01 14:05:09.081667".
QString TrafficLocalTime(qint64 wallNs);
// Seconds since the start with six decimals: "+0.081667".
QString TrafficSinceStart(const TrafficRecord& record, qint64 startMonotonicNs);
// A record as a line of the text format (without the line end).
QString TrafficTextLine(const TrafficRecord& record, qint64 startMonotonicNs);
