#pragma once
// How a window hands its controls' events to their handlers: a table of
// routes, each a control (or a row of like controls), an event kind and a
// handler, given to route() in the window's event filter.
//
// - The routes naming the watched control are its only ones: the first whose
//   kind fits the event runs, and no other.
// - Press, Release, DblClick and Move are Qt's mouse events as they come, of
//   any button; LeftPress, LeftRelease and LeftDblClick the left button's only.
//   Click is a left press and release on the same control, the release inside
//   it: a ClickTracker that sees every press and release tells. FocusIn and
//   FocusOut are the focus events.
// - A handler of a row of controls is told which one (its index in the row).
// - A handler may see its window go (a pause, a message box, a modal window):
//   route() reads nothing of the table after a handler ran, and the window's
//   filter must read nothing of the window after route() said Ran.
// - What route() answers (no route for the control, none for this event, a
//   handler ran) is all the window needs to say whether the event still
//   reaches the control; each window says that in its filter.
// The table lives for the call only: handlers are not copied, so lambdas
// written in the call are what runs.
#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <initializer_list>
#include <memory>
#include <type_traits>

namespace pf
{

enum class On {
    Press,
    LeftPress,
    Release,
    LeftRelease,
    Click,
    DblClick,
    LeftDblClick,
    Move,
    FocusIn,
    FocusOut
};

enum class Routed {
    None,      // no route names the control
    Unmatched, // routes name it, none for this event
    Ran,       // a handler ran: the window may be gone
};

// One control, or a row of them (an array or a list of control pointers).
class RouteControls
{
public:
    RouteControls(const QObject* one) : m_one(one) {}
    template <class Row>
    requires requires(const Row& r) { *std::begin(r) == static_cast<const QObject*>(nullptr); }
    RouteControls(const Row& row)
        : m_row(std::addressof(row)), m_find([](const void* r, const QObject* watched) {
              int i = 0;
              for (const auto* control : *static_cast<const Row*>(r)) {
                  if (control == watched)
                      return i;
                  ++i;
              }
              return -1;
          })
    {
    }

    // The watched control's index in the row (0 for a single control), or -1.
    int indexOf(const QObject* watched) const
    {
        if (m_find)
            return m_find(m_row, watched);
        return watched && watched == m_one ? 0 : -1;
    }

private:
    const QObject* m_one = nullptr;
    const void* m_row = nullptr;
    int (*m_find)(const void*, const QObject*) = nullptr;
};

// A handler taking the control's index in its row, or nothing.
class RouteHandler
{
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, RouteHandler>) RouteHandler(F&& f)
        : m_f(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          m_call([](void* g, int index) {
              auto& run = *static_cast<std::remove_reference_t<F>*>(g);
              if constexpr (std::is_invocable_v<decltype(run), int>)
                  run(index);
              else
                  run();
          })
    {
    }
    void operator()(int index) const { m_call(m_f, index); }

private:
    void* m_f;
    void (*m_call)(void*, int);
};

struct Route {
    RouteControls controls;
    On on;
    RouteHandler run;
};

// Tells a click: fed every press and release the window's click routes could
// see, in the order they come.
class ClickTracker
{
public:
    // Whether this event ends a click on the watched control.
    bool see(QObject* watched, const QEvent* event)
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        auto* me = static_cast<const QMouseEvent*>(event);
        if (type == QEvent::MouseButtonPress) {
            m_pressed = w;
            return false;
        }
        const bool click = me->button() == Qt::LeftButton && m_pressed == w && w &&
                           w->rect().contains(me->position().toPoint());
        if (m_pressed == w)
            m_pressed = nullptr;
        return click;
    }

private:
    QWidget* m_pressed = nullptr;
};

inline bool routeFits(On on, const QEvent* event, bool click)
{
    const QEvent::Type type = event->type();
    const auto left = [event] {
        return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
    };
    switch (on) {
    case On::Press:
        return type == QEvent::MouseButtonPress;
    case On::LeftPress:
        return type == QEvent::MouseButtonPress && left();
    case On::Release:
        return type == QEvent::MouseButtonRelease;
    case On::LeftRelease:
        return type == QEvent::MouseButtonRelease && left();
    case On::Click:
        return click;
    case On::DblClick:
        return type == QEvent::MouseButtonDblClick;
    case On::LeftDblClick:
        return type == QEvent::MouseButtonDblClick && left();
    case On::Move:
        return type == QEvent::MouseMove;
    case On::FocusIn:
        return type == QEvent::FocusIn;
    case On::FocusOut:
        return type == QEvent::FocusOut;
    }
    return false;
}

// Runs the first route for the watched control that fits the event; `click`
// is what the window's ClickTracker said of it.
inline Routed route(const QObject* watched, const QEvent* event, bool click,
                    std::initializer_list<Route> routes)
{
    Routed routed = Routed::None;
    for (const Route& r : routes) {
        const int index = r.controls.indexOf(watched);
        if (index < 0)
            continue;
        routed = Routed::Unmatched;
        if (!routeFits(r.on, event, click))
            continue;
        r.run(index);
        return Routed::Ran;
    }
    return routed;
}

inline Routed route(const QObject* watched, const QEvent* event,
                    std::initializer_list<Route> routes)
{
    return route(watched, event, false, routes);
}

} // namespace pf
