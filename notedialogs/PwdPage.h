#pragma once
// The password controls of the password settings dialog and of the settings
// dialog's password page, and what they do to the dialog's working copy: a
// record with the password fields (clsPwdProps or clsSettingsProps). The
// dialog derives from it after pf::Form, hands in itself and its working copy,
// and keeps its own layout table, tab order and OK.
#include "core/vbtypes.h"

#include <QString>
#include <qnamespace.h>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace pf
{
class Form;
}

template <class Props> class PwdPage
{
public:
    // Check boxes hold 0 (cleared), 1 (ticked) or 2 (greyed); see CheckLabel.
    QCheckBox* chkPwd = nullptr;
    QLabel* lblPwdHead = nullptr;
    QFrame* shaPwd = nullptr;
    QFrame* fraPasswordIn = nullptr;
    QCheckBox* chkPwd1 = nullptr;
    QLabel* lblPwd1 = nullptr;
    QFrame* shaPwd1 = nullptr;
    QCheckBox* chkPwd2 = nullptr;
    QLabel* lblPwd2 = nullptr;
    QFrame* shaPwd2 = nullptr;
    QPushButton* cmdChangePwd = nullptr;

    void chkPwd_Click();
    void chkPwd1_Click();
    void chkPwd2_Click();
    void lblPwdHead_Click();
    void lblPwd1_Click();
    void lblPwd2_Click();
    void cmdChangePwd_Click();

    void EnablePwdOptions();
    void DisablePwdOptions();

protected:
    // Only kept here: `fields` may be a member the dialog has yet to build.
    // `disablePrompt` is what the password prompt says before protection is
    // switched off (none when empty); `labelFocus` the reason a label's click
    // gives its box the focus with.
    PwdPage(pf::Form* form, Props& fields, QString disablePrompt, Qt::FocusReason labelFocus)
        : mForm(form), mFields(fields), mDisablePrompt(std::move(disablePrompt)),
          mLabelFocus(labelFocus)
    {
    }
    ~PwdPage() = default;

    // Makes the switch on `page` and the options in fraPasswordIn there, and
    // ties them to their handlers.
    void makePwdControls(QWidget* page);
    // Shows the working copy just filled from the Jotling; `onAtOpen` is the
    // Jotling's PwdOn, which decides whether switching off asks the password.
    void showPwd(VBBool onAtOpen);

private:
    pf::Form* mForm;
    Props& mFields;
    QString mDisablePrompt;
    Qt::FocusReason mLabelFocus;
    VBBool mPwdOnAtOpen = vbFalse;
};
