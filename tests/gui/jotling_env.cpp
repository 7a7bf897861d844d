/*
 * Gives each test the same program state: leftover windows go first, then globals and paths are
 * set, then options and template are built, and TearDown unloads what the test made.
 */
#include "jotling_env.h"

#include "fakeforms.h"

#include "core/modCopyObject.h"
#include "core/modGlobals.h"
#include "core/modInitOptions.h"
#include "mainwindow/frmStatus.h"
#include "notestack/frmNoteStack.h"
#include "platform/Forms.h"
#include "platform/Timers.h"
#include "platform/Twips.h"
#include "platformgui/Form.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

void JotlingEnv::flushDeletes()
{
    // Deferred deletions wait for an event loop that a test does not run, and processEvents()
    // alone may leave them, so they are sent by name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void JotlingEnv::unloadEverything()
{
    const auto forms = pf::Forms::loaded();
    for (QObject* f : forms) {
        if (auto* form = qobject_cast<pf::Form*>(f))
            form->Unload();
    }
    flushDeletes();
}

void JotlingEnv::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    unloadEverything();
    pf::Timers::setPaused(true);
    pf::Twips::setPerPixel(15);
    gScaleFactor = 1.25f;
    gFileButtonMargin = 250 * gScaleFactor;
    gImagesPath = QStringLiteral(RZ_BUILD_DIR "/images");
    const QString data = dir.path();
    // The paths must point into the temporary folder before LoadProgramOptions runs.
    setDataPaths(data);
    gDataImage.clear();
    gDataLength = 0;
    gDataNoteCount = 0;
    gDataFileBusy = vbFalse;
    gReadingData = vbFalse;
    gNoteCount = 0;
    gSaveProgress = 0;
    modInit::SetProgramDefaults();
    modInit::LoadProgramOptions();
    modInit::SetNoteDefaults();
    modInit::SetNewNoteProps();
    frmNoteStack::instance();
    FakeForm::log().clear();
}

void JotlingEnv::TearDown()
{
    unloadEverything();
    pf::Timers::setPaused(false);
}

NotePropsPtr JotlingEnv::newProps()
{
    auto p = newNoteProps();
    // The values are copied, so a test can change its record without altering the template.
    modCopyObject::CopyNote(*gNewNoteProps, *p);
    return p;
}
