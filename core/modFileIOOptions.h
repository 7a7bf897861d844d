#pragma once
// The options file (gSetPath): the program options as "key = value" lines.
#include "core/vbtypes.h"

#include <QString>

namespace modFileIO
{

// Reads the options file over gProgramOptions. True when the file held text;
// false when it was empty, missing (it is then created, empty) or unreadable,
// which leaves every option as it was.
VBBool ReadOptionsFile();
// Writes all 26 options of gProgramOptions; true when the file was written.
// The old file stays whole when the write fails; `reason` then says why.
VBBool WriteOptionsFile(QString* reason = nullptr);

} // namespace modFileIO
