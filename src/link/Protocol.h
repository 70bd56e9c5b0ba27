#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

class QSettings;

// Bytes and codes of the terminal's serial protocol, shared by the link and the simulator.
namespace protocol {

constexpr quint8 kStartByte = 0xFD;
constexpr std::array<quint8, 4> kEndMarker = {0xDD, 0xCC, 0xBB, 0xAA};
constexpr int kPacketBufferSize = 2000;
constexpr int kHandshakeReplySize = 6;

// Replies of the terminal.
constexpr quint8 kInfoReplyStart = 0xFA;
constexpr quint8 kReadyForPayload = 0xFC;
constexpr quint8 kPayloadReceived = 0xFE;
constexpr int kInfoReplyMinLength = 4;
constexpr int kInfoReplyMaxLength = 2047;

// The largest screen side a terminal may report. Picture uploads carry width and
// height in 16 bits, and a 4096 x 4096 screen already makes a 48 MiB byte image.
constexpr int kMaxScreenSide = 4096;
// Slot numbers travel in 16 bits, so no terminal can address more slots than this.
constexpr int kMaxPictureSlots = 65535;

// Command codes.
enum Command : quint8 {
    CmdHandshake = 0x00,
    CmdSetBaud = 0x01,
    CmdClearScreen = 0x02,
    CmdQueryInfo = 0x03,
    CmdSetColor = 0x05,
    CmdBacklightOff = 0x09,
    CmdBacklightOn = 0x0A,
    CmdSetBrightness = 0x0B,
    CmdSetMode = 0x0C,
    CmdText6x10 = 0x10,
    CmdText8x16 = 0x11,
    CmdText16x16 = 0x12,
    CmdText32x32 = 0x13,
    CmdText24x24 = 0x14,
    CmdText12x24 = 0x15,
    CmdText16x32 = 0x16,
    CmdModeFontUpload = 0x16,
    CmdFontUpload = 0x1F,
    CmdShowPicture = 0x30,
    CmdPictureToSlot = 0x31,
    CmdSavePicture = 0x32,
    CmdPictureOnly = 0x35,
    CmdTouchCalibrate = 0x50,
    CmdSetTouchMode = 0x52,
    CmdTouchExperience = 0x53,
    CmdRtcFormat = 0x60,
    CmdRtcTime = 0x61,
};

// The two values the host and the terminal's firmware must agree on: the second
// byte of the handshake answer, and the four bytes that open the data of the
// guarded commands (baud rate, touch calibration, touch demonstration).
struct ProtocolConstants {
    quint8 handshakeAck = 0xA5;
    std::array<quint8, 4> commandGuard = {0x5A, 0xA5, 0x5A, 0xA5};
};

// Reads the settings section "Protocol" (keys "HandshakeAck" 0–255 and
// "CommandGuard" such as "5A A5 5A A5"); an unreadable value keeps its default.
ProtocolConstants LoadProtocolConstants(QSettings& settings);

// Parses four bytes of two hexadecimal digits each, separated by blanks ("5A A5 5A A5");
// false when the text is anything else.
bool ParseCommandGuard(const QString& text, std::array<quint8, 4>& guard);

} // namespace protocol
