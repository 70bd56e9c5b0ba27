#pragma once

#include <QtGlobal>

// The bytes of decoded pixels the whole process holds at once are bounded by the
// decoders' allocation limit: terminals of a multi-port run that each decode a
// large picture take their turns instead of adding up (three 16000 x 16000
// pictures would otherwise hold 3 GB together). A reservation is held for as long
// as its pixels live.
class CDecodeReservation {
public:
    CDecodeReservation() = default;
    // Waits until bytes fit beside what the other reservations hold, then holds them.
    // A reservation larger than the whole budget waits until it is alone. Any thread.
    explicit CDecodeReservation(qint64 bytes);
    ~CDecodeReservation() { Release(); }
    CDecodeReservation(CDecodeReservation&& other) noexcept : m_bytes(other.m_bytes) { other.m_bytes = 0; }
    CDecodeReservation& operator=(CDecodeReservation&& other) noexcept;
    CDecodeReservation(const CDecodeReservation&) = delete;
    CDecodeReservation& operator=(const CDecodeReservation&) = delete;

    // Gives the bytes back to waiting decoders.
    void Release();

    // The bytes all reservations of the process hold now.
    static qint64 HeldBytes();

private:
    qint64 m_bytes = 0;
};
