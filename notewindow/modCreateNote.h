#pragma once
// The note factory: the only way a Jotling comes into being.
#include "core/WindowCalls.h"
#include "core/clsNoteProps.h"
#include "core/vbtypes.h"

namespace modCreateNote
{

// NewNote, MovedNote, LoadedNote: the modes the core hands over too.
using Mode = windowCalls::NoteMode;
using enum windowCalls::NoteMode;

// Makes the Jotling on the desktop or in the note stack. Returns false when it
// was refused (the limit of Jotlings made in this run).
bool CreateNote(const NotePropsPtr& props, VBBool toStack, qint16 mode);

// Hands the Jotlings shown so far to the window system at once: a received one
// reaches the screen before its record is written.
void ShowNow();

// Keeps one note window made ahead, while the program waits: the next
// Jotling, a received one above all, then comes to a window that is already
// built and known to the window system. It is made once the main loop runs,
// after start-up, and each window taken is replaced a moment later. Off, the
// spare goes.
void KeepSpareWindow(bool keep = true);

} // namespace modCreateNote
