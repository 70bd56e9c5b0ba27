#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <deque>

// One packet heard from the host: its command code and data.
struct SimPacket {
    quint8 command = 0;
    QByteArray data;
};

// Cuts the host's byte stream into packets, in the layout with the two-byte
// length field or without it. A packet with a wrong end marker, an impossible
// length or a gap in its bytes is dropped; the bytes after its start byte are
// searched again for the next start byte, so a packet that followed a
// truncated one is not lost with it.
class CSimPacketParser {
public:
    explicit CSimPacketParser(bool sizeField) : m_sizeField(sizeField) {}

    // Takes one byte heard at nowMs; complete packets wait in TakePacket.
    void Push(quint8 byte, qint64 nowMs);
    bool HasPacket() const { return !m_complete.empty(); }
    SimPacket TakePacket();
    // Drops a packet whose bytes stopped arriving: the host writes a packet in one piece.
    void Expire(qint64 nowMs);
    // Forgets the packet in progress (the line carried noise).
    void Reset();

    bool InPacket() const { return !m_raw.isEmpty(); }
    quint64 DroppedPackets() const { return m_dropped; }

    static constexpr qint64 kPacketGapMs = 500;

private:
    void Take(quint8 byte);
    void CompleteWithSizeField();
    void CompleteWithoutSizeField();
    void Complete(int headerSize, int dataLength);
    // Drops the packet in progress and feeds its bytes after the start byte again.
    void DropAndRescan();

    bool m_sizeField;
    QByteArray m_raw; // the packet in progress, start byte first
    qint64 m_lastByteMs = 0;
    quint64 m_dropped = 0;
    std::deque<SimPacket> m_complete;
};
