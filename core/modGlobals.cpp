/*
 * Defines the program-wide state, empty or zero until start-up fills it, and derives the data file
 * paths from one folder.
 */
#include "core/modGlobals.h"

float gFileButtonMargin = 0;
QString gVersionText;
QString gImagesPath;
QString gHelpIndexPath;
QString gMiscSetPath;
QString gSetPath;
QString gDatPath;
QString gAddressBookPath;
QString gSendBookPath;
QString gBakPath;

ProgramOptionsPtr gDefaultProgramOptions;
ProgramOptionsPtr gProgramOptions;
NotePropsPtr gInitNoteProps;
NotePropsPtr gNewNoteProps;

qint32 gNoteCount = 0;
VBBool gReadingData = vbFalse;
VBBool gDataFileBusy = vbFalse;

QByteArray gDataImage;
qint32 gDataLength = 0;
qint32 gDataNoteCount = 0;

qint32 gAutoSaveTimerId = 0;
qint16 gTimerIdCounter = 0;
qint32 gSaveProgress = 0;

// Paths are joined as text, without checking or creating the folder. Call this before
// SetProgramDefaults, which copies the address book and send book paths into the options.
void setDataPaths(const QString& dataDir)
{
    gMiscSetPath = dataDir + QStringLiteral("/misc.set");
    gSetPath = dataDir + QStringLiteral("/razozodi.set");
    gDatPath = dataDir + QStringLiteral("/razozodi.dat");
    gAddressBookPath = dataDir + QStringLiteral("/address.txt");
    gSendBookPath = dataDir + QStringLiteral("/host.txt");
    gBakPath = dataDir + QStringLiteral("/razozodi.bak");
}
