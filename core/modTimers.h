#pragma once
// The pause of the picture buttons and the 30-minute auto-save.
#include "core/vbtypes.h"

namespace modTimers
{

// Waits on a timer while messages are handled as they come.
void Pause(float seconds);
void SetAutoSaveTimer(VBBool on);
void AutoSaveTimerProc(int timerId);

} // namespace modTimers
