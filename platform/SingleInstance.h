#pragma once
// One running copy per user: a lock file in the user's runtime folder. A copy
// that dies leaves a stale lock, which the next start takes over.
#include <QString>

namespace pf::SingleInstance
{

// Takes the lock; false when another running copy of this user holds it.
bool acquire();
// Gives the lock back (also done when the program ends).
void release();
bool isHeld();
// The lock file: $XDG_RUNTIME_DIR (or the runtime location) + "/razozodi.lock".
QString lockPath();

} // namespace pf::SingleInstance
