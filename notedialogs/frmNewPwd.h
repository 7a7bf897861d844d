#pragma once
// Asks for a new password twice. The opener loads it, shows it modally, takes
// requestPassword and stores the verifier of what it gets, never the text.
#include "notedialogs/NewPwdPrompt.h"

class frmNewPwd : public NewPwdPrompt, public pf::SingleForm<frmNewPwd>
{
    Q_OBJECT
public:
private:
    friend class pf::GlobalForm<frmNewPwd>;
    frmNewPwd();
};
