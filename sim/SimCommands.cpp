/*
 * Implements the simulated terminal's command handlers. Each one reads its payload, updates
 * m_state, m_screen, m_slots or m_clock, may answer through Reply or ReplySlotEcho, and labels the
 * command with Describe. Handlers that check a payload return false when they reject it, and they
 * run every check before changing any state, so a rejected command leaves the terminal as it was.
 * Picture and font uploads are only started here, through StartUpload with a CSimUpload that
 * describes the expected data.
 */
#include "sim/SimTerminal.h"

#include "link/BaudTable.h"
#include "link/TerminalText.h"
#include "sim/SimPixels.h"
#include "sim/SimTextPainter.h"

#include <QCoreApplication>

using namespace protocol;

namespace {

// SetBaud reads its rate code at this index, right after the guard bytes.
constexpr int kGuardSize = 4;
constexpr int kMaxTouchMode = 4;
constexpr int kMaxClockFormat = 8;
constexpr int kMaxClockFont = 5;
constexpr int kFirstClockYear = 2000;

quint8 At(const QByteArray& data, int index) {
    return quint8(data[index]);
}

// Big-endian 16-bit read: bytes 0x01 0x2C give 300. The caller must make sure index + 1 lies
// inside data.
quint16 HighFirst(const QByteArray& data, int index) {
    return quint16((At(data, index) << 8) | At(data, index + 1));
}

// A slot number as show and save send it: one byte to a legacy terminal, else two, high byte first.
int SlotFrom(const QByteArray& data) {
    // For example, {0x01, 0x02} gives 258 and {0x07} gives 7.
    return data.size() == 1 ? At(data, 0) : HighFirst(data, 0);
}

QSize TextFontSize(quint8 command) {
    switch (command) {
    case CmdText6x10:
        return {6, 10};
    case CmdText8x16:
        return {8, 16};
    case CmdText16x16:
        return {16, 16};
    case CmdText32x32:
        return {32, 32};
    case CmdText24x24:
        return {24, 24};
    case CmdText12x24:
        return {12, 24};
    default:
        // Any command not listed here draws at 16 × 32.
        return {16, 32};
    }
}

// The glyph size a font upload announces, or an empty size for data no upload carries.
QSize FontUploadSize(quint8 command, const QByteArray& data) {
    // Mode font uploads accept only these two exact payloads; any other payload gives an empty
    // size, and the upload is refused.
    if (command == CmdModeFontUpload) {
        if (data == QByteArray("\x12\x21", 2)) {
            return {16, 16};
        }
        return data == QByteArray("\x13", 1) ? QSize(32, 32) : QSize();
    }
    struct Announce {
        const char* bytes;
        QSize size;
    };
    static const Announce kAnnounces[] = {
        {"\x12\x16\x61", {16, 16}}, {"\x14\x24\x42", {24, 24}}, {"\x13\x32\x23", {32, 32}},
        {"\x15\x12\x24", {12, 24}}, {"\x16\x16\x32", {16, 32}},
    };
    // Each payload is compared whole against each three-byte announcement, so a longer or shorter
    // payload matches none of them.
    for (const Announce& announce : kAnnounces) {
        if (data == QByteArray(announce.bytes, 3)) {
            return announce.size;
        }
    }
    return {};
}

QString SizeText(QSize size) {
    return QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
}

} // namespace

bool CSimTerminal::Handshake() {
    QByteArray reply;
    // The reply is the start byte, then the configured acknowledgement byte, then every byte of
    // kEndMarker.
    reply.append(char(kStartByte));
    reply.append(char(m_config.constants.handshakeAck));
    for (const quint8 b : kEndMarker) {
        reply.append(char(b));
    }
    Reply(reply);
    Describe(CmdHandshake, QCoreApplication::translate("SimCommands", "握手"));
    return true;
}

bool CSimTerminal::QueryInfo() {
    // A legacy terminal answers only the handshake, so it rejects the query.
    if (m_config.legacy) {
        return false;
    }
    // chopped(1) drops the terminating zero, so the reply carries only the text.
    const QByteArray text = EncodeTerminalText(InfoText()).chopped(1);
    // The length is the text size plus 3: 40 text bytes give 43, sent high byte first as 0x00
    // 0x2B.
    const int length = int(text.size()) + 3;
    if (length > kInfoReplyMaxLength) {
        return false;
    }
    QByteArray reply;
    reply.append(char(kInfoReplyStart));
    reply.append(char(length >> 8));
    reply.append(char(length & 0xFF));
    reply.append(text);
    Reply(reply);
    Describe(CmdQueryInfo, QCoreApplication::translate("SimCommands", "信息查询"));
    return true;
}

bool CSimTerminal::SetBaud(const QByteArray& data) {
    if (data.size() < kGuardSize + 1 || !HasGuard(data)) {
        return false;
    }
    const quint8 code = At(data, kGuardSize);
    for (const BaudRow& row : BaudTable()) {
        // The first table row with this code and a rate no higher than maxBaud is accepted.
        // pendingRate becomes 0 when that rate is already in use.
        if (quint8(row.terminalCode) == code && row.baud <= m_config.maxBaud) {
            // The terminal keeps its line rate until it restarts.
            m_state.pendingRate = row.baud == m_state.rate ? 0 : row.baud;
            Describe(CmdSetBaud, QCoreApplication::translate("SimCommands", "波特率 %1（重启后生效）").arg(row.baud));
            return true;
        }
    }
    return false;
}

bool CSimTerminal::ClearScreen() {
    // Fills with the current background colour, so a SetColor must come first for a new colour to
    // apply here.
    m_screen.fill(QColor::fromRgb(m_state.background));
    ScreenChanged();
    Describe(CmdClearScreen, QCoreApplication::translate("SimCommands", "清屏"));
    return true;
}

bool CSimTerminal::SetColor(const QByteArray& data) {
    if (data.size() < 4) {
        return false;
    }
    // The payload is two RGB565 words, each high byte first: foreground, then background. Any
    // further bytes are ignored.
    m_state.foreground = Rgb565ToRgb(HighFirst(data, 0));
    m_state.background = Rgb565ToRgb(HighFirst(data, 2));
    Describe(CmdSetColor, QCoreApplication::translate("SimCommands", "颜色"));
    return true;
}

bool CSimTerminal::SetBacklight(bool on) {
    m_state.backlightOn = on;
    Describe(on ? CmdBacklightOn : CmdBacklightOff, on ? QCoreApplication::translate("SimCommands", "背光开")
                                                       : QCoreApplication::translate("SimCommands", "背光关"));
    return true;
}

bool CSimTerminal::SetBrightness(const QByteArray& data) {
    if (data.isEmpty()) {
        return false;
    }
    m_state.brightness = At(data, 0);
    Describe(CmdSetBrightness, QCoreApplication::translate("SimCommands", "亮度 %1").arg(m_state.brightness));
    return true;
}

bool CSimTerminal::SetMode(const QByteArray& data) {
    // Only these two exact payloads select a mode, and the reply is the new mode byte alone.
    if (data == QByteArray("\x00\x05", 2)) {
        m_state.mode = 0x00;
    } else if (data == QByteArray("\xFF\x12", 2)) {
        m_state.mode = 0xFF;
    } else {
        return false;
    }
    Reply(QByteArray(1, char(m_state.mode)));
    Describe(CmdSetMode, QCoreApplication::translate("SimCommands", "模式 %1").arg(m_state.mode == 0 ? 0 : 1));
    return true;
}

bool CSimTerminal::ShowText(quint8 command, const QByteArray& data) {
    // X and Y come low byte first, then the text with its terminating zero.
    constexpr int kPositionSize = 4;
    if (data.size() <= kPositionSize) {
        return false;
    }
    // For example, bytes 0x40 0x01 0x10 0x00 give x = 320 and y = 16.
    const QPoint at(At(data, 0) | (At(data, 1) << 8), At(data, 2) | (At(data, 3) << 8));
    const QSize font = TextFontSize(command);
    // Everything after the position, including the terminating zero, goes to the painter.
    CSimTextPainter(m_fonts).Draw(m_screen, at, font, data.mid(kPositionSize), m_state.foreground, m_state.background);
    ScreenChanged();
    Describe(command, QCoreApplication::translate("SimCommands", "文字 %1").arg(SizeText(font)));
    return true;
}

bool CSimTerminal::StartFontUpload(quint8 command, const QByteArray& data, qint64 nowMs) {
    const QSize size = FontUploadSize(command, data);
    // A terminal with built-in fonts (hardFont 1) refuses every font upload, and so does an
    // announcement that is not recognised.
    if (m_config.hardFont != 0 || size.isEmpty()) {
        return false;
    }
    Describe(command, QCoreApplication::translate("SimCommands", "字库 %1").arg(SizeText(size)));
    return StartUpload(CSimUpload::Font(size, nowMs));
}

bool CSimTerminal::ShowPicture(const QByteArray& data) {
    if (data.isEmpty()) {
        return false;
    }
    const int slot = SlotFrom(data);
    // The slot can never be negative, so only the upper bound needs a check.
    if (slot >= m_slots.size()) {
        return false;
    }
    // A slot never stored holds a black picture.
    if (m_slots[slot].isNull()) {
        m_screen.fill(Qt::black);
    } else {
        // copy() gives the screen its own pixels, so later drawing does not alter the stored slot.
        m_screen = m_slots[slot].copy();
    }
    ScreenChanged();
    Describe(CmdShowPicture, QCoreApplication::translate("SimCommands", "显示图片 %1").arg(slot));
    return true;
}

bool CSimTerminal::SavePicture(const QByteArray& data) {
    if (data.isEmpty()) {
        return false;
    }
    const int slot = SlotFrom(data);
    if (slot >= m_slots.size()) {
        return false;
    }
    m_slots[slot] = m_screen.copy();
    // The count is taken again over all slots rather than incremented, so saving over a used slot
    // does not count it twice.
    m_state.slotsUsed =
        int(std::count_if(m_slots.cbegin(), m_slots.cend(), [](const QImage& i) { return !i.isNull(); }));
    ReplySlotEcho(slot);
    Describe(CmdSavePicture, QCoreApplication::translate("SimCommands", "保存图片 %1").arg(slot));
    return true;
}

bool CSimTerminal::StartPictureToSlot(const QByteArray& data, qint64 nowMs) {
    if (data.size() < 6) {
        return false;
    }
    // The payload is slot, width and height, each two bytes high first: 00 03 00 40 00 20 means
    // slot 3, 64 × 32.
    const int slot = HighFirst(data, 0);
    const QSize size(HighFirst(data, 2), HighFirst(data, 4));
    const QSize screen = m_config.resolution;
    // A zero side, a side larger than the screen, or a slot past the last one is refused.
    if (slot >= m_slots.size() || size.isEmpty() || size.width() > screen.width() || size.height() > screen.height()) {
        return false;
    }
    Describe(CmdPictureToSlot, QCoreApplication::translate("SimCommands", "图片 → %1 区").arg(slot));
    return StartUpload(CSimUpload::Picture(CSimUpload::Kind::PictureToSlot, size, m_config.bitsPixel, slot, nowMs));
}

bool CSimTerminal::StartPictureOnly(qint64 nowMs) {
    Describe(CmdPictureOnly, QCoreApplication::translate("SimCommands", "图片"));
    // The picture covers the whole screen and names no slot (-1).
    return StartUpload(
        CSimUpload::Picture(CSimUpload::Kind::PictureOnly, m_config.resolution, m_config.bitsPixel, -1, nowMs));
}

bool CSimTerminal::TouchCommand(quint8 command, const QByteArray& data) {
    if (command == CmdSetTouchMode) {
        // Only touch modes 0 … kMaxTouchMode are accepted.
        if (data.isEmpty() || At(data, 0) > kMaxTouchMode) {
            return false;
        }
        m_state.touchMode = At(data, 0);
        Describe(command, QCoreApplication::translate("SimCommands", "触摸模式 %1").arg(m_state.touchMode));
        return true;
    }
    if (!HasGuard(data)) {
        return false;
    }
    // Any other guarded touch command counts as a touch experience run.
    if (command == CmdTouchCalibrate) {
        ++m_state.touchCalibrations;
        Describe(command, QCoreApplication::translate("SimCommands", "触摸校正"));
    } else {
        ++m_state.touchExperiences;
        Describe(command, QCoreApplication::translate("SimCommands", "触摸体验"));
    }
    return true;
}

bool CSimTerminal::SetRtcFormat(const QByteArray& data, qint64 nowMs) {
    // Nine bytes are required even to switch the clock off. They are the on flag, format, font and
    // RGB565 colour, then x and y, each two bytes high first.
    if (data.size() < 9) {
        return false;
    }
    SimClockDisplay& display = m_state.clockDisplay;
    if (At(data, 0) == 0) {
        display.on = false;
        Describe(CmdRtcFormat, QCoreApplication::translate("SimCommands", "时钟关"));
        return true;
    }
    // This check runs before display is assigned, so a bad format or font leaves the previous
    // settings in place.
    if (At(data, 1) > kMaxClockFormat || At(data, 2) > kMaxClockFont) {
        return false;
    }
    display = {true, At(data, 1), At(data, 2), Rgb565ToRgb(HighFirst(data, 3)),
               QPoint(HighFirst(data, 5), HighFirst(data, 7))};
    // Draws the clock at once from the current clock time.
    DrawClock(nowMs);
    Describe(CmdRtcFormat, QCoreApplication::translate("SimCommands", "时钟格式 %1").arg(display.format));
    return true;
}

bool CSimTerminal::SetRtcTime(const QByteArray& data, qint64 nowMs) {
    if (data.size() < 7) {
        return false;
    }
    // The year byte counts from 2000, so 25 means 2025. isValid below rejects impossible dates
    // such as month 13 or 31 April.
    const QDate date(kFirstClockYear + At(data, 0), At(data, 1), At(data, 2));
    const QTime time(At(data, 3), At(data, 4), At(data, 5));
    // The weekday is taken as the host sends it, 0 … 6 with Sunday 0, and the clock carries it
    // forward from here.
    const int dayOfWeek = At(data, 6);
    if (!date.isValid() || !time.isValid() || dayOfWeek > 6) {
        return false;
    }
    m_clock.Set(QDateTime(date, time), dayOfWeek, nowMs);
    // The clock is redrawn only when it is shown, so the new time appears at once.
    if (m_state.clockDisplay.on) {
        DrawClock(nowMs);
    }
    Describe(CmdRtcTime, QCoreApplication::translate("SimCommands", "时钟时间"));
    return true;
}
