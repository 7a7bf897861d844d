#pragma once
// System timers with ids and callbacks. A timer belongs to an owner object (a
// window) under the id its owner chose, or to no owner under an id handed out
// here. It fires every interval until it is killed, never before its interval.
#include <QObject>
#include <functional>

namespace pf {

using TimerProc = std::function<void(int id)>;

// Starts (or restarts, for the same owner and id) a timer. With no owner the id
// argument is ignored and a new id is returned; 0 means the timer could not start.
int SetTimer(QObject* owner, int id, int intervalMs, TimerProc proc);
bool KillTimer(QObject* owner, int id);

namespace Timers {
bool isActive(QObject* owner, int id);
int intervalOf(QObject* owner, int id); // -1 when none runs
int activeCount();
// Tests: run a timer's callback now, as if its interval had passed.
bool fire(QObject* owner, int id);
// Tests: while paused, timers only fire through fire().
void setPaused(bool paused);
} // namespace Timers

} // namespace pf
