#pragma once
// Conversions of option text as the options file has always been read:
// blanks around the text are allowed, numbers are in the user's number format
// (or plain C form), and a failed conversion leaves the target alone.
#include "core/vbtypes.h"

#include <QString>
#include <optional>

namespace modConvert
{

// "True"/"False" in any case, or a number (0 is False, anything else True).
std::optional<VBBool> toBoolean(const QString& text);
// A finite decimal number in the user's format, in C form, or with a decimal
// comma under any locale; also &H hex and &O octal whole numbers.
std::optional<double> toDouble(const QString& text);
// A number rounded half to even; nothing when outside 32 bits.
std::optional<qint32> toLong(const QString& text);
// A number stored as single precision; nothing when it overflows a single.
std::optional<float> toSingle(const QString& text);

// Up to seven significant digits, no trailing zeros, digits 0-9 and the user's
// decimal separator (a '.' where that is no single byte).
QString singleText(float value);
QString booleanText(VBBool value);

} // namespace modConvert
