#pragma once
// The pause of the picture buttons and the 30-minute auto-save.
#include "core/vbtypes.h"

namespace modTimers {

// Waits while processing pending messages; a pause over midnight still ends.
void Pause(float seconds);
void SetAutoSaveTimer(VBBool on);
void AutoSaveTimerProc(int timerId);

} // namespace modTimers
