/*
 * Builds the dialog for entering a new password twice: the inherited makeNewPwdControls creates
 * the controls, and the constructor then gives each its design place and runs Form_Load.
 */
#include "notedialogs/frmNewPwd.h"

#include "notewindow/modForms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{
// Design geometry in twips: left, top, width, height.
using Place = modForms::DesignPlace;
constexpr Place kClient{0, 0, 4332, 1332};
constexpr Place kLblPwd1{120, 240, 852, 204};
constexpr Place kTxtPwd1{1080, 204, 1452, 290};
constexpr Place kLblPwd2{120, 650, 852, 372};
constexpr Place kTxtPwd2{1080, 763, 1452, 290};
constexpr Place kOKButton{3000, 156, 1215, 375};
constexpr Place kCancelButton{3000, 720, 1215, 375};
} // namespace

frmNewPwd::frmNewPwd()
    : NewPwdPrompt(QStringLiteral("frmNewPwd"), QStringLiteral("Enter New Password"))
{
    // This must run first, since the SetDesign calls below use the pointers it fills in. Form_Load
    // stays last so that it meets the finished layout.
    makeNewPwdControls(QStringLiteral("Password:"), QStringLiteral("Re-Enter Password:"));

    modForms::SetDesign(this, kClient);
    modForms::SetDesign(lblPwd1, kLblPwd1);
    modForms::SetDesign(txtPwd1, kTxtPwd1);
    modForms::SetDesign(lblPwd2, kLblPwd2);
    modForms::SetDesign(txtPwd2, kTxtPwd2);
    modForms::SetDesign(OKButton, kOKButton);
    modForms::SetDesign(CancelButton, kCancelButton);
    Form_Load();
}
