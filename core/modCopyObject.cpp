/*
 * Moves values between a note's record, the dialogs' working copies and the program options, one
 * assignment per field. A dialog's data goes out with a CopyNoteTo... call and comes back with its
 * counterpart, which overwrites the note's fields without comparing them. A field missing from a
 * list is silently left as it was in the target, so a new field must be added to each copy that
 * should carry it. No copy here touches SaveTag, so marking a note as changed is left to the
 * caller.
 */
#include "core/modCopyObject.h"

namespace modCopyObject
{

// The target comes first here and in the other two copies out of a note into a working copy; the
// remaining functions take the source first.
void CopyNoteToPwd(clsPwdProps& to, const clsNoteProps& from)
{
    to.Pwd = from.Pwd;
    to.PicFile = from.PicFile;
    to.PwdOn = from.PwdOn;
    to.PwdOpenCloseOn = from.PwdOpenCloseOn;
    to.PwdReadonlyOn = from.PwdReadonlyOn;
}

// Needs a working copy filled by CopyNoteToPwd: a fresh one would clear the password and, since
// PicFile travels along, the note's picture file too.
void CopyPwdToNote(const clsPwdProps& from, clsNoteProps& to)
{
    to.Pwd = from.Pwd;
    to.PicFile = from.PicFile;
    to.PwdOn = from.PwdOn;
    to.PwdOpenCloseOn = from.PwdOpenCloseOn;
    to.PwdReadonlyOn = from.PwdReadonlyOn;
}

// Takes the sound and flash fields along with the date and time, so the alarm dialog has the whole
// alarm to work on.
void CopyNoteToAlarm(clsAlarmProps& to, const clsNoteProps& from)
{
    to.AlarmDateDay = from.AlarmDateDay;
    to.AlarmDateMonth = from.AlarmDateMonth;
    to.AlarmDateYear = from.AlarmDateYear;
    to.AlarmOn = from.AlarmOn;
    to.AlarmTimeHour = from.AlarmTimeHour;
    to.AlarmTimeMinute = from.AlarmTimeMinute;
    to.AlarmTimeSecond = from.AlarmTimeSecond;
    to.FlashOn = from.FlashOn;
    to.SoundFile = from.SoundFile;
    to.SoundFileOn = from.SoundFileOn;
}

// Writes back the ten fields CopyNoteToAlarm took and leaves the rest of the note alone. Values
// are not checked, so a date such as 31 February would go through as it is.
void CopyAlarmToNote(const clsAlarmProps& from, clsNoteProps& to)
{
    to.AlarmDateDay = from.AlarmDateDay;
    to.AlarmDateMonth = from.AlarmDateMonth;
    to.AlarmDateYear = from.AlarmDateYear;
    to.AlarmOn = from.AlarmOn;
    to.AlarmTimeHour = from.AlarmTimeHour;
    to.AlarmTimeMinute = from.AlarmTimeMinute;
    to.AlarmTimeSecond = from.AlarmTimeSecond;
    to.FlashOn = from.FlashOn;
    to.SoundFile = from.SoundFile;
    to.SoundFileOn = from.SoundFileOn;
}

// Carries the fields of the password and alarm copies plus colours, font and background picture.
// Window size and place, title, text, OnTopOn and ToolBarOn stay out, as the working copy has no
// fields for them.
void CopyNoteToSettings(clsSettingsProps& to, const clsNoteProps& from)
{
    to.Pwd = from.Pwd;
    to.PicFile = from.PicFile;
    to.PwdOn = from.PwdOn;
    to.PwdOpenCloseOn = from.PwdOpenCloseOn;
    to.PwdReadonlyOn = from.PwdReadonlyOn;

    to.AlarmDateDay = from.AlarmDateDay;
    to.AlarmDateMonth = from.AlarmDateMonth;
    to.AlarmDateYear = from.AlarmDateYear;
    to.AlarmOn = from.AlarmOn;
    to.AlarmTimeHour = from.AlarmTimeHour;
    to.AlarmTimeMinute = from.AlarmTimeMinute;
    to.AlarmTimeSecond = from.AlarmTimeSecond;
    to.FlashOn = from.FlashOn;
    to.SoundFile = from.SoundFile;
    to.SoundFileOn = from.SoundFileOn;

    to.BackColor = from.BackColor;
    to.BackPicOn = from.BackPicOn;
    to.FontBoldOn = from.FontBoldOn;
    to.FontItalicOn = from.FontItalicOn;
    to.FontName = from.FontName;
    to.FontSize = from.FontSize;
    to.ForeColor = from.ForeColor;
}

// The exact reverse of CopyNoteToSettings. It overwrites password and alarm as well, so changes
// made to those in the note since the working copy was filled are lost.
void CopySettingsToNote(const clsSettingsProps& from, clsNoteProps& to)
{
    to.Pwd = from.Pwd;
    to.PicFile = from.PicFile;
    to.PwdOn = from.PwdOn;
    to.PwdOpenCloseOn = from.PwdOpenCloseOn;
    to.PwdReadonlyOn = from.PwdReadonlyOn;

    to.AlarmDateDay = from.AlarmDateDay;
    to.AlarmDateMonth = from.AlarmDateMonth;
    to.AlarmDateYear = from.AlarmDateYear;
    to.AlarmOn = from.AlarmOn;
    to.AlarmTimeHour = from.AlarmTimeHour;
    to.AlarmTimeMinute = from.AlarmTimeMinute;
    to.AlarmTimeSecond = from.AlarmTimeSecond;
    to.FlashOn = from.FlashOn;
    to.SoundFile = from.SoundFile;
    to.SoundFileOn = from.SoundFileOn;

    to.BackColor = from.BackColor;
    to.BackPicOn = from.BackPicOn;
    to.FontBoldOn = from.FontBoldOn;
    to.FontItalicOn = from.FontItalicOn;
    to.FontName = from.FontName;
    to.FontSize = from.FontSize;
    to.ForeColor = from.ForeColor;
}

// Gives a note the defaults of the options. Pwd, PwdOn, AlarmOn and the alarm's date and time are
// not touched, as the options hold none of them: the note gets the password modes and the alarm's
// sound and flash, but neither a password nor an alarm.
void CopyOptionsToNote(const clsprogramoptions& from, clsNoteProps& to)
{
    to.PwdOpenCloseOn = from.PwdOpenCloseOn;
    to.PwdReadonlyOn = from.PwdReadonlyOn;
    to.FlashOn = from.FlashOn;
    to.SoundFile = from.SoundFile;
    to.SoundFileOn = from.SoundFileOn;
    to.BackColor = from.BackColor;
    to.BackPicOn = from.BackPicOn;
    to.FontBoldOn = from.FontBoldOn;
    to.FontItalicOn = from.FontItalicOn;
    to.FontName = from.FontName;
    to.FontSize = from.FontSize;
    to.ForeColor = from.ForeColor;
    to.OnTopOn = from.OnTopOn;
    to.PicFile = from.PicFile;
    to.ToolBarOn = from.ToolBarOn;
    to.FrmHeight = from.FrmHeight;
    to.FrmWidth = from.FrmWidth;
}

// Both parameters have the same type, so swapped arguments compile and overwrite the original.
void CopyNote(const clsNoteProps& from, clsNoteProps& to)
{
    to.AlarmDateDay = from.AlarmDateDay;
    to.AlarmDateMonth = from.AlarmDateMonth;
    to.AlarmDateYear = from.AlarmDateYear;
    to.AlarmOn = from.AlarmOn;
    to.AlarmTimeHour = from.AlarmTimeHour;
    to.AlarmTimeMinute = from.AlarmTimeMinute;
    to.AlarmTimeSecond = from.AlarmTimeSecond;
    to.BackColor = from.BackColor;
    to.BackPicOn = from.BackPicOn;
    to.Data = from.Data;
    to.DateCreated = from.DateCreated;
    to.FlashOn = from.FlashOn;
    to.FontBoldOn = from.FontBoldOn;
    to.FontItalicOn = from.FontItalicOn;
    to.FontName = from.FontName;
    to.FontSize = from.FontSize;
    to.ForeColor = from.ForeColor;
    to.FrmHeight = from.FrmHeight;
    to.FrmHeightBefore = from.FrmHeightBefore;
    to.FrmLeft = from.FrmLeft;
    to.FrmScrolledOn = from.FrmScrolledOn;
    to.FrmTop = from.FrmTop;
    to.FrmWidth = from.FrmWidth;
    to.NoteStackOn = from.NoteStackOn;
    to.OnTopOn = from.OnTopOn;
    to.PicFile = from.PicFile;
    to.Pwd = from.Pwd;
    to.PwdOn = from.PwdOn;
    to.PwdOpenCloseOn = from.PwdOpenCloseOn;
    to.PwdReadonlyOn = from.PwdReadonlyOn;
    to.SoundFile = from.SoundFile;
    to.SoundFileOn = from.SoundFileOn;
    to.TitleBarTitle = from.TitleBarTitle;
    to.ToolBarOn = from.ToolBarOn;
    // The copy gets the same data-file key as its source; a caller that wants a separate note must
    // give it another Tag.
    to.Tag = from.Tag;
    to.TempTitle = from.TempTitle;
}

// Copies all 26 options; as in CopyNote, swapped arguments would compile.
void CopyOptions(const clsprogramoptions& from, clsprogramoptions& to)
{
    to.BackColor = from.BackColor;
    to.BackPicOn = from.BackPicOn;
    to.FlashOn = from.FlashOn;
    to.FontBoldOn = from.FontBoldOn;
    to.FontItalicOn = from.FontItalicOn;
    to.FontName = from.FontName;
    to.FontSize = from.FontSize;
    to.ForeColor = from.ForeColor;
    to.FrmHeight = from.FrmHeight;
    to.FrmWidth = from.FrmWidth;
    to.OnTopOn = from.OnTopOn;
    to.PicFile = from.PicFile;
    to.PwdOpenCloseOn = from.PwdOpenCloseOn;
    to.PwdReadonlyOn = from.PwdReadonlyOn;
    to.SoundFile = from.SoundFile;
    to.SoundFileOn = from.SoundFileOn;
    // This value and the listening port are private, so they travel as text through their
    // accessors. The text comes from the matching getter and converts back to the same value: a
    // port of 8080 goes as "8080".
    to.setTitleBarOn(from.TitleBarOn());
    to.ToolBarOn = from.ToolBarOn;
    to.AddressBook = from.AddressBook;
    to.NameName = from.NameName;
    to.NameTitle = from.NameTitle;
    to.Org = from.Org;
    to.SMTPServer = from.SMTPServer;
    to.setListeningPort(from.ListeningPort());
    to.EmailAddress = from.EmailAddress;
    to.SendBook = from.SendBook;
}

} // namespace modCopyObject
