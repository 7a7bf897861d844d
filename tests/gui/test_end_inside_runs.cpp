// The end of the program asked for while a long run (a move or a save of all
// Jotlings) is under way: the run stops at its next look, and the exit
// sequence runs once, after it, with the final save whole.
#include "jotling_env.h"

#include "core/clsprogramoptions.h"
#include "core/modDataImage.h"
#include "core/modGlobals.h"
#include "core/modStreams.h"
#include "core/modTimers.h"
#include "mainwindow/frmMenu.h"
#include "mainwindow/frmStatus.h"
#include "notestack/frmNoteStack.h"
#include "notewindow/modCreateNote.h"
#include "notewindow/modFormsAll.h"
#include "platform/Forms.h"
#include "platform/Program.h"
#include "platform/TermSignal.h"
#include "platformgui/TrayIcon.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTimer>

#include <csignal>
#include <functional>
#include <ostream>

namespace
{

// The texts of the data file's records, and how many of them are stacked.
struct Stored {
    QStringList texts;
    int stacked = 0;
};

// Reads the data file itself and not the program's memory, so it shows what the final save really
// wrote. A file that can't be opened gives an empty result, which then fails the comparison of
// texts.
Stored stored(const QString& path)
{
    QFile f(path);
    Stored s;
    if (!f.open(QIODevice::ReadOnly))
        return s;
    const QByteArray file = f.readAll();
    for (const modDataImage::Entry& e : modDataImage::scanDirectory(file, file.size())) {
        // Entries not marked valid are passed over and count neither as texts nor as stacked.
        if (!e.valid)
            continue;
        const NotePropsPtr p = modStreams::ReadNoteRecord(file, e.position, e.length);
        s.texts << p->Data;
        s.stacked += p->NoteStackOn == vbTrue ? 1 : 0;
    }
    // The order of the records depends on the order of saving, so both sides of the comparison are
    // sorted. A list keeps duplicates, and a Jotling stored twice would therefore show.
    s.texts.sort();
    return s;
}

struct Way {
    const char* name;
    std::function<void(frmMenu*)> end;
};

struct Run {
    const char* name;
    int desktop;
    int stacked;
    std::function<void(frmMenu*)> start;
    // The moment inside the run at which the end is asked for.
    std::function<bool(const QList<NotePropsPtr>&)> endNow;
    // Stacked Jotlings in the final save when the run stopped where it was.
    std::function<bool(int stacked)> stoppedEarly;
};

const Way kWays[] = {
    {"TrayExit",
     [](frmMenu* m) {
         QAction* exitItem = m->mnuPopup->findChild<QAction*>(QStringLiteral("mnuExit"));
         // The replaced runner picks the Exit item at once, so no popup opens and waits for a
         // click. The item is captured by value because the runner outlives this call; TearDown
         // puts the earlier runner back.
         frmMenu::popupRunner() = [exitItem](QMenu*, const QPoint&) { return exitItem; };
         m->TrayIcon_Message(pf::TrayIcon::RightButtonUp);
     }},
    {"ExitButton", [](frmMenu* m) { m->imgExitUp_MouseDown(1, 0, 0, 0); }},
    {"TermSignal", [](frmMenu*) { pf::TermSignal::deliver(SIGTERM); }},
    {"CloseBox", [](frmMenu* m) { m->close(); }},
};

// A SaveTag of 0 means saved. The flag picks which half is looked at, the stacked Jotlings or
// those on the desktop.
bool anySaved(const QList<NotePropsPtr>& notes, bool stacked)
{
    for (const NotePropsPtr& p : notes)
        if ((p->NoteStackOn == vbTrue) == stacked && p->SaveTag == 0)
            return true;
    return false;
}

// In the first row 8 Jotlings start stacked and the end is asked for once 2 windows exist, so a
// run that stopped midway leaves 1 to 7 stacked. The save rows move nothing and have no such
// check. AutoSave asks at the first chance it gets.
const Run kRuns[] = {
    {"AllToDesktop", 0, 8, [](frmMenu* m) { m->mnuAllDesktop_Click(); },
     [](const QList<NotePropsPtr>&) { return modForms::CountJotlingWindows() >= 2; },
     [](int stacked) { return stacked > 0 && stacked < 8; }},
    {"AllToNoteStack", 8, 0, [](frmMenu* m) { m->mnuAllNoteStack_Click(); },
     [](const QList<NotePropsPtr>&) { return frmNoteStack::ifLoaded()->noteCount() >= 2; },
     [](int stacked) { return stacked > 0 && stacked < 8; }},
    {"SaveAll", 4, 4, [](frmMenu* m) { m->mnuSave_Click(); },
     [](const QList<NotePropsPtr>& n) { return anySaved(n, false); }, nullptr},
    {"SaveAllStacksShare", 1, 6, [](frmMenu* m) { m->mnuSave_Click(); },
     [](const QList<NotePropsPtr>& n) { return anySaved(n, true); }, nullptr},
    {"AutoSave", 3, 3, [](frmMenu*) { modTimers::AutoSaveTimerProc(0); },
     [](const QList<NotePropsPtr>&) { return true; }, nullptr},
};

struct Case {
    Way way;
    Run run;
};
// GoogleTest finds this function by its name and uses it to print the parameter, which it would
// otherwise show as raw bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.run.name << "/" << c.way.name;
}

// Crosses the 5 runs with the 4 ways, which gives 20 cases.
std::vector<Case> everyCase()
{
    std::vector<Case> out;
    for (const Run& r : kRuns)
        for (const Way& w : kWays)
            out.push_back({w, r});
    return out;
}

} // namespace

class EndInsideRunTest : public JotlingEnv, public ::testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        JotlingEnv::SetUp();
        gProgramOptions->setListeningPort(QStringLiteral("0"));
        pf::Program::setEndHook([this](int) { ++ends; });
        savedPopupRunner = frmMenu::popupRunner();
        menu = frmMenu::instance();
        menu->show();
    }
    void TearDown() override
    {
        // An end that a failed case left waiting is run while the hook still counts it. The hook
        // holds this fixture, so it has to be gone before the fixture is.
        pf::Program::runPendingEnd();
        frmMenu::popupRunner() = savedPopupRunner;
        pf::Program::setEndHook(nullptr);
        JotlingEnv::TearDown();
    }

    // The desktop ones come first: make(1, 6) puts note 0 in a window and notes 1 to 6 on the
    // stack.
    QList<NotePropsPtr> make(int desktop, int stacked)
    {
        QList<NotePropsPtr> out;
        for (int i = 0; i < desktop + stacked; ++i) {
            NotePropsPtr p = newProps();
            p->Data = QStringLiteral("note %1").arg(i);
            const VBBool toStack = i >= desktop ? vbTrue : vbFalse;
            EXPECT_TRUE(modCreateNote::CreateNote(p, toStack, modCreateNote::NewNote));
            out << p;
        }
        return out;
    }

    frmMenu* menu = nullptr;
    int ends = 0;
    std::function<QAction*(QMenu*, const QPoint&)> savedPopupRunner;
};

TEST_P(EndInsideRunTest, TheRunStopsAndTheEndRunsOnceAfterItWithTheWholeSave)
{
    const Case& c = GetParam();
    const QList<NotePropsPtr> notes = make(c.run.desktop, c.run.stacked);
    QStringList texts;
    for (const NotePropsPtr& p : notes)
        texts << p->Data;
    texts.sort();

    bool asked = false;
    QTimer inside;
    // An interval of 0 fires on each pass of the event loop, so the check gets its turn only when
    // the run itself handles events.
    inside.setInterval(0);
    QObject::connect(&inside, &QTimer::timeout, [&] {
        if (!c.run.endNow(notes))
            return;
        // Stopped before the end is asked for, since that may handle events too and would ask
        // again.
        inside.stop();
        asked = true;
        c.way.end(menu);
    });
    inside.start();
    c.run.start(menu);
    // Also reached when the moment never came; the timer must not fire during the checks below.
    inside.stop();

    ASSERT_TRUE(asked) << "the run never let the end in";
    EXPECT_EQ(ends, 0) << "the end ran inside the run";
    EXPECT_TRUE(pf::Program::stopping());

    // What main does once the loops are left.
    EXPECT_TRUE(pf::Program::runPendingEnd());
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(pf::Program::runPendingEnd()) << "the end runs once";
    EXPECT_TRUE(pf::Forms::loaded().isEmpty()) << "a window was made after the windows closed";

    const Stored s = stored(gDatPath);
    EXPECT_EQ(s.texts, texts) << "every Jotling stored once";
    if (c.run.stoppedEarly)
        EXPECT_TRUE(c.run.stoppedEarly(s.stacked)) << s.stacked << " stacked at the end";
}

// Test names may hold only letters, digits and underscores, hence the underscore here and not the
// slash of PrintTo.
INSTANTIATE_TEST_SUITE_P(Table, EndInsideRunTest, ::testing::ValuesIn(everyCase()),
                         [](const auto& info) {
                             return std::string(info.param.run.name) + "_" + info.param.way.name;
                         });

// A plain TEST_F on a parameterised fixture: it runs once and must not call GetParam.
TEST_F(EndInsideRunTest, ARunStartedWhileAnEndWaitsDoesNothing)
{
    const QList<NotePropsPtr> notes = make(2, 2);
    {
        // While this object lives, the signal only marks the program as stopping. The three runs
        // below must see that mark and return without moving or saving anything.
        pf::Program::LongRun outer;
        pf::TermSignal::deliver(SIGTERM);
        ASSERT_TRUE(pf::Program::stopping());
        frmNoteStack::ifLoaded()->TransferAllToDesktop();
        modForms::TransferAllToNoteStack();
        modForms::SaveAllNotes();
        EXPECT_EQ(modForms::CountJotlingWindows(), 2);
        EXPECT_EQ(frmNoteStack::ifLoaded()->noteCount(), 2);
        EXPECT_EQ(frmStatus::ifLoaded(), nullptr) << "no progress window";
        for (const NotePropsPtr& p : notes)
            EXPECT_EQ(p->SaveTag, 1) << "saved before the final save";
    }
    // Leaving the block does not run the end by itself; it waits for runPendingEnd, whose save
    // then stores all 2 + 2 Jotlings.
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(pf::Program::runPendingEnd());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(stored(gDatPath).texts.size(), 4);
}
