#pragma once
// Asks for the password of one Jotling. The opener loads it, may set the
// description line with Initialize, shows it modally, asks passOn with the
// Jotling's stored Pwd and unloads it. The typed text is kept only until passOn
// has tested it.
#include "notedialogs/PwdPromptForm.h"

#include <QString>

class QLabel;
class QLineEdit;

class frmEnterPwd : public PwdPromptForm, public pf::SingleForm<frmEnterPwd>
{
    Q_OBJECT
public:
    // Puts the text into the description line lblDesc.
    void Initialize(const QString& desc);
    // True when the text typed before OK passes the password check against the
    // stored Pwd (an empty Pwd accepts only the empty text). Forgets the text.
    bool passOn(const QString& pwd);

    QLabel* lblPwd = nullptr;
    QLineEdit* txtPwd = nullptr;
    QLabel* lblDesc = nullptr;
    QLabel* lblPlease = nullptr;

    void OKButton_Click() override;
    void CancelButton_Click() override;
    // Enter (13) is swallowed (KeyAscii set to 0) and runs OK.
    void txtPwd_KeyPress(int& KeyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QLineEdit* firstBox() const override { return txtPwd; }

private:
    friend class pf::GlobalForm<frmEnterPwd>;
    frmEnterPwd();
    ~frmEnterPwd() override;
    void Form_Load();

    QString mTypedPwd;
};
