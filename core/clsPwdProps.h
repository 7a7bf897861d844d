#pragma once
// The password part of a Jotling: the password dialog's working copy.
#include "core/vbtypes.h"

#include <QString>
#include <memory>

class clsPwdProps {
public:
    QString PicFile;
    VBBool PwdOn = vbFalse;
    QString Pwd;
    VBBool PwdReadonlyOn = vbFalse;
    VBBool PwdOpenCloseOn = vbFalse;
};
