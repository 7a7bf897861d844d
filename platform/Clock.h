#pragma once
// The program's clock. Everything that asks for the date or the time asks
// here, so tests can move the clock without waiting.
#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace pf::Clock
{

QDateTime now();
// The local time zone, in which alarms and other wall-clock readings are meant.
QTimeZone zone();
QDate today();
QTime time();
// Seconds since midnight with fractions, back to 0 at midnight.
double secondsSinceMidnight();
// The date as text in the user's short date form.
QString shortDate(const QDate& d);

// Tests: the clock reads `when` now and goes on running from there.
void setNow(const QDateTime& when);
void advance(qint64 ms);
void reset();
// Tests: alarms are meant in this zone (an invalid zone: the system's again).
void setZone(const QTimeZone& zone);

// Runs pending events once (the wait loops call this between looks at the clock).
void DoEvents();

} // namespace pf::Clock
