// modInit::Main run inside the test: the 20 steps, their values and windows,
// and the two fatal checks.
#include "app/frmSplash.h"
#include "app/modInit.h"
#include "core/modFileIO.h"
#include "core/modFileIOOptions.h"
#include "core/modGlobals.h"
#include "mainwindow/frmMenu.h"
#include "notestack/frmNoteStack.h"
#include "notewindow/frmNote.h"
#include "notewindow/modFormsAll.h"
#include "platform/Forms.h"
#include "platform/MsgBox.h"
#include "platform/Program.h"
#include "platform/SingleInstance.h"
#include "platform/TermSignal.h"
#include "platform/Timers.h"
#include "platform/Twips.h"
#include "platformgui/Form.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLockFile>
#include <QSysInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{

// Unloads the forms and then delivers the deferred deletes at once. They would otherwise wait for
// an event loop, and a form of one case could still be there in the next.
void unloadAll()
{
    for (QObject* f : pf::Forms::loaded())
        if (auto* form = qobject_cast<pf::Form*>(f))
            form->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// 0 when another holder could take the folder's lock now, else its errno.
int folderLockedByOther(const QString& folder)
{
    // A flock belongs to the open file, not to the process. A separate open therefore meets the
    // lock this same process holds, just as another program would.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return errno;
    // LOCK_NB makes a held lock fail with EWOULDBLOCK where it would otherwise wait. The error is
    // kept before close can change errno; close also gives back a lock that was obtained.
    const int rc = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
    ::close(fd);
    return rc;
}

// A file that can't be opened reads as empty, so a missing file and an empty one look the same to
// the caller.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Main works on state of the whole process: the current folder, the environment, the program
// folder, the timers and the locks. The fixture points these at temporary folders before a case
// and puts them back after it.
class MainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(runtime.isValid());
        unloadAll();
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        savedCwd = QDir::currentPath();
        // Main places its Data folder under the current folder, so this keeps the test's files
        // inside the temporary one.
        ASSERT_TRUE(QDir::setCurrent(work.path()));
        modInit::setProgramFolder(QStringLiteral(RZ_BUILD_DIR));
        pf::Timers::setPaused(true);
        // The history is shared by all cases; without this, its first entries would come from an
        // earlier start-up.
        frmSplash::statusHistory().clear();
    }
    void TearDown() override
    {
        // An end a failed case left waiting must not stop the next case's runs.
        pf::Program::setEndHook([](int) {});
        pf::Program::runPendingEnd();
        pf::Program::setEndHook(nullptr);
        // CloseAllForms only hides the menu, so unloadAll has to follow to remove it as well.
        modForms::CloseAllForms();
        unloadAll();
        pf::SingleInstance::release();
        pf::Timers::setPaused(false);
        modInit::setProgramFolder(QString());
        QDir::setCurrent(savedCwd);
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
    }
    QString data() const { return work.path() + QStringLiteral("/Data"); }

    // Options without a listener, and a desktop and a stacked Jotling stored
    // under numbers of an earlier run.
    void storeTwoJotlings()
    {
        ASSERT_TRUE(QDir().mkpath(data()));
        // Main, which normally sets these paths, has not run yet, and the writes below need them.
        gDatPath = data() + QStringLiteral("/razozodi.dat");
        gSetPath = data() + QStringLiteral("/razozodi.set");
        // The image of the data file in memory is emptied too, or records of an earlier case could
        // end up in the new file.
        gDataImage.clear();
        gDataLength = 0;
        gDataNoteCount = 0;
        // Number 5 is the desktop Jotling and 8 the stacked one. The text repeats the number, so
        // each can still be recognised after start-up has renumbered them.
        for (int tag : {5, 8}) {
            clsNoteProps p;
            p.Tag = tag;
            p.NoteStackOn = tag == 8 ? vbTrue : vbFalse;
            p.FrmWidth = 3000;
            p.FrmHeight = 1800;
            p.ToolBarOn = vbTrue;
            p.BackColor = 0x0000FFFF;
            p.FontName = QStringLiteral("Arial");
            p.FontSize = 10;
            p.DateCreated = QStringLiteral("01/01/2020");
            p.Data = QStringLiteral("note %1").arg(tag);
            ASSERT_TRUE(modFileIO::SaveNoteRecord(p, true));
        }
        modInit::SetProgramDefaults();
        // A copy, so that the port set next does not change the defaults themselves. The defaults
        // must have been made before this line.
        gProgramOptions = std::make_shared<clsprogramoptions>(*gDefaultProgramOptions);
        gProgramOptions->setListeningPort(QStringLiteral("0"));
        ASSERT_EQ(modFileIO::WriteOptionsFile(), vbTrue);
    }

    QTemporaryDir work;
    QTemporaryDir runtime;
    QByteArray savedRuntime;
    QString savedCwd;
};

} // namespace

TEST_F(MainTest, RunsEveryStepAndEndsWithTheMenuShownAndTheStoreRewritten)
{
    storeTwoJotlings();
    // Kept before Main runs, because start-up rewrites the file; the backup is compared with these
    // bytes later.
    const QByteArray original = readAll(data() + QStringLiteral("/razozodi.dat"));
    pf::MsgBox::Recorder boxes;

    modInit::Main();

    EXPECT_FALSE(modInit::EndedFatally());
    EXPECT_EQ(boxes.count(), 0) << (boxes.count() ? boxes.shown()[0].prompt.toStdString() : "");
    EXPECT_TRUE(pf::SingleInstance::isHeld());

    // Scale and values (offscreen: 96 dpi).
    EXPECT_EQ(pf::Twips::perPixel(), 15.0);
    EXPECT_EQ(gScaleFactor, 1.25f);
    EXPECT_EQ(gFileButtonMargin, 312.5f);
    EXPECT_EQ(gVersionText, QStringLiteral("v.1.0.0"));
    EXPECT_EQ(gImagesPath, QStringLiteral(RZ_BUILD_DIR "/images"));
    EXPECT_EQ(gHelpIndexPath, QStringLiteral(RZ_BUILD_DIR "/help/index.html"));
    // The current folder is asked for and not work.path(), because the two can be spelled
    // differently when a link lies on the way.
    const QString d = QDir::currentPath() + QStringLiteral("/Data");
    EXPECT_EQ(gMiscSetPath, d + QStringLiteral("/misc.set"));
    EXPECT_EQ(gSetPath, d + QStringLiteral("/razozodi.set"));
    EXPECT_EQ(gDatPath, d + QStringLiteral("/razozodi.dat"));
    EXPECT_EQ(gAddressBookPath, d + QStringLiteral("/address.txt"));
    EXPECT_EQ(gSendBookPath, d + QStringLiteral("/host.txt"));
    EXPECT_EQ(gBakPath, d + QStringLiteral("/razozodi.bak"));
    ASSERT_TRUE(gProgramOptions);
    EXPECT_EQ(gProgramOptions->ListeningPort(), QStringLiteral("0")) << "the options file was read";
    EXPECT_TRUE(gNewNoteProps);

    // The status line, in turn, with the loader's progress.
    const QStringList& st = frmSplash::statusHistory();
    // Stops the test here if entries are missing, since the next lines read the first four by
    // index.
    ASSERT_GE(st.size(), 4);
    EXPECT_EQ(st[0], QStringLiteral("Loading program ... "));
    EXPECT_EQ(st[1], QStringLiteral("Setting program wide defaults ... "));
    EXPECT_EQ(st[2], QStringLiteral("Loading program components... "));
    EXPECT_EQ(st[3], QStringLiteral("Reading data file ... "));
    // Looked for anywhere in the list, as the position depends on how many lines came before it.
    EXPECT_TRUE(st.contains(QStringLiteral("Loading previously saved data ... (2 of 2)")))
        << st.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(frmSplash::ifLoaded(), nullptr) << "unloaded at the end";

    // Windows: template hidden, menu shown at its start-up size, stack hidden.
    frmNote* tmpl = frmNote::templateWindow();
    ASSERT_NE(tmpl, nullptr);
    EXPECT_FALSE(tmpl->isVisible());
    EXPECT_TRUE(pf::Forms::tag(tmpl).isEmpty());
    // ifLoaded gives null when there is no window, so the check can't create the menu it is
    // looking for.
    frmMenu* menu = frmMenu::ifLoaded();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    // 4440 x 3540 design twips, the outer size, frame included.
    EXPECT_FLOAT_EQ(menu->Width(), 5550);
    EXPECT_FLOAT_EQ(menu->Height(), 4425);
    frmNoteStack* stack = frmNoteStack::ifLoaded();
    ASSERT_NE(stack, nullptr);
    EXPECT_FALSE(stack->isVisible());

    // The stored Jotlings, renumbered and saved.
    EXPECT_EQ(gNoteCount, 2);
    EXPECT_EQ(modForms::CountJotlingWindows(), 1);
    ASSERT_EQ(stack->noteCount(), 1);
    EXPECT_EQ(stack->notePropsAt(0)->Data, QStringLiteral("note 8"));
    EXPECT_EQ(stack->notePropsAt(0)->SaveTag, 0);
    EXPECT_EQ(gDataNoteCount, 2);
    // The backup has the exact bytes from before the start, while the data file has been written
    // anew with the new numbers.
    EXPECT_EQ(readAll(gBakPath), original);
    EXPECT_NE(readAll(gDatPath), original);

    EXPECT_NE(gAutoSaveTimerId, 0);
    // In milliseconds, this is 30 minutes.
    EXPECT_EQ(pf::Timers::intervalOf(nullptr, gAutoSaveTimerId), 1800000);
}

TEST_F(MainTest, ASecondCopyEndsWithTheFatalMessageBeforeTouchingAnything)
{
    // The test plays the other copy by holding the lock itself. A timeout of 0 means that it
    // doesn't wait.
    QLockFile otherCopy(pf::SingleInstance::lockPath());
    ASSERT_TRUE(otherCopy.tryLock(0));
    pf::MsgBox::Recorder boxes;

    modInit::Main();

    EXPECT_TRUE(modInit::EndedFatally());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt,
              QStringLiteral("You cannot have more than one instance of Razozodi running."));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Fatal Program Error"));
    EXPECT_EQ(boxes.shown()[0].icon(), int(pf::MsgBox::Critical));
    // No folder, window or status line may exist: the check for another copy has to come before
    // all of them.
    EXPECT_FALSE(QFileInfo::exists(data()));
    EXPECT_TRUE(pf::Forms::loaded().isEmpty()) << "no window was loaded";
    EXPECT_TRUE(frmSplash::statusHistory().isEmpty());
}

TEST_F(MainTest, ACopyHoldingTheDataFolderKeepsASecondOneOutWhateverItsRuntimeFolder)
{
    storeTwoJotlings();
    const QByteArray stored = readAll(gDatPath);
    // Here the other copy holds only the lock in the data folder. Main gets the user's lock, fails
    // at this second one and must then give the first back.
    QLockFile otherCopy(data() + QStringLiteral("/razozodi.lock"));
    ASSERT_TRUE(otherCopy.tryLock(0));
    pf::MsgBox::Recorder boxes;

    modInit::Main();

    EXPECT_TRUE(modInit::EndedFatally());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt,
              QStringLiteral("You cannot have more than one instance of Razozodi running."));
    EXPECT_EQ(readAll(gDatPath), stored);
    EXPECT_FALSE(QFileInfo::exists(data() + QStringLiteral("/razozodi.bak")));
    EXPECT_TRUE(pf::Forms::loaded().isEmpty());
    EXPECT_FALSE(pf::SingleInstance::isHeld()) << "the user's lock is given back";
}

TEST_F(MainTest, TheDataFolderLockIsHeldWhileRunningAndTakenOverFromADeadOwner)
{
    storeTwoJotlings();
    {
        // The lock file of a copy of an earlier make whose owner no longer
        // runs, with the file its removal left beside it.
        QFile left(data() + QStringLiteral("/razozodi.lock"));
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        // The lines a QLockFile writes: process number, program and host. The number is above what
        // Linux hands out, so no such process runs. The host must be this machine, because only
        // then can the owner be looked up and found dead.
        left.write(
            QStringLiteral("2147483600\nrazozodi\n%1\n").arg(QSysInfo::machineHostName()).toUtf8());
        QFile rm(data() + QStringLiteral("/razozodi.lock.rmlock"));
        ASSERT_TRUE(rm.open(QIODevice::WriteOnly));
    }
    pf::MsgBox::Recorder boxes;

    modInit::Main();

    EXPECT_FALSE(modInit::EndedFatally());
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(QDir(data())
                  .entryList({QStringLiteral("razozodi.lock*")}, QDir::AllEntries)
                  .join(u' ')
                  .toStdString(),
              "")
        << "the folder itself is locked: nothing is made or left in it";
    EXPECT_EQ(folderLockedByOther(data()), EWOULDBLOCK) << "this run holds the folder";
    // The folder's lock was refused just before; after the release another holder must get it.
    pf::SingleInstance::release();
    EXPECT_EQ(folderLockedByOther(data()), 0);
}

TEST_F(MainTest, ALockThatCannotBeTakenIsToldAndNothingStarts)
{
    storeTwoJotlings();
    const QByteArray stored = readAll(gDatPath);
    // Something that is no lock file stands where the user's lock goes.
    ASSERT_TRUE(QDir().mkpath(pf::SingleInstance::lockPath()));
    pf::MsgBox::Recorder boxes;

    modInit::Main();

    EXPECT_TRUE(modInit::EndedFatally());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Fatal Program Error"));
    EXPECT_TRUE(boxes.shown()[0].prompt.startsWith(
        QStringLiteral("Razozodi cannot make sure that no other copy of it is running:\n")))
        << boxes.shown()[0].prompt.toStdString();
    EXPECT_TRUE(boxes.shown()[0].prompt.contains(pf::SingleInstance::lockPath()));
    EXPECT_EQ(readAll(gDatPath), stored);
    EXPECT_FALSE(QFileInfo::exists(data() + QStringLiteral("/razozodi.bak")));
    EXPECT_TRUE(pf::Forms::loaded().isEmpty());
}

// A termination signal while start-up runs (its box of a port in use open, or
// the stored Jotlings being loaded): start-up stops at its next step, and the
// end runs once after it, leaving every stored Jotling in the file.
TEST_F(MainTest, ATermSignalDuringStartUpStopsItAndTheEndRunsOnceAfterIt)
{
    enum class Moment { PortBox, Loading };
    for (const Moment moment : {Moment::PortBox, Moment::Loading}) {
        SCOPED_TRACE(moment == Moment::PortBox ? "port box" : "loading");
        // SetUp ran only once for both moments, so each pass clears windows and locks and stores
        // the two Jotlings again.
        unloadAll();
        pf::SingleInstance::release();
        storeTwoJotlings();
        QTcpServer taken;
        // Port 0 lets the system choose a free port. Only the port box pass writes that number
        // into the options, so that Main finds it in use; the other pass keeps "0" and gets no
        // box.
        ASSERT_TRUE(taken.listen(QHostAddress::Any, 0));
        if (moment == Moment::PortBox) {
            gProgramOptions->setListeningPort(QString::number(taken.serverPort()));
            ASSERT_EQ(modFileIO::WriteOptionsFile(), vbTrue);
        }
        const QByteArray stored = readAll(gDatPath);
        int ends = 0;
        pf::Program::setEndHook([&](int) { ++ends; });
        const pf::MsgBox::Handler previous = pf::MsgBox::handler();
        QStringList boxes;
        // The signal arrives while the box is open, and the box is then answered with its default.
        // The handler refers to variables of this pass, so the previous one is put back after
        // Main.
        pf::MsgBox::setHandler([&](const pf::MsgBox::Shown& box) {
            boxes << box.prompt;
            if (moment == Moment::PortBox)
                pf::TermSignal::deliver(SIGTERM);
            return pf::MsgBox::defaultAnswer(box);
        });
        QTimer loading;
        loading.setInterval(0);
        // The timer fires when start-up handles events and waits until the data is being read. In
        // the port box pass it does nothing.
        QObject::connect(&loading, &QTimer::timeout, [&] {
            if (moment != Moment::Loading || gReadingData == vbFalse)
                return;
            // Stopped first, so that the signal is sent once.
            loading.stop();
            pf::TermSignal::deliver(SIGTERM);
        });
        loading.start();

        modInit::Main();
        loading.stop();
        pf::MsgBox::setHandler(previous);

        EXPECT_FALSE(modInit::EndedFatally());
        EXPECT_EQ(ends, 0) << "the end ran inside start-up";
        if (moment == Moment::PortBox) {
            EXPECT_EQ(boxes, QStringList{QStringLiteral("Port is in use.  Networking disabled.")});
            EXPECT_EQ(gNoteCount, 0) << "start-up went on after the signal";
        }
        // The menu is already loaded at both moments, but showing it is a later step that must not
        // be reached.
        frmMenu* menu = frmMenu::ifLoaded();
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->isVisible()) << "start-up went on to show the menu";
        EXPECT_TRUE(pf::Program::runPendingEnd());
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(pf::Forms::loaded().isEmpty());
        const QByteArray after = readAll(gDatPath);
        // In the loading pass the final save may rewrite the file, so there only the texts below
        // are compared.
        if (moment == Moment::PortBox)
            EXPECT_EQ(after, stored) << "nothing was loaded, so nothing is written";
        // Each text is searched for as UTF-16, 6 characters in 12 bytes. A count of 0 would mean a
        // lost Jotling and 2 a doubled one.
        for (const char* text : {"note 5", "note 8"}) {
            const QString t = QString::fromLatin1(text);
            EXPECT_EQ(
                after.count(QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2)), 1)
                << text;
        }
        // The hook counts into a variable of this pass and must not outlive it.
        pf::Program::setEndHook(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MainTest, WithoutImagesEndsWithTheReinstallMessageAndFreesTheLock)
{
    // An empty program folder, so the images can't be found.
    QTemporaryDir bare;
    modInit::setProgramFolder(bare.path());
    pf::MsgBox::Recorder boxes;

    modInit::Main();

    EXPECT_TRUE(modInit::EndedFatally());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt,
              QStringLiteral("Certain program components could not be found.\nPlease re-install."));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Fatal Program Error"));
    // The images are checked before the data folder is made, so a broken installation leaves
    // nothing behind.
    EXPECT_FALSE(QFileInfo::exists(data()));
    EXPECT_TRUE(pf::Forms::loaded().isEmpty());
    EXPECT_FALSE(pf::SingleInstance::isHeld());
}

TEST_F(MainTest, AMissingHelpFileDoesNotStopStartUp)
{
    QTemporaryDir folder;
    // The folder gets a link to the real images and no help, so that the help file is the one
    // thing missing.
    ASSERT_TRUE(QFile::link(QStringLiteral(RZ_BUILD_DIR "/images"),
                            folder.path() + QStringLiteral("/images")));
    modInit::setProgramFolder(folder.path());
    storeTwoJotlings();
    pf::MsgBox::Recorder boxes;

    modInit::Main();

    EXPECT_FALSE(modInit::EndedFatally());
    EXPECT_EQ(boxes.count(), 0);
    ASSERT_NE(frmMenu::ifLoaded(), nullptr);
    EXPECT_TRUE(frmMenu::ifLoaded()->isVisible());
    EXPECT_EQ(gNoteCount, 2);
}
