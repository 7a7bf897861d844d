#pragma once
// Which event dispatcher the program runs on. Qt's own wakes less often and
// costs fewer system calls per window than glib's; glib's is kept where a GTK
// platform theme may run its dialogs (the file chooser) in a glib main loop,
// which would stop the program's timers and sockets while they are open.
#include <QByteArray>

namespace EventDispatcher
{

// True when the platform theme Qt will load may be GTK's: one named by
// QT_QPA_PLATFORMTHEME, or, with none named, a desktop of those Qt gives GTK's.
bool needsGlib(const QByteArray& platformTheme, const QByteArray& currentDesktop);

// Before QApplication: Qt's own dispatcher, unless QT_NO_GLIB is set already
// (set and empty keeps glib's) or needsGlib says otherwise.
void choose();
// After QApplication: programs started from this one get the environment as
// it was.
void restoreEnvironment();

} // namespace EventDispatcher
