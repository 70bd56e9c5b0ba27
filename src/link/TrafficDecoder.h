#pragma once

#include "link/PacketCommands.h"
#include "link/Protocol.h"
#include "link/TrafficRecord.h"

// Names the packets, replies and payload chunks of one link's traffic, in the
// order they crossed the line, through the command tables the link builds its
// packets from. It keeps what later bytes depend on: the reply the last packet
// waits for, whether packets carry the length field, and whether the terminal
// has working modes (code 0x16 then uploads a font). Malformed bytes are named
// as well as they can be and carry the reason in TrafficDecode::problem.
class CTrafficDecoder {
public:
    explicit CTrafficDecoder(const protocol::ProtocolConstants& constants = {});

    TrafficDecode DecodeSent(const quint8* bytes, int count);
    TrafficDecode DecodeReceived(const quint8* bytes, int count);
    TrafficDecode DecodePayload(const PayloadChunk& chunk);

    // Forgets everything learned, as for a new connection.
    void Reset();

private:
    enum class Stage : quint8 { Idle, Answer, Ready, Payload, Closing };
    struct Pending {
        protocol::ReplyPlan plan = protocol::ReplyPlan::None;
        Stage stage = Stage::Idle;
        int command = -1;
        int slot = 0;
        quint8 modeRequest = 0;
    };

    void Expect(const protocol::PacketCommand& command, const quint8* data, int size);
    TrafficDecode DecodeAnswer(const quint8* bytes, int count);
    TrafficDecode DecodeClosing(const quint8* bytes, int count);
    TrafficDecode DecodeSlotEcho(const quint8* bytes, int count);
    TrafficDecode DecodeHandshake(const quint8* bytes, int count) const;
    TrafficDecode DecodeInfoSummary(const quint8* bytes, int count) const;
    TrafficDecode DecodeModeEcho(const quint8* bytes, int count);

    protocol::ProtocolConstants m_constants;
    bool m_sizeField = true;
    bool m_modeCapable = false;
    Pending m_pending;
};

// The bytes as "FD 02 00 00": two upper-case digits each, separated by blanks.
QString TrafficHex(const QByteArray& bytes);
