#pragma once
// What the program asks of X11 itself where Qt offers no call. Everything
// here does nothing on another platform (offscreen, Wayland).
#include <functional>

class QWidget;

namespace pf::X11
{

// Moves the keyboard focus to the window at once, as a program whose window
// has the focus may (the window manager is not asked, so it cannot put the
// focus somewhere else first). False when not on X11.
bool giveFocus(QWidget* window);

// Calls onPress with the top-level window each time the window manager reports
// a press on the window's title bar: X11 delivers no mouse event for it, but
// the window manager asks the window to take the focus (WM_TAKE_FOCUS) while
// the pointer is on the title bar.
void watchTitleBarPresses(std::function<void(QWidget* window)> onPress);

// Keeps the window off the taskbar and the pager (_NET_WM_STATE_SKIP_TASKBAR
// and _NET_WM_STATE_SKIP_PAGER) every time it is shown, also when a window
// manager starts only later. Window managers differ: some list every window
// that does not ask.
void keepOffTaskbar(QWidget* window);

// Sends the requests made so far (a window shown, say) to the X server now
// rather than when the event loop next waits.
void flush();

// A window manager runs on the display (true when not on X11: the platform
// places its windows).
bool windowManagerRuns();

} // namespace pf::X11
