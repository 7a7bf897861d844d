/*
 * Plays right and left clicks on a note window's icon and text, and checks which popup opens, how
 * its items are marked and enabled, and what a chosen item does. MenuScript stands in for the real
 * popup: its hook records each menu and hands back the action to choose. The chosen item's handler
 * is queued, so a test sets the choice, releases the mouse on the icon, calls settle and then
 * looks at the window and its jotling. A menu closed without a choice leaves MenuShown set, which
 * makes the next release on the icon clear the flag instead of opening a menu.
 */
#include "ModalScript.h"
#include "NoteFixture.h"

#include "core/modPassword.h"
#include "notestack/frmNoteStack.h"
#include "platformgui/Printer.h"
#include "platformgui/WindowSystem.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>

namespace
{

// Plays the person at the popup menus: notes where each opened and chooses the
// item asked for (none: the menu closes without a choice).
struct MenuScript {
    // Grows in step with menus: entry i of both lists belongs to the same popup.
    QList<QPoint> shownAt;
    QList<QMenu*> menus;
    // Good for one popup. The hook clears it before returning, so a test must set it again before
    // each click that should choose something.
    QAction* choose = nullptr;
    // The lambda holds this, so the script must stay where it was built for as long as the hook is
    // in place.
    pf::PopupMenu::ScopedHook hook{[this](QMenu* m, const QPoint& at) {
        menus << m;
        shownAt << at;
        QAction* c = choose;
        choose = nullptr;
        return c;
    }};
};

class NoteMenus : public NoteFixture
{
protected:
    void TearDown() override
    {
        // The stack form is one shared instance, reached through a static call. It is dropped
        // after each test, before the base fixture takes down its own state, so nothing of it
        // carries over to the next test.
        frmNoteStack::unloadInstance();
        NoteFixture::TearDown();
    }
    // Lets the queued handler of a chosen item run.
    static void settle() { QCoreApplication::processEvents(); }
};

TEST_F(NoteMenus, AnyButtonOpensTheIconMenuAndAnEmptyCloseSkipsOneRelease)
{
    frmNote* w = window(jotling());
    w->ensureMenus(); // made on first use
    MenuScript menu;
    // Nothing is set to be chosen, so this popup closes empty and the flag stays set.
    w->imgMenu_MouseUp(2, 0, 0, 0);
    ASSERT_EQ(menu.menus.size(), 1);
    EXPECT_EQ(menu.menus[0], w->mnuPopupIco);
    EXPECT_EQ(w->MenuShown, vbTrue);
    w->imgMenu_MouseUp(1, 0, 0, 0); // only clears the flag
    EXPECT_EQ(menu.menus.size(), 1);
    EXPECT_EQ(w->MenuShown, vbFalse);
    w->imgMenu_MouseUp(1, 0, 0, 0);
    // Three releases give two menus: the first opens, the second only clears the flag, the third
    // opens again. That third one also closes empty, so one more release is needed below to clear
    // the flag.
    EXPECT_EQ(menu.menus.size(), 2);

    // A chosen item leaves the flag clear: the next release opens at once.
    w->imgMenu_MouseUp(4, 0, 0, 0); // clears
    menu.choose = w->mnuPrint1;
    // Must live past settle, because the print handler runs there and not inside the mouse
    // release.
    pf::Printer::Recorder printed;
    w->imgMenu_MouseUp(1, 0, 0, 0);
    settle();
    EXPECT_EQ(w->MenuShown, vbFalse);
    EXPECT_EQ(printed.documents().size(), 1);
    w->imgMenu_MouseUp(1, 0, 0, 0);
    // Menus three and four: the one where printing was chosen, and this one, which opens without a
    // clearing release in between.
    EXPECT_EQ(menu.menus.size(), 4);
}

TEST_F(NoteMenus, ClicksThatEndAnEditClearTheFlag)
{
    frmNote* w = window(jotling());
    w->ensureMenus(); // made on first use
    MenuScript menu;
    w->imgMenu_MouseUp(1, 0, 0, 0);
    ASSERT_EQ(w->MenuShown, vbTrue);
    // Stands in for the clearing release. If the flag stayed set, the next release would be used
    // up on clearing it.
    w->fraTitleBar_Click();
    EXPECT_EQ(w->MenuShown, vbFalse);
    w->imgMenu_MouseUp(1, 0, 0, 0);
    w->ThisFormLostFocus();
    EXPECT_EQ(w->MenuShown, vbFalse);
    w->imgMenu_MouseUp(1, 0, 0, 0);
    // Each of the three releases opened a menu. Had either click left the flag set, the count
    // would be two.
    EXPECT_EQ(menu.menus.size(), 3);
}

TEST_F(NoteMenus, ItemStatesFollowTheJotlingAndTheLock)
{
    auto p = jotling();
    frmNote* w = window(p);
    w->ensureMenus(); // made on first use
    MenuScript menu;
    // Items that follow the lock alone: enabled while the window is unlocked, disabled while it is
    // locked. The checkable items are tested one by one, since their marks and exceptions differ.
    QAction* actions[] = {w->mnuTitle, w->mnuSettings, w->mnuSend,   w->mnuNoteStack1,
                          w->mnuHelp,  w->mnuEmail,    w->mnuDelete, w->mnuPrint1};

    w->imgMenu_MouseUp(1, 0, 0, 0);
    // Clears the flag by hand after an empty close. Otherwise the next release would open no menu,
    // and the item states, which are brought up to date on opening, would be those of the last
    // popup.
    w->MenuShown = vbFalse;
    EXPECT_FALSE(w->mnuLocked->isEnabled()); // no password
    for (QAction* a : actions)
        EXPECT_TRUE(a->isEnabled());
    EXPECT_FALSE(w->mnuPassword->isChecked());
    EXPECT_FALSE(w->mnuAlarm->isChecked());
    EXPECT_TRUE(w->mnuToolBarOn->isChecked());
    EXPECT_FALSE(w->mnuOnTop->isChecked());
    EXPECT_FALSE(w->mnuScrolled->isChecked());

    p->PwdOn = vbTrue;
    p->Pwd = modPassword::MakeVerifier(QStringLiteral("k"));
    w->imgMenu_MouseUp(1, 0, 0, 0);
    w->MenuShown = vbFalse;
    // Locking needs a password, so the item becomes available once PwdOn is set. Its mark shows
    // whether the window is locked at the moment.
    EXPECT_TRUE(w->mnuLocked->isEnabled());
    EXPECT_FALSE(w->mnuLocked->isChecked());
    EXPECT_TRUE(w->mnuPassword->isChecked());

    w->lockform();
    w->imgMenu_MouseUp(1, 0, 0, 0);
    w->MenuShown = vbFalse;
    for (QAction* a : actions)
        EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(w->mnuPassword->isEnabled());
    EXPECT_FALSE(w->mnuAlarm->isEnabled());
    EXPECT_FALSE(w->mnuToolBarOn->isEnabled());
    // While locked, this item depends on the jotling: it is disabled here, but stays enabled for a
    // jotling that is on top, so that it can be taken off.
    EXPECT_FALSE(w->mnuOnTop->isEnabled()); // not on top
    EXPECT_TRUE(w->mnuLocked->isChecked());
    // The lock item has to stay enabled while locked, as it is the menu's way to unlock.
    EXPECT_TRUE(w->mnuLocked->isEnabled());
}

TEST_F(NoteMenus, LockedWindowOpensTheMenuHigherByTheIconsOffset)
{
    auto p = jotling();
    p->PwdOn = vbTrue;
    frmNote* w = window(p);
    w->ensureMenus(); // made on first use
    MenuScript menu;
    w->imgMenu_MouseUp(1, 0, 0, 0);
    w->MenuShown = vbFalse;
    w->lockform();
    w->imgMenu_MouseUp(1, 0, 0, 0);
    ASSERT_EQ(menu.shownAt.size(), 2);
    EXPECT_EQ(menu.shownAt[0].x(), w->mapToGlobal(QPoint(0, 0)).x());
    // The offset is 12.5 twips, less than one pixel of 15 twips, so the expected values go through
    // the same conversion to pixels instead of being written as pixel counts.
    EXPECT_EQ(menu.shownAt[0].y() - menu.shownAt[1].y(), pf::Twips::toPx(10 * 1.25));
    EXPECT_EQ(menu.shownAt[1].y(), w->mapToGlobal(QPoint(0, pf::Twips::toPx(190 * 1.25))).y());
}

TEST_F(NoteMenus, LockingAsksNothingAndUnlockingAsksWithTheQuotedTitle)
{
    auto p = jotling();
    p->PwdOn = vbTrue;
    p->Pwd = modPassword::MakeVerifier(QStringLiteral("open sesame"));
    p->TitleBarTitle = QStringLiteral("Plans");
    frmNote* w = window(p);
    w->ensureMenus(); // made on first use
    MenuScript menu;
    ModalScript person;
    menu.choose = w->mnuLocked;
    w->imgMenu_MouseUp(1, 0, 0, 0);
    settle();
    EXPECT_EQ(w->IsLocked, vbTrue);
    // No form came up, so locking went through without asking for the password.
    EXPECT_TRUE(person.forms.isEmpty());
    EXPECT_TRUE(w->lockedPanel()->isVisible());

    // Set again because the hook used up the first choice. The flag needs no clearing here, since
    // a chosen item leaves it clear.
    menu.choose = w->mnuLocked;
    person.password = QStringLiteral("open sesame");
    w->imgMenu_MouseUp(1, 0, 0, 0);
    settle();
    // The title goes into the prompt in single quotes. The single entry also shows that the
    // password was asked for once over both clicks.
    EXPECT_EQ(person.prompts, QStringList{QStringLiteral("'Plans'")});
    EXPECT_EQ(w->IsLocked, vbFalse);
}

TEST_F(NoteMenus, LockedOnTopItemTakesTheJotlingOffTheTop)
{
    auto p = jotling();
    p->PwdOn = vbTrue;
    p->OnTopOn = vbTrue;
    frmNote* w = window(p);
    w->ensureMenus(); // made on first use
    w->lockform();
    MenuScript menu;
    // Reset after the window is built and locked, so the 1 checked below can come only from the
    // menu item.
    p->SaveTag = 0;
    // Opened once without a choice, just to bring the item states up to date for the check before
    // the item is chosen.
    w->imgMenu_MouseUp(1, 0, 0, 0);
    w->MenuShown = vbFalse;
    ASSERT_TRUE(w->mnuOnTop->isEnabled());
    menu.choose = w->mnuOnTop;
    w->imgMenu_MouseUp(1, 0, 0, 0);
    settle();
    EXPECT_EQ(p->OnTopOn, vbFalse);
    EXPECT_EQ(p->SaveTag, 1);
    EXPECT_FALSE(pf::WindowSystem::isOnTop(w));
}

TEST_F(NoteMenus, CheckItemsChosenFromTheMenuActOnTheStateShown)
{
    auto p = jotling();
    frmNote* w = window(p);
    w->ensureMenus(); // made on first use
    MenuScript menu;
    const double h = w->Height();

    menu.choose = w->mnuToolBarOn;
    w->imgMenu_MouseUp(1, 0, 0, 0);
    settle();
    EXPECT_EQ(p->ToolBarOn, vbFalse);
    EXPECT_FALSE(w->fraButtons->isVisible());

    menu.choose = w->mnuOnTop;
    w->imgMenu_MouseUp(1, 0, 0, 0);
    settle();
    EXPECT_EQ(p->OnTopOn, vbTrue);

    menu.choose = w->mnuScrolled;
    w->imgMenu_MouseUp(1, 0, 0, 0);
    settle();
    EXPECT_EQ(p->FrmScrolledOn, vbTrue);
    menu.choose = w->mnuScrolled;
    w->imgMenu_MouseUp(1, 0, 0, 0);
    settle();
    EXPECT_EQ(p->FrmScrolledOn, vbFalse);

    menu.choose = w->mnuToolBarOn;
    w->imgMenu_MouseUp(1, 0, 0, 0);
    settle();
    EXPECT_EQ(p->ToolBarOn, vbTrue);
    // The toolbar went off and on and the window rolled up and down, so whatever these did to the
    // height must have been undone exactly.
    EXPECT_DOUBLE_EQ(w->Height(), h);
}

TEST_F(NoteMenus, ActionItemsRunTheirButtons)
{
    // The mail settings are filled in ahead of the frmEmail case.
    gProgramOptions->SMTPServer = QStringLiteral("smtp.example.org");
    gProgramOptions->EmailAddress = QStringLiteral("a@example.org");
    auto p = jotling();
    frmNote* w = window(p);
    w->ensureMenus(); // made on first use
    MenuScript menu;
    ModalScript person;
    struct Item {
        // A pointer to member, so the table names the items without a window. The action itself is
        // read from the window inside the loop, after ensureMenus has made it.
        QAction* frmNote::*action;
        const char* form;
    };
    const Item items[] = {{&frmNote::mnuPassword, "frmPwdSettings"},
                          {&frmNote::mnuAlarm, "frmAlarmSettings"},
                          {&frmNote::mnuSettings, "frmSettings"},
                          {&frmNote::mnuSend, "frmSend"},
                          {&frmNote::mnuEmail, "frmEmail"}};
    for (const Item& i : items) {
        SCOPED_TRACE(i.form);
        // Emptied on each pass, so that the comparison below sees the forms of one item only.
        person.forms.clear();
        menu.choose = w->*i.action;
        w->imgMenu_MouseUp(1, 0, 0, 0);
        settle();
        EXPECT_EQ(person.forms, QStringList{QLatin1String(i.form)});
        EXPECT_EQ(w->MenuShown, vbFalse);
    }
    // The password and alarm forms were opened but given no answers, so the jotling must be
    // unchanged.
    EXPECT_EQ(p->PwdOn, vbFalse);
    EXPECT_EQ(p->AlarmOn, vbFalse);
}

TEST_F(NoteMenus, ToNoteStackItemsMoveAReadOnlyJotlingWithoutAsking)
{
    // The first pass goes through the icon menu, the second triggers the other menu's item
    // directly. Both must end in the same state.
    for (int which = 0; which < 2; ++which) {
        auto p = jotling(20 + which);
        p->PwdOn = vbTrue;
        p->PwdReadonlyOn = vbTrue;
        p->Pwd = modPassword::MakeVerifier(QStringLiteral("p"));
        frmNote* w = window(p);
        w->ensureMenus(); // made on first use
        ModalScript person;
        if (which == 0) {
            MenuScript menu;
            menu.choose = w->mnuNoteStack1;
            w->imgMenu_MouseUp(1, 0, 0, 0);
            settle();
        } else {
            w->mnuNoteStack0->trigger();
            settle();
        }
        EXPECT_TRUE(person.forms.isEmpty());
        EXPECT_TRUE(w->isUnloading());
        EXPECT_EQ(p->NoteStackOn, vbTrue);
        // The jotling keeps its number on the stack. The passes use 20 and 21, so they work on
        // different jotlings.
        EXPECT_EQ(p->Tag, 20 + which);
    }
}

TEST_F(NoteMenus, TextMenuOffersPasteUnlessReadOnly)
{
    auto p = jotling();
    frmNote* w = window(p);
    w->ensureMenus(); // made on first use
    MenuScript menu;
    w->lblDisplay_MouseDown(2, 0, 0, 0);
    ASSERT_EQ(menu.menus.size(), 1);
    EXPECT_EQ(menu.menus[0], w->mnuPopup);
    EXPECT_TRUE(w->mnuPaste->isEnabled());
    p->PwdOn = vbTrue;
    p->PwdReadonlyOn = vbTrue;
    // The paste item is brought up to date by the press itself, so the change to read-only made
    // just before must show at once.
    w->lblDisplay_MouseDown(2, 0, 0, 0);
    EXPECT_FALSE(w->mnuPaste->isEnabled());
}

} // namespace
