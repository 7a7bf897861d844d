// Putting a Jotling onto its control set, and stacked Jotlings leaving for the
// desktop (moves and due alarms).
#include "NoteStackFixture.h"

#include "mainwindow/frmStatus.h"
#include "notewindow/frmNote.h"
#include "platform/Forms.h"
#include "platformgui/Color.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QProgressBar>

namespace
{
// Forms that are not frmNote give a null cast and are skipped. The list keeps the order in which
// the forms are reported, which the test of the transfer order relies on.
QList<frmNote*> desktopNotes()
{
    QList<frmNote*> notes;
    for (QObject* f : pf::Forms::loadedNamed("frmNote"))
        if (pf::Forms::tag(f) == "1")
            if (auto* n = qobject_cast<frmNote*>(f))
                notes.append(n);
    return notes;
}
} // namespace

class NoteStackApply : public NoteStackTest
{
protected:
    // Desktop notes are forms of their own and would stay loaded into the next test. The loop
    // walks a separate list, so unloading a note cannot disturb the iteration.
    void TearDown() override
    {
        for (frmNote* n : desktopNotes()) {
            pf::Forms::callByName(n, "Destroy");
            n->Unload();
        }
        NoteStackTest::TearDown();
    }
};

TEST_F(NoteStackApply, ColoursFontsAndTextGoOntoTheControlSet)
{
    auto p = makeNote(1, "a");
    // Colours are stored with blue in the high byte and red in the low one: 0x00FF0000 is blue and
    // 0x000000FF is red. Reading them as RGB would swap the two expectations below.
    p->BackColor = 0x00FF0000;
    p->ForeColor = 0x000000FF;
    p->FontName = "Courier New";
    p->FontSize = 12;
    p->FontBoldOn = vbTrue;
    p->Data = "Tom & Jerry & Co";
    const int i = add(p);
    EXPECT_EQ(st->fraDisplay[i]->palette().color(QPalette::Window), QColor(0, 0, 255));
    EXPECT_EQ(st->fraText[i]->palette().color(QPalette::Window), QColor(0, 0, 255));
    // Controls without an index are shared by the whole stack and take the look of the Jotling
    // shown, while the indexed ones belong to a single Jotling.
    EXPECT_EQ(st->fraTitleBar->palette().color(QPalette::Window), QColor(0, 0, 255));
    EXPECT_EQ(st->fraPassword->palette().color(QPalette::Window), QColor(0, 0, 255));
    EXPECT_EQ(st->lblDisplay[i]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(st->lblTitle->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(st->lblDisplay[i]->font().pointSizeF(), 12);
    EXPECT_TRUE(st->lblDisplay[i]->font().bold());
    EXPECT_TRUE(st->txtText[i]->font().bold());
    // The label shows the text exactly, ampersands and all.
    EXPECT_EQ(st->lblDisplay[i]->textFormat(), Qt::PlainText);
    EXPECT_EQ(st->lblDisplay[i]->text(), "Tom & Jerry & Co");
    EXPECT_EQ(st->txtText[i]->toPlainText(), "Tom & Jerry & Co");
    EXPECT_EQ(st->linTitleBar->palette().color(QPalette::Window), QColor(Qt::black));
}

TEST_F(NoteStackApply, BlackJotlingGetsAWhiteTitleLine)
{
    struct Case {
        qint32 back;
        QColor line;
    };
    // Just the exact value 0 counts as black. The value 1 looks the same to the eye and still gets
    // a black line, which marks the border of the rule.
    for (const Case& c : {Case{0, Qt::white}, Case{1, Qt::black}, Case{0x00FFFFFF, Qt::black}}) {
        // Adding 1 to the colour gives the three Jotlings different tags, and no tag of 0 for the
        // black one.
        auto p = makeNote(c.back + 1, "a");
        p->BackColor = c.back;
        add(p);
        EXPECT_EQ(st->linTitleBar->palette().color(QPalette::Window), c.line) << c.back;
    }
}

// The switch is turned off in the Jotling's own properties, so a later display does not look for
// the file again. That is why ShowNewTitle adds no second message.
TEST_F(NoteStackApply, MissingPictureIsReportedOnceAndSwitchedOff)
{
    auto p = makeNote(1, "a");
    p->BackPicOn = vbTrue;
    p->PicFile = "/nowhere/gone.gif";
    add(p);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt,
              "The image /nowhere/gone.gif could not be found.\nLoading jotling without image.");
    EXPECT_EQ(boxes.shown()[0].title, "File Not Found");
    EXPECT_EQ(boxes.shown()[0].icon(), int(pf::MsgBox::Critical));
    EXPECT_EQ(p->BackPicOn, vbFalse);
    EXPECT_TRUE(st->imgDisplay[0]->pixmap().isNull());
    st->ShowNewTitle();
    EXPECT_EQ(boxes.count(), 1);
}

TEST_F(NoteStackApply, PictureIsShownAndClearedAgain)
{
    writePicture("back.gif", Qt::blue);
    auto p = makeNote(1, "a");
    p->BackPicOn = vbTrue;
    p->PicFile = gImagesPath + "/back.gif";
    add(p);
    EXPECT_EQ(colourOf(st->imgDisplay[0]), QColor(Qt::blue));
    // The file name stays set, so the switch alone has to clear the picture. Applying the settings
    // again must remove the old pixmap and not merely skip loading a new one.
    p->BackPicOn = vbFalse;
    modForms::ApplyStackSettings(p, 0);
    EXPECT_TRUE(st->imgDisplay[0]->pixmap().isNull());
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(NoteStackApply, MissingSoundFallsBackToFlashing)
{
    auto p = makeNote(1, "a");
    p->SoundFileOn = vbTrue;
    p->SoundFile = "/nowhere/ring.wav";
    // Starts off, so that finding it on below proves the fallback set it. The alarm would
    // otherwise be left with neither sound nor flashing.
    p->FlashOn = vbFalse;
    add(p);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(
        boxes.shown()[0].prompt,
        "The sound /nowhere/ring.wav could not be found.\nSetting alarm flashing window only.");
    EXPECT_EQ(boxes.shown()[0].title, "File Not Found");
    EXPECT_EQ(p->SoundFileOn, vbFalse);
    EXPECT_EQ(p->FlashOn, vbTrue);
}

// SaveTag becomes 1 when a user's change is committed. Putting a Jotling on its controls, applying
// it again or showing its title is no such change and must leave the mark at 0.
TEST_F(NoteStackApply, ApplyingDoesNotMarkTheJotling)
{
    auto p = makeNote(1, "a");
    p->SaveTag = 0;
    add(p);
    modForms::ApplyStackSettings(p, 0);
    st->ShowNewTitle();
    EXPECT_EQ(p->SaveTag, 0);
}

TEST_F(NoteStackApply, UpdateStackAlarmShowsTheStateAndKeepsOneTimer)
{
    auto p = makeNote(4, "a");
    add(p);
    EXPECT_EQ(colourOf(st->imgAlarm), QColor(Qt::green));
    EXPECT_FALSE(pf::Timers::isActive(st, 4));
    p->AlarmOn = vbTrue;
    p->AlarmDateYear = 2999;
    p->AlarmDateMonth = 1;
    p->AlarmDateDay = 1;
    // Timers are found by the Jotling's tag, so arming again has to replace timer 4. The far date
    // keeps the delay at the one-day cap in each round, and updating must not switch the alarm
    // itself off.
    for (int round = 0; round < 3; ++round) {
        modForms::UpdateStackAlarm(p, 0);
        EXPECT_EQ(colourOf(st->imgAlarm), QColor(Qt::red));
        EXPECT_TRUE(pf::Timers::isActive(st, 4));
        EXPECT_EQ(pf::Timers::intervalOf(st, 4), 86400 * 1000);
        EXPECT_TRUE(st->isAlarmActive(0));
        EXPECT_EQ(p->AlarmOn, vbTrue);
    }
    // Switching the alarm off has to stop the timer that is already running, not just change the
    // picture.
    p->AlarmOn = vbFalse;
    modForms::UpdateStackAlarm(p, 0);
    EXPECT_FALSE(pf::Timers::isActive(st, 4));
    EXPECT_EQ(colourOf(st->imgAlarm), QColor(Qt::green));
}

TEST_F(NoteStackApply, DueAlarmMovesTheJotlingToTheDesktopWithItsAlarmOn)
{
    add(makeNote(1, "stays"));
    auto p = makeNote(2, "rings");
    p->Data = "wake up";
    p->AlarmOn = vbTrue;
    // A date long past gives a delay of 0, so the alarm is due as soon as its timer can run.
    p->AlarmDateYear = 2000;
    p->AlarmDateMonth = 1;
    p->AlarmDateDay = 1;
    add(p);
    ASSERT_TRUE(pf::Timers::isActive(st, 2));
    EXPECT_EQ(pf::Timers::intervalOf(st, 2), 0);
    ASSERT_TRUE(pf::Timers::fire(st, 2));

    // The move has to clear up the stack completely: tab, timer and control set go together, and
    // expectInStep compares what remains.
    EXPECT_EQ(tagsInTabOrder(), QList<qint32>{1});
    EXPECT_FALSE(pf::Timers::isActive(st, 2));
    expectInStep();
    ASSERT_EQ(desktopNotes().size(), 1);
    NotePropsPtr moved = desktopNotes()[0]->GetThisNoteProps();
    ASSERT_TRUE(moved);
    EXPECT_NE(moved, p); // the desktop works on a copy
    EXPECT_EQ(moved->Tag, 2);
    EXPECT_EQ(moved->Data, "wake up");
    EXPECT_EQ(moved->DateCreated, p->DateCreated);
    // The copy must no longer count as stacked, whereas its tag, text and creation date stay the
    // same.
    EXPECT_EQ(moved->NoteStackOn, vbFalse);
    // The record went with the tab.
    ASSERT_FALSE(written.isEmpty());
    // The write concerns the stack's own object, not the copy, and its keep value is false.
    EXPECT_EQ(written[0].props, p);
    EXPECT_FALSE(written[0].keep);
    EXPECT_EQ(colourOf(st->imgAlarm), QColor(Qt::green));
}

TEST_F(NoteStackApply, AlarmNotYetDueIsArmedAgain)
{
    auto p = makeNote(3, "later");
    p->AlarmOn = vbTrue;
    p->AlarmDateYear = 2999;
    p->AlarmDateMonth = 1;
    p->AlarmDateDay = 1;
    add(p);
    // Calls the timer's handler long before the alarm is due. This happens in normal use because
    // delays are capped at a day, so the handler has to compare dates and arm again, not move the
    // Jotling blindly.
    st->AlarmCont(3);
    EXPECT_EQ(tagsInTabOrder(), QList<qint32>{3});
    EXPECT_TRUE(pf::Timers::isActive(st, 3));
    EXPECT_TRUE(desktopNotes().isEmpty());
    EXPECT_EQ(colourOf(st->imgAlarm), QColor(Qt::red));
}

TEST_F(NoteStackApply, MovingAJotlingBeingEditedCarriesTheEdit)
{
    add(makeNote(1, "a"));
    NoteStackProbe::enterEdit(st, 0);
    // This text exists only in the edit box until it is committed. The move has to take it over
    // before the properties are copied, or the desktop note would show the old text.
    st->txtText[0]->setPlainText("typed, then moved");
    st->NoteToDesktop(-1);
    EXPECT_TRUE(st->isStackEmpty());
    ASSERT_EQ(desktopNotes().size(), 1);
    EXPECT_EQ(desktopNotes()[0]->GetThisNoteProps()->Data, "typed, then moved");
}

TEST_F(NoteStackApply, TransferAllMovesFromTheSelectionRightwardsThenLeftwards)
{
    for (int t = 1; t <= 3; ++t)
        add(makeNote(t, QString("T%1").arg(t)));
    // Selects the middle Jotling so that both directions are used: 2, then 3 to its right, then 1
    // on the left. Left alone, the selection would be the last one added.
    NoteStackProbe::clickTab(st, 2);
    QList<int> moved;
    st->TransferAllToDesktop();
    for (frmNote* n : desktopNotes())
        moved.append(n->GetThisNoteProps()->Tag);
    EXPECT_EQ(moved, (QList<int>{2, 3, 1}));
    EXPECT_TRUE(st->isStackEmpty());
    EXPECT_FALSE(frmStatus::ifLoaded());
}

TEST_F(NoteStackApply, TransferAllOnAnEmptyStackShowsNoProgressWindow)
{
    // With nothing selected and nothing to count, the call has to end without leaving a window or
    // a desktop note behind.
    st->TransferAllToDesktop();
    EXPECT_FALSE(frmStatus::ifLoaded());
    EXPECT_TRUE(desktopNotes().isEmpty());
}
