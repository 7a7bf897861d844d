#include "platformgui/X11.h"

#include <QAbstractNativeEventFilter>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace pf::X11
{

namespace
{
xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name, bool onlyIfExists = false)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, onlyIfExists, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

xcb_window_t rootOf(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// Forgets the answer to "does a window manager run?" when the root window's
// announcement of one changes.
class WindowManagerWatch : public QAbstractNativeEventFilter
{
public:
    explicit WindowManagerWatch(xcb_atom_t a) : check(a) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* e = static_cast<xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
            reinterpret_cast<xcb_property_notify_event_t*>(e)->atom == check)
            known = false;
        return false;
    }

    const xcb_atom_t check;
    bool known = false;
    bool runs = false;
};

class TakeFocusFilter : public QAbstractNativeEventFilter
{
public:
    TakeFocusFilter(xcb_connection_t* c, std::function<void(QWidget*)> onPress)
        : m_c(c), m_extents(atom(c, "_NET_FRAME_EXTENTS")), m_protocols(atom(c, "WM_PROTOCOLS")),
          m_takeFocus(atom(c, "WM_TAKE_FOCUS")), m_onPress(std::move(onPress))
    {
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* e = static_cast<xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        auto* cm = reinterpret_cast<xcb_client_message_event_t*>(e);
        if (cm->type != m_protocols || cm->data.data32[0] != m_takeFocus)
            return false;
        QWidget* window = QWidget::find(WId(cm->window));
        if (!window || !window->isWindow())
            return false;
        // A press in the window itself also asks it to take the focus; only the
        // band of the frame above the window is the title bar. Qt's own frame
        // margins are not always known yet, the window manager's are.
        const QPoint p = QCursor::pos();
        const QRect inside = window->geometry();
        const int top = frameTop(cm->window);
        if (p.y() < inside.top() && p.y() >= inside.top() - top && p.x() >= inside.left() &&
            p.x() <= inside.right())
            m_onPress(window);
        return false;
    }

private:
    int frameTop(xcb_window_t w) const
    {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, w, m_extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        int top = 0;
        if (r && r->format == 32 && xcb_get_property_value_length(r) >= 16)
            top = int(static_cast<const uint32_t*>(xcb_get_property_value(r))[2]);
        free(r);
        return top;
    }

    xcb_connection_t* m_c;
    xcb_atom_t m_extents;
    xcb_atom_t m_protocols;
    xcb_atom_t m_takeFocus;
    std::function<void(QWidget*)> m_onPress;
};
// Asks for the two skip states each time the window is shown. The state is
// written on the window before it maps, where the window manager reads it when
// it takes the window (also one started later). Shown again, the window may
// hold what the window manager left there; and a window manager that still
// has the last unmap to handle may erase it: once the window has mapped again
// it is also asked for as EWMH asks of a mapped window.
class OffTaskbar : public QObject
{
public:
    OffTaskbar(xcb_connection_t* c, QWidget* window) : QObject(window), m_c(c)
    {
        // Asked once: every note window has one of these.
        static const xcb_atom_t state = atom(c, "_NET_WM_STATE");
        static const xcb_atom_t taskbar = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
        static const xcb_atom_t pager = atom(c, "_NET_WM_STATE_SKIP_PAGER");
        m_state = state;
        m_skip[0] = taskbar;
        m_skip[1] = pager;
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The show event comes before the window maps.
        if (event->type() != QEvent::Show)
            return false;
        auto* window = static_cast<QWidget*>(watched); // only the window is watched
        if (!window->isWindow() || !window->testAttribute(Qt::WA_WState_Created))
            return false;
        const auto w = xcb_window_t(window->winId());
        if (w != m_shown) {
            // Never shown: nothing but Qt, at the map, writes the state. No
            // round trip, which start-up would pay for every note.
            m_shown = w;
            xcb_change_property(m_c, XCB_PROP_MODE_APPEND, w, m_state, XCB_ATOM_ATOM, 32, 2,
                                m_skip);
            return false;
        }
        writeState(w);
        QTimer::singleShot(0, this, [this, w = QPointer<QWidget>(window)] {
            if (w && w->isVisible() && w->testAttribute(Qt::WA_WState_Created))
                askWindowManager(xcb_window_t(w->winId()));
        });
        return false;
    }

private:
    void writeState(xcb_window_t w)
    {
        QVector<xcb_atom_t> atoms;
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, w, m_state, XCB_ATOM_ATOM, 0, 1024), nullptr);
        if (r && r->format == 32 && r->type == XCB_ATOM_ATOM) {
            const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
            atoms = QVector<xcb_atom_t>(data, data + xcb_get_property_value_length(r) / 4);
        }
        free(r);
        for (xcb_atom_t a : m_skip)
            if (!atoms.contains(a))
                atoms.append(a);
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, m_state, XCB_ATOM_ATOM, 32,
                            uint32_t(atoms.size()), atoms.constData());
    }

    void askWindowManager(xcb_window_t w)
    {
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = w;
        e.type = m_state;
        e.data.data32[0] = 1; // add
        e.data.data32[1] = m_skip[0];
        e.data.data32[2] = m_skip[1];
        e.data.data32[3] = 1; // from an application
        xcb_send_event(m_c, 0, rootOf(m_c),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&e));
        xcb_flush(m_c);
    }

    xcb_connection_t* m_c;
    xcb_atom_t m_state;
    xcb_atom_t m_skip[2];
    xcb_window_t m_shown = XCB_WINDOW_NONE; // the X window last shown
};

} // namespace

void keepOffTaskbar(QWidget* window)
{
    if (xcb_connection_t* c = connection(); c && window)
        new OffTaskbar(c, window); // owned by the window
}

bool giveFocus(QWidget* window)
{
    xcb_connection_t* c = connection();
    if (!c || !window || !window->isVisible() || !window->windowHandle())
        return false;
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
    xcb_flush(c);
    return true;
}

namespace
{
// The window manager's _NET_WM_MOVERESIZE directions.
enum : uint32_t {
    SizeTopLeft = 0,
    SizeTop = 1,
    SizeTopRight = 2,
    SizeRight = 3,
    SizeBottomRight = 4,
    SizeBottom = 5,
    SizeBottomLeft = 6,
    SizeLeft = 7,
    MoveDirection = 8,
};

uint32_t direction(Qt::Edges edges)
{
    const bool top = edges & Qt::TopEdge, bottom = edges & Qt::BottomEdge;
    const bool left = edges & Qt::LeftEdge, right = edges & Qt::RightEdge;
    if (top)
        return left ? SizeTopLeft : right ? SizeTopRight : SizeTop;
    if (bottom)
        return left ? SizeBottomLeft : right ? SizeBottomRight : SizeBottom;
    if (left)
        return SizeLeft;
    return right ? SizeRight : MoveDirection;
}

bool supported(xcb_connection_t* c, xcb_atom_t wanted)
{
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, rootOf(c), atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 1024),
        nullptr);
    bool found = false;
    if (r && r->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
        const int n = xcb_get_property_value_length(r) / 4;
        found = std::find(atoms, atoms + n, wanted) != atoms + n;
    }
    free(r);
    return found;
}

bool leftButtonDown(xcb_connection_t* c)
{
    xcb_query_pointer_reply_t* at =
        xcb_query_pointer_reply(c, xcb_query_pointer(c, rootOf(c)), nullptr);
    const bool held = at && (at->mask & XCB_BUTTON_MASK_1);
    free(at);
    return held;
}
} // namespace

DragStart startMoveResize(QWidget* window, const QPoint& pointer, Qt::Edges edges)
{
    xcb_connection_t* c = connection();
    if (!c || !window || !window->isVisible() || !window->windowHandle())
        return DragStart::ByQt;
    // Scaled screens place windows in device pixels of their own: Qt knows how.
    if (window->windowHandle()->devicePixelRatio() != 1.0)
        return DragStart::ByQt;
    if (!supported(c, atom(c, "_NET_WM_MOVERESIZE")))
        return DragStart::Refused;
    // A button already up (its release still on the way) would leave the
    // window manager dragging until the next click.
    if (!leftButtonDown(c))
        return DragStart::Refused;
    xcb_client_message_event_t ev = {};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = xcb_window_t(window->winId());
    ev.type = atom(c, "_NET_WM_MOVERESIZE");
    ev.data.data32[0] = uint32_t(pointer.x());
    ev.data.data32[1] = uint32_t(pointer.y());
    ev.data.data32[2] = direction(edges);
    ev.data.data32[3] = 1; // the left button
    ev.data.data32[4] = 1; // asked by the program itself
    // The window manager takes the pointer over from the press's grab.
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    xcb_send_event(c, 0, rootOf(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
    return DragStart::Started;
}

std::optional<bool> leftButtonHeld()
{
    xcb_connection_t* c = connection();
    if (!c)
        return std::nullopt;
    return leftButtonDown(c);
}

void watchTitleBarPresses(std::function<void(QWidget*)> onPress)
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    // Lives as long as the application.
    qGuiApp->installNativeEventFilter(new TakeFocusFilter(c, std::move(onPress)));
}

void flush()
{
    if (xcb_connection_t* c = connection())
        xcb_flush(c);
}

bool windowManagerRuns()
{
    xcb_connection_t* c = connection();
    if (!c)
        return true;
    // A window manager announces itself on the root window. The answer is
    // read once and again only after the root says the announcement changed:
    // placing a window costs no round trip.
    static WindowManagerWatch* watch = nullptr;
    if (!watch) {
        const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK", true);
        if (check == XCB_ATOM_NONE)
            return false;                      // no window manager has run on this display yet
        watch = new WindowManagerWatch(check); // lives as long as the application
        qGuiApp->installNativeEventFilter(watch);
        const xcb_window_t root = rootOf(c);
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr);
        if (a && !(a->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
            const uint32_t mask = a->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
        }
        free(a);
    }
    if (!watch->known) {
        const xcb_window_t root = rootOf(c);
        xcb_get_property_reply_t* prop = xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, watch->check, XCB_ATOM_WINDOW, 0, 1), nullptr);
        watch->runs = prop && xcb_get_property_value_length(prop) >= 4;
        watch->known = true;
        free(prop);
    }
    return watch->runs;
}

} // namespace pf::X11
