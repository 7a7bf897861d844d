/*
 * Steers Qt's choice of event loop through QT_NO_GLIB, which has to be in place while QApplication
 * is built and is taken out again afterwards.
 */
#include "app/EventDispatcher.h"

#include <QList>
#include <QtGlobal>

namespace EventDispatcher
{

namespace
{
// True only while the variable is choose()'s own, so a value set by the user stays.
bool g_set = false;
}

bool needsGlib(const QByteArray& platformTheme, const QByteArray& currentDesktop)
{
    // A named theme decides alone: "kde" gives false even on GNOME.
    if (!platformTheme.isEmpty())
        return platformTheme.toLower().contains("gtk");
    static const QList<QByteArray> gtkDesktops = {"GNOME", "X-CINNAMON", "UNITY",
                                                  "MATE",  "XFCE",       "LXDE"};
    // "ubuntu:GNOME" matches by its second entry.
    for (const QByteArray& name : currentDesktop.toUpper().split(':'))
        if (gtkDesktops.contains(name.trimmed()))
            return true;
    return false;
}

void choose()
{
    if (qEnvironmentVariableIsSet("QT_NO_GLIB") ||
        needsGlib(qgetenv("QT_QPA_PLATFORMTHEME"), qgetenv("XDG_CURRENT_DESKTOP")))
        return;
    qputenv("QT_NO_GLIB", "1");
    g_set = true;
}

void restoreEnvironment()
{
    if (g_set)
        qunsetenv("QT_NO_GLIB");
    g_set = false;
}

} // namespace EventDispatcher
