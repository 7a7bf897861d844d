// Saving the stack: which Jotlings are written, in which order, with and
// without the progress window.
#include "NoteStackFixture.h"

#include "mainwindow/frmStatus.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace
{
// Exercises the two saves of a note stack: SaveThisStackSys, which works silently, and
// SaveThisStack, which steps a progress window, heeds its Cancel and closes it at the end. Each
// test gives the Jotlings a SaveTag, runs a save and then reads the order of the write attempts
// from the fixture's list of records. A mark is cleared after a successful write and survives a
// cancel or a failed write, so a later save can pick that Jotling up. The onWrite hook runs while
// a record is being written, which lets a test cancel or remove a Jotling in the middle of a save.
QList<qint32> tagsOf(const QList<WrittenRecord>& w)
{
    QList<qint32> tags;
    for (const auto& r : w)
        tags.append(r.props->Tag);
    return tags;
}
} // namespace

class NoteStackSave : public NoteStackTest
{
protected:
    // Needs at least three marks, since entry t - 1 goes to tag t.
    void addThree(QList<int> marks)
    {
        for (int t = 1; t <= 3; ++t) {
            auto p = makeNote(t, QString("T%1").arg(t));
            add(p);
            // Set after add, so that the save sees the value from marks, whatever adding left
            // there.
            p->SaveTag = qint16(marks[t - 1]);
            notes.append(p);
        }
    }
    frmStatus* openStatus(int count)
    {
        frmStatus* s = frmStatus::instance();
        s->Initialize("Saving jotlings ...", count);
        // Connected after Initialize, so progress holds just the steps made by the save and not
        // those of the set-up.
        QObject::connect(s->proStatus, &QProgressBar::valueChanged,
                         [this](int v) { progress.append(v); });
        return s;
    }
    QList<NotePropsPtr> notes;
    QList<int> progress;
};

TEST_F(NoteStackSave, QuietSaveWritesOnlyMarkedJotlingsInTabOrder)
{
    addThree({0, 1, 0});
    st->SaveThisStackSys();
    ASSERT_EQ(tagsOf(written), QList<qint32>{2});
    EXPECT_TRUE(written[0].keep);
    EXPECT_EQ(notes[0]->SaveTag, 0);
    EXPECT_EQ(notes[1]->SaveTag, 0);
    EXPECT_EQ(notes[2]->SaveTag, 0);

    written.clear();
    for (auto& p : notes)
        p->SaveTag = 1;
    st->SaveThisStackSys();
    EXPECT_EQ(tagsOf(written), (QList<qint32>{1, 2, 3}));
    written.clear();
    // The save before this one cleared all three marks, so a repeat finds nothing to write.
    st->SaveThisStackSys();
    EXPECT_TRUE(written.isEmpty());
}

TEST_F(NoteStackSave, EmptyStackWritesNothingAndClosesTheProgressWindow)
{
    openStatus(5);
    st->SaveThisStack();
    EXPECT_TRUE(written.isEmpty());
    EXPECT_FALSE(frmStatus::ifLoaded());
    st->SaveThisStackSys();
    EXPECT_TRUE(written.isEmpty());
}

TEST_F(NoteStackSave, ProgressStepsThroughEveryTabFromTheSaveAllsCount)
{
    addThree({0, 0, 0});
    gSaveProgress = 4;
    openStatus(10);
    st->SaveThisStack();
    EXPECT_TRUE(written.isEmpty());
    // Unmarked Jotlings advance the bar too: three tabs counted from 4 give 4, 5 and 6.
    EXPECT_EQ(progress, (QList<int>{4, 5, 6}));
    EXPECT_FALSE(frmStatus::ifLoaded());
    // The counter is global and would otherwise carry its 4 into later tests.
    gSaveProgress = 0;
}

TEST_F(NoteStackSave, CancelBeforeTheStacksTurnWritesNothing)
{
    addThree({1, 1, 1});
    frmStatus* s = openStatus(10);
    s->Cancelled = vbTrue;
    st->SaveThisStack();
    EXPECT_TRUE(written.isEmpty());
    // The marks must outlive the cancel, or these changes would be lost to the next save.
    for (auto& p : notes)
        EXPECT_EQ(p->SaveTag, 1);
    EXPECT_FALSE(frmStatus::ifLoaded());
}

TEST_F(NoteStackSave, CancelDuringTheRunFinishesTheJotlingBeingWritten)
{
    addThree({1, 1, 1});
    frmStatus* s = openStatus(10);
    // Cancels from inside the first write. That write still completes and clears its mark; the
    // flag is heeded before the second Jotling.
    onWrite = [s] { s->Cancelled = vbTrue; };
    st->SaveThisStack();
    EXPECT_EQ(tagsOf(written), QList<qint32>{1});
    EXPECT_EQ(notes[0]->SaveTag, 0);
    EXPECT_EQ(notes[1]->SaveTag, 1);
    EXPECT_EQ(notes[2]->SaveTag, 1);
    EXPECT_FALSE(frmStatus::ifLoaded());
}

TEST_F(NoteStackSave, CancelClickedMidStackIsSeenBeforeTheNextJotling)
{
    addThree({1, 1, 1});
    frmStatus* s = openStatus(10);
    s->show();
    // A press on Cancel arrives as a window message while the first one is written.
    onWrite = [s] {
        // The click is queued, so it takes effect only once the save lets window messages through
        // between two Jotlings. The test on Cancelled keeps a second click from being posted.
        if (s->Cancelled == vbFalse)
            QMetaObject::invokeMethod(s->cmdCancel, &QPushButton::click, Qt::QueuedConnection);
    };
    st->SaveThisStack();
    EXPECT_EQ(tagsOf(written), QList<qint32>{1});
    EXPECT_EQ(notes[1]->SaveTag, 1);
    EXPECT_EQ(notes[2]->SaveTag, 1);
    EXPECT_FALSE(frmStatus::ifLoaded());
}

TEST_F(NoteStackSave, FailedWriteKeepsTheMark)
{
    addThree({1, 1, 0});
    writeSucceeds = false;
    st->SaveThisStackSys();
    // A failed attempt is listed as well, and the failure of the first does not stop the second.
    EXPECT_EQ(tagsOf(written), (QList<qint32>{1, 2}));
    EXPECT_EQ(notes[0]->SaveTag, 1);
    EXPECT_EQ(notes[1]->SaveTag, 1);
    writeSucceeds = true;
    written.clear();
    st->SaveThisStackSys();
    EXPECT_EQ(tagsOf(written), (QList<qint32>{1, 2}));
    EXPECT_EQ(notes[0]->SaveTag, 0);
}

TEST_F(NoteStackSave, ARunningEditIsCommittedBeforeTheSave)
{
    addThree({0, 0, 0});
    // Tabs are clicked by a number from 1, while enterEdit and txtText count from 0, so both lines
    // mean the Jotling with tag 2.
    NoteStackProbe::clickTab(st, 2);
    NoteStackProbe::enterEdit(st, 1);
    st->txtText[1]->setPlainText("typed before saving");
    st->SaveThisStackSys();
    ASSERT_EQ(tagsOf(written), QList<qint32>{2});
    EXPECT_EQ(written[0].data, "typed before saving");
    EXPECT_FALSE(st->isEditing(1));
}

TEST_F(NoteStackSave, AJotlingMarkedByLosingTheActivationIsWrittenAgain)
{
    addThree({0, 0, 0});
    NoteStackProbe::clickTab(st, 3);
    // Nothing was typed and all marks were 0, so the write below comes from the lost focus alone.
    st->TextLostFocus();
    st->SaveThisStackSys();
    EXPECT_EQ(tagsOf(written), QList<qint32>{3});
}

TEST_F(NoteStackSave, AJotlingThatLeavesDuringTheSaveIsNotWrittenBack)
{
    addThree({1, 1, 1});
    // While the first record is written, the third leaves the stack.
    onWrite = [this] {
        onWrite = nullptr;
        // Index 2 is the Jotling with tag 3. Its removal adds a record with keep false between the
        // two ordinary writes, which gives the order 1, 3, 2.
        st->DeleteThisNote(2);
    };
    st->SaveThisStackSys();
    // The removal itself deleted the third's record; it is not written again.
    EXPECT_EQ(tagsOf(written), (QList<qint32>{1, 3, 2}));
    EXPECT_TRUE(written[0].keep);
    EXPECT_FALSE(written[1].keep);
    EXPECT_TRUE(written[2].keep);
}
