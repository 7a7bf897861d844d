#pragma once
// The program's own picture, for the window icons and the About window:
// razozodi.ico of the images folder, else razozodi.png.
#include <QIcon>
#include <QPixmap>

namespace modProgramIcon
{

// A null pixmap when neither can be read.
QPixmap picture();
// The picture as an icon; a null icon when there is none.
QIcon icon();

} // namespace modProgramIcon
