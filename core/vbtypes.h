#pragma once
// Booleans of the records, the data file and the byte stream are 16-bit values:
// True is -1 and False 0. A record keeps whatever value it is given.
#include <QtGlobal>

using VBBool = qint16;
inline constexpr VBBool vbTrue = -1;
inline constexpr VBBool vbFalse = 0;
inline constexpr VBBool toVB(bool b) { return b ? vbTrue : vbFalse; }
