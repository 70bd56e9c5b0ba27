#pragma once

#include "link/DevLink.h"

#include <QDateTime>

// The clock record of a moment as its own date and time show it (a local time
// stays local, a UTC time stays UTC); Sunday is day 0.
inline ClockTimeRecord ClockTimeFrom(const QDateTime& moment) {
    const QDate d = moment.date();
    const QTime t = moment.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), d.dayOfWeek() % 7};
}
