/*
 * Converts between twips and whole pixels through one shared ratio; design sizes are scaled first,
 * then take the same path.
 */
#include "platform/Twips.h"

#include <cmath>

float gScaleFactor = 0;

namespace pf::Twips
{

namespace
{
double g_perPixel = 15.0;
}

double perPixel()
{
    return g_perPixel;
}
void setPerPixel(double t)
{
    if (std::isfinite(t) && t > 0)
        g_perPixel = t;
}

int toPx(double twips)
{
    if (!std::isfinite(twips))
        return 0;
    // At 15 twips per pixel, 37 twips are 2.47 pixels and give 2.
    const double px = std::nearbyint(twips / g_perPixel);
    // Clamped because converting an out-of-range double to int is undefined.
    return int(std::clamp(px, -1.0e6, 1.0e6));
}

double fromPx(int px)
{
    return px * g_perPixel;
}

int designPx(double designTwips)
{
    return toPx(designTwips * double(gScaleFactor));
}

QRect designRect(double left, double top, double width, double height)
{
    return QRect(designPx(left), designPx(top), designPx(width), designPx(height));
}

} // namespace pf::Twips
