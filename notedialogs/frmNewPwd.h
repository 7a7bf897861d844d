#pragma once
// Asks for a new password twice. The opener loads it, shows it modally, takes
// requestPassword and stores the verifier of what it gets, never the text.
#include "notedialogs/NewPwdPrompt.h"

class frmNewPwd : public NewPwdPrompt
{
    Q_OBJECT
public:
    // The single instance, loaded anew for each use.
    static frmNewPwd* instance();
    static frmNewPwd* ifLoaded();
    static void unloadInstance();

private:
    friend class pf::GlobalForm<frmNewPwd>;
    frmNewPwd();
};
