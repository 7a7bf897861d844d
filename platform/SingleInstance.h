#pragma once
// One running copy per user and per data folder. Both locks are flock()s, which
// the system drops when a copy dies: the user's on a lock file in the runtime
// folder, the data folder's on the folder itself, so that no free space is
// needed for it and nothing is left in it.
#include <QString>

namespace pf::SingleInstance
{

// Takes the user's lock; false when another running copy of this user holds it
// or when it cannot be taken at all (failure() then says why).
bool acquire();
// Takes the lock on `folder` as well; false when another running copy (of any
// user, with any runtime folder) holds it, or when it cannot be taken (see
// failure()). A folder that does not exist yet is not guarded: call again
// once it is made.
bool acquireFolder(const QString& folder);
// Why the last refused acquire could not take its lock; empty when another
// running copy holds it.
QString failure();
// Gives both locks back (also done when the program ends).
void release();
bool isHeld();
// The user's lock file: $XDG_RUNTIME_DIR (or the runtime location) + "/razozodi.lock".
QString lockPath();
// The lock file that copies of an earlier make kept inside a data folder: a
// live one keeps this copy out, a stale one is removed.
QString folderLockPath(const QString& folder);

} // namespace pf::SingleInstance
