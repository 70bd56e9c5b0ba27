#pragma once

#include <QByteArray>
#include <QSize>

// A bulk payload the terminal is receiving after it answered 0xFC.
//
// A picture's length follows from its size. A font library's does not: the
// announcing packet carries only the glyph size, and a library file may have
// any length. The library therefore ends when the line has been quiet for
// kFontQuietMs after at least one byte; the host writes the payload in one
// stream of chunks and only then waits for 0xFE, so the pause that ends the
// library is the host's wait for that reply. Bytes beyond kMaxFontBytes are
// taken but not kept.
class CSimUpload {
public:
    enum class Kind { PictureOnly, PictureToSlot, Font };

    static constexpr qint64 kFontQuietMs = 500;
    // A payload that stops for this long was given up by the host; the terminal
    // forgets it instead of waiting for ever.
    static constexpr qint64 kAbandonMs = 30000;
    static constexpr int kMaxFontBytes = 4 * 1024 * 1024;

    static CSimUpload Picture(Kind kind, QSize size, int bitsPixel, int slot, qint64 nowMs);
    static CSimUpload Font(QSize glyphSize, qint64 nowMs);

    // Takes at most count bytes of payload; returns how many it took.
    int Take(const quint8* bytes, int count, qint64 nowMs);
    // A picture once every byte is in; a font library once the line went quiet.
    bool IsComplete(qint64 nowMs) const;
    bool IsAbandoned(qint64 nowMs) const { return nowMs - m_lastByteMs >= kAbandonMs; }

    Kind GetKind() const { return m_kind; }
    QSize Size() const { return m_size; }
    int Slot() const { return m_slot; }
    qint64 Received() const { return m_received; }
    // The picture's length in bytes; -1 for a font library.
    qint64 Expected() const { return m_expected; }
    const QByteArray& Bytes() const { return m_bytes; }

private:
    CSimUpload(Kind kind, QSize size, int slot, qint64 expected, qint64 nowMs);

    Kind m_kind;
    QSize m_size;
    int m_slot;
    qint64 m_expected;
    qint64 m_received = 0;
    qint64 m_lastByteMs;
    QByteArray m_bytes;
};
