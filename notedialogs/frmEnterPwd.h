#pragma once
// Asks for the password of one Jotling. The opener loads it, may set the
// description line with Initialize, shows it modally, asks passOn with the
// Jotling's stored Pwd and unloads it. The typed text is kept only until passOn
// has tested it.
#include "platformgui/Form.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class frmEnterPwd : public pf::Form, public pf::SingleForm<frmEnterPwd>
{
    Q_OBJECT
public:
    // Puts the text into the description line lblDesc.
    void Initialize(const QString& desc);
    // Shows the prompt modally; returns when OK or Cancel hid it.
    void ShowModal();
    // True when the text typed before OK passes the password check against the
    // stored Pwd (an empty Pwd accepts only the empty text). Forgets the text.
    bool passOn(const QString& pwd);

    QLabel* lblPwd = nullptr;
    QLineEdit* txtPwd = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* lblDesc = nullptr;
    QLabel* lblPlease = nullptr;

    void OKButton_Click();
    void CancelButton_Click();
    // Enter (13) is swallowed (KeyAscii set to 0) and runs OK.
    void txtPwd_KeyPress(int& KeyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class pf::GlobalForm<frmEnterPwd>;
    frmEnterPwd();
    ~frmEnterPwd() override;
    void Form_Load();

    QString mTypedPwd;
};
