/*
 * Hands the page at gHelpIndexPath to the desktop and turns the outcome into a message box, or
 * into silence when the page opened.
 */
#include "mainwindow/modHelp.h"

#include "core/modGlobals.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"

namespace modHelp
{

// The callback captures nothing, so it can run after ShowHelp has returned without touching locals
// that are gone.
void ShowHelp()
{
    // The opener's outcome can come after this returns; it is reported then.
    pf::Shell::openDocument(gHelpIndexPath, [](pf::Shell::Result result) {
        switch (result) {
        case pf::Shell::Opened:
            break;
        case pf::Shell::NoHandler:
            pf::MsgBox::show(QStringLiteral("Could not find associated Browser"),
                             pf::MsgBox::OKOnly | pf::MsgBox::Exclamation,
                             QStringLiteral("Browser Not Found"));
            break;
        case pf::Shell::Failed:
            pf::MsgBox::show(QStringLiteral("Web Page not Opened"),
                             pf::MsgBox::OKOnly | pf::MsgBox::Exclamation,
                             QStringLiteral("URL Failed"));
            break;
        }
    });
}

} // namespace modHelp
