#include "core/modGlobals.h"

float gScaleFactor = 0;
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
