#pragma once
// What the core asks of the windows above it: the note factory, handing new
// windows to the screen, and the quiet save-all. Start-up fills these in with
// modCreateNote::CreateNote, modCreateNote::ShowNow and
// modForms::SaveAllNotesQuiet, so the core includes no window header and links
// without the windows.
#include "core/clsNoteProps.h"
#include "core/vbtypes.h"

namespace windowCalls
{

// The note factory's modes.
enum NoteMode : qint16 {
    NewNote = 0,    // new number, today's date
    MovedNote = 1,  // between desktop and note stack: keeps number and date
    LoadedNote = 2, // loaded at start-up or received: new number, keeps the date
};

struct Calls {
    bool (*createNote)(const NotePropsPtr& props, VBBool toStack, qint16 mode) = nullptr;
    void (*showNow)() = nullptr;
    VBBool (*saveAllNotesQuiet)(bool messagesFirst) = nullptr;
};

void set(const Calls& calls);

// Each passes the call on; a call not filled in makes nothing (false, vbFalse).
bool createNote(const NotePropsPtr& props, VBBool toStack, qint16 mode);
void showNow();
VBBool saveAllNotesQuiet(bool messagesFirst = true);

} // namespace windowCalls
