#pragma once

#include "sim/SimClock.h"
#include "sim/SimConfig.h"
#include "sim/SimFontStore.h"
#include "sim/SimPacketParser.h"
#include "sim/SimUpload.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

// What the terminal's commands changed, apart from its screen and slots.
struct SimState {
    int rate = 0;
    int pendingRate = 0; // a rate set by the host, taken at the next restart; 0 for none
    int restarts = 0;
    QRgb foreground = 0xFFFFFFFF;
    QRgb background = 0xFF000000;
    bool backlightOn = true;
    int brightness = 255;
    quint8 mode = 0;
    int touchMode = 0;
    int touchCalibrations = 0;
    int touchExperiences = 0;
    SimClockDisplay clockDisplay;
    QString lastCommand; // e.g. "0x11 文字 8×16"
    quint64 commandsRun = 0;
    quint64 commandsRefused = 0; // wrong guard, bad data, unknown code
    quint64 bytesHeard = 0;
    int slotsUsed = 0;
    QList<QSize> fontLibraries;
    bool uploading = false;
    qint64 uploadReceived = 0;
    qint64 uploadExpected = 0; // -1 for a font library
};

// The terminal's side of the protocol, without any line: bytes from the host go
// in through Feed, replies come out of TakeReplies, and the screen is a QImage.
// Time is a monotonic millisecond count that the caller passes in, so packet
// gaps, the end of a font library and the clock follow it. Not thread-safe.
class CSimTerminal {
public:
    explicit CSimTerminal(const SimConfig& config, const QDateTime& clockStart = QDateTime::currentDateTime());

    // Takes bytes heard at nowMs; returns how many it took. It takes fewer only
    // while a stall or hang-up fault holds the line.
    int Feed(const quint8* bytes, int count, qint64 nowMs);
    // Runs what is due at nowMs: packet gaps, the end of a font library, a
    // given-up payload, the end of a stall, the clock.
    void Poll(qint64 nowMs);
    // The terminal restarts: it takes a rate set since the last restart, and
    // forgets a packet or payload it was receiving (what an aborted upload leaves).
    void Restart();
    // Bytes arrived at another line rate: the packet in progress is lost.
    void HearNoise(int count);

    // Replies in the order they were made, each one whole.
    QList<QByteArray> TakeReplies();
    // A stall holds the line: the caller stops reading until it ends.
    bool IsStalled() const { return m_stalledSinceMs.has_value(); }
    // True once after a stall ended: bytes held back belong to the given-up payload.
    bool TakeDiscardRequest();
    // The hang-up fault fired: the caller closes the line.
    bool WantsHangUp() const { return m_hangUp; }

    int Rate() const { return m_state.rate; }
    const SimConfig& Config() const { return m_config; }
    const SimState& State() const { return m_state; }
    const QImage& Screen() const { return m_screen; }
    // Grows by one whenever the screen changes.
    quint64 ScreenVersion() const { return m_screenVersion; }
    // The picture in a slot; a null image for a slot never stored or out of range.
    QImage Slot(int slot) const;
    const CSimFontStore& Fonts() const { return m_fonts; }
    QDateTime ClockNow(qint64 nowMs) const { return m_clock.Now(nowMs); }
    // The information reply text: "Key = value" lines, each ended by a bare line feed.
    QString InfoText() const;

private:
    void Run(const SimPacket& packet, qint64 nowMs);
    bool Dispatch(const SimPacket& packet, qint64 nowMs);
    int FeedUpload(const quint8* bytes, int count, qint64 nowMs);
    void FinishUpload();
    void Reply(const QByteArray& bytes) { m_replies.append(bytes); }
    void ReplySlotEcho(int slot);
    bool HasGuard(const QByteArray& data) const;
    void ScreenChanged() { ++m_screenVersion; }
    void DrawClock(qint64 nowMs);
    void Describe(quint8 command, const QString& what);

    // The commands; each returns false when it refuses the packet's data.
    bool Handshake();
    bool QueryInfo();
    bool SetBaud(const QByteArray& data);
    bool ClearScreen();
    bool SetColor(const QByteArray& data);
    bool SetBacklight(bool on);
    bool SetBrightness(const QByteArray& data);
    bool SetMode(const QByteArray& data);
    bool ShowText(quint8 command, const QByteArray& data);
    bool StartFontUpload(quint8 command, const QByteArray& data, qint64 nowMs);
    bool ShowPicture(const QByteArray& data);
    bool StartPictureToSlot(const QByteArray& data, qint64 nowMs);
    bool SavePicture(const QByteArray& data);
    bool StartPictureOnly(qint64 nowMs);
    bool TouchCommand(quint8 command, const QByteArray& data);
    bool SetRtcFormat(const QByteArray& data, qint64 nowMs);
    bool SetRtcTime(const QByteArray& data, qint64 nowMs);
    bool StartUpload(CSimUpload upload);

    SimConfig m_config;
    SimState m_state;
    CSimPacketParser m_parser;
    CSimFontStore m_fonts;
    CSimClock m_clock;
    QImage m_screen;
    QList<QImage> m_slots;
    quint64 m_screenVersion = 0;
    std::optional<CSimUpload> m_upload;
    std::optional<qint64> m_stalledSinceMs;
    bool m_discardHeldBytes = false;
    bool m_hangUp = false;
    qint64 m_clockDrawnSecond = -1;
    QList<QByteArray> m_replies;
};
