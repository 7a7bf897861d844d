#pragma once
// Edits the password part of one Jotling on a working copy. The opener loads
// it, calls Initialize with the Jotling, shows it modally, calls PwdResult with
// the same Jotling and unloads it; only OK writes anything back.
#include "core/clsNoteProps.h"
#include "core/clsPwdProps.h"
#include "notedialogs/PwdPage.h"
#include "platformgui/Form.h"

class QPushButton;

class frmPwdSettings : public pf::Form,
                       public PwdPage<clsPwdProps>,
                       public pf::SingleForm<frmPwdSettings>
{
    Q_OBJECT
public:
    void Initialize(clsNoteProps& props);
    // Shows the dialog modally; returns when OK, Cancel or the close box ended it.
    void ShowModal();
    // After OK writes Pwd (emptied when protection ended off), PicFile, PwdOn,
    // PwdOpenCloseOn and PwdReadonlyOn into props; otherwise writes nothing.
    void PwdResult(clsNoteProps& props);

    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void OKButton_Click();
    void CancelButton_Click();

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
};
