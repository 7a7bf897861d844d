#include "platform/Program.h"

#include <QCoreApplication>

namespace pf::Program
{

namespace
{
std::function<void(int)>& hook()
{
    static std::function<void(int)> h;
    return h;
}

int g_longRuns = 0;
bool g_ended = false;
int g_endCode = 0;
bool g_noEvents = false;

std::function<void()>& pending()
{
    static std::function<void()> p;
    return p;
}

// exit() also ends every nested loop (a modal box, a popup menu) and keeps
// new ones from starting, so nothing waits on the stack.
void leaveLoops(int code)
{
    QCoreApplication::exit(code);
}
} // namespace

void end(int code)
{
    g_ended = true;
    g_endCode = code;
    if (hook()) {
        hook()(code);
        return;
    }
    leaveLoops(code);
}

void setEndHook(std::function<void(int)> h)
{
    hook() = std::move(h);
}

int endCode()
{
    return g_endCode;
}

bool ended()
{
    return g_ended;
}

LongRun::LongRun()
{
    ++g_longRuns;
}

LongRun::~LongRun()
{
    --g_longRuns;
}

bool inLongRun()
{
    return g_longRuns > 0;
}

bool stopping()
{
    return bool(pending());
}

void requestEnd(std::function<void()> sequence)
{
    if (!sequence || pending())
        return;
    if (!inLongRun()) {
        sequence();
        return;
    }
    pending() = std::move(sequence);
    // A box or a pause open inside the run would keep it from its next look.
    if (!hook())
        leaveLoops(0);
}

bool runPendingEnd()
{
    auto sequence = std::exchange(pending(), nullptr);
    if (!sequence)
        return false;
    sequence();
    return true;
}

void eventsGone()
{
    g_noEvents = true;
}

bool hasNoEvents()
{
    return g_noEvents;
}

} // namespace pf::Program
