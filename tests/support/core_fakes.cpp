// Stand-ins for the window calls of the core, so core tests need no display.
// They record what the core handed over.
#include "support/core_fakes.h"

#include "core/WindowCalls.h"
#include "core/modGlobals.h"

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
namespace
{

bool createNote(const NotePropsPtr& props, VBBool toStack, qint16 mode)
{
    if (fakes::refuseAfter() >= 0 && fakes::created().size() >= fakes::refuseAfter())
        return false;
    if (fakes::numbering()) {
        if (mode != windowCalls::MovedNote)
            props->Tag = ++gNoteCount;
        props->SaveTag = 1;
    }
    fakes::created().append({props, toStack, mode});
    return true;
}

void showNow()
{
}

VBBool saveAllNotesQuiet(bool)
{
    ++fakes::quietSaves();
    return vbTrue;
}

} // namespace

void install()
{
    windowCalls::set({&createNote, &showNow, &saveAllNotesQuiet});
}

void reset()
{
    created().clear();
    quietSaves() = 0;
    refuseAfter() = -1;
    numbering() = false;
}
} // namespace fakes
