#pragma once
// Asks for the current password once and a new one twice. The opener loads it,
// hands in the stored Pwd with Initialize, shows it modally, takes
// requestPassword and stores the verifier of what it gets. A wrong current
// password ends the prompt as Cancel does.
#include "platformgui/Form.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class frmChangePwd : public pf::Form
{
    Q_OBJECT
public:
    // The single instance, loaded anew for each use.
    static frmChangePwd* instance();
    static frmChangePwd* ifLoaded();
    static void unloadInstance();

    // The stored Pwd (empty or a verifier) the current-password box must pass.
    void Initialize(const QString& pwd);
    // Shows the prompt modally; returns when OK or Cancel hid it.
    void ShowModal();
    // The new password as typed, or the empty text after Cancel or a wrong
    // current password. Handed out once.
    QString requestPassword();

    QLabel* lblPwd3 = nullptr;
    QLabel* lblPwd1 = nullptr;
    QLabel* lblPwd2 = nullptr;
    QLineEdit* txtPwd3 = nullptr;
    QLineEdit* txtPwd1 = nullptr;
    QLineEdit* txtPwd2 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void OKButton_Click();
    void CancelButton_Click();
    // Enter (13) is swallowed and runs OK; txtPwd2 forwards its keys here. The
    // current-password box has no key handling.
    void txtPwd1_KeyPress(int& KeyAscii);
    void txtPwd2_KeyPress(int& KeyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class pf::GlobalForm<frmChangePwd>;
    frmChangePwd();
    ~frmChangePwd() override;
    void Form_Load();

    QString mCurrentPwd;
    QString mNewPwd;
};
