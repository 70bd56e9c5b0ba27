/*
 * Builds traffic records from what the link reports and hands each one to the registered consumers
 * in the order they were added. Every entry point fills a TrafficRecord and passes it to Emit,
 * which numbers it and stamps its times. A sent packet remembers its record number and send time,
 * so the next decoded reply can name the packet it answers and its latency. A payload chunk moves
 * the send time forward but does not become the answered packet.
 */
#include "link/TrafficRecorder.h"

#include "link/TrafficTexts.h"

#include <chrono>

// The monotonic and wall-clock start readings are taken together here, and Emit derives every
// later wall time from this pair.
CTrafficRecorder::CTrafficRecorder(const protocol::ProtocolConstants& constants)
    : m_decoder(constants), m_startMonotonicNs(TrafficClockNs()),
      m_startWallNs(
          std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
              .count()) {}

void CTrafficRecorder::Emit(TrafficRecord& record, qint64 monotonicNs) {
    // Numbers start at 1 and rise by one for a record of any kind, so 0 in m_lastPacketNumber
    // means no packet has been sent yet.
    record.number = ++m_lastNumber;
    record.monotonicNs = monotonicNs;
    // One wall-clock reading at the start keeps the wall times as steady as the monotonic ones.
    record.wallNs = m_startWallNs + (monotonicNs - m_startMonotonicNs);
    for (const Consumer& consumer : m_consumers) {
        consumer(record);
    }
}

void CTrafficRecorder::LogTraffic(TrafficDirection direction, const quint8* bytes, int count) {
    if (bytes == nullptr || count <= 0) {
        return;
    }
    const qint64 now = TrafficClockNs();
    TrafficRecord record;
    record.direction = direction;
    record.bytes = QByteArray(reinterpret_cast<const char*>(bytes), count);
    record.lineBytes = count;
    if (direction == TrafficDirection::Sent) {
        record.kind = TrafficKind::Packet;
        record.decode = m_decoder.DecodeSent(bytes, count);
        Emit(record, now);
        // This is read after Emit because Emit assigns the record's number.
        m_lastPacketNumber = record.number;
        m_lastSentNs = now;
        return;
    }
    record.kind = TrafficKind::Reply;
    record.decode = m_decoder.DecodeReceived(bytes, count);
    // Only a reply the decoder recognised (command >= 0) that follows at least one sent packet is
    // paired. For example, a packet sent at 1,000,000 ns and answered at 1,250,000 ns gets a
    // latency of 250,000 ns.
    if (record.decode.command >= 0 && m_lastPacketNumber > 0) {
        record.answers = m_lastPacketNumber;
        record.latencyNs = now - m_lastSentNs;
    }
    Emit(record, now);
}

void CTrafficRecorder::LogPayload(const PayloadChunk& chunk) {
    TrafficRecord record;
    record.kind = TrafficKind::Payload;
    record.direction = TrafficDirection::Sent;
    record.lineBytes = chunk.bytes;
    record.decode = m_decoder.DecodePayload(chunk);
    Emit(record, chunk.writtenNs);
    // The closing reply answers the last chunk: the terminal's time counts from there.
    m_lastSentNs = chunk.writtenNs;
}

void CTrafficRecorder::LogNote(const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    TrafficRecord record;
    record.kind = TrafficKind::Note;
    record.direction = TrafficDirection::Received;
    record.decode.name = text;
    Emit(record, TrafficClockNs());
}

void CTrafficRecorder::LogFailure(const QString& text) {
    TrafficRecord record;
    record.kind = TrafficKind::Failure;
    // A failure without words is still a failure of the line.
    record.decode.name = text.isEmpty() ? TrafficText(TrafficTextId::LinkFailure) : text;
    Emit(record, TrafficClockNs());
}
