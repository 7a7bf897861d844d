#pragma once
// Asks for the current password once and a new one twice. The opener loads it,
// hands in the stored Pwd with Initialize, shows it modally, takes
// requestPassword and stores the verifier of what it gets. A wrong current
// password ends the prompt as Cancel does.
#include "notedialogs/NewPwdPrompt.h"

class frmChangePwd : public NewPwdPrompt, public pf::SingleForm<frmChangePwd>
{
    Q_OBJECT
public:
    // The stored Pwd (empty or a verifier) the current-password box must pass.
    void Initialize(const QString& pwd);

    QLabel* lblPwd3 = nullptr;
    QLineEdit* txtPwd3 = nullptr;

private:
    friend class pf::GlobalForm<frmChangePwd>;
    frmChangePwd();
};
