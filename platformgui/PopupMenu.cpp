#include "platformgui/PopupMenu.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace pf::PopupMenu
{

namespace
{
Hook& current()
{
    static Hook h;
    return h;
}

QAction* chooseByHook(QMenu* menu, const QPoint& globalPos)
{
    QPointer<QAction> chosen = current()(menu, globalPos);
    // A disabled item cannot be chosen in a real menu either.
    if (chosen && chosen->isEnabled()) {
        chosen->trigger();
        return chosen;
    }
    return nullptr;
}
} // namespace

QAction* exec(QMenu* menu, const QPoint& globalPos)
{
    if (!menu)
        return nullptr;
    if (current())
        return chooseByHook(menu, globalPos);
    return menu->exec(globalPos);
}

void popup(QMenu* menu, const QPoint& globalPos)
{
    if (!menu)
        return;
    if (current()) {
        chooseByHook(menu, globalPos);
        return;
    }
    menu->popup(globalPos);
}

void setHook(Hook h)
{
    current() = std::move(h);
}

Hook hook()
{
    return current();
}

} // namespace pf::PopupMenu
