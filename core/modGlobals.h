#pragma once
// Program-wide state, set by start-up and shared by the whole program. Lives on
// the user-interface thread for the whole run.
#include "core/clsNoteProps.h"
#include "core/clsprogramoptions.h"
#include "core/vbtypes.h"
#include "platform/Twips.h" // gScaleFactor, kept beside the twips it scales

#include <QByteArray>
#include <QString>

extern float gFileButtonMargin;  // 250 twips x gScaleFactor
extern QString gVersionText;     // "v.1.0.0"
extern QString gImagesPath;      // program folder + "/images"
extern QString gHelpIndexPath;   // program folder + "/help/index.html"
extern QString gMiscSetPath;     // Data/misc.set
extern QString gSetPath;         // Data/razozodi.set
extern QString gDatPath;         // Data/razozodi.dat
extern QString gAddressBookPath; // Data/address.txt
extern QString gSendBookPath;    // Data/host.txt
extern QString gBakPath;         // Data/razozodi.bak

// Points the six file paths above into one data folder.
void setDataPaths(const QString& dataDir);

extern ProgramOptionsPtr gDefaultProgramOptions;
extern ProgramOptionsPtr gProgramOptions;
extern NotePropsPtr gInitNoteProps;
extern NotePropsPtr gNewNoteProps;

extern qint32 gNoteCount; // Jotlings numbered in this run; never lowered
extern VBBool gReadingData;
extern VBBool gDataFileBusy;

// The in-memory image of the data file.
extern QByteArray gDataImage;
extern qint32 gDataLength;
extern qint32 gDataNoteCount;

extern qint32 gAutoSaveTimerId;
extern qint16 gTimerIdCounter;
extern qint32 gSaveProgress;
