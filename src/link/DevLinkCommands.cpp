/*
 * Single-packet commands of the terminal link, built on the packet buffer and SendPacket, plus
 * colour and font-size helpers. Most commands only send and return whether the write succeeded.
 * SavePicture and SetMode also read an echo, and SetMode then runs detection again so the link's
 * information follows the new mode. Slots go out as one byte to a legacy terminal and two
 * otherwise, but the echo's length follows the slot's value. Both rate changes, the terminal's and
 * the port's, pass through TerminalBaudChanged, which records the rate and calls the handler.
 */
#include "link/DevLink.h"

#include "link/BaudTable.h"
#include "link/PacketCommands.h"
#include "link/TerminalText.h"

using namespace protocol;

namespace {

// Slots above this value are echoed in two bytes, the others in one.
constexpr int kLegacySlotLimit = 255;

} // namespace

// This keeps the top 5 bits of red and blue and the top 6 of green. For example, 0x0000FF (red)
// gives 31 << 11 = 0xF800, and 0xFF0000 (blue) gives 0x001F.
quint16 CDevLink::ToRgb565(quint32 color) {
    const quint32 red = color & 0xFF;
    const quint32 green = (color >> 8) & 0xFF;
    const quint32 blue = (color >> 16) & 0xFF;
    return quint16(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}

int CDevLink::TextCommandForFont(FontSize font) {
    return TextCommandCode(font.width, font.height);
}

QList<FontSize> CDevLink::TextFontSizes() {
    QList<FontSize> sizes;
    for (const auto& [width, height] : protocol::TextFontSizes()) {
        sizes.append({width, height});
    }
    return sizes;
}

bool CDevLink::SendCommand(quint8 command) {
    // With no data, the packet carries only its header and end marker.
    SetPacket(command, nullptr, 0);
    return SendPacket();
}

bool CDevLink::SendGuardedCommand(quint8 command, const quint8* extra, int extraCount) {
    // The data opens with the constants' command guard, followed by the extra bytes; a null extra
    // with count 0 adds nothing.
    SetPacket(command, m_constants.commandGuard.data(), int(m_constants.commandGuard.size()));
    AppendPacketData(extra, extraCount);
    return SendPacket();
}

bool CDevLink::IsValidSlot(int slot) const {
    // With maxPictures 0 no slot is valid; maxPictures 10 allows 0 … 9.
    return slot >= 0 && slot <= m_info.maxPictures - 1;
}

void CDevLink::PutSlot(int slot) {
    // A legacy terminal takes one byte; every other terminal two, high byte first.
    if (m_port.IsOpen() && m_info.legacyTerminal != 0) {
        PutDataByte(quint8(slot & 0xFF));
    } else {
        PutDataByte(quint8((slot >> 8) & 0xFF));
        PutDataByte(quint8(slot & 0xFF));
    }
}

bool CDevLink::ReadSlotEcho(int slot) {
    // The echo's length follows the slot's value, not the encoding in the command.
    quint8 echo[2] = {};
    // For example, slot 255 is echoed in one byte and slot 256 in two (0x01, 0x00), high byte
    // first.
    const int size = slot > kLegacySlotLimit ? 2 : 1;
    if (!ReadLoggedReply(echo, size)) {
        return false;
    }
    const int value = size == 2 ? echo[0] * 256 + echo[1] : echo[0];
    return value == slot;
}

bool CDevLink::SetBaud(int baud) {
    const int code = TerminalCodeForBaud(baud);
    // A rate above the terminal's maximum or without a terminal code is refused before anything is
    // sent. No reply is read: once the packet is written, the new rate is recorded and reported.
    if (baud <= 0 || baud > m_info.maxBaud || code < 0) {
        return false;
    }
    const quint8 codeByte = quint8(code);
    if (!SendGuardedCommand(CmdSetBaud, &codeByte, 1)) {
        return false;
    }
    TerminalBaudChanged(baud);
    return true;
}

bool CDevLink::SetPcBaud(int baud) {
    // Only the port changes here; no packet goes to the terminal.
    if (!m_port.SetPcBaud(baud)) {
        return false;
    }
    TerminalBaudChanged(baud);
    return true;
}

void CDevLink::TerminalBaudChanged(int baud) {
    // This is called only after success, so m_info.terminalBaud and the handler's view change
    // together.
    m_info.terminalBaud = baud;
    if (m_terminalBaudSet) {
        m_terminalBaudSet(baud);
    }
}

bool CDevLink::ClearScreen() {
    return SendCommand(CmdClearScreen);
}

bool CDevLink::SetColor(const ColorPair& colors) {
    const quint16 fg = ToRgb565(colors.foreground);
    const quint16 bg = ToRgb565(colors.background);
    // Both colours go high byte first, foreground then background.
    const quint8 data[] = {quint8(fg >> 8), quint8(fg & 0xFF), quint8(bg >> 8), quint8(bg & 0xFF)};
    SetPacket(CmdSetColor, data, int(sizeof data));
    return SendPacket();
}

bool CDevLink::BacklightOff() {
    return SendCommand(CmdBacklightOff);
}

bool CDevLink::BacklightOn() {
    return SendCommand(CmdBacklightOn);
}

bool CDevLink::SetBrightness(int level) {
    // Only the low 8 bits are sent; for example, 300 goes out as 44.
    const quint8 data = quint8(level & 0xFF);
    SetPacket(CmdSetBrightness, &data, 1);
    return SendPacket();
}

bool CDevLink::SetMode(int mode) {
    // The call is refused when the port is closed or the terminal reported no mode support.
    if (!m_port.IsOpen() || m_info.modeSupport == 0) {
        return false;
    }
    if (mode != 0 && mode != 1) {
        return false;
    }
    // Mode 1 is the terminal's mode 0xFF.
    if (m_info.currentMode == (mode == 0 ? 0 : 0xFF)) {
        // When the terminal is already in the asked mode, nothing is sent and the call counts as
        // success.
        return true;
    }
    const quint8* data = kModeRequests[mode].bytes;
    SetPacket(CmdSetMode, data, int(sizeof kModeRequests[mode].bytes));
    if (!SendPacket()) {
        return false;
    }
    quint8 echo = 0;
    // The echo must equal the first byte of the request that was sent.
    if (!ReadLoggedReply(&echo, 1) || echo != data[0]) {
        return false;
    }
    // Detection runs again so the terminal's information, currentMode included, follows the
    // change; a failed detection fails the call.
    return Detect();
}

bool CDevLink::ShowText(const TextRecord& text) {
    const int command = TextCommandForFont(text.font);
    if (command < 0) {
        return false;
    }
    // The position goes low byte first, unlike the slot and colour fields.
    const quint8 position[] = {quint8(text.x & 0xFF), quint8((text.x >> 8) & 0xFF), quint8(text.y & 0xFF),
                               quint8((text.y >> 8) & 0xFF)};
    SetPacket(quint16(command), position, int(sizeof position));
    const QByteArray bytes = EncodeTerminalText(text.text);
    // The encoded text follows the position and is cut to the buffer's room.
    AppendPacketData(reinterpret_cast<const quint8*>(bytes.constData()), int(bytes.size()));
    return SendPacket();
}

bool CDevLink::ShowPicture(int slot) {
    if (!IsValidSlot(slot)) {
        return false;
    }
    // Unlike SavePicture, this reads no echo.
    SetPacket(CmdShowPicture, nullptr, 0);
    PutSlot(slot);
    return SendPacket();
}

bool CDevLink::SavePicture(int slot) {
    if (!IsValidSlot(slot)) {
        return false;
    }
    SetPacket(CmdSavePicture, nullptr, 0);
    PutSlot(slot);
    // The echo is read only when the write succeeded.
    return SendPacket() && ReadSlotEcho(slot);
}

bool CDevLink::TouchCalibrate() {
    return SendGuardedCommand(CmdTouchCalibrate, nullptr, 0);
}

bool CDevLink::SetTouchMode(int mode) {
    const quint8 data = quint8(mode & 0xFF);
    SetPacket(CmdSetTouchMode, &data, 1);
    return SendPacket();
}

bool CDevLink::TouchExperience() {
    return SendGuardedCommand(CmdTouchExperience, nullptr, 0);
}

bool CDevLink::SetRtcFormat(const ClockDisplayRecord& display) {
    // Casting to unsigned turns a negative value into a large one, so one comparison checks both
    // ends of 0 … 8 and 0 … 5.
    if (unsigned(display.timeFormat) > 8 || unsigned(display.fontId) > 5) {
        return false;
    }
    const quint16 color = ToRgb565(display.color);
    // Positions go high byte first here; CloseRtc sends the same command with all nine bytes zero,
    // this first one included.
    const quint8 data[] = {0x01,
                           quint8(display.timeFormat),
                           quint8(display.fontId),
                           quint8(color >> 8),
                           quint8(color & 0xFF),
                           quint8((display.posX >> 8) & 0xFF),
                           quint8(display.posX & 0xFF),
                           quint8((display.posY >> 8) & 0xFF),
                           quint8(display.posY & 0xFF)};
    SetPacket(CmdRtcFormat, data, int(sizeof data));
    return SendPacket();
}

bool CDevLink::CloseRtc() {
    const quint8 data[9] = {};
    SetPacket(CmdRtcFormat, data, int(sizeof data));
    return SendPacket();
}

bool CDevLink::SetRtcTime(const ClockTimeRecord& t) {
    // Only days 1 … 31 are checked, not the month's length, and the year must be 0 … 2099.
    if (unsigned(t.year) > 2099 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || unsigned(t.hour) > 23 ||
        unsigned(t.minute) > 59 || unsigned(t.second) > 59 || unsigned(t.dayOfWeek) > 6) {
        return false;
    }
    // The year goes out as (year + 48) mod 256; for example, 2024 gives 2072 % 256 = 24.
    const quint8 data[] = {
        quint8((t.year + 48) % 256), quint8(t.month), quint8(t.day), quint8(t.hour), quint8(t.minute), quint8(t.second),
        quint8(t.dayOfWeek)};
    SetPacket(CmdRtcTime, data, int(sizeof data));
    return SendPacket();
}
