// Stand-ins for the window code that the core calls, so core tests need no
// display. They record what the core handed over.
#include "support/core_fakes.h"

#include "core/modGlobals.h"
#include "notewindow/modCreateNote.h"
#include "notewindow/modFormsAll.h"

namespace fakes
{
QList<CreatedNote>& created()
{
    static QList<CreatedNote> c;
    return c;
}
int& quietSaves()
{
    static int n = 0;
    return n;
}
int& refuseAfter()
{
    static int n = -1;
    return n;
}
bool& numbering()
{
    static bool on = false;
    return on;
}
void reset()
{
    created().clear();
    quietSaves() = 0;
    refuseAfter() = -1;
    numbering() = false;
}
} // namespace fakes

bool modCreateNote::CreateNote(const NotePropsPtr& props, VBBool toStack, qint16 mode)
{
    if (fakes::refuseAfter() >= 0 && fakes::created().size() >= fakes::refuseAfter())
        return false;
    if (fakes::numbering()) {
        if (mode != MovedNote)
            props->Tag = ++gNoteCount;
        props->SaveTag = 1;
    }
    fakes::created().append({props, toStack, mode});
    return true;
}

void modCreateNote::ShowNow()
{
}

VBBool modForms::SaveAllNotesQuiet(bool)
{
    ++fakes::quietSaves();
    return vbTrue;
}
