/*
 * Notices changes of the wall clock in two independent ways. ClockWatch waits on a kernel timer:
 * setting the clock cancels it, the descriptor turns readable, and readable() arms it again and
 * emits the signal. ClockJumps has to be polled and compares the clock with the readings kept from
 * the last look.
 */
#include "platform/ClockWatch.h"

#include "platform/Clock.h"

#include <QSocketNotifier>
#include <QTimeZone>

#include <cstdlib>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace pf
{

ClockWatch::ClockWatch(QObject* parent) : QObject(parent)
{
    m_fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    // Without a timer m_fd stays -1, so isWatching() is false and no notifier is made.
    if (m_fd < 0)
        return;
    arm();
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readable(); });
}

ClockWatch::~ClockWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void ClockWatch::arm()
{
    // Far enough ahead never to expire; only a clock change wakes us.
    itimerspec spec{};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    spec.it_value.tv_sec = now.tv_sec + 10L * 365 * 86400;
    ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr);
}

void ClockWatch::readable()
{
    std::uint64_t expirations = 0;
    const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
    if (n < 0 && errno == EAGAIN)
        return;
    // Tested before arm(), whose system calls may overwrite errno. Arming comes before the signal,
    // so a clock change made by a slot is noticed too.
    const bool changed = n < 0 && errno == ECANCELED;
    arm();
    if (changed)
        emit clockChanged();
}

namespace
{
// Timers run a little late and the clock is slewed: below this it is no jump.
constexpr qint64 kJumpMs = 2000;

int offsetNow(const QDateTime& now)
{
    return pf::Clock::zone().offsetFromUtc(now);
}
} // namespace

void ClockJumps::rebase()
{
    const QDateTime now = Clock::now();
    m_steady.start();
    m_wallMs = now.toMSecsSinceEpoch();
    m_offset = offsetNow(now);
}

bool ClockJumps::look()
{
    const QDateTime now = Clock::now();
    const qint64 drift = (now.toMSecsSinceEpoch() - m_wallMs) - m_steady.elapsed();
    // Wall time up 65,000 ms against 60,000 elapsed is a drift of 5,000 and a jump; exactly 2,000
    // is not. A zone change shows only in the offset, since epoch milliseconds do not depend on
    // the zone.
    const bool jumped = std::llabs(drift) > kJumpMs || offsetNow(now) != m_offset;
    // Rebasing at every look reports a jump once and keeps small drifts from adding up.
    rebase();
    return jumped;
}

} // namespace pf
