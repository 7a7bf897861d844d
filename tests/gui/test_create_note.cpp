// The note factory: numbering, marking, the limit of a run, placement and
// hidden creation while a dialog is open.
#include "jotling_env.h"

#include "fakeforms.h"

#include "core/modFileIO.h"
#include "core/modGlobals.h"
#include "notestack/frmNoteStack.h"
#include "notewindow/frmNote.h"
#include "notewindow/modCreateNote.h"
#include "notewindow/modFormsAll.h"
#include "platform/Clock.h"
#include "platform/Forms.h"
#include "platform/MsgBox.h"
#include "platform/Timers.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

using modCreateNote::CreateNote;

namespace
{

// A loaded form counts as a Jotling window by form name and tag, which a FakeForm can have too;
// the cast leaves the real note windows.
QList<frmNote*> jotlingWindows()
{
    QList<frmNote*> out;
    for (QObject* f : pf::Forms::loaded())
        if (modForms::IsJotlingWindow(f))
            if (auto* n = qobject_cast<frmNote*>(f))
                out.append(n);
    return out;
}

// Compares pointers, so it finds the window that holds this very object and not one with equal
// contents. Null means there is no such window, as for a Jotling on the note stack.
frmNote* windowOf(const NotePropsPtr& p)
{
    for (frmNote* n : jotlingWindows())
        if (n->GetThisNoteProps() == p)
            return n;
    return nullptr;
}

} // namespace

class CreateNoteTest : public JotlingEnv
{
};

TEST_F(CreateNoteTest, NewDesktopJotlingIsNumberedDatedMarkedAndShown)
{
    auto p = newProps();
    p->DateCreated = QStringLiteral("old");
    ASSERT_TRUE(CreateNote(p, vbFalse, modCreateNote::NewNote));

    EXPECT_EQ(gNoteCount, 1);
    EXPECT_EQ(p->Tag, 1);
    EXPECT_EQ(p->SaveTag, 1);
    EXPECT_EQ(p->NoteStackOn, vbFalse);
    EXPECT_EQ(p->DateCreated, pf::Clock::shortDate(pf::Clock::today()));
    frmNote* w = windowOf(p);
    ASSERT_NE(w, nullptr) << "the window holds the very object handed in";
    EXPECT_EQ(pf::Forms::tag(w), QStringLiteral("1"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_NE(w, frmNote::templateWindow());
    // The template window is a frmNote too; the missing tag tells it apart from the Jotling
    // windows.
    EXPECT_TRUE(pf::Forms::tag(frmNote::templateWindow()).isEmpty());
}

TEST_F(CreateNoteTest, ModesNumberAndDateAsTheyShould)
{
    // New and loaded Jotlings take the next number, 40 + 1 = 41; a moved one keeps its 7 and the
    // count stays at 40. Only a new one gets today's date.
    struct Case {
        qint16 mode;
        VBBool toStack;
        bool newNumber;
        bool today;
    };
    const Case cases[] = {
        {modCreateNote::NewNote, vbFalse, true, true},
        {modCreateNote::NewNote, vbTrue, true, true},
        {modCreateNote::LoadedNote, vbFalse, true, false},
        {modCreateNote::LoadedNote, vbTrue, true, false},
        {modCreateNote::MovedNote, vbFalse, false, false},
        {modCreateNote::MovedNote, vbTrue, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " stack " << c.toStack);
        gNoteCount = 40;
        auto p = newProps();
        p->Tag = 7;
        p->DateCreated = QStringLiteral("01/02/2003");
        p->NoteStackOn = c.toStack ? vbFalse : vbTrue; // the factory sets it
        ASSERT_TRUE(CreateNote(p, c.toStack, c.mode));
        EXPECT_EQ(p->SaveTag, 1);
        EXPECT_EQ(p->NoteStackOn, c.toStack ? vbTrue : vbFalse);
        EXPECT_EQ(gNoteCount, c.newNumber ? 41 : 40);
        EXPECT_EQ(p->Tag, c.newNumber ? 41 : 7);
        EXPECT_EQ(p->DateCreated, c.today ? pf::Clock::shortDate(pf::Clock::today())
                                          : QStringLiteral("01/02/2003"));
        if (c.toStack) {
            frmNoteStack* st = frmNoteStack::instance();
            ASSERT_GE(st->noteCount(), 1);
            // The stack takes the Jotling at its end and holds the same object; no window is made
            // for it.
            EXPECT_EQ(st->notePropsAt(st->noteCount() - 1), p);
            EXPECT_EQ(windowOf(p), nullptr);
        } else {
            EXPECT_NE(windowOf(p), nullptr);
        }
    }
}

TEST_F(CreateNoteTest, HundredthIsMadeAndTheNextRefusedWithTheMessage)
{
    // The factory goes by this count and not by the windows that exist, so the limit can be
    // reached without making 99 of them.
    gNoteCount = 99;
    pf::MsgBox::Recorder boxes;
    auto hundredth = newProps();
    ASSERT_TRUE(CreateNote(hundredth, vbFalse, modCreateNote::NewNote));
    EXPECT_EQ(hundredth->Tag, 100);
    EXPECT_EQ(boxes.count(), 0);

    struct Case {
        qint16 mode;
        VBBool toStack;
    };
    // MovedNote is left out, since a move uses no number and still works at the limit.
    const Case refused[] = {{modCreateNote::NewNote, vbFalse},
                            {modCreateNote::NewNote, vbTrue},
                            {modCreateNote::LoadedNote, vbFalse},
                            {modCreateNote::LoadedNote, vbTrue}};
    const int windowsBefore = int(jotlingWindows().size());
    const int stackedBefore = frmNoteStack::instance()->noteCount();
    for (const Case& c : refused) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " stack " << c.toStack);
        // The recorder adds up, so it is emptied to let each case expect exactly one box.
        boxes.clear();
        auto p = newProps();
        p->DateCreated = QStringLiteral("kept");
        EXPECT_FALSE(CreateNote(p, c.toStack, c.mode));
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.shown()[0].prompt,
                  QStringLiteral("You cannot have more than 100 Razozodi.\nJotling not created."));
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("error"));
        EXPECT_EQ(boxes.shown()[0].icon(), int(pf::MsgBox::Critical));
        EXPECT_EQ(boxes.shown()[0].buttons(), int(pf::MsgBox::OKOnly));
        // Nothing made, no number used, the object untouched.
        EXPECT_EQ(gNoteCount, 100);
        EXPECT_EQ(p->Tag, 0);
        EXPECT_EQ(p->SaveTag, 0);
        EXPECT_EQ(p->NoteStackOn, vbFalse);
        EXPECT_EQ(p->DateCreated, QStringLiteral("kept"));
        EXPECT_EQ(int(jotlingWindows().size()), windowsBefore);
        EXPECT_EQ(frmNoteStack::instance()->noteCount(), stackedBefore);
    }
}

TEST_F(CreateNoteTest, LoadingPastTheLimitShowsOneBoxForAllThatWereNotMade)
{
    {
        // The batch ends with the inner block, so saving is over before the file is read back.
        modFileIO::SaveBatch batch;
        for (int i = 1; i <= 6; ++i) {
            auto p = newProps();
            p->Tag = i;
            // Odd records belong to the stack and even ones to the desktop, so the file holds both
            // kinds.
            p->NoteStackOn = i % 2 ? vbTrue : vbFalse;
            modFileIO::SaveNoteRecord(p, true);
        }
    }
    // The image in memory is emptied so that the records have to come from the file.
    gDataImage.clear();
    gDataLength = 0;
    gDataNoteCount = 0;
    // From 98 there is room for two of the six; the other four are refused and reported in a
    // single box.
    gNoteCount = 98;
    modFileIO::setLoadPause(0);
    pf::MsgBox::Recorder boxes;
    modFileIO::ReadDataFile();
    // The pause outlives this test, so it is set back for those that follow.
    modFileIO::setLoadPause(0.1f);
    EXPECT_EQ(gNoteCount, 100);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt,
              QStringLiteral("You cannot have more than 100 Razozodi.\n4 Razozodi of the data "
                             "file were not loaded; they are kept in it."));
    // All six stay in the data, including the four that were not made.
    EXPECT_EQ(gDataNoteCount, 6);
}

TEST_F(CreateNoteTest, MovingStillWorksAtTheLimit)
{
    gNoteCount = 100;
    pf::MsgBox::Recorder boxes;
    auto p = newProps();
    p->Tag = 12;
    ASSERT_TRUE(CreateNote(p, vbTrue, modCreateNote::MovedNote));
    ASSERT_TRUE(CreateNote(newProps(), vbFalse, modCreateNote::MovedNote));
    EXPECT_EQ(gNoteCount, 100);
    EXPECT_EQ(p->Tag, 12);
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(CreateNoteTest, PlacesTheWindowOnlyWhenItLiesWithinTheScreen)
{
    const QRect screenPx = QGuiApplication::primaryScreen()->geometry();
    // Positions and sizes in a record are twips. SetUp fixes 15 to the pixel, so the window below
    // is 200 by 100 pixels.
    const double H = pf::Twips::fromPx(screenPx.height());
    const double W = pf::Twips::fromPx(screenPx.width());
    const float w = 3000, h = 1500;

    // Where a window stays when it is not moved: a new Jotling's place.
    auto reference = newProps();
    reference->FrmWidth = w;
    reference->FrmHeight = h;
    ASSERT_TRUE(CreateNote(reference, vbFalse, modCreateNote::LoadedNote));
    const QPoint loadedAt = windowOf(reference)->pos();

    struct Case {
        const char* what;
        double left, top;
        bool moved;
    };
    // A window is placed only if left and top are above 0 and its far edges fall short of the
    // screen's. With h = 1500 a top of H - 1500 ends at H exactly and is not used, while one pixel
    // less, 15 twips, is. The first case ends at 4500 by 2700 twips, so the screen must be larger
    // than 300 by 180 pixels.
    const Case cases[] = {
        {"inside", 1500, 1200, true},
        {"left exactly 0", 0, 1200, false},
        {"top exactly 0", 1500, 0, false},
        {"negative", -300, 1200, false},
        {"bottom edge on the screen's edge", 1500, H - h, false},
        {"right edge on the screen's edge", W - w, 1200, false},
        {"one pixel inside the edges", W - w - 15, H - h - 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = newProps();
        p->FrmLeft = float(c.left);
        p->FrmTop = float(c.top);
        p->FrmWidth = w;
        p->FrmHeight = h;
        ASSERT_TRUE(CreateNote(p, vbFalse, modCreateNote::LoadedNote));
        frmNote* win = windowOf(p);
        ASSERT_NE(win, nullptr);
        EXPECT_NEAR(win->Width(), w, 15);
        EXPECT_NEAR(win->Height(), h, 15);
        if (c.moved) {
            EXPECT_NEAR(win->Left(), c.left, 15);
            EXPECT_NEAR(win->Top(), c.top, 15);
        } else {
            EXPECT_EQ(win->pos(), loadedAt);
        }
    }
}

TEST_F(CreateNoteTest, TitleEditingOnlyForANewJotlingWhenThePromptIsOn)
{
    // The editor opens only if both hold: the option is on and the mode is NewNote.
    struct Case {
        const char* prompt;
        qint16 mode;
        bool editing;
    };
    const Case cases[] = {
        {"True", modCreateNote::NewNote, true},
        {"False", modCreateNote::NewNote, false},
        {"True", modCreateNote::LoadedNote, false},
        {"True", modCreateNote::MovedNote, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.prompt << " mode " << c.mode);
        gProgramOptions->setTitleBarOn(QString::fromLatin1(c.prompt));
        auto p = newProps();
        ASSERT_TRUE(CreateNote(p, vbFalse, c.mode));
        frmNote* w = windowOf(p);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->titleEditor()->isVisible(), c.editing);
        w->Unload();
    }
}

TEST_F(CreateNoteTest, StaysHiddenWhileADialogIsOpenUntilShowHiddenNotes)
{
    // With the prompt on, a new Jotling shown at once would open its title editor, which gives the
    // last editor check below its meaning.
    gProgramOptions->setTitleBarOn(QStringLiteral("True"));
    auto* about = new FakeForm(QStringLiteral("frmAbout"), QStringLiteral("about"));
    about->show();

    auto a = newProps();
    auto b = newProps();
    ASSERT_TRUE(CreateNote(a, vbFalse, modCreateNote::NewNote));
    ASSERT_TRUE(CreateNote(b, vbFalse, modCreateNote::LoadedNote));
    ASSERT_NE(windowOf(a), nullptr);
    EXPECT_FALSE(windowOf(a)->isVisible());
    EXPECT_FALSE(windowOf(b)->isVisible());
    // SaveTag is set at creation and does not wait for the window to be shown.
    EXPECT_EQ(a->SaveTag, 1);

    about->Unload();
    modForms::ShowHiddenNotes();
    EXPECT_TRUE(windowOf(a)->isVisible());
    EXPECT_TRUE(windowOf(b)->isVisible());
    // The window itself is visible by now, so a hidden editor is not just the effect of a hidden
    // parent.
    EXPECT_FALSE(windowOf(a)->titleEditor()->isVisible()) << "shown without title editing";
    EXPECT_FALSE(frmNote::templateWindow()->isVisible());
}

TEST_F(CreateNoteTest, RejectsWhatIsNoJotling)
{
    EXPECT_FALSE(CreateNote(nullptr, vbFalse, modCreateNote::NewNote));
    // A mode of 3 is refused like the null record, and neither call uses up a number.
    EXPECT_FALSE(CreateNote(newProps(), vbFalse, 3));
    EXPECT_EQ(gNoteCount, 0);
}

namespace
{

// The spare note window, when one is kept: made, hidden and not loaded.
frmNote* spareWindow()
{
    // The spare is not among the loaded forms, so the search goes over the top-level widgets.
    // isUnloading() leaves out windows that are on their way out and may not count as loaded
    // either.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* n = qobject_cast<frmNote*>(w))
            if (!pf::Forms::isLoaded(n) && !n->isUnloading())
                return n;
    return nullptr;
}

// Runs a main loop (as the program does once start-up is over) until the
// condition holds or the time is up.
bool inMainLoopUntil(const std::function<bool()>& done, int ms)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    check.start(10);
    // With the loop as context object this shot is dropped once the loop is gone, so an early
    // return leaves no call to a dead object.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    // Asked again because the loop may have ended by running out of time.
    return done();
}

} // namespace

TEST_F(CreateNoteTest, AJotlingComesToTheSpareWindowLaidOutAsAWindowMadeOnTheSpot)
{
    // SetUp pauses the program's timers, but the spare is made after a delay and needs them
    // running.
    pf::Timers::setPaused(false);
    modCreateNote::KeepSpareWindow(true);
    // While start-up runs, before the main loop, none is made.
    QTest::qWait(500);
    // qWait handles events without running an event loop of its own, so half a second of it still
    // counts as start-up.
    EXPECT_EQ(spareWindow(), nullptr);
    frmNote* spare = nullptr;
    ASSERT_TRUE(inMainLoopUntil([&] { return (spare = spareWindow()) != nullptr; }, 5000));
    // No loop over the loaded forms meets it before it is taken.
    EXPECT_FALSE(pf::Forms::loadedNamed(QStringLiteral("frmNote")).contains(spare));
    EXPECT_FALSE(spare->isVisible());
    // The native window exists already, not just the widget, so that work is done before a Jotling
    // arrives.
    EXPECT_TRUE(spare->testAttribute(Qt::WA_WState_Created));

    // Both windows are made from equal values, so a difference found below comes from the way the
    // window was made. The position lies within the screen and is therefore used for both.
    const auto make = [&] {
        auto p = newProps();
        p->TitleBarTitle = QStringLiteral("Arrived from afar with a title");
        p->FrmLeft = 1500;
        p->FrmTop = 1200;
        p->FrmWidth = 3300;
        p->FrmHeight = 2400;
        p->BackColor = 0x00FFC0C0;
        p->FontSize = 12;
        EXPECT_TRUE(CreateNote(p, vbFalse, modCreateNote::LoadedNote));
        return windowOf(p);
    };
    frmNote* taken = make();
    ASSERT_EQ(taken, spare);
    EXPECT_EQ(pf::Forms::tag(taken), QStringLiteral("1"));
    EXPECT_TRUE(taken->isVisible());

    // Another follows a moment later; without spares the next is made on the spot.
    ASSERT_TRUE(inMainLoopUntil([&] { return spareWindow() != nullptr; }, 5000));
    modCreateNote::KeepSpareWindow(false);
    // The spare's deletion may still be waiting in the event queue and has to be delivered before
    // the check.
    flushDeletes();
    EXPECT_EQ(spareWindow(), nullptr);
    frmNote* fresh = make();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh, taken);

    EXPECT_EQ(taken->geometry(), fresh->geometry());
    EXPECT_EQ(taken->lblTitle->text(), fresh->lblTitle->text());
    EXPECT_EQ(taken->palette().color(QPalette::Window), fresh->palette().color(QPalette::Window));
    const QList<QWidget*> a = taken->findChildren<QWidget*>();
    const QList<QWidget*> b = fresh->findChildren<QWidget*>();
    // This has to stop the test on a mismatch, since the loop reads b at the indexes of a. Windows
    // built the same way list their children in the same order, so index i pairs like with like.
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(a[i]->metaObject()->className());
        EXPECT_EQ(a[i]->geometry(), b[i]->geometry());
        EXPECT_EQ(a[i]->isVisible(), b[i]->isVisible());
    }
}
