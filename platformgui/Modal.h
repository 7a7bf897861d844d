#pragma once
// Modal windows: shown over the program, and the caller waits (processing
// messages) until the window hides itself or is deleted.
#include "platform/HookScope.h"
#include <QPointer>
#include <QWidget>
#include <functional>

namespace pf::Modal
{

// Shows the window application-modal and returns once it is hidden or gone.
void show(QWidget* window);

// The window a modal window opened now belongs to: the one pressed, else the
// active one.
QWidget* owner();
// While it lives, window belongs to owner: it is transient for it (so the
// window manager hands the focus back there) and handBack activates it.
class Owned
{
public:
    Owned(QWidget* window, QWidget* owner);
    ~Owned();
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

private:
    QWidget* m_window;
};

// Called by a modal window about to hide: activates its owner first, so the
// focus goes straight back there and not, for a moment, to another window.
void handBack(QWidget* window);

// Activates the owner of a modal window or message box again when it ends:
// the window manager may have given the activation to another window.
class ActivationKeeper
{
public:
    ActivationKeeper();
    ~ActivationKeeper();
    ActivationKeeper(const ActivationKeeper&) = delete;
    ActivationKeeper& operator=(const ActivationKeeper&) = delete;
    QWidget* window() const { return m_window; }

private:
    QPointer<QWidget> m_window;
};

// Tests: while a hook is set it is called with the shown window instead of
// waiting; it plays the person (fills the boxes, presses OK or Cancel). A window
// still visible after the hook is hidden, as its close box would.
using Hook = std::function<void(QWidget* window)>;
void setHook(Hook hook);
Hook hook();

// Installs a hook for the life of a scope and puts the previous one back.
using ScopedHook = HookScope<Hook, &hook, &setHook>;

} // namespace pf::Modal
