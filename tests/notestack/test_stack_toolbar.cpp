// The five per-Jotling buttons, Help, the read-only gate and the dialogs they open.
#include "StackActionsFixture.h"

#include "notedialogs/frmAlarmSettings.h"
#include "notedialogs/frmPwdSettings.h"
#include "notedialogs/frmSettings.h"
#include "platform/Timers.h"
#include "platformgui/Color.h"

#include <QFrame>
#include <ostream>

namespace
{

// Presses the stack's toolbar buttons through their mouse handlers and checks what the person
// would see: label colours, pauses, message boxes and dialogs. A table row describes one
// per-Jotling button, and the parameterised suite runs its shared rules on each row: the lock test
// first, then the read-only password, then the dialog. The remaining tests cover what is special
// to one action, such as taking over dialog values or building a caption. The person hook plays
// the user inside a dialog, and onPause looks in while a button is held down, so both must be set
// before the press.
struct ButtonCase {
    // Also ends the test's name, so it must be unique and free of spaces and punctuation.
    const char* name;
    // Pointers to members need no window when the table is built; the fixture applies them to the
    // current stack with ->*.
    void (frmNoteStack::*press)(int);
    QLabel* frmNoteStack::*img;
    const char* dialog; // the window the action opens
    // The prompt of the box that follows a wrong password at the read-only gate.
    const char* failure;
    bool marks; // every press past the lock test marks the Jotling
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ButtonCase& c, std::ostream* os)
{
    *os << c.name;
}

const ButtonCase kButtons[] = {
    {"Alarm", &frmNoteStack::imgAlarm_MouseDown, &frmNoteStack::imgAlarm, "frmAlarmSettings",
     "Access to Alarm functions failed.", true},
    {"Password", &frmNoteStack::imgPassword_MouseDown, &frmNoteStack::imgPassword, "frmPwdSettings",
     "Access to Password functions failed.", true},
    {"Settings", &frmNoteStack::imgSettings_MouseDown, &frmNoteStack::imgSettings, "frmSettings",
     "Access to Settings failed.", false},
    {"Send", &frmNoteStack::imgSend_MouseDown, &frmNoteStack::imgSend, "frmSend",
     "Access to Send functions failed.", false},
    {"Email", &frmNoteStack::imgEmail_MouseDown, &frmNoteStack::imgEmail, "frmEmail",
     "Access to E-mail functions failed.", false},
};

} // namespace

// Takes its hooks and lists from StackActions and adds the table row, so that press and img reach
// the handler and label of the button under test.
class StackButtons : public StackActions, public ::testing::WithParamInterface<ButtonCase>
{
protected:
    void SetUp() override
    {
        StackActions::SetUp();
        // Without a server name the Email button shows a message instead of its dialog, so the
        // shared tests need these settings for the Email row.
        gProgramOptions->SMTPServer = "mail.example.org";
        gProgramOptions->EmailAddress = "me@example.org";
    }
    void press(int button) { (st->*GetParam().press)(button); }
    QLabel* img() { return st->*GetParam().img; }
};

TEST_P(StackButtons, EmptyStackOnlyAnimatesALeftPress)
{
    QList<QColor> during;
    // Reads the colour in the middle of the press, because the label is green again by the time
    // the handler returns.
    onPause = [&](float) { during.append(colourOf(img())); };
    press(Qt::RightButton);
    EXPECT_TRUE(pauses.isEmpty());
    press(Qt::LeftButton);
    EXPECT_EQ(pauses, QList<float>{0.2f});
    EXPECT_EQ(during, QList<QColor>{QColor(Qt::red)});
    EXPECT_EQ(colourOf(img()), QColor(Qt::green));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(boxes.count(), 0);
}

TEST_P(StackButtons, LockedJotlingIsRefusedForEveryButton)
{
    auto p = protectedNote(1, "locked", false);
    add(p);
    NoteStackProbe::setLocked(st, true, 0);
    // Cleared after the set-up, so that a mark found at the end could only come from the presses.
    p->SaveTag = 0;
    for (int button : {int(Qt::LeftButton), int(Qt::RightButton), int(Qt::MiddleButton)}) {
        // Emptied on each pass, so a count of 1 shows that this very button was refused, and
        // refused once.
        boxes.clear();
        press(button);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.shown()[0].prompt, "Sorry, this is a locked jotling.");
        EXPECT_EQ(boxes.shown()[0].title, "Locked");
        EXPECT_EQ(boxes.shown()[0].icon(), pf::MsgBox::Critical);
    }
    // The refusal comes before the animation, the mark and any dialog, even for Alarm and
    // Password, which mark on other presses.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(pauses.isEmpty());
    EXPECT_EQ(p->SaveTag, 0);
}

TEST_P(StackButtons, OtherButtonsOpenNothingAndMarkOnlyAlarmAndPassword)
{
    auto p = makeNote(1, "plain");
    add(p);
    p->SaveTag = 0;
    const QColor before = colourOf(img());
    press(Qt::RightButton);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(pauses.isEmpty());
    EXPECT_EQ(colourOf(img()), before);
    // For Alarm and Password the mark is set before the mouse button is looked at, so a right
    // press that opens nothing still causes a later save.
    EXPECT_EQ(p->SaveTag, GetParam().marks ? 1 : 0);
}

TEST_P(StackButtons, ReadOnlyGateRefusesAWrongPasswordAndOpensNoDialog)
{
    auto p = protectedNote(1, "guarded", true);
    add(p);
    p->SaveTag = 0;
    // Letter case counts.
    person = [](QWidget* w) { typePassword(w, "secret"); };
    press(Qt::LeftButton);
    // The prompt appears once: a wrong entry leads straight to the failure box, with no second
    // try.
    EXPECT_EQ(shown, QStringList{"frmEnterPwd"});
    EXPECT_EQ(promptTexts, QStringList{"This Jotling is Read-only."});
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, GetParam().failure);
    EXPECT_EQ(boxes.shown()[0].title, "Access failed");
    EXPECT_EQ(boxes.shown()[0].style, pf::MsgBox::OKOnly);
    // Alarm and Password have marked the Jotling by now although access was refused; the other
    // three leave it alone.
    EXPECT_EQ(p->SaveTag, GetParam().marks ? 1 : 0);
    EXPECT_FALSE(frmEnterPwd::ifLoaded());
}

TEST_P(StackButtons, RightPasswordOpensTheAction)
{
    auto p = protectedNote(1, "guarded", true);
    add(p);
    person = [](QWidget* w) { typePassword(w, "Secret"); };
    press(Qt::LeftButton);
    // The order matters: the prompt has to come before the action's own window.
    EXPECT_EQ(shown, (QStringList{"frmEnterPwd", GetParam().dialog}));
    EXPECT_EQ(boxes.count(), 0);
}

TEST_P(StackButtons, ReadOnlyWithoutPasswordOnAsksNothing)
{
    auto p = makeNote(1, "open");
    // The read-only flag alone does not ask for anything; the gate also needs the password to be
    // switched on.
    p->PwdReadonlyOn = vbTrue;
    add(p);
    press(Qt::LeftButton);
    EXPECT_EQ(shown, QStringList{GetParam().dialog});
}

TEST_P(StackButtons, AJotlingLeavingDuringThePressEndsIt)
{
    add(makeNote(1, "stays"));
    // Added last, so it is the tab in front and the one the press is aimed at.
    auto p = dueNote(2, "rings");
    add(p);
    onPause = [&](float) {
        onPause = nullptr;
        pf::Timers::fire(st, 2);
    };
    press(Qt::LeftButton);
    // The target left during the pause, so the press has to stop there. Going on would open the
    // dialog for the Jotling that moved into its place.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(tagsInTabOrder(), QList<qint32>{1});
    EXPECT_EQ(st->notePropsAt(0)->SaveTag, 1); // untouched: it was marked already
    st->notePropsAt(0)->SaveTag = 0;
    EXPECT_EQ(desktopNotes().size(), 1);
}

// Runs the seven shared tests once for each of the five rows, 35 in all, and ends each test name
// with the button's name.
INSTANTIATE_TEST_SUITE_P(Buttons, StackButtons, ::testing::ValuesIn(kButtons),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StackActions, AlarmButtonShowsTheOppositeWhilePressedThenTheNewState)
{
    auto p = makeNote(1, "a");
    p->AlarmOn = vbTrue;
    // A date this far ahead keeps the alarm armed without coming due during the test.
    p->AlarmDateYear = 2999;
    p->AlarmDateMonth = 1;
    p->AlarmDateDay = 1;
    add(p);
    ASSERT_EQ(colourOf(st->imgAlarm), QColor(Qt::red));
    QColor during;
    onPause = [&](float) { during = colourOf(st->imgAlarm); };
    // The dialog switches the alarm off.
    person = [](QWidget* w) {
        if (auto* f = qobject_cast<frmAlarmSettings*>(w)) {
            // The dialog works on its own mAlarm; the values reach the Jotling after it closes,
            // and only because mOKPressed is set.
            f->mAlarm.AlarmOn = vbFalse;
            f->mOKPressed = vbTrue;
        }
    };
    p->SaveTag = 0;
    st->imgAlarm_MouseDown(Qt::LeftButton);
    // Red means on and green means off, so an alarm that is on shows green while the button is
    // held.
    EXPECT_EQ(during, QColor(Qt::green));
    EXPECT_EQ(p->AlarmOn, vbFalse);
    EXPECT_FALSE(pf::Timers::isActive(st, 1));
    EXPECT_EQ(colourOf(st->imgAlarm), QColor(Qt::green));
    EXPECT_EQ(p->SaveTag, 1);
    EXPECT_FALSE(frmAlarmSettings::ifLoaded());
}

TEST_F(StackActions, AlarmSetInTheDialogArmsTheJotlingsTimer)
{
    // Tag 5 on the first tab tells the two numbers apart: timer 5 being active below shows that
    // timers go by tag, not by tab index.
    auto p = makeNote(5, "a");
    add(p);
    person = [](QWidget* w) {
        if (auto* f = qobject_cast<frmAlarmSettings*>(w)) {
            f->mAlarm.AlarmOn = vbTrue;
            f->mAlarm.AlarmDateYear = 2999;
            f->mAlarm.AlarmDateMonth = 6;
            f->mAlarm.AlarmDateDay = 1;
            f->mOKPressed = vbTrue;
        }
    };
    st->imgAlarm_MouseDown(Qt::LeftButton);
    EXPECT_EQ(shown, QStringList{"frmAlarmSettings"});
    EXPECT_EQ(captions, QStringList{"This note's alarm settings"});
    EXPECT_EQ(p->AlarmOn, vbTrue);
    EXPECT_TRUE(pf::Timers::isActive(st, 5));
    EXPECT_EQ(colourOf(st->imgAlarm), QColor(Qt::red));
}

TEST_F(StackActions, PasswordButtonShowsTheOppositeWhilePressedAndMarksAfterCancel)
{
    auto p = protectedNote(1, "a", false);
    add(p);
    ASSERT_EQ(colourOf(st->imgPassword), QColor(Qt::red));
    QColor during;
    onPause = [&](float) { during = colourOf(st->imgPassword); };
    person = [](QWidget* w) {
        if (auto* f = qobject_cast<frmPwdSettings*>(w))
            f->CancelButton_Click();
    };
    p->SaveTag = 0;
    // Kept for comparison, since a cancelled dialog must leave the password as it was.
    const QString pwd = p->Pwd;
    st->imgPassword_MouseDown(Qt::LeftButton);
    EXPECT_EQ(shown, QStringList{"frmPwdSettings"});
    EXPECT_EQ(captions, QStringList{"Password Settings"});
    EXPECT_EQ(during, QColor(Qt::green));
    EXPECT_EQ(colourOf(st->imgPassword), QColor(Qt::red));
    EXPECT_EQ(p->PwdOn, vbTrue);
    EXPECT_EQ(p->Pwd, pwd);
    // Cancel changes no value, yet the press itself has already marked the Jotling.
    EXPECT_EQ(p->SaveTag, 1);
    EXPECT_FALSE(frmPwdSettings::ifLoaded());
}

TEST_F(StackActions, SettingsCancelledStillReappliesAndMarks)
{
    auto p = makeNote(1, "a");
    p->BackColor = 0x000000FF;
    add(p);
    p->SaveTag = 0;
    // Changed behind the tab's back: the re-apply after the dialog shows it.
    p->BackColor = 0x0000FF00;
    // A copy of the whole record, because p is the very object the action could change.
    const auto before = *p;
    st->imgSettings_MouseDown(Qt::LeftButton);
    EXPECT_EQ(shown, QStringList{"frmSettings"});
    EXPECT_EQ(p->Data, before.Data);
    EXPECT_EQ(p->FontName, before.FontName);
    // The table has Settings as not marking on a mere press; here the mark comes with the re-apply
    // after the dialog, even when that was cancelled.
    EXPECT_EQ(p->SaveTag, 1);
    EXPECT_EQ(st->fraDisplay[0]->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_FALSE(frmSettings::ifLoaded());
}

TEST_F(StackActions, SettingsOkChangesOnlyItsOwnJotling)
{
    auto other = makeNote(1, "other");
    add(other);
    auto p = makeNote(2, "mine");
    add(p);
    person = [](QWidget* w) {
        if (auto* f = qobject_cast<frmSettings*>(w)) {
            f->mSettings.BackColor = 0x00123456;
            f->mOKPressed = vbTrue;
        }
    };
    st->imgSettings_MouseDown(Qt::LeftButton);
    EXPECT_EQ(p->BackColor, 0x00123456);
    // Still the background that makeNote gives, so the dialog's colour went to the front Jotling
    // alone.
    EXPECT_EQ(other->BackColor, 0x00C0FFFF);
}

TEST_F(StackActions, AlarmDueDuringTheSettingsDialogDropsTheDialogsValues)
{
    auto other = makeNote(1, "other");
    add(other);
    auto p = dueNote(2, "rings");
    add(p);
    other->SaveTag = 0;
    person = [this](QWidget* w) {
        if (auto* f = qobject_cast<frmSettings*>(w)) {
            // The alarm takes the Jotling to the desktop while its dialog is still open. The OK
            // that follows then has no owner on the stack.
            pf::Timers::fire(st, 2);
            f->mSettings.BackColor = 0x00123456;
            f->mOKPressed = vbTrue;
        }
    };
    st->imgSettings_MouseDown(Qt::LeftButton);
    EXPECT_EQ(tagsInTabOrder(), QList<qint32>{1});
    ASSERT_EQ(desktopNotes().size(), 1);
    EXPECT_EQ(desktopNotes()[0]->GetThisNoteProps()->BackColor, 0x00C0FFFF);
    // The remaining Jotling now has the front place. Writing the dialog's values by position would
    // recolour it, so its colour, mark and display are all checked.
    EXPECT_EQ(other->BackColor, 0x00C0FFFF);
    EXPECT_EQ(other->SaveTag, 0);
    EXPECT_EQ(st->fraDisplay[0]->palette().color(QPalette::Window),
              pf::Color::toQColor(0x00C0FFFF));
}

TEST_F(StackActions, CaptionsNameTheJotlingFittedToAThirdOfTheWindow)
{
    struct Case {
        const char* title;
        qint32 tag;
        bool cut;
    };
    const Case cases[] = {
        {"Short", 1, false},
        {"", 22, false},
        {"A very very long title that cannot possibly fit a third of any window", 3, true}};
    gProgramOptions->SMTPServer = "mail.example.org";
    gProgramOptions->EmailAddress = "me@example.org";
    for (const Case& c : cases) {
        captions.clear();
        add(makeNote(c.tag, c.title));
        st->imgSettings_MouseDown(Qt::LeftButton);
        st->imgSend_MouseDown(Qt::LeftButton);
        st->imgEmail_MouseDown(Qt::LeftButton);
        // An untitled Jotling is named by its tag, so the second case expects 22 between the
        // quotes.
        const QString name = *c.title ? QString(c.title) : QString::number(c.tag);
        ASSERT_EQ(captions.size(), 3) << c.title;
        const QString prefixes[] = {"Settings for '", "Sending note '", "E-mail note '"};
        for (int k = 0; k < 3; ++k) {
            const QString cap = captions[k];
            EXPECT_TRUE(cap.startsWith(prefixes[k])) << cap.toStdString();
            EXPECT_TRUE(cap.endsWith("' - Razozodi")) << cap.toStdString();
            // Cuts out the name between the prefix and the 12 closing characters. For "Short"
            // under Settings the caption has 31 characters, the prefix takes 14, and 31 - 14 - 12
            // leaves 5.
            const QString inner = cap.mid(prefixes[k].size(), cap.size() - prefixes[k].size() - 12);
            if (c.cut) {
                EXPECT_TRUE(inner.endsWith("...")) << cap.toStdString();
                // Without its three dots a shortened name must still be the beginning of the full
                // title.
                EXPECT_TRUE(name.startsWith(inner.chopped(3))) << cap.toStdString();
            } else {
                EXPECT_EQ(inner, name);
            }
        }
    }
}

TEST_F(StackActions, EmailWithoutServerShowsOnlyTheSettingsMessage)
{
    add(makeNote(1, "a"));
    // The address is given so that the server name is the one thing missing.
    gProgramOptions->EmailAddress = "me@example.org";
    st->imgEmail_MouseDown(Qt::LeftButton);
    EXPECT_TRUE(shown.isEmpty());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "No Server Name");
    EXPECT_EQ(colourOf(st->imgEmail), QColor(Qt::green));
}

TEST_F(StackActions, HelpWorksOnAnEmptyStackAndOnALockedJotling)
{
    gHelpIndexPath = "/opt/razozodi/help/index.html";
    st->imgHelp_MouseDown(Qt::RightButton);
    EXPECT_TRUE(opened.isEmpty());
    st->imgHelp_MouseDown(Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1);
    auto p = protectedNote(1, "locked", false);
    add(p);
    // Help has no lock test, so the locked Jotling must not bring up the refusal the other buttons
    // give.
    NoteStackProbe::setLocked(st, true, 0);
    NoteStackProbe::setMenuShown(st, 0);
    st->imgHelp_MouseDown(Qt::RightButton);
    // A right press opens no help but still puts the menu away.
    EXPECT_FALSE(st->isMenuShown(0));
    st->imgHelp_MouseDown(Qt::LeftButton);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(colourOf(st->imgHelp), QColor(Qt::green));
}
