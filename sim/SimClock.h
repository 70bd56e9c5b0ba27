#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QPoint>
#include <QRgb>
#include <QSize>

// How and where the clock is drawn (command 0x60).
struct SimClockDisplay {
    bool on = false;
    int format = 0; // 0 … 8
    int font = 0;   // 0 … 5, the font sizes of text commands 0x10 … 0x15
    QRgb color = 0xFFFFFFFF;
    QPoint position;
};

// The text font size of a clock font code 0 … 5.
QSize ClockFontSize(int fontCode);

// The terminal's real-time clock: it runs on from the time the host set last,
// or from the PC's local time when the simulator started. Times carry no zone.
class CSimClock {
public:
    // startTime is the clock at monotonic time 0.
    explicit CSimClock(const QDateTime& startTime);

    // Sets the clock at nowMs; dayOfWeek 0 is Sunday and runs on with the date.
    void Set(const QDateTime& time, int dayOfWeek, qint64 nowMs);
    QDateTime Now(qint64 nowMs) const;
    int DayOfWeek(qint64 nowMs) const;
    // The clock as display format 0 … 8 shows it, in GBK with a terminating zero.
    QByteArray Text(int format, qint64 nowMs) const;

private:
    QDateTime m_base;
    int m_baseDayOfWeek = 0;
    qint64 m_baseMs = 0;
};
