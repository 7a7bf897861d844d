#pragma once
// Putting a stacked Jotling's look, state and alarm onto the note stack's
// control set of that index.
#include "core/clsNoteProps.h"

namespace modForms
{

// Colours, fonts, text and background picture.
void ApplyStackProps(const NotePropsPtr& props, int index);
// Title, tab caption, lock, sound-file check and alarm. The flag is unused.
void ApplyStackState(const NotePropsPtr& props, int index, bool unused = false);
// After the settings dialog: the look and the alarm again.
void ApplyStackSettings(const NotePropsPtr& props, int index);
// Shows the alarm state on the stack's Alarm button and re-arms its timer.
void UpdateStackAlarm(const NotePropsPtr& props, int index);

} // namespace modForms
