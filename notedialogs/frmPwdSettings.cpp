/*
 * Edits password settings on a private copy, mPwd, which the controls of PwdPage share with this
 * class. Initialize fills the copy and shows it, and the modal show lasts until OK or Cancel hides
 * the window and leaves its verdict in mOKPressed. PwdResult then reads that verdict and copies
 * back or does nothing. It therefore has to be called after the modal show and before the dialog
 * is unloaded.
 */
#include "notedialogs/frmPwdSettings.h"

#include "core/modCopyObject.h"
#include "notewindow/modForms.h"
#include "notewindow/modFormsAll.h"
#include "platformgui/Modal.h"
#include "platformgui/ScreenCentre.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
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

} // namespace

// Bases are built before members, so PwdPage receives mPwd before the constructor of mPwd has run.
// It may keep the reference there but must not read or write through it.
frmPwdSettings::frmPwdSettings()
    : pf::Form(QStringLiteral("frmPwdSettings"), nullptr,
               Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint),
      PwdPage(this, mPwd, QStringLiteral("Disabling password protection."), Qt::MouseFocusReason)
{
    setWindowTitle(QStringLiteral("Password Settings"));

    makePwdControls(this);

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

    // Each call places its second widget after its first, so the pairs have to follow one another
    // as a chain.
    setTabOrder(chkPwd, chkPwd1);
    setTabOrder(chkPwd1, chkPwd2);
    setTabOrder(chkPwd2, cmdChangePwd);
    setTabOrder(cmdChangePwd, OKButton);
    setTabOrder(OKButton, CancelButton);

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
    // Scaling comes before setFixedSize, which freezes whatever size the window has at that
    // moment.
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
    showPwd(mPwd.PwdOn);
}

void frmPwdSettings::ShowModal()
{
    pf::Modal::show(this);
}

void frmPwdSettings::OKButton_Click()
{
    // Hiding ends the modal show but keeps the object, so PwdResult can still read the flag and
    // the copy.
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
    // The text is cleared in the copy before the copy goes out, so a Jotling whose protection is
    // off keeps no old password.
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
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Skipping them keeps the window where the user moved it and leaves the focus alone.
    if (!event->spontaneous()) {
        pf::ScreenCentre::place(this);
        chkPwd->setFocus(Qt::OtherFocusReason);
    }
}
