/*
 * Builds command packets in the link's fixed buffer, writes them to the port, reads replies by
 * polling, and detects the terminal when the port opens. SetPacket and AppendPacketData fill the
 * data area after the header, and SendPacket then writes the start byte, the command, the optional
 * big-endian length and the end marker around it before writing. Detection tries the information
 * query twice and falls back to the bare handshake. A successful query also sets the packet layout
 * and the read attempts that later replies use. Read and write failures go through LineFailed,
 * which disconnects and calls the link-lost handler only when the port reports the device gone.
 */
#include "link/DevLink.h"

#include "link/BaudTable.h"
#include "link/LinkFailures.h"
#include "link/TerminalInfoText.h"
#include "link/TerminalText.h"

#include <algorithm>
#include <cstring>

using namespace protocol;

namespace {

// Detection reads use up to five sleeps of 80 ms for a handshake reply or an info header (about
// 400 ms), then up to twenty of 100 ms for the info body (about 2 s).
constexpr int kHandshakeAttempts = 5;
constexpr int kHeaderSleepMs = 80;
constexpr int kBodyAttempts = 20;
constexpr int kBodySleepMs = 100;
// The info reply's header is the start byte and a two-byte big-endian length, and that length
// counts these three bytes too.
constexpr int kInfoHeaderSize = 3;

} // namespace

// The link starts with the layout that carries the length field: a 4-byte header plus the end
// marker.
CDevLink::CDevLink(const ProtocolConstants& constants) : m_constants(constants) {
    SetPacketVariant(1);
}

// The port gets the same token so that its own waits also end on a stop.
void CDevLink::SetStopToken(const CStopToken* token) {
    m_stop = token;
    m_port.SetStopToken(token);
}

void CDevLink::SetPacketVariant(int sizeField) {
    // Clearing the buffer drops the previous packet's bytes, but dataLength is not reset here, so
    // callers set it (through SetPacket or directly) before sending.
    m_buffer.fill(0);
    // Any nonzero value selects the length-field layout with a 4-byte header (start, command,
    // length high, length low); 0 gives a 2-byte header, with the data starting at index 2.
    m_packet.sizeField = sizeField != 0 ? 1 : 0;
    m_packet.headerSize = m_packet.sizeField != 0 ? 4 : 2;
    m_packet.overhead = m_packet.headerSize + int(kEndMarker.size());
}

// The data length is reset before copying, so the packet holds only this data; a null pointer with
// count 0 copies nothing.
void CDevLink::SetPacket(quint16 command, const quint8* data, int count) {
    m_packet.command = command;
    m_packet.dataLength = 0;
    AppendPacketData(data, count);
}

void CDevLink::AppendPacketData(const quint8* data, int count) {
    // Room is what the buffer has left after the header, the end marker and the current data, so a
    // packet never outgrows kPacketBufferSize. A negative count counts as 0 and excess bytes are
    // dropped silently; for example, with overhead 8 and 1990 bytes held, room is 2 and a 5-byte
    // append copies 2.
    const int n = std::clamp(count, 0, Room());
    if (n > 0) {
        std::memcpy(m_buffer.data() + m_packet.headerSize + m_packet.dataLength, data, size_t(n));
        m_packet.dataLength = quint16(m_packet.dataLength + n);
    }
}

void CDevLink::PutDataByte(quint8 byte) {
    AppendPacketData(&byte, 1);
}

bool CDevLink::SendPacket() {
    // The flag is cleared first, so NothingAnswered speaks only of this packet's reply.
    m_nothingAnswered = false;
    m_buffer[0] = kStartByte;
    // Only the command's low byte goes on the line.
    m_buffer[1] = quint8(m_packet.command & 0xFF);
    if (m_packet.sizeField != 0) {
        m_buffer[2] = quint8(m_packet.dataLength >> 8);
        m_buffer[3] = quint8(m_packet.dataLength & 0xFF);
    }
    // The end marker goes right after the data, so its position moves with dataLength.
    std::copy(kEndMarker.begin(), kEndMarker.end(), m_buffer.begin() + m_packet.headerSize + m_packet.dataLength);
    // For example, 6 data bytes with the length field give 6 + 8 = 14 bytes on the line.
    const int size = m_packet.dataLength + m_packet.overhead;
    // Nothing new starts once a stop was asked for.
    if (StopRequested()) {
        return false;
    }
    // The log shows the packet before it goes out, even when the write then fails.
    LogTraffic(TrafficDirection::Sent, m_buffer.data(), size);
    if (!m_port.IsOpen()) {
        return false;
    }
    // Whatever arrived before this packet is not its reply.
    m_port.DrainOutputAndDiscardInput();
    if (!m_port.Write(m_buffer.data(), size)) {
        LineFailed(WriteFailureText(m_port.LastErrorText()));
        return false;
    }
    return true;
}

int CDevLink::ReadReply(quint8* buffer, int count) {
    // The first read takes whatever is already waiting. The loop then allows at most
    // m_readAttempts waits of m_pollIntervalMs each, about 80 × 200 ms = 16 s with the defaults,
    // and a negative read result ends it and counts as 0 bytes.
    qint64 n = m_port.Read(buffer, count);
    int got = int(qMax<qint64>(n, 0));
    // Each attempt waits for the line (a reply that arrives early ends the wait
    // early) and then reads, so bytes that came in the last wait are read too.
    for (int attempt = 0; attempt < m_readAttempts && got < count && n >= 0; ++attempt) {
        // A wait that times out ends the loop only when the device is gone or a stop is requested;
        // an ordinary timeout goes on to the next attempt.
        if (!m_port.WaitReadable(m_pollIntervalMs) && (m_port.DeviceGone() || StopRequested())) {
            break;
        }
        n = m_port.Read(buffer + got, count - got);
        got += int(qMax<qint64>(n, 0));
    }
    return got;
}

// Unlike ReadReply, this sleeps before each read. got lets a caller continue a buffer that is
// already partly filled, as QueryInfo does for the info body, and a stop during a sleep or a read
// error ends it with what is held.
int CDevLink::ReadWithSleeps(quint8* buffer, int want, int got, int attempts, int sleepMs) {
    for (int attempt = 0; attempt < attempts && got < want; ++attempt) {
        if (!SleepUnlessStopped(m_stop, sleepMs)) {
            break;
        }
        const qint64 n = m_port.Read(buffer + got, want - got);
        if (n < 0) {
            break;
        }
        got += int(n);
    }
    return got;
}

void CDevLink::LogTraffic(TrafficDirection direction, const quint8* bytes, int count) {
    // m_trafficLogging starts on, so logging needs only a sink.
    if (m_trafficLogging != 0 && m_sink != nullptr) {
        m_sink->LogTraffic(direction, bytes, count);
    }
}

void CDevLink::LogNote(const QString& text) {
    if (m_trafficLogging != 0 && m_sink != nullptr) {
        m_sink->LogNote(text);
    }
}

void CDevLink::LogFailure(const QString& text) {
    if (m_trafficLogging != 0 && m_sink != nullptr) {
        m_sink->LogFailure(text);
    }
}

void CDevLink::LineFailed(const QString& text) {
    // The failure is logged in every case; only a port that is still open and whose device is gone
    // goes on to disconnect.
    LogFailure(text);
    if (!m_port.IsOpen() || !m_port.DeviceGone()) {
        return;
    }
    // The text is built before Disconnect, while the path is still known. It is stored after
    // Disconnect, because Disconnect clears m_lossText, so the handler can read it.
    const QString loss = DeviceGoneText(m_port.DevicePath());
    Disconnect();
    m_lossText = loss;
    if (m_linkLost) {
        m_linkLost();
    }
}

bool CDevLink::ReadLoggedReply(quint8* buffer, int count) {
    const int got = ReadReply(buffer, count);
    // Whatever part of the reply arrived is logged before it is judged.
    LogTraffic(TrafficDirection::Received, buffer, got);
    if (got == count) {
        return true;
    }
    // The cases are ranked: a gone device, then a stop, then a plain timeout. Only the timeout
    // sets NothingAnswered, and only when not a single byte came.
    if (m_port.DeviceGone()) {
        LineFailed(ReadFailureText(m_port.LastErrorText()));
    } else if (StopRequested()) {
        LogFailure(StoppedText());
    } else {
        m_nothingAnswered = got == 0;
        // The text is given the total wait of m_readAttempts × m_pollIntervalMs milliseconds.
        LogFailure(ReplyMissingText(got, count, m_readAttempts * m_pollIntervalMs));
    }
    return false;
}

bool CDevLink::Open(const OpenRequest& request) {
    m_lossText.clear();
    m_payloadCutShort = false;
    if (!m_port.Open(request.devicePath, request.baud)) {
        return false;
    }
    if (!Detect()) {
        // A port that opened but found no terminal is closed again, so the caller sees a closed
        // port after false.
        m_port.CloseRestoringSettings();
        return false;
    }
    // Bytes left over from detection are dropped in both directions.
    m_port.DiscardBoth();
    return true;
}

// m_info is reset only when a port was open.
void CDevLink::Disconnect() {
    m_lossText.clear();
    if (m_port.IsOpen()) {
        m_port.Close();
        m_info.Reset();
    }
}

bool CDevLink::Detect() {
    // The calls short-circuit: the info query runs twice, then the bare handshake, and the first
    // success stops the rest from being sent.
    return QueryInfo() || QueryInfo() || Handshake();
}

// The handshake carries no data, and the whole reply must equal start byte, the constants'
// acknowledgement and the end marker, byte for byte. The info is set to handshake-only even when
// the reply is wrong, and the reply is logged after the comparison, only if any bytes came.
bool CDevLink::Handshake() {
    m_info.Reset();
    SetPacketVariant(1);
    m_packet.command = CmdHandshake;
    m_packet.dataLength = 0;
    if (!SendPacket()) {
        return false;
    }
    std::array<quint8, kHandshakeReplySize> reply{};
    const int got = ReadWithSleeps(reply.data(), kHandshakeReplySize, 0, kHandshakeAttempts, kHeaderSleepMs);
    const std::array<quint8, kHandshakeReplySize> expected = {
        kStartByte, m_constants.handshakeAck, kEndMarker[0], kEndMarker[1], kEndMarker[2], kEndMarker[3]};
    const bool ok = got == kHandshakeReplySize && reply == expected;
    m_info.ApplyHandshakeOnly();
    if (got > 0) {
        LogTraffic(TrafficDirection::Received, reply.data(), got);
    }
    return ok;
}

bool CDevLink::QueryInfo() {
    m_info.Reset();
    SetPacketVariant(1);
    const quint8 query[] = {0x00, 0x00};
    SetPacket(CmdQueryInfo, query, int(sizeof query));
    if (!SendPacket()) {
        return false;
    }
    std::array<quint8, kInfoReplyMaxLength> reply{};
    int got = ReadWithSleeps(reply.data(), kInfoHeaderSize, 0, kHandshakeAttempts, kHeaderSleepMs);
    // A reply that does not open with the info start byte is refused without reading further.
    if (got != kInfoHeaderSize || reply[0] != kInfoReplyStart) {
        return false;
    }
    // For example, header bytes of start, 0x01 and 0x2C give length 300, which includes the three
    // header bytes, so 297 bytes of text follow.
    const int length = reply[1] * 256 + reply[2];
    if (length < kInfoReplyMinLength || length > kInfoReplyMaxLength) {
        return false;
    }
    // Reading continues from the 3 bytes already held, in the same buffer, until length bytes are
    // held.
    got = ReadWithSleeps(reply.data(), length, got, kBodyAttempts, kBodySleepMs);
    if (got != length) {
        return false;
    }
    const QString text =
        DecodeTerminalText(reinterpret_cast<const char*>(reply.data()) + kInfoHeaderSize, length - kInfoHeaderSize);
    int delayTimeMs = kDefaultDelayTimeMs;
    QStringList refused;
    // The port's configured rate is passed in, and refused lines come back as notes that are
    // logged even when parsing fails.
    const bool parsed = ParseTerminalInfo(text, m_port.ConfiguredBaud(), m_info, delayTimeMs, &refused);
    for (const QString& note : refused) {
        LogNote(note);
    }
    if (!parsed) {
        return false;
    }
    // A DelayTime shorter than one poll still waits one poll for the reply.
    m_readAttempts = std::max(1, (delayTimeMs + kDefaultPollIntervalMs - 1) / kDefaultPollIntervalMs);
    // From here on, packets use the layout the terminal reported, and a terminal that answered the
    // info query is not treated as legacy.
    SetPacketVariant(m_info.cmdSizeField);
    m_info.legacyTerminal = 0;

    const int baudCode = TerminalCodeForBaud(m_info.terminalBaud);
    // The summary is logged as if it were received: the major and minor version, each low byte
    // first, then the terminal's code for its rate, or 0xFF when that rate has no code.
    const quint8 summary[] = {quint8(m_info.versionMajor & 0xFF), quint8((m_info.versionMajor >> 8) & 0xFF),
                              quint8(m_info.versionMinor & 0xFF), quint8((m_info.versionMinor >> 8) & 0xFF),
                              quint8(baudCode < 0 ? 0xFF : baudCode)};
    LogTraffic(TrafficDirection::Received, summary, int(sizeof summary));
    return true;
}
