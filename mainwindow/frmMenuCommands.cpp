/*
 * Carries out the menu's commands, which buttons and popup items both send through runCommand.
 * Dialogs and note transfers can run for a while, during which the window itself may be destroyed,
 * so such commands check a QPointer before using it again. Two running flags keep the transfers to
 * the desktop and to the note stack from overlapping, and the Options and About windows are raised
 * instead of being opened twice.
 */
#include "mainwindow/frmMenu.h"
#include "mainwindow/frmMenuPrivate.h"

#include "core/modCopyObject.h"
#include "core/modGlobals.h"
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmOptions.h"
#include "mainwindow/modHelp.h"
#include "notestack/frmNoteStack.h"
#include "notewindow/modCreateNote.h"
#include "notewindow/modFormsAll.h"
#include "platform/Forms.h"
#include "platformgui/Modal.h"
#include "platformgui/WindowSystem.h"

#include <QPointer>

// --- commands ---

void frmMenu::bringToFront()
{
    pf::WindowSystem::raiseWindow(this);
}

void frmMenu::runCommand(Command c)
{
    // An interceptor that returns true has dealt with the command, and nothing below runs.
    if (const auto& intercept = commandInterceptor(); intercept && intercept(c))
        return;
    switch (c) {
    case Command::NewNote:
        NewNote();
        break;
    case Command::ViewNoteStack:
        ViewNoteStack();
        break;
    case Command::ShowOptions:
        ShowOptions();
        break;
    case Command::SaveAll:
        SaveAll();
        break;
    case Command::AllToDesktop:
        AllToDesktop();
        break;
    case Command::AllToNoteStack:
        AllToNoteStack();
        break;
    case Command::ShowHelp:
        ShowHelp();
        break;
    case Command::ShowAbout:
        ShowAbout();
        break;
    case Command::ExitProgram:
        ExitProgram();
        break;
    }
}

void frmMenu::NewNote()
{
    bringToFront();
    if (!gNewNoteProps)
        return;
    // The note gets its own properties object filled from gNewNoteProps, so CreateNote is not
    // handed the shared template itself.
    NotePropsPtr props = newNoteProps();
    modCopyObject::CopyNote(*gNewNoteProps, *props);
    modCreateNote::CreateNote(props, vbFalse, modCreateNote::NewNote);
}

void frmMenu::ViewNoteStack()
{
    frmNoteStack* stack = frmNoteStack::instance();
    if (!stack)
        return;
    QPointer<frmNoteStack> guard(stack);
    pf::WindowSystem::raiseWindow(stack);
    // Only the minimized and maximized bits are cleared; any other state bit, such as full screen,
    // is kept.
    stack->setWindowState(stack->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    stack->SetActivatedForm();
    // SetActivatedForm may have destroyed the stack window, so the raw pointer is used again only
    // if the guard still holds.
    if (!guard)
        return;
    stack->show();
    pf::WindowSystem::raiseWindow(stack); // a hidden stack could not come forward before
    stack->ShowNewTitle();
}

void frmMenu::ShowOptions()
{
    QPointer<frmMenu> self(this);
    runOptionsDialog();
    if (self)
        bringToFront();
}

// The dialog works on its own copy: Initialize fills it, the modal show waits until it closes, and
// OptionsResult copies the values back if OK was pressed. The calls must stay in that order, with
// the unload last.
void frmMenu::runOptionsDialog()
{
    // A second request while the dialog is open only brings it forward.
    if (frmOptions* open = frmOptions::ifLoaded()) {
        pf::WindowSystem::raiseWindow(open);
        return;
    }
    if (!gProgramOptions)
        return;
    QPointer<frmOptions> dlg(frmOptions::instance());
    pf::WindowSystem::raiseWindow(dlg);
    dlg->Initialize(*gProgramOptions);
    pf::Modal::show(dlg);
    // Both the dialog and the global options are tested again, as either may have gone while the
    // dialog was open.
    if (dlg && gProgramOptions)
        dlg->OptionsResult(*gProgramOptions);
    frmOptions::unloadInstance();
}

void frmMenu::SaveAll()
{
    modForms::SaveAllNotes();
}

void frmMenu::AllToDesktop()
{
    bringToFront();
    // Either flag blocks both directions, so notes are not moved both ways at once.
    if (AllToDesktopRunning || AllToNoteStackRunning)
        return;
    QPointer<frmMenu> self(this);
    AllToDesktopRunning = vbTrue;
    if (frmNoteStack* stack = frmNoteStack::instance())
        pf::Forms::callByName(stack, "TransferAllToDesktop");
    // The flag is cleared even when there was no stack to transfer from; otherwise both transfers
    // would stay blocked.
    if (self)
        AllToDesktopRunning = vbFalse;
}

void frmMenu::AllToNoteStack()
{
    bringToFront();
    if (AllToDesktopRunning || AllToNoteStackRunning)
        return;
    QPointer<frmMenu> self(this);
    AllToNoteStackRunning = vbTrue;
    modForms::TransferAllToNoteStack();
    if (self)
        AllToNoteStackRunning = vbFalse;
}

void frmMenu::ShowHelp()
{
    bringToFront();
    modHelp::ShowHelp();
}

void frmMenu::ShowAbout()
{
    runAboutWindow(true);
}

// With foreground set, the About window is raised before it is shown and the menu is raised after
// it closes. The logo click passes false and leaves the window order alone.
void frmMenu::runAboutWindow(bool foreground)
{
    if (frmAbout* open = frmAbout::ifLoaded()) {
        pf::WindowSystem::raiseWindow(open);
        return;
    }
    QPointer<frmMenu> self(this);
    frmAbout* about = frmAbout::instance();
    if (foreground)
        pf::WindowSystem::raiseWindow(about);
    pf::Modal::show(about);
    frmAbout::unloadInstance();
    if (foreground && self)
        bringToFront();
}
