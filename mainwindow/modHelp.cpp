#include "mainwindow/modHelp.h"

#include "core/modGlobals.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"

namespace modHelp
{

void ShowHelp()
{
    switch (pf::Shell::openDocument(gHelpIndexPath)) {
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
}

} // namespace modHelp
