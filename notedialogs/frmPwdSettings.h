#pragma once
// Edits the password part of one Jotling on a working copy. The opener loads
// it, calls Initialize with the Jotling, shows it modally, calls PwdResult with
// the same Jotling and unloads it; only OK writes anything back.
#include "core/clsNoteProps.h"
#include "core/clsPwdProps.h"
#include "core/vbtypes.h"
#include "platformgui/Form.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

class frmPwdSettings : public pf::Form
{
    Q_OBJECT
public:
    // The single instance, loaded anew for each use.
    static frmPwdSettings* instance();
    static frmPwdSettings* ifLoaded();
    static void unloadInstance();

    void Initialize(clsNoteProps& props);
    // Shows the dialog modally; returns when OK, Cancel or the close box ended it.
    void ShowModal();
    // After OK writes Pwd (emptied when protection ended off), PicFile, PwdOn,
    // PwdOpenCloseOn and PwdReadonlyOn into props; otherwise writes nothing.
    void PwdResult(clsNoteProps& props);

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
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void chkPwd_Click();
    void chkPwd1_Click();
    void chkPwd2_Click();
    void lblPwdHead_Click();
    void lblPwd1_Click();
    void lblPwd2_Click();
    void cmdChangePwd_Click();
    void OKButton_Click();
    void CancelButton_Click();

    void EnablePwdOptions();
    void DisablePwdOptions();

    // The working copy; read by tests.
    const clsPwdProps& workingCopy() const { return mPwd; }
    bool okPressed() const { return mOKPressed; }

protected:
    void Form_Unload() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class pf::GlobalForm<frmPwdSettings>;
    frmPwdSettings();
    void Form_Load();

    clsPwdProps mPwd;
    bool mOKPressed = false;
    VBBool mPwdOnAtOpen = vbFalse;
};
