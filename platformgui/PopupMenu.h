#pragma once
// Popup menus of the windows, shown through one call so that a test can see
// where a menu opened and choose its item (or none).
#include "platform/HookScope.h"
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QAction;
class QMenu;

namespace pf::PopupMenu
{

// Shows the menu at a screen position and waits; returns the chosen item, whose
// triggered signal has then been emitted, or nullptr when it closed without one.
QAction* exec(QMenu* menu, const QPoint& globalPos);
// Shows the menu without waiting; a chosen item triggers as usual.
void popup(QMenu* menu, const QPoint& globalPos);

// Where a menu of this size opens at the pointer with no item under it: just
// below and right of the pointer, or above or left of it where the screen
// area ends (a tray at the screen's top or right). A menu too big to leave the
// pointer free on either side keeps inside the area.
QPoint besidePointer(const QSize& menu, const QPoint& pointer, const QRect& area);
// The same for this menu on the screen the pointer is on.
QPoint besidePointer(QMenu* menu, const QPoint& pointer);

// Tests: called instead of showing the menu; the item returned is triggered.
using Hook = std::function<QAction*(QMenu* menu, const QPoint& globalPos)>;
void setHook(Hook hook);
Hook hook();

using ScopedHook = HookScope<Hook, &hook, &setHook>;

} // namespace pf::PopupMenu
