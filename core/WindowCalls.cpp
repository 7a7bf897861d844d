/*
 * Forwards three calls through one file-wide table of function pointers. set() replaces the whole
 * table, so a pointer left null there switches off a call filled in earlier.
 */
#include "core/WindowCalls.h"

namespace windowCalls
{

namespace
{
Calls g_calls;
} // namespace

void set(const Calls& calls)
{
    g_calls = calls;
}

bool createNote(const NotePropsPtr& props, VBBool toStack, qint16 mode)
{
    return g_calls.createNote && g_calls.createNote(props, toStack, mode);
}

void showNow()
{
    if (g_calls.showNow)
        g_calls.showNow();
}

VBBool saveAllNotesQuiet(bool messagesFirst)
{
    return g_calls.saveAllNotesQuiet ? g_calls.saveAllNotesQuiet(messagesFirst) : vbFalse;
}

} // namespace windowCalls
