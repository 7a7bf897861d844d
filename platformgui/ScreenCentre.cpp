/*
 * Centres a window, frame included, on the part of its screen left free by panels.
 */
#include "platformgui/ScreenCentre.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace pf::ScreenCentre
{

void place(QWidget* window)
{
    if (!window)
        return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    if (frame.isEmpty())
        frame = QRect(QPoint(0, 0), window->size());
    frame.moveCenter(area.center());
    // For a top-level window, move() positions the frame's corner rather than the content's,
    // matching the rectangle centred here.
    window->move(frame.topLeft());
}

} // namespace pf::ScreenCentre
