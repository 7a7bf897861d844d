#include "platformgui/Modal.h"

#include "platformgui/X11.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace pf::Modal
{

namespace
{
Hook& current()
{
    static Hook h;
    return h;
}

// Ends the wait when the watched window hides or goes away.
class HideWatcher : public QObject
{
public:
    HideWatcher(QWidget* w, QEventLoop* loop) : m_loop(loop) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() == QEvent::Hide || ev->type() == QEvent::Destroy)
            m_loop->quit();
        return QObject::eventFilter(obj, ev);
    }

private:
    QEventLoop* m_loop;
};
} // namespace

namespace
{
// The owners of the modal windows being shown.
QHash<const QWidget*, QPointer<QWidget>>& owners()
{
    static QHash<const QWidget*, QPointer<QWidget>> h;
    return h;
}
// The owner of the modal window that ended last, until the code that showed it
// has returned to its event loop: a modal window opened next (a refusal after a
// prompt, the dialog a prompt lets through) belongs to the same owner. By then
// the window manager has moved the focus on, and Qt knows no active window or
// the wrong one.
struct Chain {
    QPointer<QWidget> owner;
    int level = 0;
};
Chain& chain()
{
    static Chain c;
    return c;
}

void continueChain(QWidget* owner)
{
    Chain& c = chain();
    c.owner = owner;
    // Code run before the main loop starts ends with it.
    c.level = std::max(1, QThread::currentThread()->loopLevel());
    static bool watching = false;
    if (watching)
        return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    watching = true;
    // A loop waits for events once the code of the chain has returned: a modal
    // window's own loop (one level deeper) does not end it.
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, [] {
        Chain& now = chain();
        if (now.owner && QThread::currentThread()->loopLevel() <= now.level)
            now.owner = nullptr;
    });
}

void activate(QWidget* window)
{
    window->raise();
    // Not activateWindow(): Qt counts a window whose transient has the focus as
    // active already and would ask nothing of the window manager.
    if (QWindow* handle = window->windowHandle())
        handle->requestActivate();
}
} // namespace

void handBack(QWidget* window)
{
    const QPointer<QWidget> owner = owners().value(window);
    if (!owner || !owner->isVisible() || !window->isVisible())
        return;
    // Asked, the window manager would give the focus to the modal window again
    // and, once that goes, to a window of its own choice (for a moment, but
    // long enough to end a running edit there).
    if (!X11::giveFocus(owner))
        activate(owner);
}

QWidget* owner()
{
    // Most modal windows open from a press, and under X11 the window pressed
    // can still be waiting for its activation when the press is handled.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        if (QWidget* under = QApplication::widgetAt(QCursor::pos()))
            return under->window();
    if (QWidget* chained = chain().owner; chained && chained->isVisible())
        return chained;
    return QApplication::activeWindow();
}

Owned::Owned(QWidget* window, QWidget* owner) : m_window(window)
{
    owners().insert(window, owner);
    if (!window || !owner || owner == window || !owner->isVisible())
        return;
    window->winId();
    if (window->windowHandle() && owner->windowHandle())
        window->windowHandle()->setTransientParent(owner->windowHandle());
}

Owned::~Owned()
{
    owners().remove(m_window);
}

void show(QWidget* window)
{
    if (!window)
        return;
    QPointer<QWidget> w(window);
    const ActivationKeeper keeper;
    const Owned owned(window, keeper.window());
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    w->raise();
    w->activateWindow();
    if (Hook h = current()) {
        h(w.data());
        if (w && w->isVisible())
            w->hide();
        return;
    }
    QEventLoop loop;
    HideWatcher watcher(w.data(), &loop);
    QObject::connect(w.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    if (w && w->isVisible())
        loop.exec();
    if (w)
        w->removeEventFilter(&watcher);
}

ActivationKeeper::ActivationKeeper() : m_window(owner())
{
    // The chain goes on through this window: what it opens belongs to it.
    chain().owner = nullptr;
}

ActivationKeeper::~ActivationKeeper()
{
    if (!m_window || !m_window->isVisible())
        return;
    continueChain(m_window);
    // Also when Qt still counts it active: the window manager may already have
    // moved the focus on.
    activate(m_window);
    // It may also move it on later (to a window it prefers for the focus once
    // the modal one has gone), and refuse a request made before that: ask
    // again the first time the focus lands elsewhere, within a short time.
    QPointer<QWidget> owner = m_window;
    auto* once = new QObject(qApp);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, once, [owner, once](QWindow* now) {
        if (!now)
            return;
        // A modal window opened next keeps the focus.
        if (owner && owner->isVisible() && now != owner->windowHandle() &&
            !QGuiApplication::modalWindow())
            activate(owner);
        once->deleteLater();
    });
    QTimer::singleShot(500, once, &QObject::deleteLater);
}

void setHook(Hook h)
{
    current() = std::move(h);
}
Hook hook()
{
    return current();
}

} // namespace pf::Modal
