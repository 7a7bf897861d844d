#pragma once
// One running copy per user and per data folder: a lock file in the user's
// runtime folder and one inside the data folder. A copy that dies leaves stale
// locks, which the next start takes over.
#include <QString>

namespace pf::SingleInstance
{

// Takes the user's lock; false when another running copy of this user holds it.
bool acquire();
// Takes the lock inside `folder` as well; false when another running copy
// (of any user, with any runtime folder) holds it. A folder that does not
// exist yet is not guarded: call again once it is made.
bool acquireFolder(const QString& folder);
// Gives both locks back (also done when the program ends).
void release();
bool isHeld();
// The user's lock file: $XDG_RUNTIME_DIR (or the runtime location) + "/razozodi.lock".
QString lockPath();
// The lock file inside a data folder.
QString folderLockPath(const QString& folder);

} // namespace pf::SingleInstance
