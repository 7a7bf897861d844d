#pragma once
#include <utility>
// Installs a test hook for the life of a scope and puts the previous one back.

namespace pf
{

template <typename Hook, Hook (*get)(), void (*set)(Hook)> class HookScope
{
public:
    explicit HookScope(Hook h) : m_previous(get()) { set(std::move(h)); }
    ~HookScope() { set(m_previous); }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

private:
    Hook m_previous;
};

} // namespace pf
