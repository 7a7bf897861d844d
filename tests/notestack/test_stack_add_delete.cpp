// Adding, deleting, the locked panel's unlock and the To Desktop button.
#include "StackActionsFixture.h"

#include "platform/Timers.h"

#include <QFrame>
#include <QLineEdit>

// --- the locked panel ---

TEST_F(StackActions, RightPasswordAtThePanelUncoversTheJotling)
{
    auto p = protectedNote(1, "Diary", false);
    // With this flag set the Jotling is already locked when add returns, so the probe is not
    // needed here.
    p->PwdOpenCloseOn = vbTrue;
    add(p);
    ASSERT_TRUE(st->isLocked(0));
    EXPECT_TRUE(st->fraPassword->isVisibleTo(st));
    EXPECT_FALSE(st->imgExit->isVisibleTo(st));
    EXPECT_EQ(st->lblPassword->text(),
              "\r\nThis Jotling is locked.\r\nPlease click here to proceed.");
    // makeNote sets SaveTag to 1. It is cleared here so that the check below can show that
    // unlocking does not mark the Jotling for saving.
    p->SaveTag = 0;
    person = [](QWidget* w) { typePassword(w, "Secret"); };
    st->lblPassword_Click();
    // The prompt names the Jotling by its title, in single quotes.
    EXPECT_EQ(promptTexts, QStringList{"'Diary'"});
    EXPECT_FALSE(st->isLocked(0));
    EXPECT_FALSE(st->fraPassword->isVisibleTo(st));
    EXPECT_TRUE(st->fraDisplay[0]->isVisibleTo(st));
    EXPECT_FALSE(st->fraText[0]->isVisibleTo(st));
    EXPECT_TRUE(st->imgExit->isVisibleTo(st));
    EXPECT_EQ(p->SaveTag, 0);
    EXPECT_EQ(boxes.count(), 0);
}

// A wrong password and a cancelled prompt must end alike: one message box, the panel still up and
// the prompt unloaded.
TEST_F(StackActions, WrongPasswordOrCancelKeepsTheJotlingLocked)
{
    // "SECRET" differs from the real password only in its capitals, so this also shows that case
    // counts.
    const std::function<void(QWidget*)> answers[] = {[](QWidget* w) { typePassword(w, "SECRET"); },
                                                     [](QWidget* w) { cancelPrompt(w); }};
    auto p = protectedNote(1, "Diary", false);
    add(p);
    NoteStackProbe::setLocked(st, true, 0);
    for (const auto& answer : answers) {
        // Cleared for each answer, so that the count of one below belongs to this round alone.
        boxes.clear();
        person = answer;
        st->lblPassword_Click();
        EXPECT_TRUE(st->isLocked(0));
        EXPECT_TRUE(st->fraPassword->isVisibleTo(st));
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.shown()[0].prompt, "Invalid password.  Access to note failed.");
        EXPECT_EQ(boxes.shown()[0].title, "Access failed");
        EXPECT_EQ(boxes.shown()[0].style, pf::MsgBox::OKOnly);
    }
    EXPECT_FALSE(frmEnterPwd::ifLoaded());
}

TEST_F(StackActions, PromptFitsALongTitleBetweenQuotes)
{
    auto p = protectedNote(1, QString(60, QLatin1Char('W')), false);
    add(p);
    NoteStackProbe::setLocked(st, true, 0);
    person = [](QWidget* w) { cancelPrompt(w); };
    st->lblPassword_Click();
    ASSERT_EQ(promptTexts.size(), 1);
    const QString text = promptTexts[0];
    EXPECT_TRUE(text.startsWith("'W"));
    // The dots come before the closing quote: the title is shortened and the quotes are put round
    // the result, so the quote is not cut off.
    EXPECT_TRUE(text.endsWith("...'")) << text.toStdString();
}

// The lock test and the answer lie on either side of a modal prompt, and the stack can change
// between them.
TEST_F(StackActions, JotlingThatLeavesDuringThePromptIsLeftAlone)
{
    add(makeNote(1, "stays"));
    auto p = dueNote(2, "locked and due");
    p->PwdOn = vbTrue;
    p->Pwd = modPassword::MakeVerifier("Secret");
    add(p);
    NoteStackProbe::setLocked(st, true, 1);
    person = [this](QWidget* w) {
        // The alarm moves Jotling 2 to the desktop while its prompt is open. The wrong password
        // that follows must then bring no failure message.
        pf::Timers::fire(st, 2);
        typePassword(w, "wrong");
    };
    st->lblPassword_Click();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(tagsInTabOrder(), QList<qint32>{1});
    // Jotling 1 was never locked; the lock of the Jotling that left must not pass to the one that
    // remains.
    EXPECT_FALSE(st->isLocked(0));
    EXPECT_EQ(desktopNotes().size(), 1);
}

// --- To Desktop ---

TEST_F(StackActions, ToDesktopMovesTheSelectedJotling)
{
    auto p = makeNote(3, "away");
    add(p);
    st->imgToDesktop_Click();
    // The click pauses twice for 0.1 s when there is a Jotling to move; on an empty stack it is a
    // single pause of 0.2 s.
    EXPECT_EQ(pauses, (QList<float>{0.1f, 0.1f}));
    EXPECT_TRUE(st->isStackEmpty());
    EXPECT_TRUE(st->fraEmpty->isVisibleTo(st));
    ASSERT_EQ(desktopNotes().size(), 1);
    // Fields are compared one by one, so the test holds whether the desktop window keeps the same
    // object or a copy.
    NotePropsPtr moved = desktopNotes()[0]->GetThisNoteProps();
    EXPECT_EQ(moved->Tag, 3);
    EXPECT_EQ(moved->TitleBarTitle, "away");
    EXPECT_EQ(moved->DateCreated, p->DateCreated);
    EXPECT_EQ(moved->SaveTag, 1);
    // Green again after the click: the button has not stayed in its pressed picture.
    EXPECT_EQ(colourOf(st->imgToDesktop), QColor(Qt::green));
}

// Three cases in a row: an empty stack gives the animation and no message, a locked Jotling is
// refused with a message, and TransferAllToDesktop ignores the lock.
TEST_F(StackActions, ToDesktopRefusesALockedJotlingAndOnlyAnimatesOnAnEmptyStack)
{
    st->imgToDesktop_Click();
    EXPECT_EQ(pauses, QList<float>{0.2f});
    EXPECT_EQ(boxes.count(), 0);
    auto p = protectedNote(1, "locked", false);
    add(p);
    NoteStackProbe::setLocked(st, true, 0);
    st->imgToDesktop_Click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, "Sorry, this is a locked jotling.");
    EXPECT_EQ(tagsInTabOrder(), QList<qint32>{1});
    EXPECT_TRUE(desktopNotes().isEmpty());
    // The move of all Jotlings takes locked ones too.
    st->TransferAllToDesktop();
    EXPECT_TRUE(st->isStackEmpty());
    EXPECT_EQ(desktopNotes().size(), 1);
}

TEST_F(StackActions, ToDesktopAtTheLimitOfJotlingsStillMoves)
{
    add(makeNote(1, "a"));
    // The count at which Add refuses. A move creates no Jotling, so it must go through without a
    // message.
    gNoteCount = 100;
    st->imgToDesktop_Click();
    EXPECT_TRUE(st->isStackEmpty());
    EXPECT_EQ(desktopNotes().size(), 1);
    EXPECT_EQ(boxes.count(), 0);
}

// Jotling 3 leaves through its alarm in the middle of the click. Whatever is selected after that,
// locked Jotling 1 must stay in the stack and Jotling 2 must be the one that is moved.
TEST_F(StackActions, ToDesktopMovesOnlyTheJotlingThatPassedTheLockTest)
{
    auto locked = protectedNote(1, "locked", false);
    add(locked);
    NoteStackProbe::setLocked(st, true, 0);
    add(makeNote(2, "left"));
    add(dueNote(3, "due"));
    NoteStackProbe::clickTab(st, 2);
    // During the pause another Jotling's alarm moves it out.
    onPause = [&](float) {
        onPause = nullptr;
        pf::Timers::fire(st, 3);
    };
    st->imgToDesktop_Click();
    EXPECT_EQ(tagsInTabOrder(), QList<qint32>{1});
    QList<qint32> onDesktop;
    for (frmNote* n : desktopNotes())
        onDesktop.append(n->GetThisNoteProps()->Tag);
    // Sorted because the order in which the windows are listed does not matter here.
    std::sort(onDesktop.begin(), onDesktop.end());
    EXPECT_EQ(onDesktop, (QList<qint32>{2, 3}));
}

// --- Add ---

TEST_F(StackActions, AddMakesANewJotlingFromTheTemplate)
{
    // The new Jotling takes the number after the count: 41 gives 42, and the second click below
    // gives 43.
    gNoteCount = 41;
    st->imgAdd_Click();
    EXPECT_EQ(pauses, (QList<float>{0.1f, 0.1f}));
    ASSERT_FALSE(st->isStackEmpty());
    const NotePropsPtr p = st->notePropsAt(0);
    EXPECT_EQ(p->Tag, 42);
    EXPECT_EQ(p->Data, "template text");
    // The new Jotling must be an object of its own, or editing it would change the template for
    // all later ones.
    EXPECT_NE(p, gNewNoteProps);
    EXPECT_EQ(p->SaveTag, 1);
    // The template has no title, so the number stands in for it.
    EXPECT_EQ(st->lblTitle->text(), "42");
    EXPECT_FALSE(st->txtTitle->isVisibleTo(st));
    EXPECT_EQ(colourOf(st->imgAdd), QColor(Qt::green));

    st->imgAdd_Click();
    EXPECT_EQ(tagsInTabOrder(), (QList<qint32>{42, 43}));
    // The Jotling just added becomes the selected one, here the second, at index 1.
    EXPECT_EQ(st->selectedIndex(), 1);
}

TEST_F(StackActions, AddWithTheTitleOptionOpensTheTitleBox)
{
    gProgramOptions->setTitleBarOn("True");
    st->imgAdd_Click();
    ASSERT_FALSE(st->isStackEmpty());
    EXPECT_TRUE(st->isTitleOpen());
    EXPECT_TRUE(st->txtTitle->isVisibleTo(st));
    EXPECT_FALSE(st->lblTitle->isVisibleTo(st));
    EXPECT_EQ(st->txtTitle->text(), "41");
    // The whole number is selected, so the first key typed replaces it.
    EXPECT_EQ(st->txtTitle->selectedText(), "41");
}

// The limit goes by gNoteCount, not by the stack: only one Jotling is stacked here and Add is
// still refused.
TEST_F(StackActions, AddIsRefusedAtOneHundredJotlings)
{
    // Switched on so that the check on isTitleOpen means something: a refused Add must not open
    // the title box either.
    gProgramOptions->setTitleBarOn("True");
    add(makeNote(1, "a"));
    gNoteCount = 100;
    st->imgAdd_Click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt,
              "You cannot have more than 100 Razozodi.\nJotling not created.");
    EXPECT_EQ(boxes.shown()[0].title, "error");
    EXPECT_EQ(boxes.shown()[0].icon(), pf::MsgBox::Critical);
    EXPECT_EQ(tagsInTabOrder(), QList<qint32>{1});
    EXPECT_FALSE(st->isTitleOpen());
    EXPECT_EQ(gNoteCount, 100);
}

// --- Delete ---

TEST_F(StackActions, DeleteAsksByNameAndRemovesTheRecordAtOnce)
{
    add(makeNote(1, "keep"));
    auto p = makeNote(2, "Groceries");
    add(p);
    // Forgets anything written while adding, so the single record checked below comes from the
    // deletion.
    written.clear();
    st->imgDelete_Click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, "Delete note 'Groceries' ?");
    EXPECT_EQ(boxes.shown()[0].title, "Note Deletion");
    EXPECT_EQ(boxes.shown()[0].style, pf::MsgBox::OKCancel);
    EXPECT_EQ(tagsInTabOrder(), QList<qint32>{1});
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0].props, p);
    // A record with keep false is how the writer is told to remove the Jotling.
    EXPECT_FALSE(written[0].keep);
    EXPECT_EQ(colourOf(st->imgDelete), QColor(Qt::green));
}

TEST_F(StackActions, DeleteNamesAnUntitledJotlingByItsNumberAndCutsLongTitles)
{
    add(makeNote(17));
    // Cancel leaves the Jotling in place, so the test reads the question without losing the note.
    boxes.answer(pf::MsgBox::Cancel);
    st->imgExit_Click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, "Delete note '17' ?");

    add(makeNote(18, QString(80, QLatin1Char('M'))));
    boxes.clear();
    boxes.answer(pf::MsgBox::Cancel);
    st->imgExit_Click();
    ASSERT_EQ(boxes.count(), 1);
    const QString q = boxes.shown()[0].prompt;
    EXPECT_TRUE(q.endsWith("...' ?")) << q.toStdString();
    // Uncut, the question would have 96 characters: 80 from the title and 16 from the words and
    // quotes around it.
    EXPECT_LT(q.size(), 80);
    EXPECT_EQ(tagsInTabOrder(), (QList<qint32>{17, 18}));
}

TEST_F(StackActions, CancelledDeletionAsksNoPassword)
{
    add(protectedNote(1, "ro", true));
    boxes.answer(pf::MsgBox::Cancel);
    st->imgDelete_Click();
    // No modal window at all was opened: the password is asked for only after the deletion is
    // confirmed.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(tagsInTabOrder(), QList<qint32>{1});
    // Records may have been written while adding, so the list need not be empty, but its last
    // entry must not be a removal.
    EXPECT_TRUE(written.isEmpty() || written.last().keep);
}

TEST_F(StackActions, ReadOnlyDeletionConfirmsFirstThenAsksThePassword)
{
    add(protectedNote(1, "ro", true));
    QStringList order;
    person = [&](QWidget* w) {
        // The number of boxes already shown is noted when the prompt opens; 1 means that the
        // confirmation came before the password.
        order.append(QString("prompt after %1 box").arg(boxes.count()));
        typePassword(w, "nope");
    };
    st->imgDelete_Click();
    EXPECT_EQ(order, QStringList{"prompt after 1 box"});
    // The second box is the failure message brought by the wrong password.
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.shown()[1].prompt, "Authentication invalid.  Deletion failed.");
    EXPECT_EQ(boxes.shown()[1].title, "Deletion Failed");
    EXPECT_EQ(boxes.shown()[1].style, pf::MsgBox::OKOnly);
    EXPECT_EQ(tagsInTabOrder(), QList<qint32>{1});

    boxes.clear();
    person = [](QWidget* w) { typePassword(w, "Secret"); };
    st->imgDelete_Click();
    EXPECT_TRUE(st->isStackEmpty());
}

// The two delete buttons treat a lock differently: imgDelete refuses at once with one box, while
// imgExit shows two.
TEST_F(StackActions, LockedJotlingIsNotDeleted)
{
    add(protectedNote(1, "locked", false));
    NoteStackProbe::setLocked(st, true, 0);
    st->imgDelete_Click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, "Sorry, this is a locked jotling.");
    // The title bar's own delete asks first, then refuses.
    boxes.clear();
    st->imgExit_Click();
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.shown()[0].title, "Note Deletion");
    EXPECT_EQ(boxes.shown()[1].prompt, "You cannot delete a note that is locked");
    EXPECT_EQ(boxes.shown()[1].title, "Deletion Error");
    EXPECT_EQ(tagsInTabOrder(), QList<qint32>{1});
}

// Neither button may ask a question or write a record when there is nothing to delete.
TEST_F(StackActions, DeleteOnAnEmptyStackOnlyAnimates)
{
    st->imgDelete_Click();
    EXPECT_EQ(pauses, QList<float>{0.2f});
    st->imgExit_Click();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(written.isEmpty());
}

TEST_F(StackActions, DeletionOfAJotlingThatLeftDuringTheQuestionRemovesNothing)
{
    add(makeNote(1, "stays"));
    add(dueNote(2, "due"));
    pf::MsgBox::Recorder answering;
    pf::MsgBox::setHandler([this](const pf::MsgBox::Shown&) {
        // The alarm moves Jotling 2 out while the question is open, and OK is answered afterwards.
        // The deletion must not fall on Jotling 1, which is now the only one left.
        pf::Timers::fire(st, 2);
        return int(pf::MsgBox::OK);
    });
    st->imgExit_Click();
    EXPECT_EQ(tagsInTabOrder(), QList<qint32>{1});
    EXPECT_EQ(desktopNotes().size(), 1);
}

TEST_F(StackActions, TitleBarDeleteButtonShowsItsPressedPicture)
{
    add(makeNote(1, "a"));
    QColor during;
    // Looks at the picture from inside the pause, while the press is still being handled.
    onPause = [&](float) { during = colourOf(st->imgExit); };
    st->imgExit_MouseDown(Qt::RightButton);
    // The right button is ignored: no pause means that the press animation never started.
    EXPECT_TRUE(pauses.isEmpty());
    st->imgExit_MouseDown(Qt::LeftButton);
    EXPECT_EQ(during, QColor(Qt::red));
    // The pressed picture stays after MouseDown returns; MouseUp is what brings back the green
    // one.
    EXPECT_EQ(colourOf(st->imgExit), QColor(Qt::red));
    st->imgExit_MouseUp(Qt::LeftButton);
    EXPECT_EQ(colourOf(st->imgExit), QColor(Qt::green));
}
