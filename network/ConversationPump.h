#pragma once
// One turn of a conversation's polling wait: runs what is pending, else sleeps
// until the next event (a socket, a timer, input) or a short tick, so a wait
// neither spins the processor nor misses a flag changed by a callback.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace netwait
{

inline void pumpOnce()
{
    QTimer tick;
    tick.setSingleShot(true);
    tick.start(20);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace netwait
