/*
 * Runs a new-password prompt from loading to unloading and returns only a verifier, wiping the
 * clear text on the way.
 */
#include "notedialogs/PwdPrompts.h"

#include "notedialogs/PwdBox.h"
#include "notedialogs/frmChangePwd.h"
#include "notedialogs/frmNewPwd.h"

namespace PwdPrompts
{

QString askNewVerifier()
{
    frmNewPwd* prompt = frmNewPwd::instance();
    prompt->ShowModal();
    QString typed = prompt->requestPassword();
    frmNewPwd::unloadInstance();
    return PwdBox::verifierOf(typed);
}

QString askChangedVerifier(const QString& pwd)
{
    frmChangePwd* prompt = frmChangePwd::instance();
    // Must precede ShowModal: the constructor sets an empty password to check against.
    prompt->Initialize(pwd);
    prompt->ShowModal();
    QString typed = prompt->requestPassword();
    frmChangePwd::unloadInstance();
    return PwdBox::verifierOf(typed);
}

} // namespace PwdPrompts
