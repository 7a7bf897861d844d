/*
 * Reads the system clock plus one shared shift in milliseconds, so the date, the time and the
 * seconds since midnight move together. The zone override is kept apart and does not convert what
 * now() returns.
 */
#include "platform/Clock.h"

#include "platform/Program.h"

#include <QCoreApplication>
#include <QLocale>

namespace pf::Clock
{

namespace
{
qint64 g_offsetMs = 0;
QTimeZone g_zone;
} // namespace

QDateTime now()
{
    return QDateTime::currentDateTime().addMSecs(g_offsetMs);
}
QTimeZone zone()
{
    return g_zone.isValid() ? g_zone : QTimeZone::systemTimeZone();
}
QDate today()
{
    return now().date();
}
QTime time()
{
    return now().time();
}

double secondsSinceMidnight()
{
    return now().time().msecsSinceStartOfDay() / 1000.0;
}

QString shortDate(const QDate& d)
{
    return QLocale::system().toString(d, QLocale::ShortFormat);
}

void setNow(const QDateTime& when)
{
    // Real time 12:00 and `when` 15:00 give a shift of 10,800,000 ms, replacing any earlier one;
    // advance() adds to it instead.
    g_offsetMs = QDateTime::currentDateTime().msecsTo(when);
}

void advance(qint64 ms)
{
    g_offsetMs += ms;
}
void reset()
{
    g_offsetMs = 0;
    g_zone = QTimeZone();
}

void setZone(const QTimeZone& zone)
{
    g_zone = zone;
}

void DoEvents()
{
    if (!pf::Program::hasNoEvents())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace pf::Clock
