/*
 * Turns each byte sequence of one link's traffic into a TrafficDecode, keeping state between calls
 * so that replies can be read. DecodeSent matches a written packet against the command table and
 * learns whether packets carry a length field. Through Expect, it also stores in m_pending which
 * reply that packet waits for. DecodeReceived and DecodePayload then follow that plan: an answer,
 * or the ready byte, payload chunks and then a closing byte or slot echo. m_pending is reset once
 * the exchange ends or a byte breaks it. Calls must come in the order the bytes crossed the line,
 * because each reply is read against the last packet sent.
 */
#include "link/TrafficDecoder.h"

#include "link/PacketFieldReader.h"
#include "link/TrafficTexts.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

using namespace protocol;

namespace {

// A slot up to this value is echoed in one byte; a larger slot is echoed in two, high byte first.
constexpr int kSlotEchoOneByteLimit = 255;
// An information summary is two 16-bit version parts, each low byte first, then one baud-rate
// code.
constexpr int kInfoSummarySize = 5;

// The names of the table as QStrings made once, so records share them.
const QString& CommandName(const PacketCommand& command) {
    // Built once in table order, so an entry's index in PacketCommands() is also its name's index
    // here.
    static const std::vector<QString> names = [] {
        std::vector<QString> list;
        for (const PacketCommand& c : PacketCommands()) {
            list.push_back(QString::fromUtf8(c.name));
        }
        return list;
    }();
    // The pointer difference gives the index, so command must be an element of PacketCommands()
    // itself; a copy elsewhere would give an index out of range.
    return names[size_t(&command - PacketCommands().data())];
}

// The commands a code may mean here, the likelier first.
int Candidates(int code, bool modeCapable, std::array<const PacketCommand*, 2>& out) {
    int n = 0;
    for (const PacketCommand& command : PacketCommands()) {
        // At most two matches are kept; any further match for the code is skipped.
        if (command.code != code || n == int(out.size())) {
            continue;
        }
        // A mode-capable variant is offered only after a mode request has been seen. It then goes
        // first, and any earlier match shifts to out[1]: a plain match followed by a mode-capable
        // one gives {mode-capable, plain} and n = 2.
        if (command.variant == Variant::ModeCapable) {
            if (!modeCapable) {
                continue;
            }
            out[1] = out[0];
            out[0] = &command;
            ++n;
        } else {
            out[n++] = &command;
        }
    }
    return n;
}

// Reads exactly four bytes from bytes, so the caller must have at least four there.
bool SameBytes(const quint8* bytes, const std::array<quint8, 4>& expected) {
    return std::equal(expected.begin(), expected.end(), bytes);
}

TrafficDecode Named(const QString& name, int command) {
    TrafficDecode decode;
    decode.name = name;
    decode.command = command;
    return decode;
}

} // namespace

// The text is made at full length, size × 3 − 1, and filled with blanks, so only the digit
// positions are written. Two bytes FD 02 give the five characters "FD 02"; no bytes give an empty
// string.
QString TrafficHex(const QByteArray& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    QString text(bytes.isEmpty() ? 0 : bytes.size() * 3 - 1, QLatin1Char(' '));
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = quint8(bytes[i]);
        out[i * 3] = QLatin1Char(digits[byte >> 4]);
        out[i * 3 + 1] = QLatin1Char(digits[byte & 0x0F]);
    }
    return text;
}

CTrafficDecoder::CTrafficDecoder(const ProtocolConstants& constants) : m_constants(constants) {}

void CTrafficDecoder::Reset() {
    m_sizeField = true;
    m_modeCapable = false;
    m_pending = Pending();
}

TrafficDecode CTrafficDecoder::DecodeSent(const quint8* bytes, int count) {
    TrafficDecode decode;
    // The shortest packet is start byte, command code and the four-byte end marker, which is 6
    // bytes.
    const int overheadWithout = 2 + int(kEndMarker.size());
    if (count < overheadWithout) {
        decode.name = TrafficText(TrafficTextId::Packet);
        decode.problem = TrafficText(TrafficTextId::PacketTooShort).arg(count).arg(overheadWithout);
        // Clearing m_pending means no later reply is read against a packet that could not be
        // named.
        m_pending = Pending();
        return decode;
    }
    // The code is the second byte in both layouts, so the candidates are found before the layout
    // is known.
    const int code = bytes[1];
    decode.command = code;
    std::array<const PacketCommand*, 2> candidates{};
    const int n = Candidates(code, m_modeCapable, candidates);
    if (n == 0) {
        decode.name = TrafficText(TrafficTextId::UnknownCommand).arg(HexByte(code));
        decode.problem = TrafficText(TrafficTextId::NoSuchCommand).arg(HexByte(code));
        m_pending = Pending();
        return decode;
    }
    QString frameProblem;
    // A wrong start byte or end marker is recorded but does not stop decoding, so the packet still
    // gets a name and fields.
    if (bytes[0] != kStartByte) {
        frameProblem = TrafficText(TrafficTextId::WrongStartByte).arg(HexByte(bytes[0]));
    } else if (!SameBytes(bytes + count - 4, kEndMarker)) {
        frameProblem = TrafficText(TrafficTextId::WrongEndMarker).arg(HexBytes(bytes + count - 4, 4));
    }
    // Try the layout the last packets had first; a packet that fits only the other switches it.
    const int lengthField = count >= 8 ? bytes[2] * 256 + bytes[3] : -1;
    const bool layouts[2] = {m_sizeField, !m_sizeField};
    for (bool withLength : layouts) {
        // With a length field, the layout is start, code, two length bytes (high first), data and
        // end marker, so the field must equal count − 8. For example, 12 bytes with 00 04 hold
        // four data bytes at offset 4. Without the field, the data starts at offset 2 and is count
        // − 6 bytes long.
        if (withLength && lengthField != count - 8) {
            continue;
        }
        const quint8* data = bytes + (withLength ? 4 : 2);
        const int size = count - (withLength ? 8 : 6);
        // A command whose data fits without a fault wins; else the first whose data has its shape.
        std::optional<CPacketFieldReader> chosen;
        const PacketCommand* command = nullptr;
        for (int i = 0; i < n; ++i) {
            CPacketFieldReader reader(data, size, m_constants);
            // Once a candidate that has the right shape but a fault is held, a later candidate
            // replaces it only if it reads without a fault. The first faultless candidate ends the
            // search.
            if (!reader.Read(*candidates[i]) || (chosen && !reader.Problem().isEmpty())) {
                continue;
            }
            chosen.emplace(reader);
            command = candidates[i];
            if (reader.Problem().isEmpty()) {
                break;
            }
        }
        // The other layout must fit without a fault, or every malformed packet would switch it.
        if (!chosen || (withLength != m_sizeField && !chosen->Problem().isEmpty())) {
            continue;
        }
        // The layout is switched only here, so later packets try this layout first.
        m_sizeField = withLength;
        decode.name = CommandName(*command);
        decode.fields = chosen->Fields();
        // A framing fault outranks whatever the field reader reported.
        decode.problem = frameProblem.isEmpty() ? chosen->Problem() : frameProblem;
        // Expect replaces m_pending as a whole, so the slot the reader found must be stored after
        // the call.
        Expect(*command, data, size);
        m_pending.slot = chosen->Slot();
        return decode;
    }
    // Nothing fits: name it as the first candidate in the current layout and say why not.
    const bool withLength = m_sizeField && count >= 8;
    // The first candidate is read only to fill in the fields; whether the read succeeds is not
    // checked.
    CPacketFieldReader reader(bytes + (withLength ? 4 : 2), count - (withLength ? 8 : 6), m_constants);
    reader.Read(*candidates[0]);
    decode.name = CommandName(*candidates[0]);
    decode.fields = reader.Fields();
    // Only one reason is reported, in this order: framing, then the length field, then the
    // reader's shape problem.
    if (!frameProblem.isEmpty()) {
        decode.problem = frameProblem;
    } else if (withLength && lengthField != count - 8) {
        decode.problem = TrafficText(TrafficTextId::LengthFieldDiffers).arg(lengthField).arg(count - 8);
    } else {
        decode.problem = reader.ShapeProblem();
    }
    m_pending = Pending();
    return decode;
}

// Starts a new expectation for this command's reply and discards any earlier one that was never
// answered.
void CTrafficDecoder::Expect(const PacketCommand& command, const quint8* data, int size) {
    m_pending = Pending();
    m_pending.plan = command.reply;
    m_pending.command = command.code;
    switch (command.reply) {
    // No reply is expected, so the stage stays Idle and any bytes received next are reported as
    // awaited by nothing.
    case ReplyPlan::None:
        break;
    // An upload begins with the terminal's ready byte, then payload chunks, then a closing reply.
    case ReplyPlan::Upload:
    case ReplyPlan::UploadToSlot:
        m_pending.stage = Stage::Ready;
        break;
    case ReplyPlan::ModeEcho:
        // The link asks for a mode only of a terminal that has them.
        m_modeCapable = true;
        // The first data byte is the requested mode, which is compared later with the echo; a
        // packet with no data records 0.
        m_pending.modeRequest = size > 0 ? data[0] : 0;
        m_pending.stage = Stage::Answer;
        break;
    default:
        // DecodeAnswer reads these other plans as slot echoes.
        m_pending.stage = Stage::Answer;
        break;
    }
}

TrafficDecode CTrafficDecoder::DecodeReceived(const quint8* bytes, int count) {
    switch (m_pending.stage) {
    case Stage::Answer:
        return DecodeAnswer(bytes, count);
    case Stage::Ready: {
        TrafficDecode decode = Named(TrafficText(TrafficTextId::Ready), m_pending.command);
        // Anything other than the single ready byte ends the upload's expectation; the ready byte
        // moves the exchange to the payload stage.
        if (count != 1 || bytes[0] != kReadyForPayload) {
            decode.problem = TrafficText(TrafficTextId::NotReadyByte).arg(HexBytes(bytes, count));
            m_pending = Pending();
        } else {
            m_pending.stage = Stage::Payload;
        }
        return decode;
    }
    case Stage::Payload:
    // A reply here is read as the closing reply even when no payload chunk has been seen since the
    // ready byte.
    case Stage::Closing:
        return DecodeClosing(bytes, count);
    case Stage::Idle:
        break;
    }
    // An Idle stage answers no packet, so the command is −1; m_pending is already empty.
    TrafficDecode decode = Named(TrafficText(TrafficTextId::Answer), -1);
    decode.problem = TrafficText(TrafficTextId::NothingAwaitsAnswer);
    return decode;
}

TrafficDecode CTrafficDecoder::DecodeAnswer(const quint8* bytes, int count) {
    const ReplyPlan plan = m_pending.plan;
    switch (plan) {
    case ReplyPlan::Handshake:
        // The handshake decode needs nothing from m_pending, so it is reset first. The echo
        // decoders read m_pending and reset it themselves.
        m_pending = Pending();
        return DecodeHandshake(bytes, count);
    case ReplyPlan::InfoSummary: {
        TrafficDecode decode = DecodeInfoSummary(bytes, count);
        m_pending = Pending();
        return decode;
    }
    case ReplyPlan::ModeEcho:
        return DecodeModeEcho(bytes, count);
    default:
        return DecodeSlotEcho(bytes, count);
    }
}

TrafficDecode CTrafficDecoder::DecodeHandshake(const quint8* bytes, int count) const {
    TrafficDecode decode = Named(TrafficText(TrafficTextId::HandshakeReply), CmdHandshake);
    // The only accepted reply is exactly these bytes: start byte, the acknowledgement from the
    // constants, then the end marker.
    const quint8 expected[kHandshakeReplySize] = {
        kStartByte, m_constants.handshakeAck, kEndMarker[0], kEndMarker[1], kEndMarker[2], kEndMarker[3]};
    if (count != kHandshakeReplySize || std::memcmp(bytes, expected, sizeof expected) != 0) {
        decode.problem = TrafficText(TrafficTextId::HandshakeExpected).arg(HexBytes(expected, kHandshakeReplySize));
    }
    return decode;
}

TrafficDecode CTrafficDecoder::DecodeInfoSummary(const quint8* bytes, int count) const {
    TrafficDecode decode = Named(TrafficText(TrafficTextId::TerminalInfo), CmdQueryInfo);
    if (count != kInfoSummarySize) {
        decode.problem = TrafficText(TrafficTextId::SummarySize).arg(kInfoSummarySize).arg(count);
        return decode;
    }
    // For example, 01 00 02 00 reads as version 1.2.
    const int major = bytes[0] | (bytes[1] << 8);
    const int minor = bytes[2] | (bytes[3] << 8);
    decode.fields = TrafficText(TrafficTextId::VersionLabel) + QStringLiteral("=%1.%2").arg(major).arg(minor);
    // BaudRateText returns empty text for a code it does not know, and the raw code is then shown
    // in hex.
    const QString rate = BaudRateText(bytes[4]);
    decode.fields += FieldSeparator() +
                     (rate.isEmpty() ? TrafficText(TrafficTextId::BaudCodeLabel) + QLatin1Char('=') + HexByte(bytes[4])
                                     : TrafficText(TrafficTextId::BaudLabel) + QLatin1Char('=') + rate);
    return decode;
}

TrafficDecode CTrafficDecoder::DecodeModeEcho(const quint8* bytes, int count) {
    TrafficDecode decode = Named(TrafficText(TrafficTextId::ModeEcho), CmdSetMode);
    // The fields show the raw echo even when its size is wrong.
    decode.fields = TrafficText(TrafficTextId::ModeLabel) + QLatin1Char('=') + HexBytes(bytes, count);
    if (count != 1) {
        decode.problem = TrafficText(TrafficTextId::ModeEchoSize).arg(count);
    } else if (bytes[0] != m_pending.modeRequest) {
        decode.problem =
            TrafficText(TrafficTextId::ModeEchoDiffers).arg(HexByte(bytes[0]), HexByte(m_pending.modeRequest));
    }
    m_pending = Pending();
    return decode;
}

TrafficDecode CTrafficDecoder::DecodeSlotEcho(const quint8* bytes, int count) {
    TrafficDecode decode = Named(TrafficText(TrafficTextId::SlotEcho), m_pending.command);
    const int slot = m_pending.slot;
    // Slot 300 expects two bytes, 01 2C, which read as 1 × 256 + 44 = 300; slot 255 expects one
    // byte.
    const int size = slot > kSlotEchoOneByteLimit ? 2 : 1;
    if (count != size) {
        // With the wrong byte count the echo cannot be read as a number, so it is shown in hex.
        decode.fields = TrafficText(TrafficTextId::SlotLabel) + QLatin1Char('=') + HexBytes(bytes, count);
        decode.problem = TrafficText(TrafficTextId::SlotEchoSize).arg(size).arg(count);
    } else {
        const int echo = size == 2 ? bytes[0] * 256 + bytes[1] : bytes[0];
        decode.fields = TrafficText(TrafficTextId::SlotLabel) + QLatin1Char('=') + QString::number(echo);
        if (echo != slot) {
            decode.problem = TrafficText(TrafficTextId::SlotEchoDiffers).arg(echo).arg(slot);
        }
    }
    m_pending = Pending();
    return decode;
}

TrafficDecode CTrafficDecoder::DecodeClosing(const quint8* bytes, int count) {
    // An upload to a slot ends with the slot echo instead of the closing byte.
    if (m_pending.plan == ReplyPlan::UploadToSlot) {
        return DecodeSlotEcho(bytes, count);
    }
    TrafficDecode decode = Named(TrafficText(TrafficTextId::ReceivedAll), m_pending.command);
    if (count != 1 || bytes[0] != kPayloadReceived) {
        decode.problem = TrafficText(TrafficTextId::NotClosingByte).arg(HexBytes(bytes, count));
    }
    m_pending = Pending();
    return decode;
}

TrafficDecode CTrafficDecoder::DecodePayload(const PayloadChunk& chunk) {
    TrafficDecode decode = Named(chunk.mode == UploadMode::Font ? TrafficText(TrafficTextId::FontData)
                                                                : TrafficText(TrafficTextId::PictureData),
                                 m_pending.command);
    decode.fields = TrafficText(TrafficTextId::PayloadChunk).arg(chunk.index).arg(chunk.count).arg(chunk.bytes);
    // A chunk is expected only after the ready byte. It moves the stage to Closing, so the next
    // reply is read as the closing one. A chunk out of place is reported and leaves m_pending
    // unchanged.
    if (m_pending.stage != Stage::Payload && m_pending.stage != Stage::Closing) {
        decode.problem = TrafficText(TrafficTextId::NothingAwaitsPayload);
    } else {
        m_pending.stage = Stage::Closing;
    }
    return decode;
}
