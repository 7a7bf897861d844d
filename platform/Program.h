#pragma once
// The end of the program: leaves every running event loop and the main one, so
// the program ends once control is back at the top.
//
// An end asked for inside a long run (a loop that pumps messages while it
// works through the Jotlings one by one: the moves of all of them, save-all,
// start-up) must not run there: it would unload the windows the run is
// working on. It is kept instead; every loop is left, each run stops at its
// next look at stopping() and unwinds, and the kept end runs once control is
// back at the top (runPendingEnd).
#include <functional>

namespace pf::Program
{

void end(int code = 0);
// Tests: the end goes to this hook instead (nullptr: the real end); no event
// loop is then left by an end kept for later either.
void setEndHook(std::function<void(int code)> hook);

// The code the last end() was given (0 before any).
int endCode();
// An end() has been called in this run.
bool ended();

// While one lives, an end asked for through requestEnd is kept.
class LongRun
{
public:
    LongRun();
    ~LongRun();
    LongRun(const LongRun&) = delete;
    LongRun& operator=(const LongRun&) = delete;
};
bool inLongRun();
// An end is kept: a long run stops at its next look and unwinds.
bool stopping();

// Runs `sequence` (the ordered end: final save, closing the windows, end())
// now, or keeps it while a long run lives; a second request while one is kept
// is dropped.
void requestEnd(std::function<void()> sequence);
// Runs the kept end, once; false when none was kept.
bool runPendingEnd();

// The display is gone and the process is ending without returning to the
// event loop (an exit() from a library): from now on the message pumps of
// pf::Clock::DoEvents do nothing, so nothing can call back into the display.
void eventsGone();
bool hasNoEvents();

} // namespace pf::Program
