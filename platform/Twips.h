#pragma once
// Twips (1440 per inch) are the unit of every stored and designed size. This is
// the one place where they become pixels.
#include <QRect>

// The display scale, twips per pixel / 12 (1.25 at 96 dpi), measured once at
// start-up; every design size is multiplied by it.
extern float gScaleFactor;

namespace pf::Twips
{

// Twips per pixel of the screen: 15 at 96 dots per inch.
double perPixel();
void setPerPixel(double twipsPerPixel);

// Real twips (as stored in a Jotling) to pixels, rounded half to even.
int toPx(double twips);
double fromPx(int px);

// Design twips, multiplied by the display scale gScaleFactor, to pixels.
int designPx(double designTwips);
QRect designRect(double left, double top, double width, double height);

} // namespace pf::Twips
