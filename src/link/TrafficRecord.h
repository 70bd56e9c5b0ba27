#pragma once

#include "link/TrafficSink.h"

#include <QByteArray>
#include <QString>

// What a record is.
enum class TrafficKind : quint8 {
    Packet,  // a command packet the host wrote
    Reply,   // bytes read from the terminal (or the link's summary of an information reply)
    Payload, // one chunk of an upload's payload; its bytes are not kept
    Note,    // a line of text the link added: what it refused of a reply
    Failure, // why a write or read failed
};

// What the decoder made of a record.
struct TrafficDecode {
    QString name;     // "清除屏幕", "就绪", "图象数据"
    QString fields;   // "前景=#FFFFFF，背景=#0000FF"; empty when the record has none
    QString problem;  // why the bytes are malformed; empty when they are well formed
    int command = -1; // the command code of a packet, or of the packet a reply answers; -1 for none
};

// One entry of the traffic log. The window, the command line and the log files
// all print from these, so they can never differ.
struct TrafficRecord {
    qint64 number = 0;      // 1, 2, … in the order recorded
    qint64 monotonicNs = 0; // TrafficClockNs()
    qint64 wallNs = 0;      // nanoseconds since 1970-01-01 UTC
    TrafficKind kind = TrafficKind::Note;
    TrafficDirection direction = TrafficDirection::Sent;
    QByteArray bytes;  // what crossed the line; empty for payload chunks, notes and failures
    int lineBytes = 0; // bytes that crossed the line (a payload chunk's length, too)
    TrafficDecode decode;
    qint64 answers = 0;    // number of the record this reply answers; 0 for none
    qint64 latencyNs = -1; // time from the last thing sent to this reply; -1 for none

    bool IsMalformed() const { return !decode.problem.isEmpty(); }
};
