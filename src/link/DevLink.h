#pragma once

#include <QList>
#include <QSize>

#include "link/ComPort.h"
#include "link/DevInfo.h"
#include "link/Protocol.h"
#include "link/StopToken.h"
#include "link/TrafficSink.h"
#include "link/UploadMonitor.h"

#include <QString>

#include <array>

class CBulkUpload;
#include <functional>

// The packet being built: which layout, the command and the length of its data.
struct PacketState {
    int sizeField = 1;  // 1 when the packet carries the two-byte length field
    int headerSize = 4; // 4 with the length field, 2 without
    int overhead = 8;   // header plus the four end-marker bytes
    quint16 command = 0;
    quint16 dataLength = 0;
};

// Font size of a text command, in pixels.
struct FontSize {
    int width = 0;
    int height = 0;
};

// Input of ShowText. X and Y are sent as 16 bits each, low byte first.
struct TextRecord {
    int x = 0;
    int y = 0;
    FontSize font;
    QString text;
};

// Colours as 0x00BBGGRR (red in the low byte).
struct ColorPair {
    quint32 foreground = 0;
    quint32 background = 0;
};

// Input of SetRtcFormat: format 0 … 8, font 0 … 5, position and colour (0x00BBGGRR).
struct ClockDisplayRecord {
    int timeFormat = 0;
    int fontId = 0;
    int posX = 0;
    int posY = 0;
    quint32 color = 0;
};

// Input of SetRtcTime; dayOfWeek 0 is Sunday.
struct ClockTimeRecord {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayOfWeek = 0;
};

// Input of SendFont: the glyph size and the library's bytes, which go out unchanged.
struct FontUpload {
    int glyphWidth = 0;
    int glyphHeight = 0;
    int count = 0;
    const quint8* bytes = nullptr;
};

// What a caller passes to open the link: the rate (0 = none selected) and the device.
struct OpenRequest {
    int baud = 0;
    QString devicePath;
};

// The terminal link: the port, what the terminal reported, and the packet being
// built in a fixed 2000-byte buffer (building and sending a packet allocates
// nothing). Every operation runs on the GUI thread, blocks until its reply has
// arrived or the read attempts are used up, and returns false on any failure;
// nothing throws and nothing is retried. A stop requested on the link's token
// ends any operation within about CStopToken::kCheckMs (a reply wait, a sleep
// of the detection, an upload's payload) and fails every operation started
// while it stays requested.
class CDevLink {
public:
    static constexpr int kDefaultReadAttempts = 80;
    static constexpr int kDefaultPollIntervalMs = 200;
    // The longest a single payload write takes on the line, so that an abort or a stop lands quickly.
    static constexpr int kMaxChunkLineMs = 50;

    explicit CDevLink(const protocol::ProtocolConstants& constants = {});

    CMyComPort& Port() { return m_port; }
    const CMyComPort& Port() const { return m_port; }
    CDevInfo& Info() { return m_info; }
    const CDevInfo& Info() const { return m_info; }
    bool IsConnected() const { return m_port.IsOpen(); }
    const protocol::ProtocolConstants& Constants() const { return m_constants; }

    // Where packets and replies are logged; nullptr logs nothing.
    void SetTrafficSink(ITrafficSink* sink) { m_sink = sink; }
    void SetTrafficLogging(bool on) { m_trafficLogging = on ? 1 : 0; }

    // Who watches the payload of a bulk upload; nullptr waits without showing anything.
    void SetUploadMonitor(IUploadMonitor* monitor) { m_uploadMonitor = monitor; }
    IUploadMonitor* UploadMonitor() const { return m_uploadMonitor; }

    // The token that ends the link's operations; nullptr (the default) lets each run its course.
    // It must outlive the link or be replaced first.
    void SetStopToken(const CStopToken* token);
    const CStopToken* StopToken() const { return m_stop; }
    bool StopRequested() const { return ::StopRequested(m_stop); }
    // True when the last upload stopped after the terminal was ready for its payload and
    // before all of it went out (an abort or a stop): the terminal waits for the rest
    // until it is restarted. Cleared when the next upload starts and on Open.
    bool PayloadCutShort() const { return m_payloadCutShort; }

    int ReadAttempts() const { return m_readAttempts; }
    void SetReadAttempts(int attempts) { m_readAttempts = attempts; }
    int PollInterval() const { return m_pollIntervalMs; }
    void SetPollInterval(int milliseconds) { m_pollIntervalMs = milliseconds; }

    // Opens the port, detects the terminal and clears the line; on failure the port is closed.
    bool Open(const OpenRequest& request);
    // Closes the port and forgets the terminal.
    void Disconnect();

    // When a write or read finds the device gone, the link disconnects by itself
    // and calls this handler (on the link's thread) so the window can follow.
    void SetLinkLostHandler(std::function<void()> handler) { m_linkLost = std::move(handler); }
    // Why the link ended by itself ("终端连接已断开（…）"); empty while connected
    // and after an ordinary Disconnect.
    const QString& LossText() const { return m_lossText; }
    // True when the last packet's reply did not come at all (not one byte) while
    // the port stayed usable: the terminal may have taken another rate.
    bool NothingAnswered() const { return m_nothingAnswered; }
    // Called when the rate the terminal is spoken to at changes: after it accepted a
    // new rate (which it takes when it restarts) and after the port's own rate changed.
    void SetTerminalBaudHandler(std::function<void(int baud)> handler) { m_terminalBaudSet = std::move(handler); }

    // Packet building and transport.
    const PacketState& Packet() const { return m_packet; }
    const quint8* PacketBuffer() const { return m_buffer.data(); }
    // Chooses the layout (1: with the length field) and clears the buffer.
    void SetPacketVariant(int sizeField);
    // Stores the command and copies the data, cut to the room in the buffer.
    void SetPacket(quint16 command, const quint8* data, int count);
    // Appends data after what the packet holds, cut to the room left.
    void AppendPacketData(const quint8* data, int count);
    // Completes header and end marker, logs the packet, discards stale input and writes it.
    bool SendPacket();
    // Polls for up to count bytes; returns how many arrived (0 … count).
    int ReadReply(quint8* buffer, int count);
    // Passes one buffer to the traffic sink when logging is on.
    void LogTraffic(TrafficDirection direction, const quint8* bytes, int count);
    // Passes a line of text to the traffic sink when logging is on.
    void LogNote(const QString& text);
    // Passes a failure line to the traffic sink when logging is on.
    void LogFailure(const QString& text);

    // Detection.
    bool Detect();
    bool Handshake();
    bool QueryInfo();

    // Changes the open port's rate (one of the baud table's); from then on the
    // terminal is spoken to at that rate, so its information follows. False, with
    // the port's error, when the port is closed or refuses the rate.
    bool SetPcBaud(int baud);

    // Single-packet commands.
    bool SetBaud(int baud);
    bool ClearScreen();
    bool SetColor(const ColorPair& colors);
    bool BacklightOff();
    bool BacklightOn();
    bool SetBrightness(int level);
    bool SetMode(int mode);
    bool ShowText(const TextRecord& text);
    bool ShowPicture(int slot);
    bool SavePicture(int slot);
    bool TouchCalibrate();
    bool SetTouchMode(int mode);
    bool TouchExperience();
    bool SetRtcFormat(const ClockDisplayRecord& display);
    bool CloseRtc();
    bool SetRtcTime(const ClockTimeRecord& time);

    // Bulk uploads: command packet, ready byte 0xFC, the payload written from a worker
    // thread while the upload monitor watches, closing reply. Each blocks until the
    // closing reply or the end of the read attempts and returns false on any failure,
    // a wrong reply or an abort. At 16 bits per pixel the pixels are byte-swapped in place.
    // A slot outside 0 … MaxPictures − 1 shows the picture without storing it.
    bool SendPicture(quint8* pixels, int count, int slot);
    bool SendPictureOnly(quint8* pixels, int count);
    bool SendPictureToSlot(quint8* pixels, int count, int slot);
    // Fails before sending anything for a glyph size the terminal has no command for.
    bool SendFont(const FontUpload& font);
    // The glyph sizes SendFont has a command for with the connected terminal.
    QList<QSize> FontGlyphSizes() const;
    // Writes the payload in chunks of at most kMaxChunkLineMs of line time from a worker
    // thread; true when every byte went out.
    bool BulkUpload(const quint8* payload, int count, UploadMode mode);

    // The command code of a text font size, or -1 for a size the terminal does not have.
    static int TextCommandForFont(FontSize font);
    // Every text font size the terminal has a text command for.
    static QList<FontSize> TextFontSizes();
    // A colour (0x00BBGGRR) as the terminal's 16-bit 5-6-5 value.
    static quint16 ToRgb565(quint32 color);

private:
    int Room() const { return protocol::kPacketBufferSize - m_packet.overhead - m_packet.dataLength; }
    void PutDataByte(quint8 byte);
    void PutSlot(int slot);
    bool SendCommand(quint8 command);
    bool SendGuardedCommand(quint8 command, const quint8* extra, int extraCount);
    // Reads exactly count bytes, logs what arrived; false when fewer came.
    bool ReadLoggedReply(quint8* buffer, int count);
    bool ReadSlotEcho(int slot);
    // The terminal is spoken to at this rate from now on.
    void TerminalBaudChanged(int baud);
    bool IsValidSlot(int slot) const;
    // Reads the one-byte reply of an upload step and logs it; true when it equals expected.
    bool ReadUploadByte(quint8 expected);
    bool SendPayload(quint8* pixels, int count);
    // Passes the chunks the worker wrote to the traffic sink when logging is on.
    void LogPayload(const CBulkUpload& job);
    bool SelectFontCommand(const FontUpload& font);
    // Logs why the line failed; when the device is gone, disconnects and tells the handler.
    void LineFailed(const QString& text);
    // Up to attempts rounds of (sleep, read what is missing of want); returns the bytes held.
    int ReadWithSleeps(quint8* buffer, int want, int got, int attempts, int sleepMs);

    int m_trafficLogging = 1;
    int m_readAttempts = kDefaultReadAttempts;
    int m_pollIntervalMs = kDefaultPollIntervalMs;
    CMyComPort m_port;
    CDevInfo m_info;
    PacketState m_packet;
    std::array<quint8, protocol::kPacketBufferSize> m_buffer{};
    protocol::ProtocolConstants m_constants;
    ITrafficSink* m_sink = nullptr;
    IUploadMonitor* m_uploadMonitor = nullptr;
    const CStopToken* m_stop = nullptr;
    bool m_payloadCutShort = false;
    std::function<void()> m_linkLost;
    std::function<void(int)> m_terminalBaudSet;
    QString m_lossText;
    bool m_nothingAnswered = false;
};
