#pragma once
// What the window system does for a window beyond Qt's widgets: moving and
// sizing by the system, always on top, and the program-wide notifications
// (the program loses or gains the activation, the system clock is set).
#include <QObject>
#include <QPoint>
#include <QRect>
#include <Qt>
#include <functional>

class QWidget;

namespace pf::WindowSystem
{

// Hands the drag of the held left button to the window system, which drags
// the window from where it is by the pointer's way from `pointer` (screen
// coordinates). False when it refuses; the caller then moves or sizes itself.
bool startSystemMove(QWidget* window, const QPoint& pointer);
bool startSystemResize(QWidget* window, Qt::Edges edges, const QPoint& pointer);
// The left button is down now (also while the window system drags, when the
// program's own idea of the buttons is not kept up).
bool leftButtonHeld();

// Tests: answers the two calls above instead of the window system (no edges
// for a move); an empty hook gives the window system back.
using SystemDragHook = std::function<bool(QWidget* window, Qt::Edges edges, const QPoint& pointer)>;
void setSystemDragHook(SystemDragHook hook);

// A window the program does not place itself is placed by the window manager.
// Without one (X only) it would sit at the screen's corner: this gives it the
// next place of a cascade from the top left of the screen, as systems without a
// window manager of their own do. Elsewhere it leaves the window alone.
void placeUnplaced(QWidget* window);
// The cascade's place for its index'th window of this size within the area.
QPoint cascadePlace(int index, const QSize& size, const QRect& area, int step);

void setOnTop(QWidget* window, bool onTop);
// What the window itself holds, not what was last asked for.
bool isOnTop(const QWidget* window);
// Brings the window to the front and activates it.
void raiseWindow(QWidget* window);

class Notifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void applicationDeactivated();
    void applicationActivated();
    void clockChanged();
};

// The program-wide notifier; made on first use.
Notifier* notifier();

// Tells every listener that the clock was set (or jumped on its own).
void announceClockChange();

// Tests: as if the program lost the activation / the clock was set.
void simulateDeactivation();
void simulateActivation();
void simulateClockChange();

} // namespace pf::WindowSystem
