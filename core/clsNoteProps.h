#pragma once
// The record of one Jotling. Plain fields, no checks: sizes and positions are
// real twips, colours 0x00BBGGRR or system colours. Shared by reference.
#include "core/vbtypes.h"

#include <QString>
#include <memory>

class clsNoteProps {
public:
    float FrmHeight = 0;
    float FrmWidth = 0;
    float FrmTop = 0;
    float FrmLeft = 0;
    VBBool FrmScrolledOn = vbFalse;
    float FrmHeightBefore = 0;
    VBBool ToolBarOn = vbFalse;
    QString TitleBarTitle;
    QString DateCreated;
    qint32 ForeColor = 0;
    qint32 BackColor = 0;
    QString FontName;
    float FontSize = 0;
    VBBool FontBoldOn = vbFalse;
    VBBool FontItalicOn = vbFalse;
    VBBool BackPicOn = vbFalse;
    VBBool OnTopOn = vbFalse;
    QString PicFile;
    VBBool PwdOn = vbFalse;
    QString Pwd; // empty, or the verifier of the password (never the password)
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
    QString Data; // the text, lines ended by CR LF
    VBBool NoteStackOn = vbFalse;
    qint32 Tag = 0; // number in this run; key of the data-file record
    QString TempTitle;
    QString Comments;
    qint16 SaveTag = 0; // 1: changed since its record was last written
};

using NotePropsPtr = std::shared_ptr<clsNoteProps>;
inline NotePropsPtr newNoteProps() { return std::make_shared<clsNoteProps>(); }
