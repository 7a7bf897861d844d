// The operations over all windows: save-all with and without the progress
// window, moving all to the note stack, closing all, the dialog test.
#include "jotling_env.h"

#include "fakeforms.h"

#include "core/modFileIO.h"
#include "core/modGlobals.h"
#include "core/modTimers.h"
#include "mainwindow/frmStatus.h"
#include "notestack/frmNoteStack.h"
#include "notewindow/frmNote.h"
#include "notewindow/modCreateNote.h"
#include "notewindow/modFormsAll.h"
#include "platform/Forms.h"
#include "platform/Timers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>

namespace
{

struct Progress {
    int value = -1;
    int maximum = -1;
    QString text;
    QString caption;
};

// The fields stay at -1 and empty when no progress window is loaded, so a missing window can't be
// taken for one that stands at 0.
Progress progressNow()
{
    Progress p;
    if (frmStatus* s = frmStatus::ifLoaded()) {
        p.value = s->proStatus->value();
        p.maximum = s->proStatus->maximum();
        p.text = s->lblStatus->text();
        p.caption = s->windowTitle();
    }
    return p;
}

// The name frmNote together with a tag that isn't empty makes the fake count as a Jotling window;
// without the tag it would pass for the template.
FakeForm* fakeJotling(const QString& label)
{
    auto* f = new FakeForm(QStringLiteral("frmNote"), label, QStringLiteral("1"));
    f->show();
    return f;
}

} // namespace

class FormsAllTest : public JotlingEnv
{
};

TEST_F(FormsAllTest, IsDialogOpenCountsOnlyVisibleOtherWindows)
{
    struct Case {
        const char* name;
        bool visible;
        VBBool open;
    };
    const Case cases[] = {
        {"frmNote", true, vbFalse},     {"frmNoteStack", true, vbFalse},
        {"frmMenu", true, vbFalse},     {"frmSplash", true, vbFalse},
        {"frmStatus", true, vbFalse},   {"frmAbout", true, vbTrue},
        {"frmEnterPwd", true, vbTrue},  {"frmAbout", false, vbFalse},
        {"frmOptions", false, vbFalse},
    };
    EXPECT_EQ(modForms::IsDialogOpen(), vbFalse);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* f = new FakeForm(QString::fromLatin1(c.name), QStringLiteral("x"));
        f->setVisible(c.visible);
        EXPECT_EQ(modForms::IsDialogOpen(), c.open);
        // Each window goes before the next case. A visible frmAbout left over would make the later
        // hidden one look open.
        f->Unload();
    }
}

TEST_F(FormsAllTest, SaveAllShowsProgressOverDesktopAndStackAndClosesAfterTheStack)
{
    // Snapshots are taken from inside the saves, because the progress window is already closed
    // when SaveAllNotes returns.
    QList<Progress> seen;
    for (const char* l : {"a", "b"})
        fakeJotling(QString::fromLatin1(l))->onSave = [&](FakeForm*) {
            seen.append(progressNow());
        };
    // Not Jotling windows: the template has no tag, a dialog another name.
    new FakeForm(QStringLiteral("frmNote"), QStringLiteral("template"));
    new FakeForm(QStringLiteral("frmAbout"), QStringLiteral("about"), QStringLiteral("1"));

    modForms::SaveAllNotes();

    EXPECT_EQ(FakeForm::log(), QStringList({"a.SaveThisNote", "b.SaveThisNote"}));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].maximum, 3) << "two desktop Jotlings and the empty stack's tab";
    EXPECT_EQ(seen[0].value, 0);
    // The value counts the Jotlings already done: 0 while the first is being saved, 1 while the
    // second is.
    EXPECT_EQ(seen[1].value, 1);
    EXPECT_EQ(seen[0].text, QStringLiteral("Saving jotlings ..."));
    EXPECT_EQ(seen[0].caption, QStringLiteral("Saving ... - Razozodi"));
    EXPECT_EQ(gSaveProgress, 2);
    EXPECT_EQ(frmStatus::ifLoaded(), nullptr) << "closed after the stack's turn";
}

TEST_F(FormsAllTest, SaveAllWithNothingToSaveShowsNothing)
{
    // A loaded stack counts as one step even when it is empty, so it has to go before there is
    // nothing to save.
    frmNoteStack::unloadInstance();
    flushDeletes();
    // A window shown and closed again within the call would leave no trace afterwards; the watcher
    // notes it at the moment it is shown.
    ShowWatcher watch;
    modForms::SaveAllNotes();
    EXPECT_FALSE(watch.shown.contains(QStringLiteral("frmStatus")));
    EXPECT_EQ(frmStatus::ifLoaded(), nullptr);
}

TEST_F(FormsAllTest, CancelStopsSaveAllBeforeTheNextJotlingAndSkipsTheStack)
{
    auto stacked = newProps();
    ASSERT_TRUE(modCreateNote::CreateNote(stacked, vbTrue, modCreateNote::NewNote));
    // The stacked Jotling must start out unsaved, or the same check after the cancel would prove
    // nothing.
    ASSERT_EQ(stacked->SaveTag, 1);

    // The cancel comes in the middle of the first save. That save is still logged, and the walk
    // stops before b.
    fakeJotling(QStringLiteral("a"))->onSave = [](FakeForm*) {
        ASSERT_NE(frmStatus::ifLoaded(), nullptr);
        frmStatus::ifLoaded()->cmdCancel_Click();
    };
    fakeJotling(QStringLiteral("b"));
    fakeJotling(QStringLiteral("c"));

    modForms::SaveAllNotes();

    EXPECT_EQ(FakeForm::log(), QStringList({"a.SaveThisNote"}));
    EXPECT_EQ(stacked->SaveTag, 1) << "the stack is not saved after a cancel";
    EXPECT_EQ(frmStatus::ifLoaded(), nullptr) << "the progress window closes at once";
}

TEST_F(FormsAllTest, QuietSaveShowsNoWindowAndSavesDesktopAndStack)
{
    auto stacked = newProps();
    ASSERT_TRUE(modCreateNote::CreateNote(stacked, vbTrue, modCreateNote::NewNote));
    auto desk = newProps();
    ASSERT_TRUE(modCreateNote::CreateNote(desk, vbFalse, modCreateNote::NewNote));
    fakeJotling(QStringLiteral("a"));
    // A value left by an earlier save. The quiet save must set it back to 0 and not merely leave
    // it alone.
    gSaveProgress = 5;

    ShowWatcher watch;
    EXPECT_EQ(modForms::SaveAllNotesQuiet(), vbTrue);

    EXPECT_TRUE(watch.shown.isEmpty()) << watch.shown.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(gSaveProgress, 0);
    EXPECT_EQ(FakeForm::log(), QStringList({"a.SaveThisNote"}));
    EXPECT_EQ(stacked->SaveTag, 0);
    EXPECT_EQ(desk->SaveTag, 0);
    // Three Jotlings are walked, but the fake only logs its save, so two records reach the file.
    EXPECT_EQ(gDataNoteCount, 2);
    EXPECT_GT(QFile(gDatPath).size(), 0);
}

TEST_F(FormsAllTest, QuietSaveDoesNotLetEveryWindowPaintOncePerJotling)
{
    // Counts paint events and returns false, so the windows still receive them.
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++count;
            return false;
        }
    } paints;
    for (int i = 0; i < 40; ++i) {
        FakeForm* f = fakeJotling(QString::number(i));
        // Each update asks for a repaint. A walk that handled events after each save would paint
        // at least once per Jotling, about 40 times; the limit of 10 leaves room for a few passes.
        f->onSave = [](FakeForm* self) { self->update(); }; // its save changes what it shows
        f->installEventFilter(&paints);
    }
    // The first paint of the new windows is let through and then taken out of the count.
    QCoreApplication::processEvents();
    paints.count = 0;
    EXPECT_EQ(modForms::SaveAllNotesQuiet(), vbTrue);
    EXPECT_EQ(FakeForm::log().size(), 40);
    EXPECT_LT(paints.count, 10) << "painted during the walk";
}

// Exit and auto-save first handle what is pending (a key typed just before the
// exit reaches its Jotling); the end of start-up writes before the first paint
// of the windows it has just shown.
TEST_F(FormsAllTest, QuietSaveLetsPendingMessagesInFirstUnlessAtStartUp)
{
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++count;
            return false;
        }
    };
    for (const bool messagesFirst : {true, false}) {
        SCOPED_TRACE(messagesFirst ? "exit, auto-save" : "end of start-up");
        QStringList order;
        FakeForm* f = nullptr;
        for (int i = 0; i < 20; ++i) // shown, not painted yet
            f = fakeJotling(QString::number(i));
        // Only the last fake made gets this hook, so one pass adds a single "save" to the order.
        f->onSave = [&](FakeForm*) { order << QStringLiteral("save"); };
        // A queued call runs only when events are handled. Its place before or after "save"
        // therefore tells whether the quiet save let messages in first.
        QMetaObject::invokeMethod(
            qApp, [&] { order << QStringLiteral("message"); }, Qt::QueuedConnection);
        Paints paints;
        // Set on the application, the filter sees the paint events of all 20 windows. It comes off
        // again before the pending events are handled below, so those late paints are not counted.
        qApp->installEventFilter(&paints);
        EXPECT_EQ(modForms::SaveAllNotesQuiet(messagesFirst), vbTrue);
        qApp->removeEventFilter(&paints);
        // In the start-up case the message is still waiting here and must arrive before the order
        // is compared.
        QCoreApplication::processEvents();
        if (messagesFirst) {
            EXPECT_EQ(order, QStringList({"message", "save"}));
        } else {
            EXPECT_EQ(order, QStringList({"save", "message"}));
            EXPECT_EQ(paints.count, 0) << "the walk waited for the windows to paint";
        }
        // The hook refers to variables of this pass, so the fakes must not live on into the next
        // one.
        for (QObject* o : pf::Forms::loaded())
            if (modForms::IsJotlingWindow(o))
                delete o;
    }
}

TEST_F(FormsAllTest, SaveAllCommitsARunningTextEditFirst)
{
    auto p = newProps();
    p->Data = QStringLiteral("before");
    ASSERT_TRUE(modCreateNote::CreateNote(p, vbFalse, modCreateNote::NewNote));
    frmNote* w = nullptr;
    for (QObject* f : pf::Forms::loaded())
        if (modForms::IsJotlingWindow(f))
            w = qobject_cast<frmNote*>(f);
    ASSERT_NE(w, nullptr);
    // Saved once beforehand, so that the Jotling is clean. The save below then has to notice the
    // running edit by itself and can't rely on an old mark.
    ASSERT_EQ(modForms::SaveAllNotesQuiet(), vbTrue);
    ASSERT_EQ(p->SaveTag, 0);

    w->EnterEditMode();
    ASSERT_TRUE(w->IsEditing);
    // This changes the edit box only; the text reaches the Jotling's Data when the edit is ended.
    w->editBox()->setPlainText(QStringLiteral("typed while the save ran"));
    modForms::SaveAllNotesQuiet();

    EXPECT_EQ(p->Data, QStringLiteral("typed while the save ran"));
    EXPECT_EQ(p->SaveTag, 0);
    EXPECT_FALSE(w->IsEditing);
    QFile f(gDatPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds text as UTF-16, so the 24 characters take 48 bytes. The length is given
    // because the bytes contain zeros, at which a plain C string would end.
    const QByteArray utf16(reinterpret_cast<const char*>(u"typed while the save ran"), 48);
    EXPECT_TRUE(f.readAll().contains(utf16)) << "the typed text reached the data file";
}

TEST_F(FormsAllTest, AJotlingWhoseSaveFailedStaysMarked)
{
    auto p = newProps();
    ASSERT_TRUE(modCreateNote::CreateNote(p, vbFalse, modCreateNote::NewNote));
    auto stacked = newProps();
    ASSERT_TRUE(modCreateNote::CreateNote(stacked, vbTrue, modCreateNote::NewNote));
    // The data file's folder is gone: nothing can be written.
    gDatPath = dir.path() + QStringLiteral("/missing/razozodi.dat");
    // Both kinds of save are tried against the missing folder. Neither may clear the mark, or the
    // Jotling would be skipped later and its text lost.
    modForms::SaveAllNotesQuiet();
    EXPECT_EQ(p->SaveTag, 1);
    EXPECT_EQ(stacked->SaveTag, 1);
    modForms::SaveAllNotes();
    EXPECT_EQ(p->SaveTag, 1);
    EXPECT_EQ(stacked->SaveTag, 1);

    // Once the folder is back, the next save writes both.
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/missing")));
    modForms::SaveAllNotesQuiet();
    EXPECT_EQ(p->SaveTag, 0);
    EXPECT_EQ(stacked->SaveTag, 0);
    // The failed tries must not have been counted: two Jotlings, two records.
    EXPECT_EQ(gDataNoteCount, 2);
}

TEST_F(FormsAllTest, TransferAllMovesEveryDesktopJotlingWithProgress)
{
    QList<NotePropsPtr> notes;
    for (int i = 0; i < 2; ++i) {
        notes.append(newProps());
        ASSERT_TRUE(modCreateNote::CreateNote(notes.last(), vbFalse, modCreateNote::NewNote));
        // The mark is cleared so that the 1 found after the move can only come from the move.
        notes.last()->SaveTag = 0;
    }
    // The fake is loaded last, so its hook runs with two of three moves done: value 2 of maximum
    // 3.
    Progress atLast;
    fakeJotling(QStringLiteral("last"))->onMove = [&](FakeForm*) { atLast = progressNow(); };

    modForms::TransferAllToNoteStack();
    flushDeletes();

    EXPECT_EQ(modForms::CountJotlingWindows(), 0);
    frmNoteStack* st = frmNoteStack::instance();
    // The fake only logs its move and adds nothing to the stack, which ends with the two real
    // Jotlings.
    ASSERT_EQ(st->noteCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(notes[i]->NoteStackOn, vbTrue);
        EXPECT_EQ(notes[i]->SaveTag, 1);
        EXPECT_NE(st->indexOfTag(notes[i]->Tag), -1);
    }
    EXPECT_EQ(gNoteCount, 2) << "moves are not counted";
    EXPECT_EQ(atLast.maximum, 3);
    EXPECT_EQ(atLast.value, 2);
    EXPECT_EQ(atLast.text, QStringLiteral("Transferring all Razozodi to NoteStack ..."));
    EXPECT_EQ(atLast.caption, QStringLiteral("Transferring ... - Razozodi"));
    EXPECT_EQ(frmStatus::ifLoaded(), nullptr);
}

TEST_F(FormsAllTest, TransferAllWithoutDesktopJotlingsShowsNothing)
{
    ShowWatcher watch;
    modForms::TransferAllToNoteStack();
    EXPECT_FALSE(watch.shown.contains(QStringLiteral("frmStatus")));
}

TEST_F(FormsAllTest, CancelStopsTransferAll)
{
    // The cancel arrives during the move of a, which is still logged; b is no longer asked to
    // move.
    fakeJotling(QStringLiteral("a"))->onMove = [](FakeForm*) {
        frmStatus::ifLoaded()->cmdCancel_Click();
    };
    fakeJotling(QStringLiteral("b"));
    modForms::TransferAllToNoteStack();
    EXPECT_EQ(FakeForm::log(), QStringList({"a.ToTheNoteStack"}));
    EXPECT_EQ(frmStatus::ifLoaded(), nullptr);
}

TEST_F(FormsAllTest, CloseAllHandlesWindowsLastLoadedFirstAndTheMenuLast)
{
    // The fixture's own windows have to go first, so that just the fakes below take part.
    unloadEverything();
    modTimers::SetAutoSaveTimer(vbTrue);
    ASSERT_NE(gAutoSaveTimerId, 0);

    // A QPointer turns null when its form is deleted, so the list can still be asked after the
    // close.
    QList<QPointer<FakeForm>> forms;
    forms.append(new FakeForm(QStringLiteral("frmNote"), QStringLiteral("template")));
    forms.append(new FakeForm(QStringLiteral("frmMenu"), QStringLiteral("menu")));
    forms.append(new FakeForm(QStringLiteral("frmNoteStack"), QStringLiteral("stack")));
    forms.append(new FakeForm(QStringLiteral("frmNote"), QStringLiteral("note"), "1"));
    forms.append(new FakeForm(QStringLiteral("frmAbout"), QStringLiteral("hidden dialog")));
    for (auto& f : forms)
        if (f->label != QStringLiteral("hidden dialog") && f->label != QStringLiteral("template"))
            f->show();

    modForms::CloseAllForms();

    // The loading order was template, menu, stack, note, dialog. Read backwards without the menu,
    // it gives this log; the menu is only hidden and gets no Destroy.
    EXPECT_EQ(FakeForm::log(), QStringList({"hidden dialog.Destroy", "note.Destroy",
                                            "stack.Destroy", "template.Destroy"}));
    for (auto& f : forms) {
        SCOPED_TRACE(f->label.toStdString());
        if (f->label == QStringLiteral("menu")) {
            EXPECT_TRUE(pf::Forms::isLoaded(f));
            EXPECT_FALSE(f->isVisible());
        } else {
            EXPECT_FALSE(f->visibleAtDestroy) << "hidden before Destroy";
            EXPECT_FALSE(pf::Forms::isLoaded(f));
        }
    }
    EXPECT_EQ(gAutoSaveTimerId, 0);
    flushDeletes();
    // The menu must still exist after the deferred deletes have run, and the test then unloads it
    // itself.
    ASSERT_TRUE(forms[1]);
    forms[1]->Unload();
}
