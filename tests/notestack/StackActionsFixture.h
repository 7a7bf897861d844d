/*
 * Lets a click handler run to its end inside a test, with no waiting and no real user. Hooks catch
 * pauses, modal windows and opened paths; the first two note what they got and then run onPause or
 * person, where a test can answer or change the stack in the middle of an action. SetUp saves the
 * globals it replaces. TearDown removes the hooks, closes the desktop Jotlings and restores those
 * globals before the base class unloads the stack.
 */
#pragma once
// The note stack with every button picture, pauses that return at once (and
// can run something "during" the wait), a person answering every modal window,
// and desktop Jotlings cleaned away after each test.
#include "NoteStackFixture.h"

#include "core/clsprogramoptions.h"
#include "core/modGlobals.h"
#include "core/modPassword.h"
#include "notedialogs/frmEnterPwd.h"
#include "notewindow/frmNote.h"
#include "platform/Forms.h"
#include "platform/Shell.h"
#include "platformgui/Modal.h"
#include "platformgui/PopupMenu.h"

#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <memory>

class StackActions : public NoteStackTest
{
protected:
    void SetUp() override
    {
        NoteStackTest::SetUp();
        writeButtonPictures();
        frmNoteStack::setPauseHook([this](float seconds) {
            pauses.append(seconds);
            if (onPause)
                onPause(seconds);
        });
        m_savedCount = gNoteCount;
        m_savedNew = gNewNoteProps;
        m_savedOptions = gProgramOptions;
        // The next Jotling added gets number 41, well below the limit of 100.
        gNoteCount = 40;
        gNewNoteProps = newNoteProps();
        gNewNoteProps->Data = "template text";
        gNewNoteProps->BackColor = 0x00C0FFFF;
        gNewNoteProps->FontName = "Arial";
        gNewNoteProps->FontSize = 9;
        gProgramOptions = std::make_shared<clsprogramoptions>();
        // With the option off, Add leaves the title box closed; a test that wants it open sets
        // "True".
        gProgramOptions->setTitleBarOn("False");
        m_modal = std::make_unique<pf::Modal::ScopedHook>([this](QWidget* w) {
            shown.append(QString::fromLatin1(w->metaObject()->className()));
            captions.append(w->windowTitle());
            // The text is read before person runs, since person may close the prompt. A prompt
            // without lblDesc adds an empty string, so each prompt still has its entry.
            if (auto* prompt = qobject_cast<frmEnterPwd*>(w))
                promptTexts.append(prompt->lblDesc ? prompt->lblDesc->text() : QString());
            if (person)
                person(w);
        });
        pf::Shell::setHook([this](const QString& path) {
            opened.append(path);
            return pf::Shell::Opened;
        });
    }

    void TearDown() override
    {
        m_modal.reset();
        pf::Shell::setHook(nullptr);
        frmNoteStack::setPauseHook({});
        // The loop runs over a separate list, so closing windows does not disturb it.
        for (frmNote* n : desktopNotes()) {
            pf::Forms::callByName(n, "Destroy");
            n->Unload();
        }
        gNoteCount = m_savedCount;
        gNewNoteProps = m_savedNew;
        gProgramOptions = m_savedOptions;
        NoteStackTest::TearDown();
    }

    void writeButtonPictures()
    {
        for (const char* name : {"alarm", "password", "settings", "send", "email", "help", "add",
                                 "delete", "desktop"}) {
            writePicture(QString("%1up.gif").arg(name), Qt::green);
            writePicture(QString("%1down.gif").arg(name), Qt::red);
        }
        writePicture("minimizeup.gif", Qt::green);
        writePicture("closeactive.gif", Qt::red);
    }

    static QList<frmNote*> desktopNotes()
    {
        QList<frmNote*> notes;
        // A form can be loaded under this name without being a frmNote, and one that is closing
        // can still be listed; the cast and isUnloading leave both out.
        for (QObject* f : pf::Forms::loadedNamed("frmNote"))
            if (pf::Forms::tag(f) == "1")
                if (auto* n = qobject_cast<frmNote*>(f); n && !n->isUnloading())
                    notes.append(n);
        return notes;
    }

    // A Jotling protected by the password "Secret".
    static NotePropsPtr protectedNote(qint32 tag, const QString& title, bool readOnly)
    {
        auto p = makeNote(tag, title);
        p->PwdOn = vbTrue;
        // Pwd takes a verifier made from the password, not the text itself. PwdOpenCloseOn is left
        // alone, so tests that need the locked panel set it or call setLocked.
        p->Pwd = modPassword::MakeVerifier("Secret");
        p->PwdReadonlyOn = readOnly ? vbTrue : vbFalse;
        return p;
    }

    // The person types this at the password prompt and presses OK.
    static void typePassword(QWidget* w, const QString& typed)
    {
        // Other windows are ignored, so this can serve as person whatever opens.
        if (auto* f = qobject_cast<frmEnterPwd*>(w)) {
            f->txtPwd->setText(typed);
            f->OKButton_Click();
        }
    }
    static void cancelPrompt(QWidget* w)
    {
        if (auto* f = qobject_cast<frmEnterPwd*>(w))
            f->CancelButton_Click();
    }

    // A stacked Jotling whose alarm is already due.
    static NotePropsPtr dueNote(qint32 tag, const QString& title)
    {
        auto p = makeNote(tag, title);
        // makeStack has paused the timers, so the alarm waits until a test sets it off with
        // pf::Timers::fire.
        p->AlarmOn = vbTrue;
        p->AlarmDateYear = 2000;
        p->AlarmDateMonth = 1;
        p->AlarmDateDay = 1;
        return p;
    }

    QList<float> pauses;
    std::function<void(float)> onPause;
    // Plays the person at every modal window (after it has been recorded).
    std::function<void(QWidget*)> person;
    QStringList shown;
    QStringList captions;
    QStringList promptTexts;
    QStringList opened;

private:
    std::unique_ptr<pf::Modal::ScopedHook> m_modal;
    qint32 m_savedCount = 0;
    NotePropsPtr m_savedNew;
    ProgramOptionsPtr m_savedOptions;
};
