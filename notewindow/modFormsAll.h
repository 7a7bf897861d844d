#pragma once
// Operations over all open windows: they walk the list of loaded forms, know a
// window by its form name and call its members by name.
#include "core/vbtypes.h"

class QObject;

namespace modForms
{

// A note window made by the note factory (form name "frmNote", window tag "1").
bool IsJotlingWindow(const QObject* form);
// The number of such windows now loaded.
int CountJotlingWindows();

// Saves every changed Jotling with the progress window; its Cancel stops it.
void SaveAllNotes();
// Saves every changed Jotling without any window; returns True. Pending
// messages get their turn before the first window unless messagesFirst is
// false (the end of start-up: what is pending there is the first paint of the
// windows just shown, and nothing in it changes what is saved).
VBBool SaveAllNotesQuiet(bool messagesFirst = true);
// Moves every desktop Jotling into the note stack, with the progress window.
void TransferAllToNoteStack();
// At exit: stops the auto-save, then hides, destroys and unloads every window
// but the menu window, last loaded first, and hides the menu window.
void CloseAllForms();
// Shows the Jotling windows that were made hidden while a dialog was open.
void ShowHiddenNotes();
// True while a window other than the note windows, the note stack, the menu,
// splash and progress windows is visible.
VBBool IsDialogOpen();

} // namespace modForms
