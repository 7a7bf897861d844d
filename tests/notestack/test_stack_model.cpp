// Tabs, control sets and the parallel arrays: adding, removing, selecting.
#include "NoteStackFixture.h"

#include "platform/Timers.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <ostream>

// Drives a note stack widget through a fixture and checks after each change that tabs, captions,
// note objects and per-note control sets still describe the same Jotlings. A stack without
// Jotlings still owns one tab and one placeholder note with Tag 0, which the first add takes over
// and the last removal brings back. Two index bases meet here: clickTab, caption and toolTip count
// from 1, while notePropsAt, DeleteThisNote, enterEdit and the control arrays count from 0. An add
// selects the new Jotling, so tests that need another selection click a tab first. Writes made by
// the stack are collected in `written`.
TEST_F(NoteStackTest, EmptyStackHasOnePlaceholderTabAndShowsThePanel)
{
    EXPECT_TRUE(st->isStackEmpty());
    EXPECT_EQ(st->noteCount(), 1);
    EXPECT_EQ(st->NumOfRazozodi(), 1);
    EXPECT_EQ(st->tabNotes->count(), 1);
    EXPECT_EQ(st->arrayUpperBound(), 1);
    ASSERT_TRUE(st->notePropsAt(0));
    EXPECT_EQ(st->notePropsAt(0)->Tag, 0);
    EXPECT_FALSE(st->notePropsAt(1));
    EXPECT_TRUE(st->fraEmpty->isVisibleTo(st));
    EXPECT_EQ(st->lblEmpty->text(), "NoteStack is empty");
    EXPECT_FALSE(st->fraTitleBar->isVisibleTo(st));
    EXPECT_FALSE(st->fraPassword->isVisibleTo(st));
    EXPECT_EQ(st->lblEdit->text(), "Razozodi");
    EXPECT_EQ(st->windowTitle(), "NoteStack - Razozodi");
    expectInStep();

    // Showing the title and clicking the placeholder change nothing but the flag.
    NoteStackProbe::setMenuShown(st, 0);
    st->ShowNewTitle();
    NoteStackProbe::clickTab(st, 1);
    EXPECT_FALSE(st->isMenuShown(0));
    EXPECT_TRUE(st->fraEmpty->isVisibleTo(st));
    EXPECT_FALSE(st->fraDisplay[0]->isVisibleTo(st));
}

TEST_F(NoteStackTest, FirstJotlingTakesThePlaceholderAndKeepsTheFactorysObject)
{
    auto p = makeNote(7, "Shopping");
    EXPECT_EQ(add(p), 0);
    EXPECT_FALSE(st->isStackEmpty());
    EXPECT_EQ(st->tabNotes->count(), 1);
    EXPECT_EQ(st->notePropsAt(0), p); // the very object, not a copy
    EXPECT_FALSE(st->fraEmpty->isVisibleTo(st));
    EXPECT_TRUE(st->fraTitleBar->isVisibleTo(st));
    EXPECT_EQ(st->lblTitle->text(), "Shopping");
    EXPECT_EQ(st->tabNotes->caption(1), "Shopping");
    EXPECT_EQ(st->tabNotes->toolTip(1), "Shopping");
    EXPECT_EQ(st->lblDisplay[0]->text(), "text 7");
    // The edit label doubles as a status line: "Razozodi" for the placeholder, the creation date
    // for a Jotling at rest, "Editing ..." while its box is open.
    EXPECT_EQ(st->lblEdit->text(), "1/7/2024");
    expectInStep();

    // The stack holds the caller's object, so a change made through p needs no setter, just
    // another ShowNewTitle to bring it to the screen.
    p->Data = "changed in place";
    st->ShowNewTitle();
    EXPECT_EQ(st->lblDisplay[0]->text(), "changed in place");
}

TEST_F(NoteStackTest, EachLaterJotlingGetsTheNextTabAndControlSet)
{
    for (int n = 0; n < 5; ++n) {
        // add returns the new Jotling's index, which equals the number of Jotlings held before it.
        EXPECT_EQ(add(makeNote(10 + n, QString("N%1").arg(n))), n);
        EXPECT_EQ(st->tabNotes->count(), n + 1);
        EXPECT_EQ(st->selectedIndex(), n);
        // Grown to one beyond the count before each add.
        EXPECT_EQ(st->arrayUpperBound(), qMax(2, n + 1));
        expectInStep();
    }
    EXPECT_EQ(tagsInTabOrder(), (QList<qint32>{10, 11, 12, 13, 14}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(st->tabNotes->caption(i + 1), QString("N%1").arg(i));
}

TEST_F(NoteStackTest, UntitledJotlingShowsItsNumber)
{
    add(makeNote(1, "first"));
    // With no title given, the tag stands in for it: tag 12 yields TempTitle "12".
    auto p = makeNote(12);
    const int i = add(p);
    EXPECT_EQ(p->TempTitle, "12");
    EXPECT_EQ(st->lblTitle->text(), "12");
    EXPECT_EQ(st->tabNotes->caption(i + 1), "12");
    EXPECT_EQ(st->tabNotes->toolTip(i + 1), "12");
    NoteStackProbe::clickTab(st, 1);
    EXPECT_EQ(st->lblTitle->text(), "first");
    NoteStackProbe::clickTab(st, 2);
    EXPECT_EQ(st->lblTitle->text(), "12");
}

TEST_F(NoteStackTest, HugeTitleIsFittedToTheTitleAndTheTab)
{
    // Titles are unbounded in the data file and from a peer; fitting them once
    // took minutes (each character dropped cost a measurement of the rest).
    const QString huge(2'000'000, QLatin1Char('m'));
    auto p = makeNote(3, huge);
    add(p);
    EXPECT_EQ(p->TitleBarTitle.size(), huge.size()) << "only what is shown is fitted";
    const QString tab = st->tabNotes->caption(1);
    // This must hold before the next check, which cuts three characters off to compare the rest
    // with the start of the title.
    ASSERT_TRUE(tab.endsWith("..."));
    EXPECT_TRUE(huge.startsWith(tab.chopped(3)));
    // A loose bound, because the exact number of characters that fit depends on the fonts of the
    // machine.
    EXPECT_LT(tab.size(), 200);
    EXPECT_EQ(st->tabNotes->toolTip(1).size(), huge.size());
}

TEST_F(NoteStackTest, TitlesAreShownAsPlainText)
{
    add(makeNote(1, "<i>&</i>"));
    // A QLabel left on automatic format would take the tags for markup and show an italic
    // ampersand instead of the title.
    EXPECT_EQ(st->lblTitle->textFormat(), Qt::PlainText);
    EXPECT_EQ(st->lblTitle->text(), "<i>&</i>");
    EXPECT_EQ(st->tabNotes->caption(1), "<i>&</i>");
    // QTabBar reads a single ampersand as a shortcut marker, so the bar needs it doubled, while
    // caption gives back the title as it was set.
    EXPECT_EQ(st->tabNotes->bar()->tabText(0), "<i>&&</i>");
    // Qt shows a tooltip that looks like markup as rich text, so the bar must not be handed the
    // raw tag.
    EXPECT_FALSE(st->tabNotes->bar()->tabToolTip(0).contains("<i>"));
}

// One removal scenario with its expected outcome. Note the mixed bases: with count 4, selected 4
// and remove 0, the tab of tag 4 is clicked and tag 1 is removed.
struct RemoveCase {
    // Also becomes the suffix of the test's name, so it must be unique and hold nothing but
    // letters, digits and underscores.
    const char* name;
    int count;       // Jotlings added, tags 1..count
    int selected;    // position clicked before the removal (1-based)
    int remove;      // index removed, -1 = the selected one
    int selectedTag; // the Jotling selected afterwards
    // Tags from left to right after the removal. No case leaves this empty, since the return to
    // the placeholder follows other rules and has its own test.
    QList<qint32> remaining;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RemoveCase& c, std::ostream* os)
{
    *os << c.name;
}

// Uses WithParamInterface rather than TestWithParam because the fixture already brings in the test
// base class, and a second copy of it would be ambiguous.
class NoteStackRemove : public NoteStackTest, public ::testing::WithParamInterface<RemoveCase>
{
};

TEST_P(NoteStackRemove, ClosesTheGapAndMovesTheSelection)
{
    const RemoveCase& c = GetParam();
    for (int t = 1; t <= c.count; ++t)
        add(makeNote(t, QString("T%1").arg(t)));
    // The adds leave the last Jotling selected, so the case's starting selection has to be made
    // explicitly.
    NoteStackProbe::clickTab(st, c.selected);
    st->DeleteThisNote(c.remove);
    expectInStep();
    EXPECT_EQ(tagsInTabOrder(), c.remaining);
    EXPECT_EQ(st->notePropsAt(st->selectedIndex())->Tag, c.selectedTag);
    // Captions and tooltips moved with their Jotlings.
    for (int i = 0; i < c.remaining.size(); ++i) {
        EXPECT_EQ(st->tabNotes->caption(i + 1), QString("T%1").arg(c.remaining[i]));
        EXPECT_EQ(st->tabNotes->toolTip(i + 1), QString("T%1").arg(c.remaining[i]));
    }
    // The control set at the selected index must show the selected Jotling's text, not what the
    // removed one left there.
    EXPECT_EQ(st->lblDisplay[st->selectedIndex()]->text(), QString("text %1").arg(c.selectedTag));
    // A removal shrinks the arrays to exactly the remaining count, so going from 4 Jotlings to 3
    // leaves an upper bound of 3.
    EXPECT_EQ(st->arrayUpperBound(), int(c.remaining.size()));
    // Neither the adds nor the click write anything; the single entry comes from the removal and
    // is marked as not to be kept.
    ASSERT_EQ(written.size(), 1);
    EXPECT_FALSE(written[0].keep);
}

// The selection follows the gap, not the Jotling selected before. In OtherAfterSelected tag 1 is
// selected and index 2, tag 3, is removed; tag 4 slides into index 2 and becomes selected. When
// the last tab goes, nothing slides in and the selection falls back to the new last tab:
// SelectedLast removes tag 3 of 3 and ends on tag 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoteStackRemove,
    ::testing::Values(RemoveCase{"SelectedMiddle", 4, 2, -1, 3, {1, 3, 4}},
                      RemoveCase{"SelectedLast", 3, 3, -1, 2, {1, 2}},
                      RemoveCase{"SelectedFirst", 3, 1, -1, 2, {2, 3}},
                      // The selection goes to the tab that took the removed one's place.
                      RemoveCase{"OtherBeforeSelected", 4, 4, 0, 2, {2, 3, 4}},
                      RemoveCase{"OtherAfterSelected", 4, 1, 2, 4, {1, 2, 4}},
                      RemoveCase{"LastOfTwo", 2, 1, 1, 1, {1}}),
    [](const ::testing::TestParamInfo<RemoveCase>& info) { return std::string(info.param.name); });

TEST_F(NoteStackTest, AddAndRemoveInAnyOrderKeepArraysAndControlSetsInStep)
{
    // A plain list that undergoes the same steps as the stack and serves as the model to compare
    // with.
    QList<qint32> expected;
    qint32 next = 1;
    // A fixed mix of adds and removals at the front, middle and end.
    const QList<int> script = {+1, +1, +1, -2, +1, -1, +1, +1, -4, -1, +1, -3, -1, -1, +1};
    // A positive step adds one Jotling; a negative step -k removes the one at tab k. The first
    // four steps build 1, 2, 3 and then drop 2, leaving 1, 3. The two last removals empty the
    // stack, so the final add, tag 8, has to take over a placeholder that came back.
    for (int step : script) {
        if (step > 0) {
            add(makeNote(next, QString("T%1").arg(next)));
            expected.append(next++);
        } else {
            // A position beyond the end is pulled back to the last tab. A removal must not be
            // scripted for an empty stack, as the position would become 0 and the model's index
            // -1.
            const int pos = qMin(-step, int(expected.size()));
            NoteStackProbe::clickTab(st, pos);
            st->DeleteThisNote(-1);
            expected.removeAt(pos - 1);
        }
        expectInStep();
        EXPECT_EQ(tagsInTabOrder(), expected);
        EXPECT_EQ(st->isStackEmpty(), expected.isEmpty());
        for (int i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(st->tabNotes->caption(i + 1), QString("T%1").arg(expected[i]));
            // The text of every set belongs to the Jotling of its tab.
            EXPECT_EQ(st->txtText[i]->toPlainText(), QString("text %1").arg(expected[i]));
        }
    }
}

TEST_F(NoteStackTest, RemovingTheOnlyJotlingReturnsToTheEmptyState)
{
    auto p = makeNote(3, "only");
    p->PwdOn = vbTrue;
    p->AlarmOn = vbFalse;
    add(p);
    // The red icon is checked first so that the green one after the removal is known to be a
    // reset.
    EXPECT_EQ(colourOf(st->imgPassword), QColor(Qt::red));
    st->DeleteThisNote(-1);

    EXPECT_TRUE(st->isStackEmpty());
    expectInStep();
    EXPECT_EQ(st->NumOfRazozodi(), 1);
    EXPECT_TRUE(st->fraEmpty->isVisibleTo(st));
    EXPECT_FALSE(st->fraTitleBar->isVisibleTo(st));
    EXPECT_FALSE(st->fraPassword->isVisibleTo(st));
    EXPECT_EQ(colourOf(st->imgPassword), QColor(Qt::green));
    EXPECT_EQ(colourOf(st->imgAlarm), QColor(Qt::green));
    EXPECT_EQ(st->tabNotes->caption(1), "");
    EXPECT_EQ(st->tabNotes->toolTip(1), "");
    EXPECT_EQ(st->lblEdit->text(), "Razozodi");
    ASSERT_TRUE(st->notePropsAt(0));
    // The placeholder is a new object; reusing p would leave the removed Jotling's data in the
    // stack.
    EXPECT_NE(st->notePropsAt(0), p);
    EXPECT_EQ(st->notePropsAt(0)->Tag, 0);
    // The placeholder is never saved.
    written.clear();
    // The list was cleared because the removal itself had recorded a write, which would hide
    // whether this save adds one.
    st->SaveThisStackSys();
    EXPECT_TRUE(written.isEmpty());
}

TEST_F(NoteStackTest, JotlingAfterALockedLastOneStartsUnlocked)
{
    auto locked = makeNote(1, "secret");
    // Both switches are set because PwdOpenCloseOn by itself does not lock.
    locked->PwdOn = vbTrue;
    locked->PwdOpenCloseOn = vbTrue;
    add(locked);
    EXPECT_TRUE(st->isLocked(0));
    st->DeleteThisNote(-1);

    // This Jotling lands on index 0 again, where the locked one was. Any lock state left at that
    // index would cover a note that has no password.
    add(makeNote(2, "plain"));
    EXPECT_FALSE(st->isLocked(0));
    EXPECT_FALSE(st->fraPassword->isVisibleTo(st));
    EXPECT_TRUE(st->fraDisplay[0]->isVisibleTo(st));
    EXPECT_TRUE(st->imgExit->isVisibleTo(st));
}

TEST_F(NoteStackTest, LockedJotlingIsCoveredWhenItsTabIsSelected)
{
    auto locked = makeNote(1, "secret");
    locked->PwdOn = vbTrue;
    locked->PwdOpenCloseOn = vbTrue;
    add(locked);
    // No click is needed, since the add selects the Jotling and the cover comes with the
    // selection.
    EXPECT_TRUE(st->fraPassword->isVisibleTo(st));
    EXPECT_FALSE(st->imgExit->isVisibleTo(st));
    EXPECT_TRUE(st->lblPassword->text().contains("This Jotling is locked."));
    EXPECT_TRUE(st->lblPassword->text().contains("Please click here to proceed."));
    // The lock hides the text but not the title.
    EXPECT_EQ(st->lblTitle->text(), "secret");

    // Only the password switch alone does not lock.
    auto open = makeNote(2, "open");
    open->PwdOpenCloseOn = vbTrue;
    add(open);
    EXPECT_FALSE(st->isLocked(1));
    EXPECT_FALSE(st->fraPassword->isVisibleTo(st));
    EXPECT_TRUE(st->imgExit->isVisibleTo(st));

    // A second round shows that the cover returns at each selection and is not lifted for good by
    // visiting another tab.
    for (int round = 0; round < 2; ++round) {
        NoteStackProbe::clickTab(st, 1);
        EXPECT_TRUE(st->fraPassword->isVisibleTo(st));
        EXPECT_FALSE(st->fraDisplay[0]->isVisibleTo(st));
        NoteStackProbe::clickTab(st, 2);
        EXPECT_FALSE(st->fraPassword->isVisibleTo(st));
        EXPECT_TRUE(st->fraDisplay[1]->isVisibleTo(st));
        expectInStep();
    }
    // The lock moves with its Jotling when a tab before it goes.
    add(makeNote(3, "third"));
    NoteStackProbe::clickTab(st, 3);
    // Index 0 is the locked Jotling itself. The two open ones slide down to indices 0 and 1, and
    // neither may inherit its lock.
    st->DeleteThisNote(0);
    EXPECT_FALSE(st->isLocked(0));
    EXPECT_FALSE(st->isLocked(1));
}

TEST_F(NoteStackTest, RemovingAJotlingWithItsAlarmOnStopsItsTimer)
{
    // The first round removes the alarm Jotling beside another one, the second as the only one,
    // because the two removals end differently: a closed gap or a new placeholder.
    for (int only = 0; only < 2; ++only) {
        if (!only)
            add(makeNote(50, "other"));
        auto p = makeNote(51 + only, "alarm");
        p->AlarmOn = vbTrue;
        // A date this far ahead keeps the timer pending for the whole test.
        p->AlarmDateYear = 2999;
        p->AlarmDateMonth = 1;
        p->AlarmDateDay = 1;
        const int i = add(p);
        ASSERT_TRUE(st->isAlarmActive(i));
        // Timers are looked up by owner and tag, not by index, so the lookup still works after the
        // Jotling has left the stack.
        EXPECT_TRUE(pf::Timers::isActive(st, p->Tag));
        st->DeleteThisNote(i);
        EXPECT_FALSE(pf::Timers::isActive(st, p->Tag));
        // The removal stops the running timer but leaves the Jotling's own alarm setting alone.
        EXPECT_EQ(p->AlarmOn, vbTrue);
        // Clears the companion, which sits at index 0, so that the second round starts from an
        // empty stack.
        if (!only)
            st->DeleteThisNote(0);
        EXPECT_TRUE(st->isStackEmpty());
    }
}

TEST_F(NoteStackTest, TextLostFocusCommitsTheSelectedEditAndMarksIt)
{
    auto a = makeNote(1, "a");
    auto b = makeNote(2, "b");
    add(a);
    add(b);
    // Both marks are cleared after the adds, so a mark seen below can come from nothing but the
    // lost focus.
    a->SaveTag = 0;
    b->SaveTag = 0;
    NoteStackProbe::enterEdit(st, 1);
    EXPECT_TRUE(st->isEditing(1));
    EXPECT_EQ(st->lblEdit->text(), "Editing ...");
    st->txtText[1]->setPlainText("typed & kept");
    st->TextLostFocus();
    EXPECT_FALSE(st->isEditing(1));
    EXPECT_EQ(b->Data, "typed & kept");
    EXPECT_EQ(st->lblDisplay[1]->text(), "typed & kept");
    EXPECT_EQ(b->SaveTag, 1);
    EXPECT_EQ(a->SaveTag, 0);
    EXPECT_EQ(st->lblEdit->text(), b->DateCreated);
    expectInStep();

    // Without an open box it still marks, and keeps a text changed elsewhere.
    b->SaveTag = 0;
    // The box still holds "typed & kept". Copying it back without an open edit would overwrite the
    // newer text.
    b->Data = "pasted";
    st->TextLostFocus();
    EXPECT_EQ(b->SaveTag, 1);
    EXPECT_EQ(b->Data, "pasted");
}

TEST_F(NoteStackTest, TextLostFocusOnAnEmptyStackShowsNothing)
{
    // There is a placeholder at the selected index, and losing focus must not bring up its display
    // as if it were a Jotling.
    st->TextLostFocus();
    EXPECT_TRUE(st->isStackEmpty());
    EXPECT_FALSE(st->fraDisplay[0]->isVisibleTo(st));
    EXPECT_TRUE(st->fraEmpty->isVisibleTo(st));
    EXPECT_EQ(st->lblEdit->text(), "Razozodi");
}

TEST_F(NoteStackTest, ChangingTabsCommitsARunningEdit)
{
    auto a = makeNote(1, "a");
    add(a);
    add(makeNote(2, "b"));
    NoteStackProbe::clickTab(st, 1);
    // The edit starts on index 0, which is tab 1, the one just clicked.
    NoteStackProbe::enterEdit(st, 0);
    st->txtText[0]->setPlainText("edited");
    NoteStackProbe::clickTab(st, 2);
    // Whether or not the box had the focus, the edit is not lost.
    st->TextLostFocus();
    NoteStackProbe::clickTab(st, 1);
    st->TextLostFocus();
    // Checked after the full round trip, so the text must have reached the Jotling and not been
    // overwritten on the way back.
    EXPECT_EQ(a->Data, "edited");
    expectInStep();
}

TEST_F(NoteStackTest, RemovingAJotlingBeingEditedKeepsTheOthersIntact)
{
    auto a = makeNote(1, "a");
    auto b = makeNote(2, "b");
    add(a);
    add(b);
    NoteStackProbe::enterEdit(st, 1);
    st->txtText[1]->setPlainText("half typed");
    st->DeleteThisNote(1);
    expectInStep();
    EXPECT_EQ(tagsInTabOrder(), QList<qint32>{1});
    EXPECT_EQ(a->Data, "text 1");
    // The half-typed text is committed to the Jotling being removed, not dropped and not passed to
    // the neighbour that becomes selected.
    EXPECT_EQ(b->Data, "half typed");
}

TEST_F(NoteStackTest, ShortenStringFitsTextToAWidth)
{
    const QString font = "Times New Roman";
    const float size = 9.75f;
    const QString text = "A rather long title for a tab";
    const QString whole = st->ShortenString(text, 100000, font, size);
    EXPECT_EQ(whole, text);

    // Measure the full width, then fit to exactly that and just below it.
    st->lblTest->setText(text);
    st->lblTest->adjustSize();
    // ShortenString takes widths in fifteenths of a pixel, hence the factor on every measured
    // width. The label's font is not set here, so the comparison relies on the label already
    // carrying the font under test.
    const float full = float(st->lblTest->sizeHint().width()) * 15;
    // A text exactly as wide as the limit counts as fitting and stays whole.
    EXPECT_EQ(st->ShortenString(text, full, font, size), text);

    const QString cut = st->ShortenString(text, full / 2, font, size);
    ASSERT_TRUE(cut.endsWith("..."));
    EXPECT_TRUE(text.startsWith(cut.left(cut.size() - 3)));
    EXPECT_LT(cut.size(), text.size());
    st->lblTest->setText(cut);
    // The dots count towards the limit too.
    EXPECT_LE(float(st->lblTest->sizeHint().width()) * 15, full / 2);
    // The longest beginning that fits: one character more would not.
    const QString longer = text.left(cut.size() - 3 + 1) + "...";
    // If the cut were "A rat...", five characters were kept and this builds "A rath...". That it
    // is too wide proves the cut was not shorter than necessary.
    st->lblTest->setText(longer);
    EXPECT_GT(float(st->lblTest->sizeHint().width()) * 15, full / 2);

    // One pixel has no room even for the dots, so the result is empty rather than dots that stick
    // out.
    EXPECT_EQ(st->ShortenString(text, 15, font, size), "");
    EXPECT_EQ(st->ShortenString(text, 0, font, size), "");
    EXPECT_EQ(st->ShortenString("", 0, font, size), "");
    // A font size of zero gives an empty result even though the width would be ample for some
    // text.
    EXPECT_EQ(st->ShortenString(text, 1000, font, 0), "");
}

TEST_F(NoteStackTest, AlarmContWithAnUnknownIdChangesNothing)
{
    // Tried once with the placeholder alone and once with a real Jotling, since neither has the
    // tag 99.
    st->AlarmCont(99);
    EXPECT_TRUE(st->isStackEmpty());
    add(makeNote(1, "a"));
    st->AlarmCont(99);
    EXPECT_EQ(tagsInTabOrder(), QList<qint32>{1});
}

TEST_F(NoteStackTest, DestroyStopsEveryAlarmAndKeepsAlarmOn)
{
    QList<NotePropsPtr> notes;
    for (int t = 1; t <= 3; ++t) {
        auto p = makeNote(t, "a");
        // The middle one stays off as a control: it shows that timers are started by the setting,
        // not by every add.
        p->AlarmOn = t == 2 ? vbFalse : vbTrue;
        p->AlarmDateYear = 2999;
        p->AlarmDateMonth = 1;
        p->AlarmDateDay = 1;
        add(p);
        notes.append(p);
    }
    EXPECT_TRUE(pf::Timers::isActive(st, 1));
    EXPECT_FALSE(pf::Timers::isActive(st, 2));
    EXPECT_TRUE(pf::Timers::isActive(st, 3));
    st->Destroy();
    for (const auto& p : notes)
        EXPECT_FALSE(pf::Timers::isActive(st, p->Tag));
    // Destroying the stack ends the timers without switching the alarms off in the notes, whose
    // settings must outlive the window.
    EXPECT_EQ(notes[0]->AlarmOn, vbTrue);
    EXPECT_EQ(notes[1]->AlarmOn, vbFalse);
    EXPECT_EQ(notes[2]->AlarmOn, vbTrue);
}

TEST_F(NoteStackTest, AlarmSetArmsOnlyWhenNoneRunsAndStopsOtherwise)
{
    auto p = makeNote(5, "a");
    add(p);
    // Switched on after the add, so no timer is running yet when AlarmSet is called.
    p->AlarmOn = vbTrue;
    qint32 seconds = 90;
    st->AlarmSet(seconds, 0);
    // The argument is taken by reference and comes back in milliseconds: 90 becomes 90000. It has
    // to be set afresh before each call, or the next one would start from the converted value.
    EXPECT_EQ(seconds, 90000);
    EXPECT_EQ(pf::Timers::intervalOf(st, 5), 90000);
    seconds = 30;
    st->AlarmSet(seconds, 0); // a running timer is stopped, not re-armed
    EXPECT_FALSE(pf::Timers::isActive(st, 5));
    EXPECT_FALSE(st->isAlarmActive(0));
    p->AlarmOn = vbFalse;
    seconds = 10;
    // No timer runs now, but the alarm is off, so nothing is armed: arming needs both the setting
    // and the absence of a running timer.
    st->AlarmSet(seconds, 0);
    EXPECT_FALSE(pf::Timers::isActive(st, 5));
}
