#include "platformgui/PopupMenu.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>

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

namespace
{
// One axis: after the pointer when the menu fits there, else before it, else
// as far as the area lets it.
int besideOnAxis(int pointer, int length, int first, int last)
{
    if (pointer + 1 + length - 1 <= last)
        return pointer + 1;
    if (pointer - length >= first)
        return pointer - length;
    return qMax(first, last - length + 1);
}
} // namespace

QPoint besidePointer(const QSize& menu, const QPoint& pointer, const QRect& area)
{
    return {besideOnAxis(pointer.x(), menu.width(), area.left(), area.right()),
            besideOnAxis(pointer.y(), menu.height(), area.top(), area.bottom())};
}

QPoint besidePointer(QMenu* menu, const QPoint& pointer)
{
    QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!menu || !screen)
        return pointer;
    // Menus may cover panels: the whole screen, as Qt places them.
    return besidePointer(menu->sizeHint(), pointer, screen->geometry());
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
