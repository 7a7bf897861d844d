#include "core/modTimers.h"

#include "core/WindowCalls.h"
#include "core/modGlobals.h"
#include "platform/Timers.h"

#include <QEventLoop>
#include <QTimer>

#include <cmath>

namespace
{
constexpr int kAutoSaveMs = 1800000;
} // namespace

namespace modTimers
{

void Pause(float seconds)
{
    if (!(seconds > 0))
        return;
    // A timer ends the wait: the loop sleeps until a message or the timer comes,
    // and a wait over midnight ends like any other.
    QEventLoop loop;
    QTimer::singleShot(int(std::ceil(double(seconds) * 1000.0)), Qt::PreciseTimer, &loop,
                       &QEventLoop::quit);
    loop.exec();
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
    windowCalls::saveAllNotesQuiet();
}

} // namespace modTimers
