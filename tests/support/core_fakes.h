#pragma once
#include "core/clsNoteProps.h"

#include <QList>

namespace fakes
{
struct CreatedNote {
    NotePropsPtr props;
    VBBool toStack;
    qint16 mode;
};
// Jotlings handed to the note factory, in order.
QList<CreatedNote>& created();
// Number of quiet save-alls run.
int& quietSaves();
// The factory refuses once this many were made (-1: never).
int& refuseAfter();
// When set, the factory numbers and marks what it makes as the real one does.
bool& numbering();
// Puts the stand-ins behind the core's window calls.
void install();
void reset();
} // namespace fakes
