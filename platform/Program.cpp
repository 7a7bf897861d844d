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
} // namespace

void end(int code)
{
    if (hook()) {
        hook()(code);
        return;
    }
    // exit() also ends every nested loop (a modal box, a popup menu) and keeps
    // new ones from starting, so nothing waits on the stack.
    QCoreApplication::exit(code);
}

void setEndHook(std::function<void(int)> h)
{
    hook() = std::move(h);
}

} // namespace pf::Program
