#pragma once

#include <QString>
#include <QtGlobal>

// Which way a buffer crossed the serial line.
enum class TrafficDirection : int { Sent = 0, Received = 1 };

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
};
