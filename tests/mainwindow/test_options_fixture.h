/*
 * Points the global paths and options at values made for one test, so the dialog works on files in
 * a temporary folder. SetUp sets scale and paths before it builds the defaults and copies them
 * into gProgramOptions. load() fills the dialog from that object, and runShown() acts on it inside
 * the modal run. TearDown clears the hooks and unloads the forms before it puts the old paths
 * back.
 */
#pragma once
// The options dialog loaded for one test at display scale 1.25, its files in a
// temporary folder, the choosers and message boxes in the test's hands.
#include "core/clsprogramoptions.h"
#include "core/modCopyObject.h"
#include "core/modGlobals.h"
#include "core/modInitOptions.h"
#include "mainwindow/frmOptions.h"
#include "platform/Forms.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "platformgui/CommonDialog.h"
#include "platformgui/Form.h"
#include "platformgui/Modal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class OptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        gScaleFactor = 1.25f;
        pf::Twips::setPerPixel(15);
        gFileButtonMargin = 250 * gScaleFactor;
        // TearDown reads this list back by position, so both must keep the same order.
        saved = {gImagesPath, gSetPath, gAddressBookPath, gSendBookPath};
        gImagesPath = tmp.filePath(QStringLiteral("images"));
        gSetPath = tmp.filePath(QStringLiteral("razozodi.set"));
        gAddressBookPath = tmp.filePath(QStringLiteral("address.txt"));
        gSendBookPath = tmp.filePath(QStringLiteral("host.txt"));
        modInit::SetProgramDefaults();
        gProgramOptions = std::make_shared<clsprogramoptions>();
        modCopyObject::CopyOptions(*gDefaultProgramOptions, *gProgramOptions);
        gNewNoteProps = newNoteProps();
    }

    void TearDown() override
    {
        pf::CommonDialog::setOpenHook(nullptr);
        pf::CommonDialog::setColorHook(nullptr);
        pf::CommonDialog::setFontHook(nullptr);
        frmOptions::unloadInstance();
        // qobject_cast gives null for a loaded object that is not a pf::Form, and such objects are
        // skipped.
        for (QObject* f : pf::Forms::loaded())
            if (auto* form = qobject_cast<pf::Form*>(f))
                form->Unload();
        flushDeletes();
        gImagesPath = saved[0];
        gSetPath = saved[1];
        gAddressBookPath = saved[2];
        gSendBookPath = saved[3];
    }

    // Loaded and filled from gProgramOptions, as the menu window does it.
    frmOptions* load()
    {
        frmOptions* d = frmOptions::instance();
        d->Initialize(*gProgramOptions);
        return d;
    }

    // Shows the dialog modally; `person` acts while it is on the screen.
    void runShown(frmOptions* d, const std::function<void(frmOptions*)>& person)
    {
        // The hook has to be in place before show(), because show() returns only when the modal
        // run is over.
        pf::Modal::ScopedHook hook([&](QWidget*) {
            QApplication::setActiveWindow(d);
            QCoreApplication::processEvents();
            person(d);
        });
        pf::Modal::show(d);
    }

    static void flushDeletes()
    {
        // A null receiver means the pending deletions of all objects are carried out now, without
        // waiting for an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir tmp;
    QStringList saved;
    // As a member it outlives TearDown, so boxes raised while forms unload are still recorded.
    pf::MsgBox::Recorder boxes;
};
