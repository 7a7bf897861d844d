/*
 * Rounds numbers and converts flags; going by the floor, 2.5 gives 2 and -2.5 gives -3.
 */
#include "core/modNumerics.h"

#include <cmath>

namespace modNumerics
{

float RoundSingle(float x)
{
    const double f = std::floor(double(x));
    const double d = double(x) - f;
    return float(d > 0.5 ? f + 1 : f);
}

qint16 BoolToCheck(VBBool b)
{
    return b == vbTrue ? 1 : 0;
}

} // namespace modNumerics
