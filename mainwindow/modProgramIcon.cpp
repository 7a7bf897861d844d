/*
 * Tries the picture files in order on each call and returns the first that loads, with a null
 * result for failure.
 */
#include "mainwindow/modProgramIcon.h"

#include "core/modGlobals.h"

namespace modProgramIcon
{

QPixmap picture()
{
    for (const char* name : {"/razozodi.ico", "/razozodi.png"}) {
        const QPixmap p(gImagesPath + QLatin1String(name));
        if (!p.isNull())
            return p;
    }
    return QPixmap();
}

QIcon icon()
{
    const QPixmap p = picture();
    return p.isNull() ? QIcon() : QIcon(p);
}

} // namespace modProgramIcon
