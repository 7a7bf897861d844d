/*
 * Shows a window application-modal and blocks the caller in a nested event loop until the window
 * hides or is destroyed. With a hook set, the hook runs in place of that loop.
 */
#include "platform/Modal.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>

namespace pf::Modal {

namespace {
Hook& current()
{
    static Hook h;
    return h;
}

// Ends the wait when the watched window hides or goes away.
class HideWatcher : public QObject {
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

void show(QWidget* window)
{
    if (!window)
        return;
    // The window may be deleted by the hook or during the loop, so it is checked again after
    // either.
    QPointer<QWidget> w(window);
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    w->raise();
    w->activateWindow();
    // Calls a copy, so the hook may replace itself while it runs.
    if (Hook h = current()) {
        h(w.data());
        if (w && w->isVisible())
            w->hide();
        return;
    }
    QEventLoop loop;
    HideWatcher watcher(w.data(), &loop);
    QObject::connect(w.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    // A window already hidden again would send no further hide event, and the loop would wait on.
    if (w && w->isVisible())
        loop.exec();
    if (w)
        w->removeEventFilter(&watcher);
}

void setHook(Hook h) { current() = std::move(h); }
Hook hook() { return current(); }

} // namespace pf::Modal
