#pragma once

#include "link/TrafficDecoder.h"
#include "link/TrafficRecord.h"

#include <functional>
#include <vector>

// Turns what the link reports into traffic records: stamps each with the
// monotonic and the wall-clock time, decodes it, pairs each reply with the
// packet it answers and the latency, and hands the record to every consumer
// in order (the log's ring, the command line's printer, a log file). Runs on
// the link's thread; the link calls it synchronously.
class CTrafficRecorder : public ITrafficSink {
public:
    using Consumer = std::function<void(const TrafficRecord&)>;

    explicit CTrafficRecorder(const protocol::ProtocolConstants& constants = {});

    void AddConsumer(Consumer consumer) { m_consumers.push_back(std::move(consumer)); }

    void LogTraffic(TrafficDirection direction, const quint8* bytes, int count) override;
    void LogNote(const QString& text) override;
    void LogFailure(const QString& text) override;
    void LogPayload(const PayloadChunk& chunk) override;

    // TrafficClockNs() and wall-clock nanoseconds of the recorder's start: times
    // "since start" count from here.
    qint64 StartMonotonicNs() const { return m_startMonotonicNs; }
    qint64 StartWallNs() const { return m_startWallNs; }

private:
    void Emit(TrafficRecord& record, qint64 monotonicNs);

    CTrafficDecoder m_decoder;
    std::vector<Consumer> m_consumers;
    qint64 m_startMonotonicNs;
    qint64 m_startWallNs;
    qint64 m_lastNumber = 0;
    qint64 m_lastPacketNumber = 0;
    qint64 m_lastSentNs = 0;
};
