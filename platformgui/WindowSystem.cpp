/*
 * Sends window work to the layer that can do it and spreads program-wide events to listeners. Both
 * drag starters meet in one helper, which asks a test hook first, then X11, then Qt's own calls;
 * empty edges mean a move. Placement counts windows in a function static, and the notifier is one
 * shared object made on first call. Real and simulated events leave through the same signals, so a
 * listener sees no difference.
 */
#include "platformgui/WindowSystem.h"

#include "platform/ClockWatch.h"
#include "platformgui/X11.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace pf::WindowSystem
{

namespace
{
SystemDragHook& systemDragHook()
{
    static SystemDragHook hook;
    return hook;
}

bool startSystemDrag(QWidget* window, Qt::Edges edges, const QPoint& pointer)
{
    // Checked before the hook, so a hook never gets a null or hidden window. The native handle
    // must exist because Qt's calls at the end go through it.
    if (!window || !window->isVisible() || !window->windowHandle())
        return false;
    if (systemDragHook())
        return systemDragHook()(window, edges, pointer);
    // A refusal by X11 is final and returns false; only ByQt goes on to Qt's calls.
    if (const X11::DragStart x = X11::startMoveResize(window, pointer, edges);
        x != X11::DragStart::ByQt)
        return x == X11::DragStart::Started;
    return edges ? window->windowHandle()->startSystemResize(edges)
                 : window->windowHandle()->startSystemMove();
}
} // namespace

void setSystemDragHook(SystemDragHook hook)
{
    systemDragHook() = std::move(hook);
}

bool startSystemMove(QWidget* window, const QPoint& pointer)
{
    return startSystemDrag(window, {}, pointer);
}

bool startSystemResize(QWidget* window, Qt::Edges edges, const QPoint& pointer)
{
    return startSystemDrag(window, edges, pointer);
}

bool leftButtonHeld()
{
    if (const std::optional<bool> held = X11::leftButtonHeld())
        return *held;
    return QGuiApplication::mouseButtons() & Qt::LeftButton;
}

// For a 400x300 window in a 1000x800 area with step 30, 20 steps fit across and 16 down, so rounds
// is 16. Index 0 lands at offset 30, index 15 at 480, and index 16 is back at 30.
QPoint cascadePlace(int index, const QSize& size, const QRect& area, int step)
{
    step = std::max(1, step);
    // How many steps fit before the window would leave the area; then start over.
    const int fitX = (area.width() - size.width()) / step;
    const int fitY = (area.height() - size.height()) / step;
    const int rounds = std::min(fitX, fitY);
    // Less than one step of room, or a window larger than the area, goes to the corner. This also
    // keeps the modulo below from dividing by zero.
    if (rounds < 1)
        return area.topLeft();
    const int k = index % rounds + 1;
    return area.topLeft() + QPoint(k * step, k * step);
}

void placeUnplaced(QWidget* window)
{
    if (!window || window->isVisible() || pf::X11::windowManagerRuns())
        return;
    static int placed = 0;
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const int step = window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
    window->move(cascadePlace(placed++, window->size(), screen->availableGeometry(), step));
}

void setOnTop(QWidget* window, bool onTop)
{
    if (!window)
        return;
    // Changing the widget's flags on a shown window would re-create it.
    if (QWindow* handle = window->windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, onTop);
    else
        window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

bool isOnTop(const QWidget* window)
{
    if (!window)
        return false;
    // Once a handle exists, setOnTop writes only to it, so the widget's own flags may be out of
    // date.
    if (const QWindow* handle = window->windowHandle())
        return handle->flags().testFlag(Qt::WindowStaysOnTopHint);
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void raiseWindow(QWidget* window)
{
    if (!window || !window->isVisible())
        return;
    window->raise();
    window->activateWindow();
}

Notifier* notifier()
{
    // The lambda runs once. Called before the application exists, it would skip the activation
    // connection for good.
    static Notifier* n = [] {
        auto* created = new Notifier(qApp);
        auto* watch = new ClockWatch(created);
        QObject::connect(watch, &ClockWatch::clockChanged, created, &Notifier::clockChanged);
        auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (app) {
            QObject::connect(app, &QGuiApplication::applicationStateChanged, created,
                             [created](Qt::ApplicationState state) {
                                 // Starting as active means a first active report emits nothing.
                                 // Inactive, hidden, active gives one deactivation and one
                                 // activation.
                                 static Qt::ApplicationState last = Qt::ApplicationActive;
                                 if (state == Qt::ApplicationActive && last != state)
                                     emit created->applicationActivated();
                                 else if (state != Qt::ApplicationActive &&
                                          last == Qt::ApplicationActive)
                                     emit created->applicationDeactivated();
                                 last = state;
                             });
        }
        return created;
    }();
    return n;
}

// The state remembered in notifier() is not touched, so the next real change is still judged
// against the last real one.
void simulateDeactivation()
{
    emit notifier()->applicationDeactivated();
}
void simulateActivation()
{
    emit notifier()->applicationActivated();
}
void announceClockChange()
{
    emit notifier()->clockChanged();
}
void simulateClockChange()
{
    announceClockChange();
}

} // namespace pf::WindowSystem
