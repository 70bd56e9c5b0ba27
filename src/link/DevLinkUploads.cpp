#include "link/BulkUpload.h"
#include "link/DevLink.h"
#include "link/LinkFailures.h"

#include <array>

using namespace protocol;

namespace {

// The data of the font command 0x1F for each glyph size the terminal stores.
struct FontCommandData {
    int width;
    int height;
    std::array<quint8, 3> data;
};

constexpr FontCommandData kFontCommands[] = {
    {16, 16, {0x12, 0x16, 0x61}}, {24, 24, {0x14, 0x24, 0x42}}, {32, 32, {0x13, 0x32, 0x23}},
    {12, 24, {0x15, 0x12, 0x24}}, {16, 32, {0x16, 0x16, 0x32}},
};

constexpr quint8 kModeCurrentUnset = 0xFF;

bool HasGlyphSize(const FontUpload& font, int width, int height) {
    return font.glyphWidth == width && font.glyphHeight == height;
}

// The bytes the line carries in CDevLink::kMaxChunkLineMs at this rate (10 bits a byte).
int MaxChunkBytes(int baud) {
    return int(qint64(baud) * CDevLink::kMaxChunkLineMs / 10000);
}

} // namespace

bool CDevLink::ReadUploadByte(quint8 expected) {
    quint8 reply = 0;
    return ReadLoggedReply(&reply, 1) && reply == expected;
}

bool CDevLink::SendPayload(quint8* pixels, int count) {
    // Pixels arrive low byte first; a 16-bit terminal takes them high byte first.
    if (m_info.bitsPixel == 16) {
        SwapPixelBytes(pixels, count);
    }
    return BulkUpload(pixels, count, UploadMode::Picture);
}

bool CDevLink::SendPicture(quint8* pixels, int count, int slot) {
    if (!IsValidSlot(slot)) {
        return SendPictureOnly(pixels, count);
    }
    // A legacy terminal cannot store an upload directly: it shows it, then saves the screen.
    if (m_port.IsOpen() && m_info.legacyTerminal != 0) {
        return SendPictureOnly(pixels, count) && SavePicture(slot);
    }
    return SendPictureToSlot(pixels, count, slot);
}

bool CDevLink::SendPictureOnly(quint8* pixels, int count) {
    SetPacket(CmdPictureOnly, nullptr, 0);
    return SendPacket() && ReadUploadByte(kReadyForPayload) && SendPayload(pixels, count) &&
           ReadUploadByte(kPayloadReceived);
}

bool CDevLink::SendPictureToSlot(quint8* pixels, int count, int slot) {
    const quint8 data[] = {quint8((slot >> 8) & 0xFF),          quint8(slot & 0xFF),
                           quint8((m_info.width >> 8) & 0xFF),  quint8(m_info.width & 0xFF),
                           quint8((m_info.height >> 8) & 0xFF), quint8(m_info.height & 0xFF)};
    SetPacket(CmdPictureToSlot, data, int(sizeof data));
    return SendPacket() && ReadUploadByte(kReadyForPayload) && SendPayload(pixels, count) && ReadSlotEcho(slot);
}

QList<QSize> CDevLink::FontGlyphSizes() const {
    if (m_port.IsOpen() && m_info.modeSupport != 0) {
        return {QSize(16, 16), QSize(32, 32)};
    }
    QList<QSize> sizes;
    for (const FontCommandData& command : kFontCommands) {
        sizes.append(QSize(command.width, command.height));
    }
    return sizes;
}

bool CDevLink::SelectFontCommand(const FontUpload& font) {
    if (m_port.IsOpen() && m_info.modeSupport != 0) {
        if (HasGlyphSize(font, 16, 16)) {
            const quint8 data[] = {0x12, 0x21};
            SetPacket(CmdModeFontUpload, data, int(sizeof data));
            return true;
        }
        if (!HasGlyphSize(font, 32, 32)) {
            return false;
        }
        // 32 x 32 glyphs go in only while the terminal is in mode 0.
        if (m_info.currentMode == kModeCurrentUnset) {
            if (!SetMode(0) || m_info.currentMode == kModeCurrentUnset) {
                return false;
            }
            if (m_uploadMonitor != nullptr) {
                m_uploadMonitor->RepaintMainWindow();
            }
        }
        const quint8 data = 0x13;
        SetPacket(CmdModeFontUpload, &data, 1);
        return true;
    }
    for (const FontCommandData& command : kFontCommands) {
        if (HasGlyphSize(font, command.width, command.height)) {
            SetPacket(CmdFontUpload, command.data.data(), int(command.data.size()));
            return true;
        }
    }
    return false;
}

bool CDevLink::SendFont(const FontUpload& font) {
    if (font.bytes == nullptr || font.count <= 0) {
        return false;
    }
    // Font bytes go out as they are, never swapped.
    return SelectFontCommand(font) && SendPacket() && ReadUploadByte(kReadyForPayload) &&
           BulkUpload(font.bytes, font.count, UploadMode::Font) && ReadUploadByte(kPayloadReceived);
}

bool CDevLink::BulkUpload(const quint8* payload, int count, UploadMode mode) {
    // Each chunk counts as sent once it is on the line, so the progress and an
    // abort follow the line and not the driver's buffer.
    CBulkUpload job(
        payload, count, mode, [this](const quint8* bytes, qint64 n) { return m_port.WriteAtLineRate(bytes, n); },
        m_uploadMonitor);
    job.SetMaxChunk(MaxChunkBytes(m_port.ConfiguredBaud()));
    job.SetStopToken(m_stop);
    m_payloadCutShort = false;
    if (!job.Start()) {
        return false;
    }
    if (m_uploadMonitor != nullptr) {
        m_uploadMonitor->Watch(job);
        if (!job.IsFinished()) {
            job.Abort();
        }
    }
    const bool written = job.Join();
    if (job.AbortRequested() || job.Stopped()) {
        m_payloadCutShort = job.Sent() < job.Total();
        LogFailure(m_payloadCutShort ? UploadCutShortText() : StoppedText());
        return false;
    }
    // The closing reply's wait starts once the last byte has left.
    if (!written || !m_port.WaitSent()) {
        LineFailed(WriteFailureText(m_port.LastErrorText()));
        return false;
    }
    return true;
}
