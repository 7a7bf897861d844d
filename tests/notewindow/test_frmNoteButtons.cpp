/*
 * Presses the note window's buttons and checks the picture they show, the password gate in front
 * of them and what they open. The tests mostly call the mouse handlers directly, with 1 for the
 * left button and 2 for the right. ModalScript plays the person at the dialogs and records which
 * forms came up with which prompts, while MsgBox::Recorder does so for message boxes. The pause
 * hook looks at a button in the middle of a press, where the test could not otherwise reach. Two
 * tables of member pointers let one test body run over several buttons.
 */
#include "ModalScript.h"
#include "NoteFixture.h"

#include "core/modFileIO.h"
#include "core/modPassword.h"
#include "notestack/frmNoteStack.h"
#include "platform/Shell.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace
{

using Press = void (frmNote::*)(int, int, float, float);

class NoteButtons : public NoteFixture
{
protected:
    // The shell hook keeps help from opening a real page and notes the path instead. Server and
    // address are filled in because the e-mail button shows a message box in place of its dialog
    // when either is empty.
    void SetUp() override
    {
        NoteFixture::SetUp();
        gHelpIndexPath = m_dir.filePath(QStringLiteral("index.html"));
        pf::Shell::setHook([this](const QString& path) {
            opened << path;
            return pf::Shell::Opened;
        });
        gProgramOptions->SMTPServer = QStringLiteral("mail.example.org");
        gProgramOptions->EmailAddress = QStringLiteral("me@example.org");
    }
    // The shell hook captures this fixture, so it must go before the fixture does. The note stack
    // window outlives the test that opened it and is unloaded while the fixture's paths and
    // options are still in force.
    void TearDown() override
    {
        pf::Shell::setHook(nullptr);
        frmNoteStack::unloadInstance();
        NoteFixture::TearDown();
    }

    // Sets both flags the gate looks at. The properties hold a verifier made from the password,
    // not its text.
    static NotePropsPtr readOnly(const QString& password = QStringLiteral("secret"))
    {
        auto p = jotling();
        p->PwdOn = vbTrue;
        p->PwdReadonlyOn = vbTrue;
        p->Pwd = modPassword::MakeVerifier(password);
        return p;
    }

    QStringList opened;
};

// One toolbar button, given by pointers to its handler and its label, so that a loop can apply the
// same row to a fresh window.
struct ToolCase {
    const char* name;
    Press press;
    QLabel* frmNote::*control;
    const char* pressed;  // while the feature is off
    const char* released; // afterwards, the feature still off
    const char* form;     // window opened; "" for none (help)
};

// The picture names hold for a Jotling with alarm and password off. When one of these is on, its
// "down" picture is the resting one and "up" shows during the press.
const ToolCase kTools[] = {
    {"password", &frmNote::imgPassword_MouseDown, &frmNote::imgPassword, "passworddownsmall.gif",
     "passwordupsmall.gif", "frmPwdSettings"},
    {"alarm", &frmNote::imgAlarm_MouseDown, &frmNote::imgAlarm, "alarmdownsmall.gif",
     "alarmupsmall.gif", "frmAlarmSettings"},
    {"settings", &frmNote::imgSettings_MouseDown, &frmNote::imgSettings, "settingsdownsmall.gif",
     "settingsupsmall.gif", "frmSettings"},
    {"send", &frmNote::imgSend_MouseDown, &frmNote::imgSend, "senddownsmall.gif", "sendupsmall.gif",
     "frmSend"},
    {"email", &frmNote::imgEmail_MouseDown, &frmNote::imgEmail, "emaildownsmall.gif",
     "emailupsmall.gif", "frmEmail"},
    {"help", &frmNote::imgHelp_MouseDown, &frmNote::imgHelp, "helpdownsmall.gif", "helpupsmall.gif",
     ""},
};

TEST_F(NoteButtons, LeftPressShowsPressedPictureThroughPauseAndActionThenReleased)
{
    for (const ToolCase& c : kTools) {
        SCOPED_TRACE(c.name);
        auto p = jotling();
        frmNote* w = window(p);
        QLabel* button = w->*c.control;
        QString duringPause, duringDialog;
        // The hook refers to locals of this pass, so it is replaced right after the press, before
        // they go out of scope.
        frmNote::setPauseHook([&] { duringPause = frmNote::pictureOf(button); });
        ModalScript person;
        // Called while the dialog is open, which shows whether the button stays pressed until the
        // dialog has closed.
        person.other = [&](QWidget*) { duringDialog = frmNote::pictureOf(button); };
        opened.clear();
        (w->*c.press)(1, 0, 0, 0);
        frmNote::setPauseHook([] {});
        EXPECT_EQ(duringPause, QLatin1String(c.pressed));
        EXPECT_EQ(frmNote::pictureOf(button), QLatin1String(c.released));
        // Tests the first character: the empty name of the help row is the terminating zero and
        // leads to the other branch, where a shell call is expected instead of a form.
        if (*c.form) {
            EXPECT_EQ(person.forms, QStringList{QLatin1String(c.form)});
            EXPECT_EQ(duringDialog, QLatin1String(c.pressed));
        } else {
            EXPECT_TRUE(person.forms.isEmpty());
            EXPECT_EQ(opened, QStringList{gHelpIndexPath});
        }
    }
}

TEST_F(NoteButtons, RightPressOnlyEndsTheEditAndThePasswordButtonMarks)
{
    for (const ToolCase& c : kTools) {
        SCOPED_TRACE(c.name);
        auto p = jotling();
        frmNote* w = window(p);
        // Starts an edit, so that there is typed text for the right press to bring into the
        // properties.
        w->lblDisplay_MouseDown(1, 0, 0, 0);
        w->editBox()->setPlainText(QStringLiteral("typed"));
        bool paused = false;
        frmNote::setPauseHook([&] { paused = true; });
        ModalScript person;
        (w->*c.press)(2, 0, 0, 0);
        frmNote::setPauseHook([] {});
        EXPECT_EQ(w->IsEditing, vbFalse);
        EXPECT_EQ(p->Data, QStringLiteral("typed"));
        // Cleared once the edit is over, so that the second right press shows only what the button
        // itself does to SaveTag.
        p->SaveTag = 0;
        (w->*c.press)(2, 0, 0, 0);
        EXPECT_EQ(p->SaveTag, QLatin1String(c.name) == QLatin1String("password") ? 1 : 0);
        // The pause belongs to the left press; a right press neither waits nor changes the
        // picture.
        EXPECT_FALSE(paused);
        EXPECT_TRUE(person.forms.isEmpty());
        EXPECT_EQ(frmNote::pictureOf(w->*c.control), QLatin1String(c.released));
    }
}

TEST_F(NoteButtons, AlarmAndPasswordButtonsShowTheOppositeWhilePressedAndTheStateAfter)
{
    auto p = jotling();
    p->AlarmOn = vbTrue;
    // Far enough ahead for the alarm to stay on, so only the presses change its picture.
    p->AlarmDateYear = 2099;
    p->AlarmDateMonth = 1;
    p->AlarmDateDay = 1;
    p->PwdOn = vbTrue;
    p->Pwd = modPassword::MakeVerifier(QStringLiteral("pw"));
    frmNote* w = window(p);
    EXPECT_EQ(frmNote::pictureOf(w->imgAlarm), QStringLiteral("alarmdownsmall.gif"));
    EXPECT_EQ(frmNote::pictureOf(w->imgPassword), QStringLiteral("passworddownsmall.gif"));

    QString alarmPressed, pwdPressed;
    ModalScript person;
    // Runs for whichever dialog is open and reads both buttons. Each value is checked right after
    // its own press, before the next one overwrites it.
    person.other = [&](QWidget*) {
        alarmPressed = frmNote::pictureOf(w->imgAlarm);
        pwdPressed = frmNote::pictureOf(w->imgPassword);
    };
    w->imgAlarm_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(alarmPressed, QStringLiteral("alarmupsmall.gif"));
    EXPECT_EQ(frmNote::pictureOf(w->imgAlarm), QStringLiteral("alarmdownsmall.gif"));
    w->imgPassword_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(pwdPressed, QStringLiteral("passwordupsmall.gif"));
    EXPECT_EQ(frmNote::pictureOf(w->imgPassword), QStringLiteral("passworddownsmall.gif"));

    // The state after the action decides the picture.
    person.other = [&](QWidget*) { p->AlarmOn = vbFalse; };
    // The alarm was on when this press began, so the picture would normally return to "down". The
    // dialog switches the alarm off, and the handler has to read AlarmOn again after it closes.
    w->imgAlarm_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(frmNote::pictureOf(w->imgAlarm), QStringLiteral("alarmupsmall.gif"));
}

struct GateCase {
    const char* name;
    Press press;
    const char* refusal;
    // Whether the Jotling is marked for saving even when the password is refused.
    bool marks;
};

// Help has no row, as it asks for no password.
const GateCase kGates[] = {
    {"password", &frmNote::imgPassword_MouseDown, "Access to Password functions failed.", true},
    {"alarm", &frmNote::imgAlarm_MouseDown, "Access to Alarm functions failed.", true},
    {"settings", &frmNote::imgSettings_MouseDown, "Access to Settings failed.", true},
    {"send", &frmNote::imgSend_MouseDown, "Access to Send functions failed.", false},
    {"email", &frmNote::imgEmail_MouseDown, "Access to E-mail functions failed.", false},
};

TEST_F(NoteButtons, ReadOnlyGateRefusesAWrongPasswordAndOpensNothing)
{
    for (const GateCase& c : kGates) {
        SCOPED_TRACE(c.name);
        auto p = readOnly();
        frmNote* w = window(p);
        // A copy of the whole object. Another pointer to the same properties would follow any
        // change and the comparisons below could not fail.
        const NotePropsPtr before = std::make_shared<clsNoteProps>(*p);
        p->SaveTag = 0;
        ModalScript person;
        person.password = QStringLiteral("Secret"); // letter case counts
        pf::MsgBox::Recorder boxes;
        (w->*c.press)(1, 0, 0, 0);
        // The password prompt is the one form that came up: after a refusal the button's own
        // dialog must not follow.
        EXPECT_EQ(person.forms, QStringList{QStringLiteral("frmEnterPwd")});
        EXPECT_EQ(person.prompts, QStringList{QStringLiteral("This Jotling is Read-only.")});
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.shown()[0].prompt, QLatin1String(c.refusal));
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Access failed"));
        EXPECT_EQ(boxes.shown()[0].style, int(pf::MsgBox::OKOnly));
        // Send and e-mail leave SaveTag at 0 here; the other three set it although nothing was
        // changed.
        EXPECT_EQ(p->SaveTag, c.marks ? 1 : 0);
        EXPECT_EQ(p->Pwd, before->Pwd);
        EXPECT_EQ(p->AlarmOn, before->AlarmOn);
        EXPECT_EQ(frmNote::pictureOf(w->imgAlarm), QStringLiteral("alarmupsmall.gif"));
    }
}

TEST_F(NoteButtons, ReadOnlyGatePassesTheRightPasswordOrCancelOnAnEmptyPwd)
{
    for (const GateCase& c : kGates) {
        SCOPED_TRACE(c.name);
        auto p = readOnly();
        frmNote* w = window(p);
        ModalScript person;
        person.password = QStringLiteral("secret");
        pf::MsgBox::Recorder boxes;
        (w->*c.press)(1, 0, 0, 0);
        // Stops the test on a wrong count, since both entries are read by index below. The prompt
        // comes first, the button's own dialog second.
        ASSERT_EQ(person.forms.size(), 2);
        EXPECT_EQ(person.forms[0], QStringLiteral("frmEnterPwd"));
        EXPECT_NE(person.forms[1], QStringLiteral("frmEnterPwd"));
        EXPECT_EQ(boxes.count(), 0);
    }
    // A read-only flag over an empty stored password lets Cancel through.
    auto p = readOnly();
    p->Pwd.clear();
    frmNote* w = window(p);
    // This person is given no password, which means Cancel at the prompt.
    ModalScript person;
    w->imgSettings_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(person.forms,
              (QStringList{QStringLiteral("frmEnterPwd"), QStringLiteral("frmSettings")}));
}

TEST_F(NoteButtons, GateAsksOnlyWhenBothPasswordAndReadOnlyAreOn)
{
    struct Flags {
        VBBool pwd, readOnly;
    };
    // One flag at a time; the tests above have both on. A password is stored in either case, so
    // the flags alone decide whether the prompt appears.
    for (const Flags f : {Flags{vbTrue, vbFalse}, Flags{vbFalse, vbTrue}}) {
        auto p = jotling();
        p->PwdOn = f.pwd;
        p->PwdReadonlyOn = f.readOnly;
        p->Pwd = modPassword::MakeVerifier(QStringLiteral("x"));
        frmNote* w = window(p);
        for (const GateCase& c : kGates) {
            SCOPED_TRACE(c.name);
            ModalScript person;
            (w->*c.press)(1, 0, 0, 0);
            EXPECT_EQ(person.count(QStringLiteral("frmEnterPwd")), 0);
            EXPECT_EQ(person.forms.size(), 1);
        }
    }
}

TEST_F(NoteButtons, HelpOnAReadOnlyJotlingAsksNothing)
{
    frmNote* w = window(readOnly());
    ModalScript person;
    // The page opens straight away although the Jotling is read-only, since help shows nothing of
    // the Jotling and changes nothing in it.
    w->imgHelp_MouseDown(1, 0, 0, 0);
    EXPECT_TRUE(person.forms.isEmpty());
    EXPECT_EQ(opened, QStringList{gHelpIndexPath});
}

TEST_F(NoteButtons, ExitButtonMovesToTheStackBehindTheGate)
{
    auto p = readOnly();
    p->Tag = 5;
    frmNote* w = window(p);
    QPointer<frmNote> guard(w);
    ModalScript person;
    person.password = QStringLiteral("wrong");
    pf::MsgBox::Recorder boxes;
    QString pressed;
    frmNote::setPauseHook([&] { pressed = frmNote::pictureOf(w->imgExit); });
    // Press, release and click are separate events. The first two only change the picture; the
    // move and its password prompt belong to the click.
    w->imgExit_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(pressed, QStringLiteral("closeactive.gif"));
    w->imgExit_MouseUp(1, 0, 0, 0);
    EXPECT_EQ(frmNote::pictureOf(w->imgExit), QStringLiteral("closeup.gif"));
    w->imgExit_Click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt,
              QStringLiteral("Invalid authentication.  Jotling minimization failed."));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Minimization failed"));
    EXPECT_EQ(p->NoteStackOn, vbFalse);
    ASSERT_FALSE(guard.isNull());
    // After the refusal the window must still be there and not be on its way out, as the second
    // try uses it again.
    EXPECT_FALSE(w->isUnloading());

    person.password = QStringLiteral("secret");
    // The count is shared by the whole program, so it is put back right after the click for the
    // tests that follow.
    const qint32 made = gNoteCount;
    gNoteCount = 100; // a move is never refused
    w->imgExit_Click();
    gNoteCount = made;
    EXPECT_TRUE(w->isUnloading());
    EXPECT_EQ(p->NoteStackOn, vbTrue);
    // The Jotling keeps its number on the way to the stack and is marked for saving, because
    // NoteStackOn has changed.
    EXPECT_EQ(p->Tag, 5);
    EXPECT_EQ(p->SaveTag, 1);
    ASSERT_NE(frmNoteStack::ifLoaded(), nullptr);
    // Still the one box of the failed try: the move itself asks and reports nothing.
    EXPECT_EQ(boxes.count(), 1);
}

TEST_F(NoteButtons, MinusButtonConfirmsNamesAndDeletesBehindTheGate)
{
    auto p = readOnly();
    p->Tag = 12; // an untitled Jotling shows its number
    frmNote* w = window(p);
    ASSERT_EQ(p->TempTitle, QStringLiteral("12"));
    // Puts a record into the data file first. Without it gDataNoteCount would be 0 from the start
    // and the last check would show nothing.
    p->SaveTag = 1;
    w->SaveThisNote();
    ASSERT_EQ(p->SaveTag, 0);
    ModalScript person;
    person.password = QStringLiteral("secret");

    w->imgMinimize_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(frmNote::pictureOf(w->imgMinimize), QStringLiteral("closeactive.gif"));
    // Button 2 here: the picture goes back up whichever button is released.
    w->imgMinimize_MouseUp(2, 0, 0, 0);
    EXPECT_EQ(frmNote::pictureOf(w->imgMinimize), QStringLiteral("minimizeup.gif"));

    {
        pf::MsgBox::Recorder cancel({pf::MsgBox::Cancel});
        w->imgMinimize_Click();
        ASSERT_EQ(cancel.count(), 1);
        EXPECT_EQ(cancel.shown()[0].prompt, QStringLiteral("Delete note '12' ?"));
        EXPECT_EQ(cancel.shown()[0].title, QStringLiteral("Note Deletion"));
        EXPECT_EQ(cancel.shown()[0].style, int(pf::MsgBox::OKCancel));
        EXPECT_FALSE(w->isUnloading());
        // The confirmation comes before the gate, so whoever cancels is never asked for a
        // password.
        EXPECT_TRUE(person.forms.isEmpty());
    }
    pf::MsgBox::Recorder ok({pf::MsgBox::OK});
    // The menu command takes the same path as the button: question, password, removal.
    w->mnuDelete_Click();
    EXPECT_EQ(person.forms, QStringList{QStringLiteral("frmEnterPwd")});
    EXPECT_TRUE(w->isUnloading());
    EXPECT_EQ(ok.count(), 1);
    EXPECT_EQ(gDataNoteCount, 0); // its record left the data file
}

TEST_F(NoteButtons, DeletionRefusedWrongPasswordOrLocked)
{
    auto p = readOnly();
    // Too long for the question, so the title must come out shortened with three dots inside the
    // quotes.
    p->TitleBarTitle = QString(80, QLatin1Char('W'));
    frmNote* w = window(p);
    ModalScript person;
    person.password = QStringLiteral("nope");
    pf::MsgBox::Recorder boxes({pf::MsgBox::OK});
    w->imgMinimize_Click();
    // Two boxes: the question, answered with OK, and then the refusal after the wrong password.
    ASSERT_EQ(boxes.count(), 2);
    const QString q = boxes.shown()[0].prompt;
    EXPECT_TRUE(q.startsWith(QStringLiteral("Delete note 'WW")));
    EXPECT_TRUE(q.endsWith(QStringLiteral("...' ?")));
    EXPECT_EQ(boxes.shown()[1].prompt,
              QStringLiteral("Invalid authentication.  Jotling deletion failed."));
    EXPECT_EQ(boxes.shown()[1].title, QStringLiteral("Deletion failed"));
    EXPECT_FALSE(w->isUnloading());

    boxes.clear();
    person.forms.clear();
    // The recorder was emptied, so the second question needs an answer of its own.
    boxes.answer(pf::MsgBox::OK);
    w->lockform();
    w->imgMinimize_Click();
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.shown()[1].prompt,
              QStringLiteral("You cannot delete a Jotling that is locked."));
    EXPECT_EQ(boxes.shown()[1].title, QStringLiteral("Deletion Error"));
    EXPECT_EQ(boxes.shown()[1].icon(), int(pf::MsgBox::Critical));
    // A locked Jotling is turned down before the gate, so no password is asked for.
    EXPECT_TRUE(person.forms.isEmpty());
    EXPECT_FALSE(w->isUnloading());
}

TEST_F(NoteButtons, WindowClosedDuringThePauseStopsThePress)
{
    auto p = jotling();
    frmNote* w = window(p);
    QPointer<frmNote> guard(w);
    // Deletes the window while its own handler is waiting. When the pause ends the handler has to
    // notice this before it touches a member, opens a dialog or marks the Jotling. The properties
    // survive, as the test holds them too.
    frmNote::setPauseHook([&] { delete guard.data(); });
    ModalScript person;
    p->SaveTag = 0;
    w->imgSettings_MouseDown(1, 0, 0, 0);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(person.forms.isEmpty());
    EXPECT_EQ(p->SaveTag, 0);
}

TEST_F(NoteButtons, RealMousePressesReachTheButtons)
{
    auto p = jotling();
    frmNote* w = window(p);
    // Sends the event to the label itself, so the route from a real press to the handler is
    // covered. sendEvent returns only after delivery, and the checks can follow at once.
    auto press = [](QWidget* target, Qt::MouseButton b) {
        const QPointF at(2, 2);
        QMouseEvent e(QEvent::MouseButtonPress, at, target->mapToGlobal(at), b, b, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    };
    ModalScript person;
    press(w->imgSettings, Qt::LeftButton);
    EXPECT_EQ(person.forms, QStringList{QStringLiteral("frmSettings")});
    p->SaveTag = 0;
    press(w->imgPassword, Qt::RightButton);
    // Only the password button marks on a right press, so a 1 shows that both the label and the
    // mouse button were passed on correctly.
    EXPECT_EQ(p->SaveTag, 1);
    EXPECT_EQ(person.forms.size(), 1);
    press(w->imgHelp, Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1);
}

} // namespace
