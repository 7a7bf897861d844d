/*
 * Tests the two options that the check needs, SMTP server and e-mail address, and names what is
 * empty in one message box. The case with both empty is tested first and returns at once, so one
 * call shows at most one box. The options are read on each call through gProgramOptions, which
 * must already point at an object.
 */
#include "network/modEmail.h"

#include "core/modGlobals.h"
#include "platform/MsgBox.h"

namespace modEmail
{

bool EmailSettingsMissing()
{
    const bool noServer = gProgramOptions->SMTPServer.isEmpty();
    const bool noAddress = gProgramOptions->EmailAddress.isEmpty();
    if (noServer && noAddress) {
        pf::MsgBox::show(QStringLiteral("You need to enter your e-mail address and\n"
                                        "mail server name under Options"),
                         pf::MsgBox::Critical,
                         QStringLiteral("Need E-mail Address or Server Name"));
        return true;
    }
    if (noServer) {
        pf::MsgBox::show(
            QStringLiteral("You need to enter your smtp (mail) server address under Options"),
            pf::MsgBox::Critical, QStringLiteral("No Server Name"));
        return true;
    }
    if (noAddress) {
        pf::MsgBox::show(QStringLiteral("You need to enter your e-mail address under Options"),
                         pf::MsgBox::Critical, QStringLiteral("No E-mail Address"));
        return true;
    }
    return false;
}

} // namespace modEmail
