#include "notewindow/modAlarm.h"

#include "platform/Clock.h"
#include "platform/Forms.h"
#include "platform/Timers.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <limits>

namespace modAlarm
{

namespace
{

struct Moment {
    int year, month, day, hour, minute, second;
};

template <class T> Moment momentOf(const T& p)
{
    return {p.AlarmDateYear, p.AlarmDateMonth,  p.AlarmDateDay,
            p.AlarmTimeHour, p.AlarmTimeMinute, p.AlarmTimeSecond};
}

// Days from the epoch of a date given as year, month and day; out-of-range
// months and days roll over into the next ones instead of failing.
qint64 dayNumber(int year, int month, int day)
{
    QDate d(year, 1, 1);
    if (!d.isValid())
        d = QDate(1, 1, 1);
    d = d.addMonths(month - 1).addDays(qint64(day) - 1);
    return d.toJulianDay();
}

// -1: the moment lies before now, 0: it is now, 1: it lies ahead; seconds is the
// distance when it lies ahead.
int compare(const Moment& m, qint64& seconds)
{
    seconds = 0;
    const QDateTime now = pf::Clock::now();
    const QDate today = now.date();
    const QTime time = now.time();
    const int dates[3][2] = {
        {m.year, today.year()}, {m.month, today.month()}, {m.day, today.day()}};
    for (const auto& d : dates) {
        if (d[0] < d[1])
            return -1;
        if (d[0] > d[1]) {
            const qint64 days = dayNumber(m.year, m.month, m.day) - today.toJulianDay();
            seconds = days * 86400 + m.hour * 3600 + m.minute * 60 + m.second -
                      (time.hour() * 3600 + time.minute() * 60 + time.second());
            return 1;
        }
    }
    const int times[3][2] = {
        {m.hour, time.hour()}, {m.minute, time.minute()}, {m.second, time.second()}};
    for (const auto& t : times) {
        if (t[0] < t[1])
            return -1;
        if (t[0] > t[1]) {
            seconds = qint64(m.hour - time.hour()) * 3600 + (m.minute - time.minute()) * 60 +
                      (m.second - time.second());
            return 1;
        }
    }
    return 0;
}

qint32 toInt32(qint64 v)
{
    return qint32(std::clamp<qint64>(v, std::numeric_limits<qint32>::min(),
                                     std::numeric_limits<qint32>::max()));
}

template <class T> void checkTime(qint32& seconds, VBBool& valid, const T& p)
{
    qint64 s = 0;
    valid = compare(momentOf(p), s) < 0 ? vbFalse : vbTrue;
    seconds = toInt32(s);
}

// The last loaded form that is this window, or nullptr.
QObject* findWindow(QObject* hWnd)
{
    QObject* found = nullptr;
    for (QObject* form : pf::Forms::loaded())
        if (form == hWnd)
            found = form;
    return found;
}

void callWindow(QObject* hWnd, int timerId, const char* member)
{
    QObject* window = findWindow(hWnd);
    if (!window) {
        // The window is gone: its timer must not keep firing.
        pf::KillTimer(hWnd, timerId);
        return;
    }
    pf::Forms::callByName(window, member);
}

} // namespace

void GetAlarmDelay(qint32& seconds, VBBool& valid, const clsNoteProps& props)
{
    seconds = 0;
    valid = vbFalse;
    qint64 s = 0;
    if (compare(momentOf(props), s) > 0 && s > 0) {
        valid = vbTrue;
        seconds = qint32(qMin<qint64>(s, 86400));
    }
}

void CheckAlarmTime(qint32& seconds, VBBool& valid, const clsAlarmProps& alarm)
{
    checkTime(seconds, valid, alarm);
}

void CheckSettingsAlarmTime(qint32& seconds, VBBool& valid, const clsSettingsProps& settings)
{
    checkTime(seconds, valid, settings);
}

void AlarmTimerProc(QObject* hWnd, int timerId)
{
    callWindow(hWnd, timerId, "AlarmCont");
}

void FlashTimerProc(QObject* hWnd, int timerId)
{
    callWindow(hWnd, timerId, "flash");
}

void StackAlarmTimerProc(int timerId)
{
    const auto stacks = pf::Forms::loadedNamed(QStringLiteral("frmNoteStack"));
    if (!stacks.isEmpty())
        pf::Forms::callByName(stacks.last(), "AlarmCont", Q_ARG(qint32, timerId));
}

} // namespace modAlarm
