#pragma once
// The note factory: the only way a Jotling comes into being.
#include "core/clsNoteProps.h"
#include "core/vbtypes.h"

namespace modCreateNote
{

enum Mode : qint16 {
    NewNote = 0,    // new number, today's date
    MovedNote = 1,  // between desktop and note stack: keeps number and date
    LoadedNote = 2, // loaded at start-up or received: new number, keeps the date
};

// Makes the Jotling on the desktop or in the note stack. Returns false when it
// was refused (the limit of Jotlings made in this run).
bool CreateNote(const NotePropsPtr& props, VBBool toStack, qint16 mode);

// Hands the Jotlings shown so far to the window system at once: a received one
// reaches the screen before its record is written.
void ShowNow();

} // namespace modCreateNote
