#include "core/modTimers.h"

#include "core/modGlobals.h"
#include "notewindow/modFormsAll.h"
#include "platform/Clock.h"
#include "platform/Timers.h"

namespace
{
constexpr int kAutoSaveMs = 1800000;
constexpr double kSecondsPerDay = 86400;
} // namespace

namespace modTimers
{

void Pause(float seconds)
{
    const double start = pf::Clock::secondsSinceMidnight();
    for (;;) {
        double now = pf::Clock::secondsSinceMidnight();
        if (now < start)
            now += kSecondsPerDay; // midnight passed during the wait
        if (now - start >= double(seconds))
            return;
        pf::Clock::DoEvents();
    }
}

void SetAutoSaveTimer(VBBool on)
{
    if (on == vbTrue) {
        // A second start would leave the first timer running with no id to stop it.
        if (gAutoSaveTimerId)
            pf::KillTimer(nullptr, gAutoSaveTimerId);
        gAutoSaveTimerId = pf::SetTimer(nullptr, 0, kAutoSaveMs, AutoSaveTimerProc);
    } else {
        pf::KillTimer(nullptr, gAutoSaveTimerId);
        gAutoSaveTimerId = 0;
    }
}

void AutoSaveTimerProc(int /*timerId*/)
{
    modForms::SaveAllNotesQuiet();
}

} // namespace modTimers
