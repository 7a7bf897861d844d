/*
 * Plain fields that CopyNoteToSettings fills from a note and CopySettingsToNote writes back to it;
 * a field added here needs a line in both, or the dialog's change to it is lost.
 */
#pragma once
// Appearance, password and alarm of a Jotling: the settings dialog's working copy.
#include "core/vbtypes.h"

#include <QString>

class clsSettingsProps {
public:
    qint32 ForeColor = 0;
    qint32 BackColor = 0;
    QString FontName;
    float FontSize = 0;
    VBBool FontBoldOn = vbFalse;
    VBBool FontItalicOn = vbFalse;
    VBBool BackPicOn = vbFalse;
    QString PicFile;
    VBBool PwdOn = vbFalse;
    QString Pwd;
    VBBool PwdReadonlyOn = vbFalse;
    VBBool PwdOpenCloseOn = vbFalse;
    VBBool AlarmOn = vbFalse;
    qint16 AlarmDateDay = 0;
    qint16 AlarmDateMonth = 0;
    qint16 AlarmDateYear = 0;
    qint16 AlarmTimeHour = 0;
    qint16 AlarmTimeMinute = 0;
    qint16 AlarmTimeSecond = 0;
    VBBool SoundFileOn = vbFalse;
    QString SoundFile;
    VBBool FlashOn = vbFalse;
};
