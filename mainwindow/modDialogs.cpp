/*
 * Changes only the point size of the window's font, so its family and style stay.
 */
#include "mainwindow/modDialogs.h"

#include <QFont>
#include <QWidget>

namespace modDialogs
{

namespace
{
constexpr double kFontPoints = 8;
} // namespace

void useDesignFont(QWidget* window)
{
    QFont f = window->font();
    f.setPointSizeF(kFontPoints);
    window->setFont(f);
}

} // namespace modDialogs
