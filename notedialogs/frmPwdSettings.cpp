#include "notedialogs/frmPwdSettings.h"

#include "core/modCopyObject.h"
#include "core/modNumerics.h"
#include "notedialogs/CheckLabel.h"
#include "notedialogs/PwdPrompts.h"
#include "notedialogs/frmEnterPwd.h"
#include "notewindow/modForms.h"
#include "notewindow/modFormsAll.h"
#include "platform/MsgBox.h"
#include "platformgui/Modal.h"
#include "platformgui/ScreenCentre.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

namespace
{
// Design geometry in twips: left, top, width, height; inside the frame relative
// to the frame.
using Place = modForms::DesignPlace;
constexpr Place kClient{0, 0, 3180, 2784};
constexpr Place kChkPwd{240, 240, 132, 192};
constexpr Place kLblPwdHead{480, 240, 1452, 204};
constexpr Place kShaPwd{480, 240, 1350, 200};
constexpr Place kFraPasswordIn{240, 480, 2700, 1500};
constexpr Place kChkPwd1{240, 240, 132, 192};
constexpr Place kLblPwd1{480, 240, 1092, 200};
constexpr Place kShaPwd1{480, 240, 972, 204};
constexpr Place kChkPwd2{240, 600, 132, 192};
constexpr Place kLblPwd2{480, 600, 852, 200};
constexpr Place kShaPwd2{480, 600, 780, 204};
constexpr Place kCmdChangePwd{240, 960, 2260, 372};
constexpr Place kOKButton{240, 2200, 1215, 375};
constexpr Place kCancelButton{1680, 2200, 1215, 375};

void design(QWidget* w, const Place& p)
{
    modForms::SetDesign(w, p);
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

void failed(const char* prompt, const char* title)
{
    pf::MsgBox::show(QLatin1String(prompt), pf::MsgBox::OKOnly, QLatin1String(title));
}

} // namespace

frmPwdSettings* frmPwdSettings::instance()
{
    return pf::GlobalForm<frmPwdSettings>::get();
}
frmPwdSettings* frmPwdSettings::ifLoaded()
{
    return pf::GlobalForm<frmPwdSettings>::ifLoaded();
}
void frmPwdSettings::unloadInstance()
{
    pf::GlobalForm<frmPwdSettings>::unload();
}

frmPwdSettings::frmPwdSettings()
    : pf::Form(QStringLiteral("frmPwdSettings"), nullptr,
               Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Password Settings"));

    chkPwd = CheckLabel::makeBox(this, "chkPwd");
    lblPwdHead = modForms::MakePlainLabel(this, "lblPwdHead", QStringLiteral("Password enabled"));
    shaPwd = CheckLabel::makeFocusShape(this, "shaPwd");

    // The options sit in the frame, so disabling it disables them all.
    fraPasswordIn = new QFrame(this);
    fraPasswordIn->setObjectName(QStringLiteral("fraPasswordIn"));
    fraPasswordIn->setFrameStyle(QFrame::Box | QFrame::Sunken);
    chkPwd1 = CheckLabel::makeBox(fraPasswordIn, "chkPwd1");
    lblPwd1 = modForms::MakePlainLabel(fraPasswordIn, "lblPwd1", QStringLiteral("Open / Close"));
    shaPwd1 = CheckLabel::makeFocusShape(fraPasswordIn, "shaPwd1");
    chkPwd2 = CheckLabel::makeBox(fraPasswordIn, "chkPwd2");
    lblPwd2 = modForms::MakePlainLabel(fraPasswordIn, "lblPwd2", QStringLiteral("Read-only"));
    shaPwd2 = CheckLabel::makeFocusShape(fraPasswordIn, "shaPwd2");
    cmdChangePwd = makeButton(fraPasswordIn, "cmdChangePwd", QStringLiteral("Change password"));

    OKButton = makeButton(this, "OKButton", QStringLiteral("OK"));
    CancelButton = makeButton(this, "CancelButton", QStringLiteral("Cancel"));

    design(this, kClient);
    design(chkPwd, kChkPwd);
    design(lblPwdHead, kLblPwdHead);
    design(shaPwd, kShaPwd);
    design(fraPasswordIn, kFraPasswordIn);
    design(chkPwd1, kChkPwd1);
    design(lblPwd1, kLblPwd1);
    design(shaPwd1, kShaPwd1);
    design(chkPwd2, kChkPwd2);
    design(lblPwd2, kLblPwd2);
    design(shaPwd2, kShaPwd2);
    design(cmdChangePwd, kCmdChangePwd);
    design(OKButton, kOKButton);
    design(CancelButton, kCancelButton);

    setTabOrder(chkPwd, chkPwd1);
    setTabOrder(chkPwd1, chkPwd2);
    setTabOrder(chkPwd2, cmdChangePwd);
    setTabOrder(cmdChangePwd, OKButton);
    setTabOrder(OKButton, CancelButton);

    // A change of value, by the user or from code, is the box's click.
    connect(chkPwd, &QCheckBox::stateChanged, this, [this] { chkPwd_Click(); });
    connect(chkPwd1, &QCheckBox::stateChanged, this, [this] { chkPwd1_Click(); });
    connect(chkPwd2, &QCheckBox::stateChanged, this, [this] { chkPwd2_Click(); });
    CheckLabel::bind(chkPwd, lblPwdHead, shaPwd, [this] { lblPwdHead_Click(); });
    CheckLabel::bind(chkPwd1, lblPwd1, shaPwd1, [this] { lblPwd1_Click(); });
    CheckLabel::bind(chkPwd2, lblPwd2, shaPwd2, [this] { lblPwd2_Click(); });
    connect(cmdChangePwd, &QPushButton::clicked, this, [this] { cmdChangePwd_Click(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    Form_Load();
}

void frmPwdSettings::Form_Load()
{
    mPwd = clsPwdProps();
    shaPwd->hide();
    shaPwd1->hide();
    shaPwd2->hide();
    shaPwd->raise();
    shaPwd1->raise();
    shaPwd2->raise();
    mOKPressed = false;
    modForms::ScaleForm(this);
    setFixedSize(size());
    // The options start off until Initialize says otherwise.
    DisablePwdOptions();
}

void frmPwdSettings::Initialize(clsNoteProps& props)
{
    modCopyObject::CopyNoteToPwd(mPwd, props);
    // Any non-zero PwdOn counts as on; keep it as True so the box and the copy agree.
    if (mPwd.PwdOn != vbFalse)
        mPwd.PwdOn = vbTrue;
    mPwdOnAtOpen = mPwd.PwdOn;
    if (mPwd.PwdOn == vbFalse) {
        CheckLabel::setValue(chkPwd, 0);
        DisablePwdOptions();
    } else {
        CheckLabel::setValue(chkPwd, 1);
        EnablePwdOptions();
    }
}

void frmPwdSettings::ShowModal()
{
    pf::Modal::show(this);
}

void frmPwdSettings::EnablePwdOptions()
{
    CheckLabel::setAvailable(lblPwd1, true);
    CheckLabel::setAvailable(lblPwd2, true);
    CheckLabel::setValue(chkPwd1, modNumerics::BoolToCheck(mPwd.PwdOpenCloseOn));
    CheckLabel::setValue(chkPwd2, modNumerics::BoolToCheck(mPwd.PwdReadonlyOn));
    cmdChangePwd->setEnabled(true);
    fraPasswordIn->setEnabled(true);
}

void frmPwdSettings::DisablePwdOptions()
{
    CheckLabel::setAvailable(lblPwd1, false);
    CheckLabel::setAvailable(lblPwd2, false);
    // Greyed boxes only hide the working copy's values.
    CheckLabel::setValue(chkPwd1, 2);
    CheckLabel::setValue(chkPwd2, 2);
    cmdChangePwd->setEnabled(false);
    fraPasswordIn->setEnabled(false);
}

void frmPwdSettings::chkPwd_Click()
{
    const int box = CheckLabel::value(chkPwd);
    QPointer<frmPwdSettings> self(this);

    if (box == 0 && mPwd.PwdOn == vbTrue) {
        if (mPwdOnAtOpen == vbFalse) {
            // Switched on in this same dialog: no password to ask for yet.
            mPwd.PwdOn = vbFalse;
            mPwd.Pwd.clear();
            DisablePwdOptions();
            return;
        }
        frmEnterPwd* prompt = frmEnterPwd::instance();
        prompt->Initialize(QStringLiteral("Disabling password protection."));
        prompt->ShowModal();
        const bool passed = prompt->passOn(mPwd.Pwd);
        frmEnterPwd::unloadInstance();
        if (!self)
            return;
        if (passed) {
            mPwd.PwdOn = vbFalse;
            mPwd.Pwd.clear();
            DisablePwdOptions();
        } else {
            // PwdOn is still True, so the click this raises finds nothing to do.
            CheckLabel::setValue(chkPwd, 1);
            failed("Disabling password protection failed.", "Disabling failed");
        }
        return;
    }

    if (box == 1 && mPwd.PwdOn == vbFalse) {
        const QString verifier = PwdPrompts::askNewVerifier();
        if (!self)
            return;
        if (!verifier.isEmpty()) {
            mPwd.Pwd = verifier;
            mPwd.PwdOn = vbTrue;
            EnablePwdOptions();
        } else {
            mPwd.Pwd.clear();
            mPwd.PwdOn = vbFalse;
            CheckLabel::setValue(chkPwd, 0);
            failed("Enabling password protection failed.", "Enabling failed");
        }
    }
}

void frmPwdSettings::cmdChangePwd_Click()
{
    QPointer<frmPwdSettings> self(this);
    const QString verifier = PwdPrompts::askChangedVerifier(mPwd.Pwd);
    if (!self)
        return;
    if (!verifier.isEmpty())
        mPwd.Pwd = verifier;
    else
        failed("Password change failed. ", "Change failed");
}

void frmPwdSettings::chkPwd1_Click()
{
    CheckLabel::storeValue(chkPwd1, mPwd.PwdOpenCloseOn);
}

void frmPwdSettings::chkPwd2_Click()
{
    CheckLabel::storeValue(chkPwd2, mPwd.PwdReadonlyOn);
}

void frmPwdSettings::lblPwdHead_Click()
{
    CheckLabel::focusAndToggle(chkPwd, Qt::MouseFocusReason);
}

void frmPwdSettings::lblPwd1_Click()
{
    CheckLabel::focusAndToggle(chkPwd1, Qt::MouseFocusReason);
}

void frmPwdSettings::lblPwd2_Click()
{
    CheckLabel::focusAndToggle(chkPwd2, Qt::MouseFocusReason);
}

void frmPwdSettings::OKButton_Click()
{
    mOKPressed = true;
    hide();
}

void frmPwdSettings::CancelButton_Click()
{
    mOKPressed = false;
    hide();
}

void frmPwdSettings::PwdResult(clsNoteProps& props)
{
    if (!mOKPressed)
        return;
    if (mPwd.PwdOn == vbFalse)
        mPwd.Pwd.clear();
    modCopyObject::CopyPwdToNote(mPwd, props);
}

void frmPwdSettings::Form_Unload()
{
    modForms::ShowHiddenNotes();
}

void frmPwdSettings::closeEvent(QCloseEvent* event)
{
    // The close box is a Cancel, and the dialog goes at once.
    CancelButton_Click();
    event->accept();
    Unload();
}

void frmPwdSettings::showEvent(QShowEvent* event)
{
    pf::Form::showEvent(event);
    if (!event->spontaneous()) {
        pf::ScreenCentre::place(this);
        chkPwd->setFocus(Qt::OtherFocusReason);
    }
}
