#pragma once
// When a Jotling's alarm is due, and the callbacks of the alarm timers.
#include "core/clsAlarmProps.h"
#include "core/clsNoteProps.h"
#include "core/clsSettingsProps.h"
#include "core/vbtypes.h"

class QObject;

namespace modAlarm
{

// seconds: how long to wait before looking again (at most 86400); valid: the
// alarm still lies ahead (False, with 0 seconds, once it has come).
void GetAlarmDelay(qint32& seconds, VBBool& valid, const clsNoteProps& props);

// valid: False when the chosen moment lies in the past (the present second is
// accepted); seconds is the uncapped delay.
void CheckAlarmTime(qint32& seconds, VBBool& valid, const clsAlarmProps& alarm);
void CheckSettingsAlarmTime(qint32& seconds, VBBool& valid, const clsSettingsProps& settings);

// Callbacks of a note window's alarm and flash timers: call the window's
// AlarmCont or flash by name; a timer of a window no longer loaded is killed.
void AlarmTimerProc(QObject* hWnd, int timerId);
void FlashTimerProc(QObject* hWnd, int timerId);

// Callback of the note stack's alarm timers: the id is the Jotling's Tag.
void StackAlarmTimerProc(int timerId);

} // namespace modAlarm
