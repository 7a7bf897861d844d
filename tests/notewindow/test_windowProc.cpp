/*
 * Checks which window messages modForms::WindowProc passes on, and that handlers survive the loss
 * of their window. A fake stack counts the calls that arrive from caption clicks, deactivation,
 * clock changes and an alarm timer. Hooking comes first and unhooking last, with the value that
 * HookWindow stored. The last two tests delete a note window from inside its own message box, and
 * the handler must return without touching it again.
 */
#include "NoteFixture.h"

#include "notewindow/modAlarm.h"
#include "platformgui/Form.h"
#include "platformgui/WindowSystem.h"

#include <QLineEdit>

namespace
{

// Stands in for the note stack: counts the calls the procedure makes by name.
class FakeStack : public pf::Form
{
    Q_OBJECT
public:
    FakeStack() : pf::Form(QStringLiteral("frmNoteStack")) {}
    // Q_INVOKABLE makes these methods callable by name at run time. A changed name would still
    // compile, but the count would stay at 0.
    Q_INVOKABLE void TextLostFocus() { ++commits; }
    Q_INVOKABLE void ResetAlarms() { ++resets; }
    Q_INVOKABLE void AlarmCont(qint32 id) { lastAlarm = id; }
    int commits = 0;
    int resets = 0;
    qint32 lastAlarm = 0;
};

class WindowProc : public NoteFixture
{
};

TEST_F(WindowProc, NoteStackCaptionButtonsCommitItsEdit)
{
    FakeStack stack;
    qint32 prev = 0;
    modForms::HookWindow(&stack, prev);
    EXPECT_NE(prev, 0);
    struct Case {
        qint64 hit;
        int commits;
    };
    for (const Case& c :
         {Case{modForms::HTCAPTION, 1}, Case{modForms::HTSYSMENU, 1},
          Case{modForms::HTMINBUTTON, 1}, Case{20 /* close box */, 0}, Case{10 /* border */, 0}}) {
        // Cleared for each row, so a count of 1 means exactly one commit for that click.
        stack.commits = 0;
        modForms::WindowProc(&stack, modForms::WM_NCLBUTTONDOWN, c.hit, 0);
        EXPECT_EQ(stack.commits, c.commits) << c.hit;
    }
    stack.commits = 0;
    pf::WindowSystem::simulateDeactivation();
    EXPECT_EQ(stack.commits, 1);
    pf::WindowSystem::simulateClockChange();
    EXPECT_EQ(stack.resets, 1);
    // After this the same deactivation must no longer reach the stack, so the count stays at 1.
    modForms::UnhookWindow(&stack, prev);
    pf::WindowSystem::simulateDeactivation();
    EXPECT_EQ(stack.commits, 1);
}

TEST_F(WindowProc, DraggingANoteWindowCommitsNothing)
{
    auto p = jotling();
    frmNote* w = window(p);
    w->lblDisplay_MouseDown(1, 0, 0, 0);
    // The same caption press that commits the stack's edit leaves a note window's edit open.
    modForms::WindowProc(w, modForms::WM_NCLBUTTONDOWN, modForms::HTCAPTION, 0);
    EXPECT_EQ(w->IsEditing, vbTrue);
}

TEST_F(WindowProc, UnknownWindowIsLeftAlone)
{
    QObject stranger;
    EXPECT_EQ(modForms::WindowProc(&stranger, modForms::WM_ACTIVATEAPP, 0, 0), 0);
}

TEST_F(WindowProc, StackAlarmTimerCallsAlarmContWithTheTag)
{
    FakeStack stack;
    // Only the tag is passed, no window, so the procedure has to find the open stack by itself.
    modAlarm::StackAlarmTimerProc(42);
    EXPECT_EQ(stack.lastAlarm, 42);
}

TEST_F(WindowProc, WindowDeletedWhileItsMessageBoxIsOpen)
{
    auto p = jotling();
    frmNote* w = window(p);
    QPointer<frmNote> guard(w);
    pf::MsgBox::Recorder boxes;
    const auto previous = pf::MsgBox::handler();
    // Replaces the answer to the box: the window dies while its handler waits, then OK comes back.
    // The guard is captured by value and turns null by itself.
    pf::MsgBox::setHandler([guard](const pf::MsgBox::Shown&) {
        delete guard.data(); // closed from elsewhere while the box is open
        return int(pf::MsgBox::OK);
    });
    w->mnuTitle_Click();
    // The empty title is what makes the key press below bring up a message box.
    w->titleEditor()->setText(QString());
    qint16 key = 13;
    w->txtTitle_KeyPress(key);
    EXPECT_TRUE(guard.isNull());
    // The handler is shared by the whole program, so the earlier one is put back.
    pf::MsgBox::setHandler(previous);
}

TEST_F(WindowProc, WindowDeletedWhileTheMissingSoundBoxIsOpen)
{
    auto p = jotling();
    p->SoundFileOn = vbTrue;
    p->SoundFile = m_dir.filePath(QStringLiteral("none.wav"));
    p->AlarmOn = vbTrue;
    // Made with new because the message box handler deletes it.
    auto* w = new frmNote();
    w->InitiateNote(p);
    QPointer<frmNote> guard(w);
    pf::MsgBox::Recorder boxes;
    const auto previous = pf::MsgBox::handler();
    pf::MsgBox::setHandler([guard](const pf::MsgBox::Shown&) {
        delete guard.data();
        return int(pf::MsgBox::OK);
    });
    modForms::ApplyNoteState(*p, w);
    EXPECT_TRUE(guard.isNull());
    // The note outlives the window, and its switch must be turned off even though the window is
    // gone.
    EXPECT_EQ(p->SoundFileOn, vbFalse);
    pf::MsgBox::setHandler(previous);
}

} // namespace

#include "test_windowProc.moc"
