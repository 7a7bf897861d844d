#pragma once
// What the program asks of X11 itself where Qt offers no call. Everything
// here does nothing on another platform (offscreen, Wayland).
#include <Qt>
#include <functional>
#include <optional>

class QPoint;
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

// Hands the drag of the held left button to the window manager: a move
// without edges, else sizing from them. It drags the window from where it is
// by the pointer's way from `pointer` (screen coordinates), the place the
// pointer had when the window was last brought level with it. Qt's own call
// tells it where the pointer was at the last event, relative to where the
// window was then, and the window falls behind by the step since. Refused when
// the window manager cannot or the button is up already; ByQt where Qt's own
// call is to be used (not X11, a scaled screen).
enum class DragStart { Started, Refused, ByQt };
DragStart startMoveResize(QWidget* window, const QPoint& pointer, Qt::Edges edges);

// Whether the left button is down now, as the X server knows it (Qt learns
// nothing of a release while the window manager holds the pointer). None when
// not on X11.
std::optional<bool> leftButtonHeld();

// Sends the requests made so far (a window shown, say) to the X server now
// rather than when the event loop next waits.
void flush();

// A window manager runs on the display (true when not on X11: the platform
// places its windows).
bool windowManagerRuns();

} // namespace pf::X11
