/*
 * Runs the simulated terminal. Feed gives bytes to the packet parser, or to the active CSimUpload
 * while one runs. Each packet passes through Run, which applies the no-answer fault and updates
 * counters, then through Dispatch to a command handler. Replies collect in m_replies until
 * TakeReplies. Poll drives the timed parts: parser gaps, the end of a stall, upload completion or
 * abandonment, and the clock redraw. FeedUpload applies the hang-up and stall faults by byte
 * count, and m_state mirrors counters for snapshots.
 */
#include "sim/SimTerminal.h"

#include "sim/SimPixels.h"
#include "sim/SimTextPainter.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>

using namespace protocol;

namespace {

// A stalled terminal wakes up after this long and forgets the payload it held.
constexpr qint64 kStallMs = 5000;

} // namespace

CSimTerminal::CSimTerminal(const SimConfig& config, const QDateTime& clockStart)
    : m_config(config), m_parser(config.cmdSizeField != 0), m_clock(clockStart),
      m_screen(config.resolution, ScreenFormat(config.bitsPixel)), m_slots(qsizetype(std::max(config.maxPictures, 0))) {
    m_state.rate = config.baud;
    // The screen starts filled with the background colour.
    m_screen.fill(QColor::fromRgb(m_state.background));
}

QImage CSimTerminal::Slot(int slot) const {
    // An index outside the slots gives a null image.
    return slot >= 0 && slot < m_slots.size() ? m_slots[slot] : QImage();
}

QString CSimTerminal::InfoText() const {
    const QStringList lines = {
        QStringLiteral("Version = %1.%2").arg(m_config.versionMajor).arg(m_config.versionMinor),
        QStringLiteral("Resolution = %1 x %2").arg(m_config.resolution.width()).arg(m_config.resolution.height()),
        QStringLiteral("MaxPictures = %1").arg(m_config.maxPictures),
        QStringLiteral("BitsPixel = %1").arg(m_config.bitsPixel),
        QStringLiteral("Baudrate = %1").arg(m_state.rate),
        QStringLiteral("MaxBaud = %1").arg(m_config.maxBaud),
        QStringLiteral("DelayTime = %1").arg(m_config.delayTimeMs),
        QStringLiteral("HardFont = %1").arg(m_config.hardFont),
        QStringLiteral("CmdSizeField = %1").arg(m_config.cmdSizeField),
    };
    // Every line ends with a newline, the last one too.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

int CSimTerminal::Feed(const quint8* bytes, int count, qint64 nowMs) {
    int consumed = 0;
    // The loop stops at a stall or hang-up and returns the count, so the caller keeps the rest.
    while (consumed < count && !IsStalled() && !m_hangUp) {
        if (m_upload) {
            const int taken = FeedUpload(bytes + consumed, count - consumed, nowMs);
            consumed += taken;
            // If the upload took nothing and is still active without a stall or hang-up, the loop
            // stops instead of spinning. If the upload finished, the loop goes on with the parser.
            if (taken == 0 && m_upload && !IsStalled() && !m_hangUp) {
                break;
            }
            continue;
        }
        m_parser.Push(bytes[consumed++], nowMs);
        // Once a packet starts an upload, the packets still queued wait until the upload ends.
        while (m_parser.HasPacket() && !m_upload) {
            Run(m_parser.TakePacket(), nowMs);
        }
    }
    // Only consumed bytes count as heard.
    m_state.bytesHeard += quint64(consumed);
    m_state.uploading = m_upload.has_value();
    m_state.uploadReceived = m_upload ? m_upload->Received() : 0;
    return consumed;
}

int CSimTerminal::FeedUpload(const quint8* bytes, int count, qint64 nowMs) {
    qint64 allowed = count;
    const qint64 received = m_upload->Received();
    const SimFaults& faults = m_config.faults;
    // A negative threshold turns the fault off. With hangUpAfter 100, 90 bytes received and 50
    // offered, only 10 are allowed; the next call sees 100 and hangs up.
    if (faults.hangUpAfter >= 0) {
        if (received >= faults.hangUpAfter) {
            m_hangUp = true;
            return 0;
        }
        allowed = std::min<qint64>(allowed, faults.hangUpAfter - received);
    }
    if (faults.stallAfter >= 0) {
        if (received >= faults.stallAfter) {
            // Poll ends the stall kStallMs after this time.
            m_stalledSinceMs = nowMs;
            return 0;
        }
        allowed = std::min<qint64>(allowed, faults.stallAfter - received);
    }
    const int taken = m_upload->Take(bytes, int(allowed), nowMs);
    // Completion can also depend on time, so nowMs is passed.
    if (m_upload->IsComplete(nowMs)) {
        FinishUpload();
    }
    return taken;
}

void CSimTerminal::Poll(qint64 nowMs) {
    m_parser.Expire(nowMs);
    // After kStallMs the upload is dropped and the owner is asked, through TakeDiscardRequest, to
    // throw away the bytes it holds.
    if (m_stalledSinceMs && nowMs - *m_stalledSinceMs >= kStallMs) {
        m_stalledSinceMs.reset();
        m_upload.reset();
        m_discardHeldBytes = true;
    }
    if (m_upload && !IsStalled()) {
        if (m_upload->IsComplete(nowMs)) {
            FinishUpload();
        } else if (m_upload->IsAbandoned(nowMs)) {
            m_upload.reset();
        }
    }
    m_state.uploading = m_upload.has_value();
    // The clock is redrawn only when its displayed second changes.
    if (m_state.clockDisplay.on && m_clock.Now(nowMs).toSecsSinceEpoch() != m_clockDrawnSecond) {
        DrawClock(nowMs);
    }
}

void CSimTerminal::Restart() {
    // A rate set earlier takes effect only at a restart.
    if (m_state.pendingRate > 0) {
        m_state.rate = m_state.pendingRate;
        m_state.pendingRate = 0;
    }
    // A packet in progress counts as dropped.
    m_parser.Reset();
    m_upload.reset();
    m_stalledSinceMs.reset();
    m_discardHeldBytes = false;
    m_replies.clear();
    m_state.uploading = false;
    m_state.uploadReceived = 0;
    ++m_state.restarts;
    m_state.lastCommand = QCoreApplication::translate("SimTerminal", "已重启");
}

void CSimTerminal::HearNoise(int count) {
    m_parser.Reset();
    m_state.bytesHeard += quint64(std::max(count, 0));
}

QList<QByteArray> CSimTerminal::TakeReplies() {
    // Returns the replies and leaves the list empty.
    return std::exchange(m_replies, {});
}

bool CSimTerminal::TakeDiscardRequest() {
    return std::exchange(m_discardHeldBytes, false);
}

void CSimTerminal::Run(const SimPacket& packet, qint64 nowMs) {
    // The command gets no reply and counts neither as run nor as refused.
    if (packet.command == m_config.faults.noAnswerCommand) {
        Describe(packet.command, QCoreApplication::translate("SimTerminal", "（故障：不应答）"));
        return;
    }
    if (Dispatch(packet, nowMs)) {
        ++m_state.commandsRun;
    } else {
        ++m_state.commandsRefused;
        Describe(packet.command, QCoreApplication::translate("SimTerminal", "已拒绝"));
    }
}

bool CSimTerminal::Dispatch(const SimPacket& packet, qint64 nowMs) {
    const QByteArray& data = packet.data;
    switch (packet.command) {
    case CmdHandshake:
        return Handshake();
    case CmdQueryInfo:
        return QueryInfo();
    case CmdSetBaud:
        return SetBaud(data);
    case CmdClearScreen:
        return ClearScreen();
    case CmdSetColor:
        return SetColor(data);
    case CmdBacklightOff:
        return SetBacklight(false);
    case CmdBacklightOn:
        return SetBacklight(true);
    case CmdSetBrightness:
        return SetBrightness(data);
    case CmdSetMode:
        return SetMode(data);
    case CmdText6x10:
    case CmdText8x16:
    case CmdText16x16:
    case CmdText32x32:
    case CmdText24x24:
    case CmdText12x24:
    case CmdText16x32:
        // 0x16 also announces a font upload on terminals with working modes; its
        // data is then too short to be text.
        return ShowText(packet.command, data) ||
               (packet.command == CmdModeFontUpload && StartFontUpload(packet.command, data, nowMs));
    case CmdFontUpload:
        return StartFontUpload(packet.command, data, nowMs);
    case CmdShowPicture:
        return ShowPicture(data);
    case CmdPictureToSlot:
        return StartPictureToSlot(data, nowMs);
    case CmdSavePicture:
        return SavePicture(data);
    case CmdPictureOnly:
        return StartPictureOnly(nowMs);
    case CmdTouchCalibrate:
    case CmdSetTouchMode:
    case CmdTouchExperience:
        return TouchCommand(packet.command, data);
    case CmdRtcFormat:
        return SetRtcFormat(data, nowMs);
    case CmdRtcTime:
        return SetRtcTime(data, nowMs);
    default:
        return false;
    }
}

bool CSimTerminal::StartUpload(CSimUpload upload) {
    // With the bad-ready fault the start byte answers instead of the ready byte, and no upload
    // starts; the command still counts as run.
    if (m_config.faults.badReady) {
        Reply(QByteArray(1, char(kStartByte)));
        return true;
    }
    Reply(QByteArray(1, char(kReadyForPayload)));
    m_state.uploadExpected = upload.Expected();
    m_upload = std::move(upload);
    return true;
}

void CSimTerminal::FinishUpload() {
    // The upload is moved out and cleared first, so m_upload is empty while the result is stored
    // and replied to.
    const CSimUpload upload = std::move(*m_upload);
    m_upload.reset();
    if (upload.GetKind() == CSimUpload::Kind::Font) {
        m_fonts.StoreLibrary(upload.Size(), upload.Bytes());
        m_state.fontLibraries = m_fonts.LibrarySizes();
        Reply(QByteArray(1, char(kPayloadReceived)));
        return;
    }
    const QImage picture = PictureFromPayload(upload.Bytes(), upload.Size(), m_config.bitsPixel);
    // The picture is drawn at the screen's top-left corner.
    QPainter(&m_screen).drawImage(0, 0, picture);
    ScreenChanged();
    if (upload.GetKind() == CSimUpload::Kind::PictureToSlot) {
        // The slot keeps a copy of the whole screen after drawing.
        m_slots[upload.Slot()] = m_screen.copy();
        // slotsUsed counts the slots holding an image.
        m_state.slotsUsed =
            int(std::count_if(m_slots.cbegin(), m_slots.cend(), [](const QImage& i) { return !i.isNull(); }));
        ReplySlotEcho(upload.Slot());
    } else {
        Reply(QByteArray(1, char(kPayloadReceived)));
    }
}

void CSimTerminal::ReplySlotEcho(int slot) {
    // The echo's length follows the slot, whatever the fault does to its value.
    const int value = m_config.faults.badEcho ? slot + 1 : slot;
    // Slot 300 gives two bytes, 0x01 0x2C; with the bad-echo fault, slot 255 still gets one byte,
    // 0x00, because 256 & 0xFF is 0.
    if (slot > 0xFF) {
        QByteArray echo;
        echo.append(char((value >> 8) & 0xFF));
        echo.append(char(value & 0xFF));
        Reply(echo);
    } else {
        Reply(QByteArray(1, char(value & 0xFF)));
    }
}

bool CSimTerminal::HasGuard(const QByteArray& data) const {
    const auto& guard = m_config.constants.commandGuard;
    // Data shorter than the guard fails; otherwise the guard must equal the data's first bytes.
    if (data.size() < qsizetype(guard.size())) {
        return false;
    }
    return std::equal(guard.begin(), guard.end(), reinterpret_cast<const quint8*>(data.constData()));
}

void CSimTerminal::DrawClock(qint64 nowMs) {
    const SimClockDisplay& display = m_state.clockDisplay;
    // The text is drawn with the background colour behind it, so the previous second is
    // overwritten.
    CSimTextPainter(m_fonts).Draw(m_screen, display.position, ClockFontSize(display.font),
                                  m_clock.Text(display.format, nowMs), display.color, m_state.background);
    // The drawn second lets Poll skip redraws until it changes.
    m_clockDrawnSecond = m_clock.Now(nowMs).toSecsSinceEpoch();
    ScreenChanged();
}

void CSimTerminal::Describe(quint8 command, const QString& what) {
    // Command 0x5 is shown as "0x05" followed by the text.
    m_state.lastCommand =
        QStringLiteral("0x%1 %2").arg(QString::number(command, 16).toUpper().rightJustified(2, QLatin1Char('0')), what);
}
