#pragma once
// Moving or sizing a window from a press on one of its controls: the window
// system does the drag where it can, elsewhere the window follows the pointer.
// The drag starts only once the pointer has moved the platform's drag distance
// with the left button held: a window manager handed a drag whose button is
// already up keeps dragging until the next click.
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <Qt>
#include <functional>
#include <memory>

class QTimer;

namespace pf
{

class WindowDrag
{
public:
    enum Kind { None, Move, Resize };

    explicit WindowDrag(QWidget* window);
    ~WindowDrag();
    WindowDrag(const WindowDrag&) = delete;
    WindowDrag& operator=(const WindowDrag&) = delete;

    // A left press on a control that moves the window (no edges) or sizes it
    // from the given edges. Forgets what the window system did for an earlier press.
    void press(const QPoint& global, Qt::Edges edges = {});
    // A pointer move. True while the press owns the pointer: waiting for the
    // drag distance or following it by hand. Once the window system has the
    // drag, its moves are none of the press's (the window system hands a
    // move with the button held back when it ends).
    bool pointerMoved(const QPoint& global, Qt::MouseButtons buttons);
    // The left button came up. Returns the hand-made drag it ended (None after
    // a click, or when the window system had the drag).
    Kind release();

    // A press is waiting for the drag distance, or its drag follows the pointer by hand.
    bool active() const { return m_pressed || m_manual != None; }
    bool manualActive() const { return m_manual != None; }
    // The drag the window system took over, until the left button is up
    // again; its result arrives as the window's move and resize events.
    Kind systemDrag() const { return m_system; }

    // One step of a hand-made drag: the pointer's way since the press. The
    // default moves the window, or sizes it from the edges within its minimum size.
    std::function<void(Kind kind, Qt::Edges edges, const QPoint& delta)> follow;
    // The window system took the drag over.
    std::function<void(Kind kind)> systemStarted;

    // The window's geometry at the press moved or sized by delta, within its minimum size.
    static QRect draggedGeometry(const QRect& start, Qt::Edges edges, const QPoint& delta,
                                 const QSize& minimum);

private:
    void step(const QPoint& delta);
    void watchSystemDrag();

    QPointer<QWidget> m_window;
    bool m_pressed = false;
    Qt::Edges m_edges;
    QPoint m_pressGlobal;
    QRect m_startGeometry;
    Kind m_manual = None;
    bool m_handOver = false;
    Kind m_system = None;
    // Looks for the end of the window system's drag: no release reaches the window.
    std::unique_ptr<QTimer> m_systemWatch;
};

} // namespace pf
