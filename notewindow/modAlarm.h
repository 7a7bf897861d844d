#pragma once
// When a Jotling's alarm is due, and the callbacks of the alarm timers.
#include "core/clsNoteProps.h"
#include "core/vbtypes.h"

namespace modAlarm {

// seconds: how long to wait before looking again (at most 86400); valid: the
// alarm still lies ahead (False, with 0 seconds, once it has come).
void GetAlarmDelay(qint32& seconds, VBBool& valid, const clsNoteProps& props);

// Callback of the note stack's alarm timers: the id is the Jotling's Tag.
void StackAlarmTimerProc(int timerId);

} // namespace modAlarm
