#pragma once
// The alarm part of a Jotling: the alarm dialog's working copy.
#include "core/vbtypes.h"

#include <QString>

class clsAlarmProps {
public:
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
