/*
 * Keeps a simulated terminal clock as a zone-free base time plus the monotonic millisecond at
 * which that base was set, so Now adds the elapsed milliseconds to the base. Set replaces the base
 * time, weekday and millisecond together. DayOfWeek carries the host's weekday forward by counting
 * calendar days from the base date rather than deriving it from the date. Text renders Now in one
 * of the display formats and passes the string to EncodeTerminalText.
 */
#include "sim/SimClock.h"

#include "link/TerminalText.h"

#include <QTimeZone>

namespace {

// Indexed by clock font codes 0 … 5; ClockFontSize falls back to the first entry, 6 × 10, for any
// other code.
const QSize kClockFonts[] = {{6, 10}, {8, 16}, {16, 16}, {32, 32}, {24, 24}, {12, 24}};

// Restamps the wall-clock date and time as UTC without converting them, so later addMSecs calls
// never meet a daylight-saving jump.
QDateTime WithoutZone(const QDateTime& time) {
    return QDateTime(time.date(), time.time(), QTimeZone::utc());
}

// QDate counts Monday 1 … Sunday 7; the terminal Sunday 0 … Saturday 6.
int TerminalDayOfWeek(const QDate& date) {
    // Sunday's 7 wraps to 0, and the other days keep their numbers.
    return date.dayOfWeek() % 7;
}

} // namespace

QSize ClockFontSize(int fontCode) {
    return fontCode >= 0 && fontCode < int(std::size(kClockFonts)) ? kClockFonts[fontCode] : kClockFonts[0];
}

CSimClock::CSimClock(const QDateTime& startTime)
    : m_base(WithoutZone(startTime)), m_baseDayOfWeek(TerminalDayOfWeek(startTime.date())) {}

void CSimClock::Set(const QDateTime& time, int dayOfWeek, qint64 nowMs) {
    m_base = WithoutZone(time);
    m_baseDayOfWeek = dayOfWeek;
    m_baseMs = nowMs;
}

QDateTime CSimClock::Now(qint64 nowMs) const {
    // An nowMs earlier than m_baseMs gives a negative offset and an earlier time.
    return m_base.addMSecs(nowMs - m_baseMs);
}

int CSimClock::DayOfWeek(qint64 nowMs) const {
    // Counts whole calendar days, so crossing midnight advances the weekday even a millisecond
    // after Set.
    const qint64 days = m_base.date().daysTo(Now(nowMs).date());
    // The double modulo keeps the result in 0 … 6 when days is negative: base 0 with days -1 gives
    // ((-1 % 7) + 7) % 7 = 6, and base 6 with days 2 gives 1.
    return int(((m_baseDayOfWeek + days) % 7 + 7) % 7);
}

QByteArray CSimClock::Text(int format, qint64 nowMs) const {
    static const char* const kEnglishDays[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    static const char16_t kChineseDays[] = u"日一二三四五六";
    const QDateTime now = Now(nowMs);
    const QDate d = now.date();
    const QTime t = now.time();
    // Both weekday tables are indexed by this 0 … 6 value, Sunday first.
    const int dow = DayOfWeek(nowMs);
    QString text;
    switch (format) {
    case 1:
        text = QString::asprintf("%02d:%02d", t.hour(), t.minute());
        break;
    case 2:
        text = QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                                 t.second());
        break;
    case 3:
        text = QString::asprintf("%04d-%02d-%02d %02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute());
        break;
    case 4:
        text = QString::asprintf("%02d-%02d %02d:%02d", d.month(), d.day(), t.hour(), t.minute());
        break;
    case 5:
        // The year is shown with two digits, so 2025 appears as 25.
        text = QStringLiteral("%1年%2月%3日 %4 星期%5")
                   .arg(d.year() % 100, 2, 10, QLatin1Char('0'))
                   .arg(d.month(), 2, 10, QLatin1Char('0'))
                   .arg(d.day(), 2, 10, QLatin1Char('0'))
                   .arg(QString::asprintf("%02d:%02d:%02d", t.hour(), t.minute(), t.second()))
                   .arg(QChar(kChineseDays[dow]));
        break;
    case 6:
        text = QStringLiteral("%1月%2日").arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.day(), 2, 10, QLatin1Char('0'));
        break;
    case 7:
        text = QString::asprintf("%02d/%02d/%02d %s %02d:%02d:%02d", d.day(), d.month(), d.year() % 100,
                                 kEnglishDays[dow], t.hour(), t.minute(), t.second());
        break;
    case 8:
        text = QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day());
        break;
    // Format 0 and any format not listed show hh:mm:ss.
    default:
        text = QString::asprintf("%02d:%02d:%02d", t.hour(), t.minute(), t.second());
        break;
    }
    return EncodeTerminalText(text);
}
