/*
 * Asks for an existing password and tells the opener only whether it passed. OK moves the text
 * from the box into mTypedPwd and hides the prompt; the opener then calls passOn, which checks and
 * wipes it. Each OK is therefore good for one passOn call, made before the prompt is unloaded.
 */
#include "notedialogs/frmEnterPwd.h"

#include "core/modPassword.h"
#include "notedialogs/PwdBox.h"
#include "notewindow/modForms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{
// Design geometry in twips: left, top, width, height.
using Place = modForms::DesignPlace;
constexpr Place kClient{0, 0, 3036, 2148};
constexpr Place kLblPwd{240, 1080, 852, 204};
constexpr Place kTxtPwd{1116, 1044, 1680, 290};
constexpr Place kOKButton{240, 1560, 1215, 375};
constexpr Place kCancelButton{1580, 1560, 1215, 375};
constexpr Place kLblDesc{216, 120, 2544, 204};
constexpr Place kLblPlease{216, 480, 2544, 444};
} // namespace

frmEnterPwd::frmEnterPwd()
    : PwdPromptForm(QStringLiteral("frmEnterPwd"), QStringLiteral("Enter Password"))
{
    // Made in tab order.
    lblPwd = modForms::MakePlainLabel(this, "lblPwd", QStringLiteral("Password:"));
    txtPwd = PwdBox::make(this, "txtPwd");
    makeButtons();
    lblDesc = modForms::MakePlainLabel(this, "lblDesc", QStringLiteral("Password authentication."));
    lblPlease =
        makeLabel(this, "lblPlease", QStringLiteral("Please enter your password to procede."));

    modForms::SetDesign(this, kClient);
    modForms::SetDesign(lblPwd, kLblPwd);
    modForms::SetDesign(txtPwd, kTxtPwd);
    modForms::SetDesign(OKButton, kOKButton);
    modForms::SetDesign(CancelButton, kCancelButton);
    modForms::SetDesign(lblDesc, kLblDesc);
    modForms::SetDesign(lblPlease, kLblPlease);

    // The filter sees Enter before the box does, so that it can run OK.
    txtPwd->installEventFilter(this);
    Form_Load();
}

frmEnterPwd::~frmEnterPwd()
{
    PwdBox::wipe(mTypedPwd);
}

void frmEnterPwd::Form_Load()
{
    // The design geometry has to be set by now, as this scales it and fixes the size.
    fixScaledSize();
    PwdBox::wipe(mTypedPwd);
}

void frmEnterPwd::Initialize(const QString& desc)
{
    lblDesc->setText(desc);
}

bool frmEnterPwd::passOn(const QString& pwd)
{
    // The result is taken first because the wipe empties the text. After Cancel, or on a second
    // call, the empty text is what gets checked.
    const bool ok = modPassword::CheckPassword(mTypedPwd, pwd);
    PwdBox::wipe(mTypedPwd);
    return ok;
}

void frmEnterPwd::OKButton_Click()
{
    // Read before the next line empties the box.
    mTypedPwd = txtPwd->text();
    PwdBox::wipe(txtPwd);
    hide();
}

void frmEnterPwd::CancelButton_Click()
{
    PwdBox::wipe(txtPwd);
    // Drops a text kept from an earlier OK as well, so passOn cannot check a stale one.
    PwdBox::wipe(mTypedPwd);
    hide();
}

void frmEnterPwd::txtPwd_KeyPress(int& KeyAscii)
{
    enterRunsOK(KeyAscii);
}

bool frmEnterPwd::eventFilter(QObject* watched, QEvent* event)
{
    // Only a key press that the handler set to 0 stops here; letters, Escape and other events go
    // on.
    if (watched == txtPwd && PwdBox::passKey(event, [this](int& k) { txtPwd_KeyPress(k); }))
        return true;
    return pf::Form::eventFilter(watched, event);
}
