// What the note stack's event filter does with each control's events: which
// ones it keeps for itself, which reach the control, and what makes a click.
#include "StackActionsFixture.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace
{

// Hands made-up events straight to the stack's event filter and reads its answer: true means the
// filter kept the event, false means it would go on to the control. The events are not delivered
// to the controls, so whatever changes is the filter's own doing. One test tabulates the mouse
// events per control, one covers focus and keys, and one pins down which press and release pairs
// count as a click. While a test runs, popup menus are answered by a hook, so none waits for a
// user.
class StackRouting : public StackActions
{
protected:
    void SetUp() override
    {
        // The base sets up first and is torn down last, so the hook lives entirely within the life
        // of the stack it serves.
        StackActions::SetUp();
        m_menus = std::make_unique<pf::PopupMenu::ScopedHook>(
            [](QMenu*, const QPoint&) -> QAction* { return nullptr; });
    }
    void TearDown() override
    {
        m_menus.reset();
        StackActions::TearDown();
    }

    bool filter(QObject* control, QEvent* e)
    {
        // The call goes through QObject, where eventFilter is public, and still reaches the
        // stack's override because it is virtual.
        return static_cast<QObject*>(st)->eventFilter(control, e);
    }

    bool mouse(QWidget* control, QEvent::Type type, Qt::MouseButton b, QPointF at = {2, 2})
    {
        // Qt reports the buttons still down after the event, so a release no longer includes its
        // own button.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : b;
        QMouseEvent e(type, at, control->mapToGlobal(at), b, held, Qt::NoModifier);
        return filter(control, &e);
    }

private:
    // Nobody chooses from a popup menu.
    std::unique_ptr<pf::PopupMenu::ScopedHook> m_menus;
};

// The filter's expected answer for each kind of mouse event, true where the event is kept from the
// control.
struct Kept {
    bool press, release, dblClick, move;
};

TEST_F(StackRouting, EachControlKeepsItsOwnMouseEvents)
{
    // The display and text controls belong to a Jotling, so one must exist before index 0 is worth
    // testing.
    st->imgAdd_Click();
    ASSERT_FALSE(st->isStackEmpty());
    // Double clicks and moves are let through even by controls that act as buttons.
    const Kept buttons{true, true, false, false};
    const Kept pressOnly{true, false, false, false};
    const Kept none{false, false, false, false};
    // The pointers are collected once, so no event in the loop may add or remove a Jotling.
    const std::vector<std::tuple<const char*, QWidget*, Kept>> controls = {
        {"imgAlarm", st->imgAlarm, buttons},
        {"imgPassword", st->imgPassword, buttons},
        {"imgSettings", st->imgSettings, buttons},
        {"imgSend", st->imgSend, buttons},
        {"imgEmail", st->imgEmail, buttons},
        {"imgHelp", st->imgHelp, buttons},
        {"imgMenu", st->imgMenu, buttons},
        {"lblTitle", st->lblTitle, buttons},
        {"imgAdd", st->imgAdd, buttons},
        {"imgDelete", st->imgDelete, buttons},
        {"imgToDesktop", st->imgToDesktop, buttons},
        {"lblPassword", st->lblPassword, buttons},
        {"lblEdit", st->lblEdit, buttons},
        {"imgExit", st->imgExit, buttons},
        {"lblDisplay", st->lblDisplay[0], pressOnly},
        {"imgDisplay", st->imgDisplay[0], pressOnly},
        {"txtText", st->txtText[0], none},
        {"txtTitle", st->txtTitle, none},
        {"imgResize", st->imgResize, none},
        {"fraToolBar", st->fraToolBar, none},
        // Last: its press hides the window.
        {"imgHide", st->imgHide, pressOnly},
    };
    for (const auto& [name, control, kept] : controls) {
        SCOPED_TRACE(name);
        // Stops before the helper uses the control to map the position.
        ASSERT_NE(control, nullptr);
        // The middle button, which no control acts on.
        EXPECT_EQ(mouse(control, QEvent::MouseButtonPress, Qt::MiddleButton), kept.press);
        // Follows a press on the same control, which with the left button would be a complete
        // click and would set off the control's action.
        EXPECT_EQ(mouse(control, QEvent::MouseButtonRelease, Qt::MiddleButton), kept.release);
        EXPECT_EQ(mouse(control, QEvent::MouseButtonDblClick, Qt::MiddleButton), kept.dblClick);
        EXPECT_EQ(mouse(control, QEvent::MouseMove, Qt::NoButton), kept.move);
    }
}

TEST_F(StackRouting, FocusReachesTheControlsAndAnEnterInTheTitleBoxIsKept)
{
    st->imgAdd_Click();
    ASSERT_FALSE(st->isStackEmpty());
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    for (QObject* control :
         {static_cast<QObject*>(st->txtText[0]), static_cast<QObject*>(st->txtTitle),
          static_cast<QObject*>(st->imgAdd)}) {
        EXPECT_FALSE(filter(control, &in));
        EXPECT_FALSE(filter(control, &out));
        // An ordinary letter has to pass, or nothing could be typed into the boxes.
        EXPECT_FALSE(filter(control, &letter));
    }
    // Opens the title box for the selected Jotling, so that Enter has an edit to finish.
    st->mnuTitle_Click();
    st->txtTitle->setText("Typed");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    // Enter is kept because it ends the edit: the typed title goes to the Jotling instead of the
    // key going to the box.
    EXPECT_TRUE(filter(st->txtTitle, &enter));
    EXPECT_EQ(st->notePropsAt(0)->TitleBarTitle, "Typed");
}

TEST_F(StackRouting, AClickIsALeftPressAndReleaseInsideTheSameControl)
{
    struct Case {
        const char* name;
        // A pointer to member, so the table can name a control without needing the stack object;
        // it is resolved against st in the loop.
        QLabel* frmNoteStack::*pressOn; // nullptr: no press first
        Qt::MouseButton button;
        QPointF releaseAt;
        bool adds;
    };
    const Case cases[] = {
        {"left inside", &frmNoteStack::imgAdd, Qt::LeftButton, {2, 2}, true},
        {"released outside", &frmNoteStack::imgAdd, Qt::LeftButton, {-5, 2}, false},
        {"right button", &frmNoteStack::imgAdd, Qt::RightButton, {2, 2}, false},
        {"pressed elsewhere", &frmNoteStack::imgToDesktop, Qt::LeftButton, {2, 2}, false},
        {"no press", nullptr, Qt::LeftButton, {2, 2}, false},
    };
    st->imgAdd_Click();
    ASSERT_FALSE(st->isStackEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, because a case that adds leaves its Jotling in the stack.
        const int before = st->noteCount();
        if (c.pressOn)
            EXPECT_TRUE(mouse(st->*c.pressOn, QEvent::MouseButtonPress, c.button));
        // The release is kept whether or not it completes a click; the count alone tells the two
        // apart.
        EXPECT_TRUE(mouse(st->imgAdd, QEvent::MouseButtonRelease, c.button, c.releaseAt));
        EXPECT_EQ(st->noteCount(), before + (c.adds ? 1 : 0));
    }
    // A double click's second press is no press: one click only.
    const int before = st->noteCount();
    mouse(st->imgAdd, QEvent::MouseButtonPress, Qt::LeftButton);
    mouse(st->imgAdd, QEvent::MouseButtonRelease, Qt::LeftButton);
    // Qt sends a double click in place of the second press, so the release after it stands alone,
    // like the "no press" case, and adds nothing.
    mouse(st->imgAdd, QEvent::MouseButtonDblClick, Qt::LeftButton);
    mouse(st->imgAdd, QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_EQ(st->noteCount(), before + 1);
}

} // namespace
