/*
 * Cuts the host's bytes into packets: Push first expires a stalled packet, then Take skips bytes
 * until a start byte and grows m_raw. Take then asks one of two completion checks, picked by the
 * layout flag, whether m_raw is a whole packet. A whole packet is queued in m_complete with the
 * byte after the start byte as its command. A bad packet goes through DropAndRescan, which feeds
 * its later bytes back through Take and may drop again. Callers check HasPacket before each
 * TakePacket.
 */
#include "sim/SimPacketParser.h"

#include "link/Protocol.h"

using namespace protocol;

namespace {

// The marker length as int, so it compares directly with QByteArray sizes.
constexpr int kMarkerSize = int(kEndMarker.size());

// Compares the last kMarkerSize bytes with kEndMarker one by one; a buffer shorter than the marker
// never matches.
bool EndsWithMarker(const QByteArray& raw) {
    if (raw.size() < kMarkerSize) {
        return false;
    }
    const char* tail = raw.constData() + raw.size() - kMarkerSize;
    for (int i = 0; i < kMarkerSize; ++i) {
        if (quint8(tail[i]) != kEndMarker[size_t(i)]) {
            return false;
        }
    }
    return true;
}

} // namespace

void CSimPacketParser::Push(quint8 byte, qint64 nowMs) {
    // Expire runs before the timestamp moves, so the gap it sees is the one since the previous
    // byte; setting m_lastByteMs first would make that gap zero.
    Expire(nowMs);
    m_lastByteMs = nowMs;
    Take(byte);
}

SimPacket CSimPacketParser::TakePacket() {
    // Precondition: HasPacket() is true, since front() on an empty deque is undefined.
    SimPacket packet = std::move(m_complete.front());
    m_complete.pop_front();
    return packet;
}

void CSimPacketParser::Expire(qint64 nowMs) {
    if (InPacket() && nowMs - m_lastByteMs > kPacketGapMs) {
        // Nothing followed these bytes for a long time; a start byte among them
        // cannot begin a packet that completes either.
        m_raw.clear();
        ++m_dropped;
    }
}

void CSimPacketParser::Reset() {
    if (InPacket()) {
        m_raw.clear();
        ++m_dropped;
    }
}

void CSimPacketParser::Take(quint8 byte) {
    // Between packets every byte except the start byte is skipped, and skipped noise does not
    // count as a dropped packet.
    if (m_raw.isEmpty()) {
        if (byte == kStartByte) {
            m_raw.append(char(byte));
        }
        return;
    }
    m_raw.append(char(byte));
    if (m_sizeField) {
        CompleteWithSizeField();
    } else {
        CompleteWithoutSizeField();
    }
}

void CSimPacketParser::CompleteWithSizeField() {
    constexpr int kHeader = 4;
    if (m_raw.size() < kHeader) {
        return;
    }
    // Layout: start byte, command, length high byte, length low byte, data, marker; bytes 0x01
    // 0x2C give 1 * 256 + 44 = 300 data bytes.
    const int length = quint8(m_raw[2]) * 256 + quint8(m_raw[3]);
    // The length is rejected as soon as the header is complete, before any data is collected.
    if (length > kPacketBufferSize - kHeader - kMarkerSize) {
        DropAndRescan();
        return;
    }
    // Each marker byte is checked as it arrives, so a bad packet is dropped at once.
    const int markerAt = kHeader + length;
    const int last = int(m_raw.size()) - 1;
    // Only the newest byte needs checking, because earlier marker bytes passed when they arrived;
    // last - markerAt is its position inside the marker.
    if (last >= markerAt && quint8(m_raw[last]) != kEndMarker[size_t(last - markerAt)]) {
        DropAndRescan();
        return;
    }
    // With length 300 the packet completes when m_raw holds 4 + 300 + kMarkerSize bytes.
    if (m_raw.size() == markerAt + kMarkerSize) {
        Complete(kHeader, length);
    }
}

void CSimPacketParser::CompleteWithoutSizeField() {
    constexpr int kHeader = 2;
    if (m_raw.size() >= kHeader + kMarkerSize && EndsWithMarker(m_raw)) {
        Complete(kHeader, int(m_raw.size()) - kHeader - kMarkerSize);
    } else if (m_raw.size() >= kPacketBufferSize) {
        DropAndRescan();
    }
}

void CSimPacketParser::Complete(int headerSize, int dataLength) {
    // Byte 1 is the command in both layouts.
    m_complete.push_back({quint8(m_raw[1]), m_raw.mid(headerSize, dataLength)});
    m_raw.clear();
}

void CSimPacketParser::DropAndRescan() {
    ++m_dropped;
    // The copy is taken before clearing because Take appends to m_raw; the rescan may complete
    // packets or drop again, each drop counted.
    const QByteArray rest = m_raw.mid(1);
    m_raw.clear();
    for (const char c : rest) {
        Take(quint8(c));
    }
}
