#pragma once
#include "core/vbtypes.h"

namespace modNumerics {

// Nearest whole number; an exact half rounds down.
float RoundSingle(float x);
// 1 (checked) for True (-1) only, otherwise 0.
qint16 BoolToCheck(VBBool b);

} // namespace modNumerics
