#pragma once
// Popup menus of the windows, shown through one call so that a test can see
// where a menu opened and choose its item (or none).
#include "platform/HookScope.h"
#include <QPoint>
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

// Tests: called instead of showing the menu; the item returned is triggered.
using Hook = std::function<QAction*(QMenu* menu, const QPoint& globalPos)>;
void setHook(Hook hook);
Hook hook();

using ScopedHook = HookScope<Hook, &hook, &setHook>;

} // namespace pf::PopupMenu
