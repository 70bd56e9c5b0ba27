#pragma once

#include "link/UploadMonitor.h"

#include <QString>
#include <QtGlobal>

#include <chrono>

// Which way a buffer crossed the serial line.
enum class TrafficDirection : int { Sent = 0, Received = 1 };

// The monotonic clock every traffic time is read from, in nanoseconds.
inline qint64 TrafficClockNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One write of an upload's payload: the payload is not logged byte by byte, only
// which chunk of how many went out, how long it was and when its write ended.
struct PayloadChunk {
    UploadMode mode = UploadMode::Picture;
    int index = 0; // 1 … count
    int count = 0;
    int bytes = 0;
    qint64 writtenNs = 0; // TrafficClockNs() when the write ended
};

// Receives every packet sent, every reply read and every failure of the line,
// synchronously and in order, on the thread that uses the link. The bytes are valid only during the call.
class ITrafficSink {
public:
    virtual ~ITrafficSink() = default;
    virtual void LogTraffic(TrafficDirection direction, const quint8* bytes, int count) = 0;
    // A line of text among the traffic: what the link refused of a reply, and why.
    // A sink that keeps only bytes ignores it.
    virtual void LogNote(const QString& text) { Q_UNUSED(text); }
    // Why a write or read failed, as a line of its own apart from the bytes.
    virtual void LogFailure(const QString& text) { Q_UNUSED(text); }
    // The chunks of an upload's payload, once the payload has been written and
    // before its closing reply is read. A sink that keeps only bytes ignores them.
    virtual void LogPayload(const PayloadChunk& chunk) { Q_UNUSED(chunk); }
};
