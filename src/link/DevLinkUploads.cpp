/*
 * Bulk uploads of pictures and fonts: a command packet, a one-byte ready reply, the payload
 * written by a CBulkUpload worker, then a closing reply. BulkUpload starts the worker, lets the
 * upload monitor watch it when one is set, joins it, logs each chunk's write time and waits until
 * the last byte has left the port. Picture uploads choose between showing only and storing to a
 * slot; a legacy terminal shows the picture and then saves the screen. Font uploads take their
 * command from the glyph size and, with mode support, may switch the terminal to mode 0 first.
 */
#include "link/BulkUpload.h"
#include "link/DevLink.h"
#include "link/LinkFailures.h"
#include "link/PacketCommands.h"

using namespace protocol;

namespace {

// A currentMode equal to this is the terminal's mode 0xFF, which SetMode calls mode 1.
constexpr quint8 kModeCurrentUnset = 0xFF;

// This returns the first entry whose glyph size matches exactly, or null when there is none.
const FontUploadCode* FindFontCode(std::span<const FontUploadCode> codes, const FontUpload& font) {
    for (const FontUploadCode& code : codes) {
        if (code.width == font.glyphWidth && code.height == font.glyphHeight) {
            return &code;
        }
    }
    return nullptr;
}

// The bytes the line carries in CDevLink::kMaxChunkLineMs at this rate (10 bits a byte).
int MaxChunkBytes(int baud) {
    // For example, 115200 baud × 50 ms / 10000 gives 576 bytes per chunk, and qint64 keeps the
    // product from overflowing at high rates.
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
    // An invalid slot, which includes every slot when maxPictures is 0, falls back to showing
    // without storing.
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
    // Slot, width and height each go high byte first.
    const quint8 data[] = {quint8((slot >> 8) & 0xFF),          quint8(slot & 0xFF),
                           quint8((m_info.width >> 8) & 0xFF),  quint8(m_info.width & 0xFF),
                           quint8((m_info.height >> 8) & 0xFF), quint8(m_info.height & 0xFF)};
    SetPacket(CmdPictureToSlot, data, int(sizeof data));
    // This upload closes with the slot echo rather than the payload-received byte.
    return SendPacket() && ReadUploadByte(kReadyForPayload) && SendPayload(pixels, count) && ReadSlotEcho(slot);
}

QList<QSize> CDevLink::FontGlyphSizes() const {
    // Which glyph table applies depends on whether an open terminal reported mode support.
    const bool modes = m_port.IsOpen() && m_info.modeSupport != 0;
    QList<QSize> sizes;
    for (const FontUploadCode& code : modes ? ModeFontUploadCodes() : FontUploadCodes()) {
        sizes.append(QSize(code.width, code.height));
    }
    return sizes;
}

bool CDevLink::SelectFontCommand(const FontUpload& font) {
    if (m_port.IsOpen() && m_info.modeSupport != 0) {
        const FontUploadCode* code = FindFontCode(ModeFontUploadCodes(), font);
        if (code == nullptr) {
            return false;
        }
        // 32 x 32 glyphs go in only while the terminal is in mode 0.
        if (font.glyphWidth == 32 && font.glyphHeight == 32 && m_info.currentMode == kModeCurrentUnset) {
            // SetMode reruns detection, so currentMode is checked again afterwards.
            if (!SetMode(0) || m_info.currentMode == kModeCurrentUnset) {
                return false;
            }
            // The main window is repainted after the mode change, before the upload goes on.
            if (m_uploadMonitor != nullptr) {
                m_uploadMonitor->RepaintMainWindow();
            }
        }
        SetPacket(CmdModeFontUpload, code->bytes, code->count);
        return true;
    }
    const FontUploadCode* code = FindFontCode(FontUploadCodes(), font);
    if (code == nullptr) {
        return false;
    }
    SetPacket(CmdFontUpload, code->bytes, code->count);
    return true;
}

bool CDevLink::SendFont(const FontUpload& font) {
    // Nothing is sent for a missing or empty font.
    if (font.bytes == nullptr || font.count <= 0) {
        return false;
    }
    // Font bytes go out as they are, never swapped.
    return SelectFontCommand(font) && SendPacket() && ReadUploadByte(kReadyForPayload) &&
           BulkUpload(font.bytes, font.count, UploadMode::Font) && ReadUploadByte(kPayloadReceived);
}

void CDevLink::LogPayload(const CBulkUpload& job) {
    if (m_trafficLogging == 0 || m_sink == nullptr) {
        return;
    }
    const int chunk = job.ChunkBytes();
    PayloadChunk entry;
    entry.mode = job.Mode();
    // The chunk count rounds up; for example, 1000 bytes in 576-byte chunks gives 2 chunks, the
    // second of 424 bytes.
    entry.count = (job.Total() + chunk - 1) / chunk;
    const std::vector<qint64>& times = job.WriteTimes();
    // There is one entry per recorded write, numbered from 1.
    for (size_t i = 0; i < times.size(); ++i) {
        entry.index = int(i) + 1;
        entry.bytes = qMin(chunk, job.Total() - int(i) * chunk);
        entry.writtenNs = times[i];
        m_sink->LogPayload(entry);
    }
}

bool CDevLink::BulkUpload(const quint8* payload, int count, UploadMode mode) {
    // Each chunk counts as sent once it is on the line, so the progress and an
    // abort follow the line and not the driver's buffer.
    CBulkUpload job(
        payload, count, mode, [this](const quint8* bytes, qint64 n) { return m_port.WriteAtLineRate(bytes, n); },
        m_uploadMonitor);
    job.SetMaxChunk(MaxChunkBytes(m_port.ConfiguredBaud()));
    job.SetStopToken(m_stop);
    // The flag is cleared before Start, so a failed start leaves it false.
    m_payloadCutShort = false;
    if (!job.Start()) {
        return false;
    }
    // When Watch returns with the job unfinished, the job is aborted. With no monitor, Join alone
    // waits for the worker.
    if (m_uploadMonitor != nullptr) {
        m_uploadMonitor->Watch(job);
        if (!job.IsFinished()) {
            job.Abort();
        }
    }
    const bool written = job.Join();
    LogPayload(job);
    // An abort or a stop fails the upload. It counts as cut short only when some bytes were not
    // sent; otherwise it is logged as stopped.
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
