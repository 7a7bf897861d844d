/*
 * Keeps the password switch and its options in step with the dialog's working copy, mFields. A
 * change of a box runs its handler whether it came from the user or from code, and chkPwd_Click
 * acts only while the box and PwdOn disagree. Switching on, switching off and changing the
 * password run modal prompts, after which the dialog may be gone. An empty verifier from a prompt
 * counts as failure. The controls must be made and mFields filled before showPwd is called.
 */
#include "notedialogs/PwdPage.h"

#include "core/clsPwdProps.h"
#include "core/clsSettingsProps.h"
#include "core/modNumerics.h"
#include "notedialogs/CheckLabel.h"
#include "notedialogs/PwdPrompts.h"
#include "notedialogs/frmEnterPwd.h"
#include "notewindow/modForms.h"
#include "platform/MsgBox.h"
#include "platformgui/Form.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace
{

void failed(const char* prompt, const char* title)
{
    pf::MsgBox::show(QLatin1String(prompt), pf::MsgBox::OKOnly, QLatin1String(title));
}

// A prompt waits in a loop of its own: the dialog may be gone by then.
bool gone(const QPointer<pf::Form>& form)
{
    return !form || form->isUnloading();
}

} // namespace

template <class Props> void PwdPage<Props>::makePwdControls(QWidget* page)
{
    // The dialog places these controls itself; here they only get their parents, names and
    // captions.
    chkPwd = CheckLabel::makeBox(page, "chkPwd");
    lblPwdHead = modForms::MakePlainLabel(page, "lblPwdHead", QStringLiteral("Password enabled"));
    shaPwd = CheckLabel::makeFocusShape(page, "shaPwd");
    // The options sit in the frame, so disabling it disables them all.
    fraPasswordIn = new QFrame(page);
    fraPasswordIn->setObjectName(QStringLiteral("fraPasswordIn"));
    fraPasswordIn->setFrameShape(QFrame::Box);
    fraPasswordIn->setFrameShadow(QFrame::Sunken);
    chkPwd1 = CheckLabel::makeBox(fraPasswordIn, "chkPwd1");
    lblPwd1 = modForms::MakePlainLabel(fraPasswordIn, "lblPwd1", QStringLiteral("Open / Close"));
    shaPwd1 = CheckLabel::makeFocusShape(fraPasswordIn, "shaPwd1");
    chkPwd2 = CheckLabel::makeBox(fraPasswordIn, "chkPwd2");
    lblPwd2 = modForms::MakePlainLabel(fraPasswordIn, "lblPwd2", QStringLiteral("Read-only"));
    shaPwd2 = CheckLabel::makeFocusShape(fraPasswordIn, "shaPwd2");
    cmdChangePwd = new QPushButton(QStringLiteral("Change password"), fraPasswordIn);
    cmdChangePwd->setObjectName(QStringLiteral("cmdChangePwd"));
    cmdChangePwd->setAutoDefault(false);
    cmdChangePwd->setDefault(false);

    // A change of value, by the user or from code, is the box's click.
    QObject::connect(chkPwd, &QCheckBox::stateChanged, mForm, [this] { chkPwd_Click(); });
    // The page is no QObject, so mForm is the context object whose destruction ends these
    // connections.
    QObject::connect(chkPwd1, &QCheckBox::stateChanged, mForm, [this] { chkPwd1_Click(); });
    QObject::connect(chkPwd2, &QCheckBox::stateChanged, mForm, [this] { chkPwd2_Click(); });
    CheckLabel::bind(chkPwd, lblPwdHead, shaPwd, [this] { lblPwdHead_Click(); });
    CheckLabel::bind(chkPwd1, lblPwd1, shaPwd1, [this] { lblPwd1_Click(); });
    CheckLabel::bind(chkPwd2, lblPwd2, shaPwd2, [this] { lblPwd2_Click(); });
    QObject::connect(cmdChangePwd, &QPushButton::clicked, mForm, [this] { cmdChangePwd_Click(); });
}

template <class Props> void PwdPage<Props>::showPwd(VBBool onAtOpen)
{
    // Remembers the state at opening apart from mFields.PwdOn, which changes while the dialog is
    // open.
    mPwdOnAtOpen = onAtOpen;
    // The box is set to agree with PwdOn, so the click it raises asks nothing. Were the box set to
    // 1 while PwdOn was still False, chkPwd_Click would take it for the user switching protection
    // on and ask for a new password.
    if (mFields.PwdOn == vbTrue) {
        CheckLabel::setValue(chkPwd, 1);
        EnablePwdOptions();
    } else {
        CheckLabel::setValue(chkPwd, 0);
        DisablePwdOptions();
    }
}

template <class Props> void PwdPage<Props>::EnablePwdOptions()
{
    CheckLabel::setAvailable(lblPwd1, true);
    CheckLabel::setAvailable(lblPwd2, true);
    // The values come from mFields, which brings back the choices that the grey state covered.
    CheckLabel::setValue(chkPwd1, modNumerics::BoolToCheck(mFields.PwdOpenCloseOn));
    CheckLabel::setValue(chkPwd2, modNumerics::BoolToCheck(mFields.PwdReadonlyOn));
    cmdChangePwd->setEnabled(true);
    fraPasswordIn->setEnabled(true);
}

template <class Props> void PwdPage<Props>::DisablePwdOptions()
{
    CheckLabel::setAvailable(lblPwd1, false);
    CheckLabel::setAvailable(lblPwd2, false);
    // Greyed boxes only hide the working copy's values.
    CheckLabel::setValue(chkPwd1, 2);
    CheckLabel::setValue(chkPwd2, 2);
    cmdChangePwd->setEnabled(false);
    fraPasswordIn->setEnabled(false);
}

template <class Props> void PwdPage<Props>::chkPwd_Click()
{
    const int box = CheckLabel::value(chkPwd);
    // Kept as a local because mForm itself is lost if the dialog is destroyed during a prompt.
    const QPointer<pf::Form> self(mForm);
    // Box 0 with PwdOn True is a wish to switch off, box 1 with PwdOn not True a wish to switch
    // on. Any other pair, the grey value 2 included, needs no action; this is what stops the
    // setValue calls below from starting another round.
    if (box == 0 && mFields.PwdOn == vbTrue) {
        // Switched on in this same dialog: no password to ask for yet.
        bool passed = mPwdOnAtOpen != vbTrue;
        // If the dialog opened with protection on, a password is asked even after it was switched
        // off and on again here; it is then checked against the new mFields.Pwd, not the one from
        // opening.
        if (!passed) {
            frmEnterPwd* prompt = frmEnterPwd::instance();
            if (!mDisablePrompt.isEmpty())
                prompt->Initialize(mDisablePrompt);
            prompt->ShowModal();
            // The answer has to be fetched before unloadInstance, because the typed text lives in
            // the prompt.
            passed = prompt->passOn(mFields.Pwd);
            frmEnterPwd::unloadInstance();
            if (gone(self))
                return;
        }
        if (passed) {
            // The verifier goes together with the switch, so switching on again starts with a new
            // password.
            mFields.PwdOn = vbFalse;
            mFields.Pwd.clear();
            DisablePwdOptions();
        } else {
            // PwdOn is still True, so the click this raises finds nothing to do.
            CheckLabel::setValue(chkPwd, 1);
            failed("Disabling password protection failed.", "Disabling failed");
        }
    } else if (box == 1 && mFields.PwdOn != vbTrue) {
        const QString verifier = PwdPrompts::askNewVerifier();
        // Nothing of the page may be touched once this returns true, not even to show the failure
        // message.
        if (gone(self))
            return;
        if (!verifier.isEmpty()) {
            mFields.Pwd = verifier;
            mFields.PwdOn = vbTrue;
            EnablePwdOptions();
        } else {
            mFields.Pwd.clear();
            // PwdOn is False before the box is cleared, so the click raised by setValue matches
            // neither branch.
            mFields.PwdOn = vbFalse;
            CheckLabel::setValue(chkPwd, 0);
            failed("Enabling password protection failed.", "Enabling failed");
        }
    }
}

template <class Props> void PwdPage<Props>::cmdChangePwd_Click()
{
    const QPointer<pf::Form> self(mForm);
    const QString verifier = PwdPrompts::askChangedVerifier(mFields.Pwd);
    if (gone(self))
        return;
    // Cancel, a wrong current password and a verifier that could not be made all arrive as the
    // empty text. The old verifier then stays in force and PwdOn is not affected.
    if (!verifier.isEmpty())
        mFields.Pwd = verifier;
    else
        failed("Password change failed. ", "Change failed");
}

template <class Props> void PwdPage<Props>::chkPwd1_Click()
{
    CheckLabel::storeValue(chkPwd1, mFields.PwdOpenCloseOn);
}

template <class Props> void PwdPage<Props>::chkPwd2_Click()
{
    CheckLabel::storeValue(chkPwd2, mFields.PwdReadonlyOn);
}

template <class Props> void PwdPage<Props>::lblPwdHead_Click()
{
    // Toggling changes the box's state, so the work is done by chkPwd_Click and not here.
    CheckLabel::focusAndToggle(chkPwd, mLabelFocus);
}

template <class Props> void PwdPage<Props>::lblPwd1_Click()
{
    CheckLabel::focusAndToggle(chkPwd1, mLabelFocus);
}

template <class Props> void PwdPage<Props>::lblPwd2_Click()
{
    CheckLabel::focusAndToggle(chkPwd2, mLabelFocus);
}

// The member templates are defined in this source file, so a dialog with another Props type needs
// its own instantiation here to link.
template class PwdPage<clsPwdProps>;
template class PwdPage<clsSettingsProps>;
