#pragma once
// Asks for a new password twice. The opener loads it, shows it modally, takes
// requestPassword and stores the verifier of what it gets, never the text.
#include "platformgui/Form.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class frmNewPwd : public pf::Form
{
    Q_OBJECT
public:
    // The single instance, loaded anew for each use.
    static frmNewPwd* instance();
    static frmNewPwd* ifLoaded();
    static void unloadInstance();

    // Shows the prompt modally; returns when OK or Cancel hid it.
    void ShowModal();
    // The new password as typed, or the empty text after Cancel. Handed out
    // once: a second call returns the empty text.
    QString requestPassword();

    QLabel* lblPwd1 = nullptr;
    QLineEdit* txtPwd1 = nullptr;
    QLabel* lblPwd2 = nullptr;
    QLineEdit* txtPwd2 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void OKButton_Click();
    void CancelButton_Click();
    // Enter (13) is swallowed and runs OK; txtPwd2 forwards its keys here.
    void txtPwd1_KeyPress(int& KeyAscii);
    void txtPwd2_KeyPress(int& KeyAscii);

    // The checks of a new password typed twice, shared with frmChangePwd:
    // differing boxes give the mismatch message and are emptied, an empty one
    // gives the empty-password message; either way the focus goes to `first`
    // and false comes back. Otherwise `accepted` takes the text and true comes
    // back.
    static bool AcceptNewPwd(QLineEdit* first, QLineEdit* second, QString& accepted);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class pf::GlobalForm<frmNewPwd>;
    frmNewPwd();
    ~frmNewPwd() override;
    void Form_Load();

    QString mNewPwd;
};
