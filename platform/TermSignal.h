#pragma once
// SIGTERM, SIGINT and SIGHUP, delivered as a call in the event loop: the signal
// handler only writes a byte into a pipe that a socket notifier watches.
#include <functional>

namespace pf::TermSignal
{

// Installs the handlers once; the latest callback wins.
bool install(std::function<void(int signal)> onSignal);
void uninstall();
// Tests: runs the callback as the event loop would after the signal.
void deliver(int signal);

} // namespace pf::TermSignal
