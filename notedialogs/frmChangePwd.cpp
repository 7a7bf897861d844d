#include "notedialogs/frmChangePwd.h"

#include "notedialogs/PwdBox.h"
#include "notewindow/modForms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{
// Design geometry in twips: left, top, width, height.
using Place = modForms::DesignPlace;
constexpr Place kClient{0, 0, 4980, 1824};
// Reaches to its box so the caption stays on one line in the dialog font.
constexpr Place kLblPwd3{150, 250, 1470, 252};
constexpr Place kLblPwd1{350, 825, 1212, 204};
constexpr Place kLblPwd2{440, 1220, 1092, 420};
constexpr Place kTxtPwd3{1680, 199, 1452, 288};
constexpr Place kTxtPwd1{1680, 762, 1452, 290};
constexpr Place kTxtPwd2{1680, 1320, 1452, 290};
constexpr Place kOKButton{3600, 156, 1215, 375};
constexpr Place kCancelButton{3600, 720, 1215, 375};
} // namespace

frmChangePwd::frmChangePwd()
    : NewPwdPrompt(QStringLiteral("frmChangePwd"), QStringLiteral("Change Password - Razozodi"))
{
    // The current password's box comes first in the focus order.
    lblPwd3 = makeLabel(this, "lblPwd3", QStringLiteral("Current Password:"));
    txtPwd3 = PwdBox::make(this, "txtPwd3");
    makeNewPwdControls(QStringLiteral("New Password:"), QStringLiteral("Re-Enter New Password:"));
    checkCurrentPwd(txtPwd3, QString());

    modForms::SetDesign(this, kClient);
    modForms::SetDesign(lblPwd3, kLblPwd3);
    modForms::SetDesign(lblPwd1, kLblPwd1);
    modForms::SetDesign(lblPwd2, kLblPwd2);
    modForms::SetDesign(txtPwd3, kTxtPwd3);
    modForms::SetDesign(txtPwd1, kTxtPwd1);
    modForms::SetDesign(txtPwd2, kTxtPwd2);
    modForms::SetDesign(OKButton, kOKButton);
    modForms::SetDesign(CancelButton, kCancelButton);
    Form_Load();
}

void frmChangePwd::Initialize(const QString& pwd)
{
    checkCurrentPwd(txtPwd3, pwd);
}
