/*
 * Takes a note window through the dialogs it opens: their captions and prompts, what is written
 * back when they close, and what becomes of timers and alarm when the window goes. ModalScript's
 * `other` callback runs while a dialog is open and acts as the person, filling the dialog's own
 * copy of the data and setting mOKPressed. The window's handler copies the result into the
 * properties only after that. A callback that leaves mOKPressed alone amounts to Cancel.
 */
#include "ModalScript.h"
#include "NoteFixture.h"

#include "core/modFileIO.h"
#include "core/modPassword.h"
#include "netgui/frmEmail.h"
#include "netgui/frmSend.h"
#include "notedialogs/frmAlarmSettings.h"
#include "notedialogs/frmSettings.h"
#include "notestack/frmNoteStack.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace
{

class NoteDialogs : public NoteFixture
{
protected:
    // With server and address present the e-mail button opens its dialog; the test for missing
    // ones empties them itself.
    void SetUp() override
    {
        NoteFixture::SetUp();
        gProgramOptions->SMTPServer = QStringLiteral("smtp.example.org");
        gProgramOptions->EmailAddress = QStringLiteral("me@example.org");
    }
    // The note stack window may be left over from a test that moved a Jotling there. It is
    // unloaded before the base class restores the program's options and paths.
    void TearDown() override
    {
        frmNoteStack::unloadInstance();
        NoteFixture::TearDown();
    }
    // An alarm that cannot come due during a test, so a change to AlarmOn can only come from the
    // code being tried.
    static void futureAlarm(clsNoteProps& p)
    {
        p.AlarmOn = vbTrue;
        p.AlarmDateYear = 2099;
        p.AlarmDateMonth = 6;
        p.AlarmDateDay = 1;
        p.AlarmTimeHour = 12;
    }
};

TEST_F(NoteDialogs, CaptionsNameTheJotlingUntitledByItsNumber)
{
    auto p = jotling(31);
    p->TempTitle = QStringLiteral("31");
    frmNote* w = window(p);
    ModalScript person;
    w->imgSettings_MouseDown(1, 0, 0, 0);
    w->imgSend_MouseDown(1, 0, 0, 0);
    w->imgEmail_MouseDown(1, 0, 0, 0);
    // Captions are recorded in the order the dialogs open, so they line up with the presses above.
    EXPECT_EQ(person.forms, (QStringList{"frmSettings", "frmSend", "frmEmail"}));
    EXPECT_EQ(person.captions, (QStringList{"Settings for '31' - Razozodi", "Send '31' - Razozodi",
                                            "E-mail '31' - Razozodi"}));
    // The password and alarm dialogs keep their own captions.
    w->imgPassword_MouseDown(1, 0, 0, 0);
    w->imgAlarm_MouseDown(1, 0, 0, 0);
    // Entries 3 and 4 are the password and alarm dialogs, the fourth and fifth to open.
    EXPECT_FALSE(person.captions[3].contains(QStringLiteral("31")));
    EXPECT_FALSE(person.captions[4].contains(QStringLiteral("31")));
}

TEST_F(NoteDialogs, LongTitlesAreCutToAThirdOfEachDialogsWidth)
{
    auto p = jotling();
    p->TitleBarTitle = QString(300, QLatin1Char('M'));
    frmNote* w = window(p);
    QList<double> widths;
    ModalScript person;
    // Widths are taken while each dialog is open and turned from pixels into twips, the unit the
    // limits below are compared in. The three presses follow the order of `heads`.
    person.other = [&](QWidget* d) { widths << pf::Twips::fromPx(d->frameGeometry().width()); };
    w->imgSettings_MouseDown(1, 0, 0, 0);
    w->imgEmail_MouseDown(1, 0, 0, 0);
    w->imgSend_MouseDown(1, 0, 0, 0);
    ASSERT_EQ(person.captions.size(), 3);
    // Builds the window's own font and measures on lblTest, so that the widths compare with those
    // the window works with.
    QFont f(w->FontName());
    f.setPointSizeF(w->FontSize());
    const QFontMetricsF fm(f, w->lblTest);
    const QStringList heads = {"Settings for '", "E-mail '", "Send '"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(heads[i].toStdString());
        const QString c = person.captions[i];
        ASSERT_TRUE(c.startsWith(heads[i]));
        ASSERT_TRUE(c.endsWith(QStringLiteral("...' - Razozodi")));
        const QString title = c.mid(heads[i].size(), c.size() - heads[i].size() - 13);
        EXPECT_TRUE(title.startsWith(QStringLiteral("MM")));
        EXPECT_LE(fm.horizontalAdvance(title) * pf::Twips::perPixel(), widths[i] / 3);
        // Together with the check before it this brackets the cut: the text fits a third of the
        // dialog, but not with one more M.
        EXPECT_GT(fm.horizontalAdvance(QLatin1Char('M') + title) * pf::Twips::perPixel(),
                  widths[i] / 3);
    }
}

TEST_F(NoteDialogs, EmailNeedsAddressAndServerSendDoesNot)
{
    struct Case {
        const char* server;
        const char* address;
        const char* title;
    };
    // Each gap has its own title, and missing both is a case of its own rather than two boxes in a
    // row.
    const Case cases[] = {{"", "", "Need E-mail Address or Server Name"},
                          {"", "a@b.c", "No Server Name"},
                          {"smtp", "", "No E-mail Address"}};
    // One window serves all three cases, so the options have to be read at each press and not when
    // the window is made.
    frmNote* w = window(jotling());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        gProgramOptions->SMTPServer = QLatin1String(c.server);
        gProgramOptions->EmailAddress = QLatin1String(c.address);
        ModalScript person;
        pf::MsgBox::Recorder boxes;
        w->imgEmail_MouseDown(1, 0, 0, 0);
        EXPECT_TRUE(person.forms.isEmpty());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.shown()[0].title, QLatin1String(c.title));
        EXPECT_EQ(frmNote::pictureOf(w->imgEmail), QStringLiteral("emailupsmall.gif"));
        // Same incomplete options, yet this dialog opens, as sending does not go through the mail
        // server.
        w->imgSend_MouseDown(1, 0, 0, 0);
        EXPECT_EQ(person.forms, QStringList{QStringLiteral("frmSend")});
    }
    EXPECT_EQ(frmEmail::ifLoaded(), nullptr);
    EXPECT_EQ(frmSend::ifLoaded(), nullptr);
}

TEST_F(NoteDialogs, ClosingTheAlarmDialogArmsTheAlarmAtOnce)
{
    auto p = jotling();
    frmNote* w = window(p);
    ASSERT_EQ(w->AlarmTimerOn, vbFalse);
    ModalScript person;
    person.other = [](QWidget* d) {
        auto* a = qobject_cast<frmAlarmSettings*>(d);
        ASSERT_NE(a, nullptr);
        // Written to the dialog's copy. The Jotling sees none of it until the dialog closes with
        // mOKPressed set.
        a->mAlarm.AlarmOn = vbTrue;
        a->mAlarm.AlarmDateYear = 2099;
        a->mAlarm.AlarmDateMonth = 1;
        a->mAlarm.AlarmDateDay = 1;
        a->mOKPressed = vbTrue;
    };
    p->SaveTag = 0;
    w->imgAlarm_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(p->AlarmOn, vbTrue);
    EXPECT_EQ(p->AlarmDateYear, 2099);
    // No further call is made: closing the dialog has to arm the timer, or the alarm would wait
    // until the window was next made.
    EXPECT_EQ(w->AlarmTimerOn, vbTrue);
    EXPECT_TRUE(pf::Timers::isActive(w, w->TimerId));
    EXPECT_EQ(frmNote::pictureOf(w->imgAlarm), QStringLiteral("alarmdownsmall.gif"));
    EXPECT_EQ(p->SaveTag, 1);
    EXPECT_EQ(frmAlarmSettings::ifLoaded(), nullptr);

    // The password dialog leaves the running alarm alone.
    const qint16 id = w->TimerId;
    person.other = nullptr;
    // Without a callback the password dialog closes unaccepted. The same TimerId afterwards shows
    // that the alarm was not even armed anew.
    w->imgPassword_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(w->TimerId, id);
    EXPECT_TRUE(pf::Timers::isActive(w, id));
}

TEST_F(NoteDialogs, AcceptedSettingsAreAppliedToTheWindow)
{
    auto p = jotling();
    frmNote* w = window(p);
    ModalScript person;
    person.other = [](QWidget* d) {
        auto* s = qobject_cast<frmSettings*>(d);
        ASSERT_NE(s, nullptr);
        s->mSettings.BackColor = 0x00336699;
        s->mOKPressed = vbTrue;
    };
    w->imgSettings_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(p->BackColor, 0x00336699);
    // The new colour must reach the controls as well as the properties, so both are checked.
    EXPECT_EQ(w->backColorOf(w->editBox()), 0x00336699);
    EXPECT_EQ(frmSettings::ifLoaded(), nullptr);

    // Cancel writes nothing back.
    person.other = nullptr;
    w->imgSettings_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(p->BackColor, 0x00336699);
}

TEST_F(NoteDialogs, LeavingTheDesktopKeepsTheAlarmAndStopsTheWindowsTimers)
{
    // Deleted, moved to the note stack, and closed at the end of the program.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        // Tags 40, 41 and 42 give each pass a record of its own in the data file.
        auto p = jotling(40 + way);
        futureAlarm(*p);
        frmNote* w = window(p);
        ASSERT_EQ(w->AlarmTimerOn, vbTrue);
        // Saved first, so that the record is in the count that the passes are compared with.
        p->SaveTag = 1;
        w->SaveThisNote();
        const int records = gDataNoteCount;
        // Begins an edit, so the window has to leave the desktop while text is being edited and an
        // alarm is running.
        w->lblDisplay_MouseDown(1, 0, 0, 0);
        w->AlarmCont(); // not due yet: re-armed
        // Read after AlarmCont, because arming again gives a new id and the earlier one would
        // already be dead.
        const qint16 alarmId = w->TimerId;
        pf::MsgBox::Recorder boxes({pf::MsgBox::OK});
        if (way == 0)
            w->mnuDelete_Click();
        else if (way == 1)
            w->ToTheNoteStack();
        else
            w->Destroy();
        EXPECT_EQ(p->AlarmOn, vbTrue);
        EXPECT_FALSE(pf::Timers::isActive(w, alarmId));
        // Asks about whatever id the window holds now, in case leaving started a timer of its own.
        EXPECT_EQ(pf::Timers::isActive(w, w->TimerId), false);
        // A moved Jotling's record is written again on the note stack's side.
        EXPECT_EQ(gDataNoteCount, way == 0 ? records - 1 : records);
        // The first two ways ask the window to unload; the third calls Destroy directly, so the
        // flag is not checked for it.
        if (way < 2)
            EXPECT_TRUE(w->isUnloading());
    }
}

TEST_F(NoteDialogs, DeletingAFlashingJotlingStopsTheFlashFirst)
{
    auto p = jotling();
    p->BackColor = 0x00112233;
    frmNote* w = window(p);
    // Set after the window was made, so no timer is waiting. AlarmCont finds the date past and
    // starts the flash at once, without a timer being fired.
    p->AlarmOn = vbTrue; // due now
    p->AlarmDateYear = 2000;
    p->AlarmDateMonth = 1;
    p->AlarmDateDay = 1;
    w->AlarmCont();
    ASSERT_EQ(w->IsFlashing, vbTrue);
    const qint16 flashId = w->TimerId;
    pf::MsgBox::Recorder boxes({pf::MsgBox::OK});
    w->imgMinimize_Click();
    EXPECT_EQ(w->IsFlashing, vbFalse);
    EXPECT_FALSE(pf::Timers::isActive(w, flashId));
    // The flash had swapped the window's colour. Stopping it before the deletion brings back the
    // Jotling's own.
    EXPECT_EQ(w->BackColor(), 0x00112233);
    EXPECT_TRUE(w->isUnloading());
}

TEST_F(NoteDialogs, LockedPanelUnlocksOnlyWithThePassword)
{
    auto p = jotling();
    p->PwdOn = vbTrue;
    p->PwdOpenCloseOn = vbTrue;
    p->Pwd = modPassword::MakeVerifier(QStringLiteral("Key"));
    // Off on purpose: unlocking shows the hidden parts again and must leave out the toolbar.
    p->ToolBarOn = vbFalse;
    p->TitleBarTitle = QString(120, QLatin1Char('T'));
    frmNote* w = window(p);
    ASSERT_EQ(w->IsLocked, vbTrue);
    EXPECT_TRUE(w->lockedPanel()->isVisible());
    EXPECT_TRUE(w->imgMenu->isVisible());
    EXPECT_TRUE(w->lblTitle->isVisible());
    // While locked, the text, the sizing edge and the buttons that would move or delete the
    // Jotling are hidden; the menu button and title stay.
    for (QWidget* c : std::initializer_list<QWidget*>{w->fraButtons, w->fraDisplay, w->imgExit,
                                                      w->imgMinimize, w->lblResizev[0]})
        EXPECT_FALSE(c->isVisible());

    ModalScript person;
    // Differs from the stored "Key" in letter case only, which is enough to be refused.
    person.password = QStringLiteral("key");
    pf::MsgBox::Recorder boxes;
    w->lblPassword_Click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, QStringLiteral("Invalid password.  Access to note failed."));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Access failed"));
    EXPECT_EQ(w->IsLocked, vbTrue);
    person.password.reset(); // Cancel
    w->lblPassword_Click();
    EXPECT_EQ(w->IsLocked, vbTrue);
    // Cancel counts as a failed try here and brings the same kind of box as a wrong password.
    EXPECT_EQ(boxes.count(), 2);

    // The prompt holds the title cut to the prompt's description line.
    ASSERT_EQ(person.prompts.size(), 2);
    const QString prompt = person.prompts[0];
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("'TT")));
    EXPECT_TRUE(prompt.endsWith(QStringLiteral("...'")));

    person.password = QStringLiteral("Key");
    w->lblPassword_Click();
    EXPECT_EQ(w->IsLocked, vbFalse);
    EXPECT_FALSE(w->lockedPanel()->isVisible());
    EXPECT_TRUE(w->fraDisplay->isVisible());
    EXPECT_TRUE(w->imgExit->isVisible());
    EXPECT_FALSE(w->fraButtons->isVisible()); // its toolbar is off
    EXPECT_EQ(boxes.count(), 2);
}

TEST_F(NoteDialogs, RenamingAReadOnlyJotlingAsksWithItsTitle)
{
    auto p = jotling();
    p->PwdOn = vbTrue;
    p->PwdReadonlyOn = vbTrue;
    p->Pwd = modPassword::MakeVerifier(QStringLiteral("pw"));
    p->TitleBarTitle = QStringLiteral("Diary");
    frmNote* w = window(p);
    ModalScript person;
    person.password = QStringLiteral("PW");
    pf::MsgBox::Recorder boxes;
    w->SetFocusToTitleBar();
    // Renaming puts the title in the prompt, unlike the toolbar buttons, which ask with a sentence
    // about the Jotling being read-only.
    EXPECT_EQ(person.prompts, QStringList{QStringLiteral("'Diary'")});
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, QStringLiteral("Invalid password.  Access to note failed."));
    EXPECT_FALSE(w->titleEditor()->isVisible());

    person.password = QStringLiteral("pw");
    // The menu reaches the same gate as SetFocusToTitleBar. With the right password the title
    // editor appears and no box is added.
    w->mnuTitle_Click();
    EXPECT_TRUE(w->titleEditor()->isVisible());
    EXPECT_EQ(boxes.count(), 1);
}

TEST_F(NoteDialogs, WindowClosedWhileItsDialogIsOpen)
{
    auto p = jotling();
    frmNote* w = window(p);
    QPointer<frmNote> guard(w);
    ModalScript person;
    // Accepts the dialog and then deletes the window that opened it. The handler goes on after the
    // dialog closes with its window gone, so it may not apply the new colour to it, but still has
    // to unload the dialog.
    person.other = [&](QWidget* d) {
        auto* s = qobject_cast<frmSettings*>(d);
        s->mSettings.BackColor = 0x00445566;
        s->mOKPressed = vbTrue;
        delete guard.data();
    };
    w->imgSettings_MouseDown(1, 0, 0, 0);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(frmSettings::ifLoaded(), nullptr);
}

} // namespace
