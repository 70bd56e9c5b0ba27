/*
 * Collects a bulk payload's bytes and decides when it is done: a picture once its computed length
 * has arrived, a font library after the line has gone quiet.
 */
#include "sim/SimUpload.h"

#include <algorithm>

CSimUpload::CSimUpload(Kind kind, QSize size, int slot, qint64 expected, qint64 nowMs)
    : m_kind(kind), m_size(size), m_slot(slot), m_expected(expected), m_lastByteMs(nowMs) {
    if (expected > 0) {
        m_bytes.reserve(expected);
    }
}

CSimUpload CSimUpload::Picture(Kind kind, QSize size, int bitsPixel, int slot, qint64 nowMs) {
    // For example, 320 x 240 at 16 bits expects 320 * 240 * 2 = 153600 bytes.
    return CSimUpload(kind, size, slot, qint64(size.width()) * size.height() * (bitsPixel / 8), nowMs);
}

CSimUpload CSimUpload::Font(QSize glyphSize, qint64 nowMs) {
    return CSimUpload(Kind::Font, glyphSize, -1, -1, nowMs);
}

int CSimUpload::Take(const quint8* bytes, int count, qint64 nowMs) {
    // A font library has no set end, so its room is the whole chunk.
    const qint64 room = m_expected >= 0 ? m_expected - m_received : count;
    const int taken = int(std::min<qint64>(count, room));
    if (taken <= 0) {
        return 0;
    }
    const qint64 keep = std::clamp<qint64>(kMaxFontBytes - m_bytes.size(), 0, taken);
    // Only font libraries stop keeping bytes at the cap; a picture keeps everything it took.
    m_bytes.append(reinterpret_cast<const char*>(bytes), m_expected >= 0 ? taken : keep);
    m_received += taken;
    m_lastByteMs = nowMs;
    return taken;
}

bool CSimUpload::IsComplete(qint64 nowMs) const {
    if (m_expected >= 0) {
        return m_received == m_expected;
    }
    return m_received > 0 && nowMs - m_lastByteMs >= kFontQuietMs;
}
