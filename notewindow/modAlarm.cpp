#include "notewindow/modAlarm.h"

#include "platform/Clock.h"
#include "platform/ClockWatch.h"
#include "platform/Forms.h"
#include "platform/Timers.h"
#include "platformgui/WindowSystem.h"

#include <QDate>
#include <QDateTime>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QTimeZone>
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

qint64 offsetMsAt(const QTimeZone& zone, qint64 utcMs)
{
    return qint64(zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMs, QTimeZone::utc()))) *
           1000;
}

} // namespace

qint64 alarmInstant(int year, int month, int day, int hour, int minute, int second,
                    const QTimeZone& zone)
{
    // The wall-clock reading as if it were UTC; the zone's offsets a day either
    // side of it are the only ones it can be meant in.
    const qint64 wallMs =
        (dayNumber(year, month, day) - QDate(1970, 1, 1).toJulianDay()) * 86400000LL +
        (qint64(hour) * 3600 + qint64(minute) * 60 + second) * 1000;
    if (!zone.isValid())
        return wallMs;
    const qint64 before = offsetMsAt(zone, wallMs - 86400000LL);
    const qint64 after = offsetMsAt(zone, wallMs + 86400000LL);
    // A reading the clock shows twice (the autumn change) means its first time.
    const qint64 earlier = wallMs - qMax(before, after);
    const qint64 later = wallMs - qMin(before, after);
    if (offsetMsAt(zone, earlier) == qMax(before, after))
        return earlier;
    if (offsetMsAt(zone, later) == qMin(before, after))
        return later;
    // A reading the clock skips (the spring change) means the end of the gap.
    const QTimeZone::OffsetData next =
        zone.nextTransition(QDateTime::fromMSecsSinceEpoch(earlier, QTimeZone::utc()));
    return next.atUtc.isValid() ? next.atUtc.toMSecsSinceEpoch() : later;
}

namespace
{

// -1: the moment lies before now, 0: it is now, 1: it lies ahead; seconds is the
// distance when it lies ahead. The moment is an instant in the local zone, so a
// daylight-saving change between now and then counts for what it is.
int compare(const Moment& m, qint64& seconds)
{
    const qint64 at =
        alarmInstant(m.year, m.month, m.day, m.hour, m.minute, m.second, pf::Clock::zone());
    // Whole seconds, as the alarm's own are: it is due from its very second on.
    const auto wholeSeconds = [](qint64 ms) { return ms / 1000 - (ms % 1000 < 0 ? 1 : 0); };
    const qint64 nowSec = wholeSeconds(pf::Clock::now().toMSecsSinceEpoch());
    const qint64 atSec = wholeSeconds(at);
    seconds = qMax<qint64>(atSec - nowSec, 0);
    return atSec < nowSec ? -1 : atSec == nowSec ? 0 : 1;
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

// The alarm timers that run, and the look at the clock that runs beside them.
struct Watch {
    QSet<QPair<const QObject*, int>> armed;
    pf::ClockJumps jumps;
    int lookTimer = 0;
};

Watch& watch()
{
    static Watch* w = [] {
        auto* made = new Watch;
        QObject::connect(pf::WindowSystem::notifier(), &pf::WindowSystem::Notifier::clockChanged,
                         pf::WindowSystem::notifier(), [made] { made->jumps.rebase(); });
        return made;
    }();
    return *w;
}

// Often enough that an alarm that came due while the machine slept rings
// right after it wakes; only while an alarm is armed.
constexpr int kLookMs = 1000;

} // namespace

void alarmTimerArmed(const QObject* owner, int timerId, bool armed)
{
    Watch& w = watch();
    if (armed)
        w.armed.insert({owner, timerId});
    else
        w.armed.remove({owner, timerId});
    if (!w.armed.isEmpty() && !w.lookTimer) {
        w.jumps.rebase();
        w.lookTimer = pf::SetTimer(nullptr, 0, kLookMs, [](int) { lookAtClock(); });
    }
}

void lookAtClock()
{
    Watch& w = watch();
    // A timer killed without word (its window went) no longer counts.
    w.armed.removeIf([](const QPair<const QObject*, int>& t) {
        return !pf::Timers::isActive(const_cast<QObject*>(t.first), t.second);
    });
    if (w.armed.isEmpty()) {
        pf::KillTimer(nullptr, w.lookTimer);
        w.lookTimer = 0;
        return;
    }
    if (w.jumps.look())
        pf::WindowSystem::announceClockChange();
}

bool isLookingAtClock()
{
    return watch().lookTimer != 0;
}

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
