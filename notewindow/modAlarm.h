#pragma once
// When a Jotling's alarm is due, and the callbacks of the alarm timers.
#include "core/clsAlarmProps.h"
#include "core/clsNoteProps.h"
#include "core/clsSettingsProps.h"
#include "core/vbtypes.h"

class QObject;
class QTimeZone;

namespace modAlarm
{

// The instant, in ms since the epoch, at which a zone's clock first reads this
// local date and time; a reading the clock skips is the end of the gap.
qint64 alarmInstant(int year, int month, int day, int hour, int minute, int second,
                    const QTimeZone& zone);

// seconds: how long to wait before looking again (at most 86400); valid: the
// alarm still lies ahead (False, with 0 seconds, once it has come).
void GetAlarmDelay(qint32& seconds, VBBool& valid, const clsNoteProps& props);

// valid: False when the chosen moment lies in the past (the present second is
// accepted); seconds is the uncapped delay.
void CheckAlarmTime(qint32& seconds, VBBool& valid, const clsAlarmProps& alarm);
void CheckSettingsAlarmTime(qint32& seconds, VBBool& valid, const clsSettingsProps& settings);

// The owners of alarm timers say when one starts or stops. While any runs, the
// clock is looked at every second: a jump that came without a clock-set signal
// (the machine slept: the timers stood still) or a change of the zone's offset
// re-arms every alarm as a clock change does.
void alarmTimerArmed(const QObject* owner, int timerId, bool armed);
// One such look (tests run it by hand); stops looking once no alarm runs.
void lookAtClock();
bool isLookingAtClock();

// Callbacks of a note window's alarm and flash timers: call the window's
// AlarmCont or flash by name; a timer of a window no longer loaded is killed.
void AlarmTimerProc(QObject* hWnd, int timerId);
void FlashTimerProc(QObject* hWnd, int timerId);

// Callback of the note stack's alarm timers: the id is the Jotling's Tag.
void StackAlarmTimerProc(int timerId);

} // namespace modAlarm
