/*
 * Builds the built-in options, the program options, the initial note and the new-note template,
 * each from the one before. A step makes a fresh object and copies values into it, so later
 * changes to one do not reach the next. A source that is still null is skipped without an error,
 * so calling the steps out of order shows only in wrong values.
 */
#include "core/modInitOptions.h"

#include "core/modCopyObject.h"
#include "core/modFileIOOptions.h"
#include "core/modGlobals.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"

#include <QFileInfo>

namespace
{

// An empty path names no file, whatever the current folder holds.
bool fileFound(const QString& path)
{
    // isFile is false for a folder, so a path that names one is reported as missing too.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

void reportMissing(const QString& what, const QString& path, const QString& disabling)
{
    pf::MsgBox::show(QStringLiteral("The ") + what + QStringLiteral(" ") + path +
                         QStringLiteral(" could not be found.") + QStringLiteral("\n") + disabling,
                     pf::MsgBox::Critical | pf::MsgBox::OKOnly, QStringLiteral("File Not Found"));
}

} // namespace

namespace modInit
{

void SetProgramDefaults()
{
    gDefaultProgramOptions = std::make_shared<clsprogramoptions>();
    clsprogramoptions& o = *gDefaultProgramOptions;
    o.BackColor = kDefaultBackColor;
    o.BackPicOn = vbFalse;
    o.FlashOn = vbTrue;
    o.FontBoldOn = vbFalse;
    o.FontItalicOn = vbFalse;
    o.FontName = kDefaultFontName;
    o.FontSize = kDefaultFontSize;
    o.ForeColor = kDefaultForeColor;
    o.FrmHeight = 1440;
    o.FrmWidth = 2160;
    o.OnTopOn = vbFalse;
    o.PicFile.clear();
    o.PwdOpenCloseOn = vbFalse;
    o.PwdReadonlyOn = vbFalse;
    o.SoundFile.clear();
    o.SoundFileOn = vbFalse;
    o.setTitleBarOn(QStringLiteral("False"));
    o.ToolBarOn = vbTrue;
    o.AddressBook = gAddressBookPath;
    o.NameName.clear();
    o.NameTitle.clear();
    o.Org.clear();
    o.SMTPServer.clear();
    o.setListeningPort(QStringLiteral("1420"));
    o.EmailAddress.clear();
    o.SendBook = gSendBookPath;
}

void LoadProgramOptions()
{
    gProgramOptions = std::make_shared<clsprogramoptions>();
    if (gDefaultProgramOptions)
        modCopyObject::CopyOptions(*gDefaultProgramOptions, *gProgramOptions);
    // The result can be ignored: on failure the defaults copied above simply stay.
    modFileIO::ReadOptionsFile();

    clsprogramoptions& o = *gProgramOptions;
    // Just the switch is turned off. The path stays in the options, and nothing is written to the
    // options file here.
    if (o.SoundFileOn == vbTrue && !fileFound(o.SoundFile)) {
        reportMissing(QStringLiteral("sound"), o.SoundFile,
                      QStringLiteral("Disabling sound file."));
        o.SoundFileOn = vbFalse;
    }
    if (o.BackPicOn == vbTrue && !fileFound(o.PicFile)) {
        reportMissing(QStringLiteral("image"), o.PicFile, QStringLiteral("Disabling image file."));
        o.BackPicOn = vbFalse;
    }
}

// The option fields are copied first and the fields of a single note reset afterwards, so the
// reset wins wherever both touch a field.
void SetNoteDefaults()
{
    gInitNoteProps = newNoteProps();
    clsNoteProps& n = *gInitNoteProps;
    if (gProgramOptions)
        modCopyObject::CopyOptionsToNote(*gProgramOptions, n);
    n.AlarmDateDay = 0;
    n.AlarmDateMonth = 0;
    n.AlarmDateYear = 0;
    n.AlarmOn = vbFalse;
    n.AlarmTimeHour = 0;
    n.AlarmTimeMinute = 0;
    n.AlarmTimeSecond = 0;
    n.Data.clear();
    n.DateCreated = pf::Clock::shortDate(pf::Clock::today());
    n.Comments.clear();
    n.FrmHeightBefore = 0;
    n.FrmLeft = 0;
    n.FrmScrolledOn = vbFalse;
    n.FrmTop = 0;
    n.NoteStackOn = vbFalse;
    n.PwdOn = vbFalse;
    n.Pwd.clear();
    n.TitleBarTitle.clear();
    // Tag 0 marks a note without a number; LoadAllNotes puts a Jotling into the image only from 1
    // up.
    n.Tag = 0;
    n.TempTitle.clear();
}

// Records read or received start as copies of this object, so it has to exist before the first one
// is read; otherwise their remaining fields come from newNoteProps alone.
void SetNewNoteProps()
{
    gNewNoteProps = newNoteProps();
    if (gInitNoteProps)
        modCopyObject::CopyNote(*gInitNoteProps, *gNewNoteProps);
}

} // namespace modInit
