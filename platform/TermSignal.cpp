/*
 * Turns termination signals into ordinary calls made from the event loop. install() opens a socket
 * pair and watches one end before it sets the handlers, so a handler has somewhere to write from
 * its first run. A signal's number then travels as one byte from onSignal() through readPending()
 * to deliver().
 */
#include "platform/TermSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pf::TermSignal
{

namespace
{
int g_fds[2] = {-1, -1};
QSocketNotifier* g_notifier = nullptr;
const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::function<void(int)>& callback()
{
    static std::function<void(int)> cb;
    return cb;
}

extern "C" void onSignal(int sig)
{
    // The signal may interrupt code that is about to read errno, so the value write() leaves is
    // undone.
    const int saved = errno;
    const unsigned char b = static_cast<unsigned char>(sig);
    [[maybe_unused]] ssize_t n = ::write(g_fds[0], &b, 1);
    errno = saved;
}

void readPending()
{
    unsigned char b = 0;
    // The socket does not block, so the read fails once all waiting bytes are delivered.
    while (::read(g_fds[1], &b, 1) == 1)
        deliver(b);
}
} // namespace

bool install(std::function<void(int)> onSig)
{
    callback() = std::move(onSig);
    if (g_notifier)
        return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_fds) != 0)
        return false;
    // Non-blocking, so a full buffer cannot stall the handler.
    for (int fd : g_fds) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    g_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(g_notifier, &QSocketNotifier::activated, g_notifier, [] { readPending(); });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : kSignals)
        ::sigaction(s, &sa, nullptr);
    return true;
}

void uninstall()
{
    callback() = nullptr;
    if (!g_notifier)
        return;
    // Default handling returns before the sockets close, or a late signal would write to a closed
    // descriptor.
    struct sigaction sa = {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int s : kSignals)
        ::sigaction(s, &sa, nullptr);
    delete g_notifier;
    g_notifier = nullptr;
    ::close(g_fds[0]);
    ::close(g_fds[1]);
    g_fds[0] = g_fds[1] = -1;
}

void deliver(int signal)
{
    auto cb = callback(); // a copy: the callback may uninstall itself
    if (cb)
        cb(signal);
}

} // namespace pf::TermSignal
