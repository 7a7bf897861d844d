#pragma once
// Modal windows: shown over the program, and the caller waits (processing
// messages) until the window hides itself or is deleted.
#include <QWidget>
#include <functional>

namespace pf::Modal {

// Shows the window application-modal and returns once it is hidden or gone.
void show(QWidget* window);

// Tests: while a hook is set it is called with the shown window instead of
// waiting; it plays the person (fills the boxes, presses OK or Cancel). A window
// still visible after the hook is hidden, as its close box would.
using Hook = std::function<void(QWidget* window)>;
void setHook(Hook hook);
Hook hook();

// Installs a hook for the life of a scope and puts the previous one back.
class ScopedHook {
public:
    explicit ScopedHook(Hook h) : m_previous(hook()) { setHook(std::move(h)); }
    ~ScopedHook() { setHook(m_previous); }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

private:
    Hook m_previous;
};

} // namespace pf::Modal
