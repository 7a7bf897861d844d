#pragma once
// Places a window in the centre of the screen it opens on.
class QWidget;

namespace pf::ScreenCentre
{

// Centres the window's frame on the available area of its screen (the primary
// screen when it has none yet).
void place(QWidget* window);

} // namespace pf::ScreenCentre
