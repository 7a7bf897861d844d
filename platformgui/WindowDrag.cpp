/*
 * Carries a press through to a window move or resize. press() records the start, and
 * pointerMoved() waits for the drag distance, makes one step by hand and on the next move offers
 * the drag to the window system. If that declines, steps by hand go on until release(). Each step
 * gets the whole way since the press, so rounding or clamping in one never adds up in the next.
 */
#include "platformgui/WindowDrag.h"

#include "platformgui/WindowSystem.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>

namespace pf
{

namespace
{
constexpr int kSystemWatchMs = 40;
}

WindowDrag::WindowDrag(QWidget* window) : m_window(window)
{
}

WindowDrag::~WindowDrag() = default;

void WindowDrag::press(const QPoint& global, Qt::Edges edges)
{
    m_pressed = true;
    m_edges = edges;
    m_pressGlobal = global;
    m_startGeometry = m_window ? m_window->geometry() : QRect();
    m_manual = None;
    m_handOver = false;
    m_system = None;
    if (m_systemWatch)
        m_systemWatch->stop();
}

bool WindowDrag::pointerMoved(const QPoint& global, Qt::MouseButtons buttons)
{
    if (!(buttons & Qt::LeftButton)) {
        // The release went elsewhere: the press is over.
        m_pressed = false;
        m_manual = None;
        m_handOver = false;
        return false;
    }
    const QPoint delta = global - m_pressGlobal;
    const Kind kind = m_edges ? Resize : Move;
    if (m_handOver) {
        // The window caught up with the pointer one move ago, so the window
        // system knows where it is. It catches up with this move too: the
        // window system drags it from there by the pointer's way from here.
        m_handOver = false;
        step(delta);
        const bool bySystem = kind == Move
                                  ? WindowSystem::startSystemMove(m_window, global)
                                  : WindowSystem::startSystemResize(m_window, m_edges, global);
        // A refusal leaves m_manual set, so later moves are followed by hand; m_handOver is
        // already cleared, so the window system is asked only once per press.
        if (bySystem) {
            m_manual = None;
            m_system = kind;
            watchSystemDrag();
            if (systemStarted)
                systemStarted(kind);
        }
        return true;
    }
    if (m_manual != None) {
        step(delta);
        return true;
    }
    if (!m_pressed)
        return false;
    // True although nothing moves yet: the press still owns the pointer.
    if (delta.manhattanLength() < QApplication::startDragDistance())
        return true;
    m_pressed = false;
    m_manual = kind;
    m_handOver = true;
    step(delta);
    return true;
}

void WindowDrag::watchSystemDrag()
{
    if (!m_systemWatch) {
        m_systemWatch = std::make_unique<QTimer>();
        m_systemWatch->setInterval(kSystemWatchMs);
        // The timer belongs to this object and dies with it, so the captured pointer stays valid.
        QObject::connect(m_systemWatch.get(), &QTimer::timeout, [this] {
            if (WindowSystem::leftButtonHeld())
                return;
            m_systemWatch->stop();
            m_system = None;
        });
    }
    m_systemWatch->start();
}

void WindowDrag::step(const QPoint& delta)
{
    const Kind kind = m_edges ? Resize : Move;
    if (follow)
        follow(kind, m_edges, delta);
    else if (m_window)
        m_window->setGeometry(
            draggedGeometry(m_startGeometry, m_edges, delta, m_window->minimumSize()));
}

WindowDrag::Kind WindowDrag::release()
{
    // m_system is left alone: only the watch or the next press clears it.
    const Kind ended = m_manual;
    m_pressed = false;
    m_manual = None;
    m_handOver = false;
    return ended;
}

QRect WindowDrag::draggedGeometry(const QRect& start, Qt::Edges edges, const QPoint& delta,
                                  const QSize& minimum)
{
    if (!edges)
        return start.translated(delta);
    const int minW = std::max(1, minimum.width());
    const int minH = std::max(1, minimum.height());
    QRect r = start;
    if (edges & Qt::RightEdge)
        r.setWidth(std::max(minW, start.width() + delta.x()));
    if (edges & Qt::BottomEdge)
        r.setHeight(std::max(minH, start.height() + delta.y()));
    // A left or top edge moves while the opposite edge stays.
    if (edges & Qt::LeftEdge)
        r.setLeft(start.right() + 1 - std::max(minW, start.width() - delta.x()));
    // QRect::bottom() is top + height - 1, hence the + 1. With top 100, height 200, minimum 150
    // and a delta of 80, the height is held at 150 and the top stops at 300 - 150 = 150.
    if (edges & Qt::TopEdge)
        r.setTop(start.bottom() + 1 - std::max(minH, start.height() - delta.y()));
    return r;
}

} // namespace pf
