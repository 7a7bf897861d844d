#pragma once
// Operations over all open windows.
#include "core/vbtypes.h"

namespace modForms {

// Saves every changed Jotling without any window; returns True.
VBBool SaveAllNotesQuiet();

} // namespace modForms
