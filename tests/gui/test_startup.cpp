// Start-up: the display scale, the splash window's status line, the single
// instance lock, and the built program run end to end from a fresh folder.
#include "app/frmSplash.h"
#include "app/modInit.h"
#include "core/modFileIO.h"
#include "core/modFileIOOptions.h"
#include "core/modGlobals.h"
#include "core/modStatus.h"
#include "platform/SingleInstance.h"
#include "platform/Twips.h"
#include "support/full_disk.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>

namespace
{

// Covers start-up at two levels: in-process checks of the scale factor, splash window and instance
// lock, and whole runs of the built program as a child process. For a run, StartupRun writes a
// data folder with the program's own writers, ProgramRun starts the executable in it, and the test
// follows progress by polling the files on disk and the message boxes echoed to stderr. Working
// folder and runtime folder are passed separately, because the lock tests vary one while holding
// the other. The writers work through process globals such as gDatPath, so the folder has to be
// prepared before its child starts.
const QString kProgram = QStringLiteral(RZ_BUILD_DIR "/razozodi");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The numbers in the data file's directory; empty when the file is not whole.
QList<qint32> directoryNumbers(const QByteArray& file)
{
    QList<qint32> out;
    if (file.size() < 8)
        return out;
    const auto* d = reinterpret_cast<const uchar*>(file.constData());
    const qint32 length = qFromLittleEndian<qint32>(d);
    const qint32 count = qFromLittleEndian<qint32>(d + 4);
    // The stored length must equal the real size, so a cut-off file and one with bytes appended
    // both count as not whole. Two entries need at least 8 + 24 = 32 bytes; the 64-bit product
    // keeps a huge count from wrapping past this check. A whole file without notes gives an empty
    // list as well.
    if (length != file.size() || count < 0 || 8 + 12 * qint64(count) > file.size())
        return out;
    for (qint32 i = 0; i < count; ++i)
        out.append(qFromLittleEndian<qint32>(d + 8 + 12 * i));
    return out;
}

QByteArray utf16(const QString& s)
{
    // Gives the text as two bytes per UTF-16 unit, the form in which the tests look for it in the
    // raw data file.
    return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

// Waits, pumping events, until the condition holds or a generous limit passes.
bool waitFor(const std::function<bool()>& done, int limitMs = 60000)
{
    QElapsedTimer t;
    t.start();
    // The condition is tested before the clock, so one that already holds returns at once. It is
    // called again about every 20 ms and must therefore bear repetition.
    while (!done()) {
        if (t.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return true;
}

// One run of the built program in a folder of its own.
class ProgramRun
{
public:
    // The child is launched by the constructor without waiting, so a test has to check started()
    // before relying on it.
    ProgramRun(const QString& workDir, const QString& runtimeDir, const QString& program = kProgram)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The user's lock file is placed in this folder: two runs given the same one exclude each
        // other, whatever their working folders.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        // Sends message boxes to stderr, where errors() can read them, so that no run hangs on a
        // dialog nobody closes.
        env.insert(QStringLiteral("RAZOZODI_TEST_MSGBOX"), QStringLiteral("stderr"));
        m_p.setProcessEnvironment(env);
        m_p.setWorkingDirectory(workDir);
        m_p.start(program, {});
    }
    // Stops the child even when a failed ASSERT leaves the test early.
    ~ProgramRun() { stop(); }

    bool started() { return m_p.waitForStarted(30000); }
    // A kill gives the program no chance to save or to remove its lock, unlike stop(). The wait
    // makes sure the process is gone before the test looks at what it left.
    void crash()
    {
        m_p.kill();
        m_p.waitForFinished(15000);
    }
    bool finished(int ms = 60000) { return m_p.waitForFinished(ms); }
    int exitCode() const { return m_p.exitCode(); }
    // Reading drains the pipe, so the text is gathered in m_err; repeated polls then still see
    // messages that arrived earlier.
    QString errors() { return m_err += QString::fromLocal8Bit(m_p.readAllStandardError()); }
    void stop()
    {
        if (m_p.state() == QProcess::NotRunning)
            return;
        // Asks for an orderly exit first, so the program can do its closing save and set its exit
        // code. The kill is only for a child that has not ended within 15 seconds.
        m_p.terminate();
        if (!m_p.waitForFinished(15000)) {
            m_p.kill();
            m_p.waitForFinished(5000);
        }
    }

private:
    QProcess m_p;
    QString m_err;
};

NotePropsPtr storedJotling(qint32 tag, bool stacked, const QString& text)
{
    auto p = newNoteProps();
    // The caller picks the number, so a test can tell the file it wrote from the one a start has
    // renumbered, as when 7 and 9 become 1 and 2.
    p->Tag = tag;
    p->NoteStackOn = stacked ? vbTrue : vbFalse;
    p->FrmLeft = 1500;
    p->FrmTop = 1500;
    p->FrmWidth = 3000;
    p->FrmHeight = 1800;
    p->ToolBarOn = vbTrue;
    p->TitleBarTitle = QStringLiteral("Stored %1").arg(tag);
    p->DateCreated = QStringLiteral("03/04/2025");
    p->BackColor = 0x0000FFFF;
    p->FontName = QStringLiteral("Arial");
    p->FontSize = 10;
    p->Data = text;
    return p;
}

class StartupRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(runtime.isValid());
        ASSERT_TRUE(QFileInfo(kProgram).isExecutable()) << "build the program first";
    }
    QString data() const { return work.path() + QStringLiteral("/Data"); }

    // Data/razozodi.dat and .set written with the program's own writers; the
    // options turn the listener off.
    static void writeStoredData(const QString& folder, const QList<NotePropsPtr>& notes)
    {
        const QString data = folder + QStringLiteral("/Data");
        ASSERT_TRUE(QDir().mkpath(data));
        gDatPath = data + QStringLiteral("/razozodi.dat");
        gSetPath = data + QStringLiteral("/razozodi.set");
        gAddressBookPath = data + QStringLiteral("/address.txt");
        gSendBookPath = data + QStringLiteral("/host.txt");
        // The image is process-wide: records left from an earlier call would otherwise be written
        // into this folder's file too.
        gDataImage.clear();
        gDataLength = 0;
        gDataNoteCount = 0;
        gDataFileBusy = vbFalse;
        gReadingData = vbFalse;
        // An empty list saves no record, so the call then writes just the options file.
        for (const auto& n : notes)
            ASSERT_TRUE(modFileIO::SaveNoteRecord(*n, true));
        modInit::SetProgramDefaults();
        // The options are a copy of the defaults, which SetProgramDefaults() must have set by now.
        // Changing the port on the copy leaves the defaults as they were.
        gProgramOptions = std::make_shared<clsprogramoptions>(*gDefaultProgramOptions);
        gProgramOptions->setListeningPort(QStringLiteral("0"));
        ASSERT_EQ(modFileIO::WriteOptionsFile(), vbTrue);
    }
    // The backup is written once the copy holds the lock and reads its data.
    static bool upAndReading(const QString& folder)
    {
        return QFileInfo::exists(folder + QStringLiteral("/Data/razozodi.bak"));
    }

    QTemporaryDir work;
    QTemporaryDir runtime;
};

} // namespace

TEST(ScaleFactor, IsTwipsPerPixelOverTwelveInSinglePrecision)
{
    struct Case {
        double twipsPerPixel;
        float expected;
    };
    // Each expected value is the twips per pixel divided by 12: 15 / 12 = 1.25 and 7.5 / 12 =
    // 0.625.
    const Case cases[] = {{15, 1.25f}, {12, 1.0f}, {20, float(20.0 / 12.0)}, {7.5, 0.625f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twipsPerPixel);
        // The same ratio measured over different widths must give the same factor, down to a
        // single pixel.
        for (double pixels : {1.0, 480.0, 641.0})
            EXPECT_FLOAT_EQ(modInit::MeasureScaleFactor(pixels * c.twipsPerPixel, pixels),
                            c.expected);
    }
    // 7200 twips over 480 pixels is 15 per pixel, hence 1.25. Both 1.25 and 1.0 are exact in
    // binary, so plain equality can be asked for here, while 20 / 12 above needs the tolerant
    // comparison.
    EXPECT_EQ(modInit::MeasureScaleFactor(480 * 15, 480), 1.25f) << "exactly, at 96 dpi";
    EXPECT_EQ(modInit::MeasureScaleFactor(480 * 12, 480), 1.0f) << "exactly, at 120 dpi";
}

TEST(Splash, IsSizedByTheScaleAndShowsTheStatusLine)
{
    // Twips per pixel, scale and picture folder must be set before instance() builds the window,
    // which takes its size and pictures from them.
    pf::Twips::setPerPixel(15);
    gScaleFactor = 1.25f;
    gImagesPath = QStringLiteral(RZ_BUILD_DIR "/images");
    frmSplash* s = frmSplash::instance();
    EXPECT_FALSE(s->isVisible());
    // 4500 x 3000 design twips: 5625 x 3750 twips at 96 dpi.
    EXPECT_EQ(pf::Twips::fromPx(s->width()), 5625);
    // 3000 × 1.25 = 3750 twips, or 250 pixels at 15 twips each. The width comes to 375 pixels, so
    // neither loses anything to rounding on the way back.
    EXPECT_EQ(pf::Twips::fromPx(s->height()), 3750);
    EXPECT_EQ(s->lblVersion->text(), QStringLiteral("Version  1.0.0"));
    EXPECT_EQ(s->lblTxtStatus->text(), QStringLiteral("Status:"));
    EXPECT_EQ(s->lblCopy->text().count(QLatin1Char('\n')), 2) << "three lines";
    EXPECT_NEAR(s->lblInfo->font().pointSizeF(), 7.8 * 1.25, 0.01) << "fonts scale too";
    EXPECT_LE(s->lblCopy->geometry().right(), s->width()) << "the text fits the window";
    ASSERT_FALSE(s->imgBack->pixmap().isNull()) << "the pictures are delivered";

    for (const char* text : {"Loading program ... ", "Reading data file ... ",
                             "Loading previously saved data ... (1 of 2)"}) {
        modStatus::SetStatus(QString::fromLatin1(text));
        EXPECT_EQ(s->lblInfo->text(), QString::fromLatin1(text));
    }
    // A status line given a Jotling's text shows it as plain text.
    EXPECT_EQ(s->lblInfo->textFormat(), Qt::PlainText);

    frmSplash::unloadInstance();
    // No event loop runs in this test, so the deferred deletion has to be pushed through by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmSplash::ifLoaded(), nullptr);
    modStatus::SetStatus(QStringLiteral("after the splash window")); // no window, no crash
}

namespace
{
// Counts paint events as a filter on the label. It returns false so that the events still reach
// the label and it really paints.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
} // namespace

TEST(Splash, StatusShowsAtOnceButIsNotPaintedForEveryRecord)
{
    gScaleFactor = 1.25f;
    gImagesPath = QStringLiteral(RZ_BUILD_DIR "/images");
    frmSplash* s = frmSplash::instance();
    s->show();
    // Lets the paints caused by show() finish before the counter is attached, so that they are not
    // counted.
    QCoreApplication::processEvents();
    PaintCounter counter;
    s->lblInfo->installEventFilter(&counter);
    modStatus::SetStatus(QStringLiteral("Reading data file ... "));
    // No events are processed between the call and this check, so the paint has to happen inside
    // SetStatus() itself.
    EXPECT_EQ(counter.paints, 1) << "painted before the busy loader goes on";
    QElapsedTimer took;
    took.start();
    for (int i = 1; i <= 100; ++i)
        modStatus::SetStatus(
            QStringLiteral("Loading previously saved data ... (%1 of 100)").arg(i));
    EXPECT_EQ(s->lblInfo->text(), QStringLiteral("Loading previously saved data ... (100 of 100)"));
    // The allowance is two paints plus one for each full kRepaintMs that passed. If the 100
    // updates take less than one such interval, at most two paints may have happened, though the
    // label already holds the last text.
    EXPECT_LE(counter.paints, 2 + int(took.elapsed() / frmSplash::kRepaintMs));
    s->lblInfo->removeEventFilter(&counter);
    frmSplash::unloadInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(SingleInstanceLock, IsHeldInTheUsersRuntimeFolder)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    // The variable belongs to the whole test process, so its value is kept and put back at the end
    // for the tests that follow.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    EXPECT_EQ(pf::SingleInstance::lockPath(), runtime.path() + QStringLiteral("/razozodi.lock"));

    ASSERT_TRUE(pf::SingleInstance::acquire());
    EXPECT_TRUE(pf::SingleInstance::isHeld());
    EXPECT_TRUE(pf::SingleInstance::acquire()) << "taking it again in the same run";
    // A second QLockFile on the same path competes with the held one even inside one process, so
    // it can play the other copy. A timeout of 0 means it does not wait.
    QLockFile other(pf::SingleInstance::lockPath());
    EXPECT_FALSE(other.tryLock(0));
    pf::SingleInstance::release();
    EXPECT_FALSE(pf::SingleInstance::isHeld());
    EXPECT_TRUE(other.tryLock(0));
    other.unlock();

    qputenv("XDG_RUNTIME_DIR", saved);
}

TEST(SingleInstanceLock, TakesOverALockLeftUnderItsOwnProcessNumber)
{
    // A restarted container gives the program the number of the run that left
    // the lock; no other copy can hold it then.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    {
        // Writes by hand what QLockFile keeps in its file: process number, application name and
        // host name, one to a line. The block closes the file, so the text is on disk before
        // acquire() reads it.
        QFile left(pf::SingleInstance::lockPath());
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write(QStringLiteral("%1\n%2\n%3\n")
                       .arg(QCoreApplication::applicationPid())
                       .arg(QCoreApplication::applicationName(), QSysInfo::machineHostName())
                       .toUtf8());
    }
    EXPECT_TRUE(pf::SingleInstance::acquire());
    EXPECT_TRUE(pf::SingleInstance::isHeld());
    pf::SingleInstance::release();
    qputenv("XDG_RUNTIME_DIR", saved);
}

TEST_F(StartupRun, FromAFolderWithoutDataCreatesIt)
{
    ProgramRun run(work.path(), runtime.path());
    ASSERT_TRUE(run.started());
    // The two files need not appear at the same moment, so the wait ends only when both exist.
    EXPECT_TRUE(waitFor([&] {
        return QFileInfo(data() + QStringLiteral("/razozodi.dat")).exists() &&
               QFileInfo(data() + QStringLiteral("/razozodi.set")).exists();
    })) << run.errors().toStdString();
    EXPECT_TRUE(QFileInfo(data()).isDir());
    EXPECT_EQ(QFileInfo(data() + QStringLiteral("/razozodi.dat")).size(), 0)
        << "no Jotling: an empty data file";
    run.stop();
}

TEST_F(StartupRun, RecreatesStoredJotlingsAndTheQuietSaveRenumbersThem)
{
    writeStoredData(work.path(), {storedJotling(7, false, QStringLiteral("Desktop text")),
                                  storedJotling(9, true, QStringLiteral("Stacked text"))});
    const QString dat = data() + QStringLiteral("/razozodi.dat");
    const QString bak = data() + QStringLiteral("/razozodi.bak");
    const QByteArray original = readAll(dat);
    // The record saved last stands first in the directory: 7 was written before 9, so the list
    // reads 9, 7.
    ASSERT_EQ(directoryNumbers(original), QList<qint32>({9, 7}));

    ProgramRun run(work.path(), runtime.path());
    ASSERT_TRUE(run.started());
    const bool rewritten = waitFor([&] {
        // A file that is not whole gives an empty list, so a poll that comes too early simply
        // leads to another one.
        const QList<qint32> n = directoryNumbers(readAll(dat));
        // The set ignores the order of the new numbers, and the size check rules out a repeated
        // one such as 1, 2, 2.
        return QSet<qint32>(n.begin(), n.end()) == QSet<qint32>({1, 2}) && n.size() == 2;
    });
    const QByteArray now = readAll(dat);
    ASSERT_TRUE(rewritten) << "directory: " << directoryNumbers(now).size() << " entries; "
                           << run.errors().toStdString();
    EXPECT_TRUE(now.contains(utf16(QStringLiteral("Desktop text"))));
    EXPECT_TRUE(now.contains(utf16(QStringLiteral("Stacked text"))));
    EXPECT_TRUE(now.contains(utf16(QStringLiteral("03/04/2025")))) << "dates are kept";
    // The match includes the old numbers 9 and 7, so the backup must be taken before the
    // renumbering save.
    EXPECT_EQ(readAll(bak), original) << "the backup is a byte copy of the file found";
    EXPECT_FALSE(run.errors().contains(QStringLiteral("MsgBox"))) << run.errors().toStdString();
    run.stop();
}

TEST_F(StartupRun, AKillAtAnyMomentOfAStartLosesNoNote)
{
    // 100 notes, ten of them stacked, one of those with an alarm long due: it
    // moves to the desktop during the start.
    QList<NotePropsPtr> notes;
    // Notes 91 to 100 are stacked, so the last one, which gets the alarm, is in the stack.
    for (int i = 1; i <= 100; ++i)
        notes.append(storedJotling(i, i > 90, QStringLiteral("Note number %1 of 100").arg(i)));
    notes.last()->AlarmOn = vbTrue;
    notes.last()->AlarmDateYear = 2001;
    notes.last()->AlarmDateMonth = 1;
    notes.last()->AlarmDateDay = 1;
    writeStoredData(work.path(), notes);
    const QString dat = data() + QStringLiteral("/razozodi.dat");
    const QString bak = data() + QStringLiteral("/razozodi.bak");

    // The words after the number keep the search exact: "Note number 1 of 100" is not found inside
    // "Note number 10 of 100".
    const auto everyNote = [&](const QByteArray& file) {
        if (directoryNumbers(file).size() != 100)
            return false;
        for (int i = 1; i <= 100; ++i)
            if (!file.contains(utf16(QStringLiteral("Note number %1 of 100").arg(i))))
                return false;
        return true;
    };

    // A fixed seed gives the same series of delays in each run of the test, so a failing round can
    // be repeated.
    QRandomGenerator rng(20261219);
    // The folders are not reset between rounds. Each start works on whatever the previous kill
    // left, including its lock and a possibly half-finished start.
    for (int round = 0; round < 16; ++round) {
        const int delayMs = int(rng.bounded(1500));
        SCOPED_TRACE(delayMs);
        {
            ProgramRun run(work.path(), runtime.path());
            ASSERT_TRUE(run.started());
            QThread::msleep(delayMs);
            run.crash();
        }
        ASSERT_TRUE(everyNote(readAll(dat)))
            << "round " << round << ": " << directoryNumbers(readAll(dat)).size();
        // An early kill can come before the first backup is written, so its absence is accepted;
        // once there, it must hold all the notes.
        if (QFileInfo::exists(bak))
            ASSERT_TRUE(everyNote(readAll(bak))) << "round " << round;
    }
    // A start that runs to its end still has them all, renumbered.
    ProgramRun run(work.path(), runtime.path());
    ASSERT_TRUE(run.started());
    EXPECT_TRUE(waitFor([&] {
        const QList<qint32> n = directoryNumbers(readAll(dat));
        return n.size() == 100 && *std::max_element(n.begin(), n.end()) == 100 &&
               *std::min_element(n.begin(), n.end()) == 1 && everyNote(readAll(dat)) &&
               everyNote(readAll(bak));
    })) << run.errors().toStdString();
    run.stop();
}

TEST_F(StartupRun, ADamagedDataFileIsNamedAtStartUpAndCopiedOnce)
{
    writeStoredData(work.path(), {storedJotling(3, false, QStringLiteral("Kept text"))});
    const QString dat = data() + QStringLiteral("/razozodi.dat");
    QByteArray damaged = readAll(dat);
    // The records stay intact, but the length stored in the file no longer equals its size, so it
    // counts as damaged while its note can still be read.
    damaged.append("trailing bytes");
    // The second start meets the same damaged bytes again and must not add another copy, so the
    // count below stays at 1.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        {
            // Written anew for each start, because the first one replaces the damaged file with
            // its own save.
            QFile f(dat);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(damaged);
        }
        ProgramRun run(work.path(), runtime.path());
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(waitFor([&] {
            return run.errors().contains(QStringLiteral("Data File Damaged"));
        })) << run.errors().toStdString();
        const QStringList copies =
            QDir(data()).entryList({QStringLiteral("razozodi.dat.damaged-*")}, QDir::Files);
        ASSERT_EQ(copies.size(), 1);
        EXPECT_TRUE(run.errors().contains(copies[0])) << run.errors().toStdString();
        EXPECT_EQ(readAll(data() + QStringLiteral("/") + copies[0]), damaged);
        // The note was stored as number 3; seeing 1 shows that it was loaded and then saved under
        // a new number.
        EXPECT_TRUE(waitFor([&] { return directoryNumbers(readAll(dat)) == QList<qint32>{1}; }))
            << "the note loaded and was saved";
        run.stop();
    }
}

TEST_F(StartupRun, OnAFullDiskTheFailedSaveIsToldOnceAndTheExitSaysSo)
{
    RZ_FULL_DISK_FOLDER(full);
    writeStoredData(full, {storedJotling(4, false, QStringLiteral("Only in memory now"))});
    const QString dat = full + QStringLiteral("/Data/razozodi.dat");
    const QByteArray before = readAll(dat);
    // The disk is filled only after the stored data is written, since the preparation needs room
    // itself.
    fulldisk::fill(full);

    ProgramRun run(full, runtime.path());
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(waitFor([&] {
        return run.errors().contains(QStringLiteral("Razozodi Not Saved"));
    })) << run.errors().toStdString();
    EXPECT_TRUE(run.errors().contains(dat)) << run.errors().toStdString();
    // A failed save must leave the old file byte for byte, as it is the only copy on disk.
    EXPECT_EQ(readAll(dat), before);
    run.stop(); // the exit's save fails again: no second message
    EXPECT_EQ(run.errors().count(QStringLiteral("Razozodi Not Saved")), 1)
        << run.errors().toStdString();
    EXPECT_EQ(run.exitCode(), 1);
    EXPECT_EQ(readAll(dat), before);
}

TEST_F(StartupRun, ASecondCopyShowsTheFatalMessageAndTouchesNothing)
{
    writeStoredData(work.path(), {});
    ProgramRun first(work.path(), runtime.path());
    ASSERT_TRUE(first.started());
    // The second copy may start only when the first surely holds the lock; otherwise either of
    // them could win.
    ASSERT_TRUE(waitFor([&] { return upAndReading(work.path()); })) << first.errors().toStdString();

    QTemporaryDir secondWork;
    // The second copy has a data folder of its own and shares just the runtime folder, so the
    // refusal can come only from the user's lock.
    ProgramRun second(secondWork.path(), runtime.path());
    ASSERT_TRUE(second.started());
    ASSERT_TRUE(second.finished());
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.errors().contains(
        QStringLiteral("MsgBox [Fatal Program Error] You cannot have more than one instance of "
                       "Razozodi running.")))
        << second.errors().toStdString();
    // The refusal must come before the program creates its data folder.
    EXPECT_FALSE(QFileInfo::exists(secondWork.path() + QStringLiteral("/Data")));

    // Another user (another runtime folder) may run a copy of their own.
    QTemporaryDir otherRuntime, otherWork;
    // This points the path globals at another folder, which does not disturb the first copy, as it
    // runs in a process of its own.
    writeStoredData(otherWork.path(), {});
    ProgramRun other(otherWork.path(), otherRuntime.path());
    ASSERT_TRUE(other.started());
    EXPECT_TRUE(waitFor([&] { return upAndReading(otherWork.path()); }));
    other.stop();
    first.stop();
}

TEST_F(StartupRun, ASecondCopyOnTheSameDataFolderIsRefusedWhateverItsRuntimeFolder)
{
    writeStoredData(work.path(), {storedJotling(4, false, QStringLiteral("Mine"))});
    const QString dat = data() + QStringLiteral("/razozodi.dat");
    ProgramRun first(work.path(), runtime.path());
    ASSERT_TRUE(first.started());
    // Up once the end-of-start-up save has renumbered the Jotling.
    ASSERT_TRUE(waitFor([&] { return directoryNumbers(readAll(dat)) == QList<qint32>{1}; }))
        << first.errors().toStdString();
    // Read after the start-up save has been seen, so a later difference would not be the first
    // copy's own renumbering.
    const QByteArray before = readAll(dat);

    QTemporaryDir otherRuntime;
    // With another runtime folder the user's lock does not collide, so it is the lock on the data
    // folder that must refuse this copy.
    ProgramRun second(work.path(), otherRuntime.path());
    ASSERT_TRUE(second.started());
    ASSERT_TRUE(second.finished());
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.errors().contains(
        QStringLiteral("MsgBox [Fatal Program Error] You cannot have more than one instance of "
                       "Razozodi running.")))
        << second.errors().toStdString();
    EXPECT_EQ(readAll(dat), before);
    first.stop();

    // A folder whose owner was killed is taken over by the next start.
    ASSERT_TRUE(QFile::remove(data() + QStringLiteral("/razozodi.bak")));
    // The backup of the earlier run had to go first: upAndReading() tests only that the file
    // exists and would be true at once.
    ProgramRun dead(work.path(), runtime.path());
    ASSERT_TRUE(dead.started());
    ASSERT_TRUE(waitFor([&] { return upAndReading(work.path()); }));
    dead.crash();
    EXPECT_EQ(QDir(data()).entryList({QStringLiteral("razozodi.lock*")}).join(u' ').toStdString(),
              "")
        << "the folder's lock leaves nothing in it";
    ASSERT_TRUE(QFile::remove(data() + QStringLiteral("/razozodi.bak")));
    // Uses the other runtime folder, so the user's lock left by the killed copy plays no part and
    // only the data folder's lock is tested.
    ProgramRun next(work.path(), otherRuntime.path());
    ASSERT_TRUE(next.started());
    EXPECT_TRUE(waitFor([&] { return upAndReading(work.path()); })) << next.errors().toStdString();
    EXPECT_FALSE(next.errors().contains(QStringLiteral("more than one instance")));
    next.crash();
}

TEST_F(StartupRun, OnAFullDiskASecondCopyOnTheSameDataFolderIsStillRefused)
{
    RZ_FULL_DISK_FOLDER(full);
    writeStoredData(full, {storedJotling(4, false, QStringLiteral("Mine"))});
    const QString dat = full + QStringLiteral("/Data/razozodi.dat");
    fulldisk::fill(full);
    ProgramRun first(full, runtime.path());
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(waitFor([&] {
        // The message about the failed save shows that the first copy is up; the renumbered file
        // used as a sign elsewhere cannot appear on a full disk.
        return first.errors().contains(QStringLiteral("Razozodi Not Saved"));
    })) << first.errors().toStdString();

    QTemporaryDir otherRuntime;
    ProgramRun second(full, otherRuntime.path());
    ASSERT_TRUE(second.started());
    // If the folder's lock did not hold here, the second copy would go on running and this wait
    // would time out.
    ASSERT_TRUE(second.finished()) << "a second writer of the folder is running";
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.errors().contains(
        QStringLiteral("MsgBox [Fatal Program Error] You cannot have more than one instance of "
                       "Razozodi running.")))
        << second.errors().toStdString();
    first.stop();
    EXPECT_EQ(QDir(full + QStringLiteral("/Data"))
                  .entryList({QStringLiteral("razozodi.lock*")}, QDir::AllEntries)
                  .join(u' ')
                  .toStdString(),
              "");
    // This holds after an orderly stop; a killed copy leaves the file behind, as the next test
    // requires.
    EXPECT_FALSE(QFileInfo::exists(runtime.path() + QStringLiteral("/razozodi.lock")))
        << "the user's lock file goes with the program";
}

TEST_F(StartupRun, ACopyThatDiedDoesNotKeepTheNextOneFromStarting)
{
    {
        writeStoredData(work.path(), {});
        ProgramRun dead(work.path(), runtime.path());
        ASSERT_TRUE(dead.started());
        ASSERT_TRUE(waitFor([&] { return upAndReading(work.path()); }));
        dead.crash();
    }
    // Checks the precondition: without a leftover lock, the start below would prove nothing.
    ASSERT_TRUE(QFileInfo::exists(runtime.path() + QStringLiteral("/razozodi.lock")))
        << "the killed copy left its lock";
    // A fresh data folder with the same runtime folder, so the leftover user lock is the one
    // obstacle the next start can meet.
    QTemporaryDir next;
    writeStoredData(next.path(), {});
    ProgramRun run(next.path(), runtime.path());
    ASSERT_TRUE(run.started());
    EXPECT_TRUE(waitFor([&] { return upAndReading(next.path()); })) << run.errors().toStdString();
    EXPECT_FALSE(run.errors().contains(QStringLiteral("more than one instance")));
    run.stop();
}

TEST_F(StartupRun, WithoutTheImagesFolderEndsWithTheReinstallMessage)
{
    const QString bin = work.path() + QStringLiteral("/bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    // Only the executable is copied, so the new place has no images folder beside it.
    ASSERT_TRUE(QFile::copy(kProgram, bin + QStringLiteral("/razozodi")));
    QFile(bin + QStringLiteral("/razozodi"))
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString cwd = work.path() + QStringLiteral("/cwd");
    ASSERT_TRUE(QDir().mkpath(cwd));

    ProgramRun run(cwd, runtime.path(), bin + QStringLiteral("/razozodi"));
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.exitCode(), 1);
    EXPECT_TRUE(run.errors().contains(
        QStringLiteral("MsgBox [Fatal Program Error] Certain program components could not be "
                       "found.\\nPlease re-install.")))
        << run.errors().toStdString();
    // The check for the pictures must therefore come before anything is created in the working
    // folder.
    EXPECT_FALSE(QFileInfo::exists(cwd + QStringLiteral("/Data")));
}

TEST(Resources, EveryPictureAndPointerIsDeliveredBesideTheProgram)
{
    const QString images = QStringLiteral(RZ_BUILD_DIR "/images/");
    QStringList names = {QStringLiteral("closeup.gif"),        QStringLiteral("closeactive.gif"),
                         QStringLiteral("minimizeup.gif"),     QStringLiteral("handbefore.ico"),
                         QStringLiteral("handafter.ico"),      QStringLiteral("pencil.ico"),
                         QStringLiteral("razozodi.ico"),       QStringLiteral("razozodi.png"),
                         QStringLiteral("grip.png"),           QStringLiteral("menulogo.png"),
                         QStringLiteral("splashback.png"),     QStringLiteral("splashcompany.png"),
                         QStringLiteral("splashrazozodi.png"), QStringLiteral("splashlogo.png")};
    // Each button has two states in two sizes, so "alarm" gives alarmup.gif, alarmupsmall.gif,
    // alarmdown.gif and alarmdownsmall.gif. The buttons in the next loop have no small form.
    for (const char* b : {"alarm", "password", "email", "send", "settings", "help"})
        for (const char* s : {"up", "down"}) {
            names << QStringLiteral("%1%2.gif").arg(QLatin1String(b), QLatin1String(s));
            names << QStringLiteral("%1%2small.gif").arg(QLatin1String(b), QLatin1String(s));
        }
    for (const char* b : {"add", "delete", "desktop", "hide"})
        for (const char* s : {"up", "down"})
            names << QStringLiteral("%1%2.gif").arg(QLatin1String(b), QLatin1String(s));
    for (const char* b : {"new", "notestack", "options", "save", "ntod", "dton", "exit", "help"})
        for (const char* s : {"up", "down"})
            names << QStringLiteral("menu%1%2.png").arg(QLatin1String(b), QLatin1String(s));

    for (const QString& n : names) {
        SCOPED_TRACE(n.toStdString());
        // QImage is null both when the file is absent and when it cannot be decoded, so a build
        // without the needed image format plugin fails here too.
        const QImage img(images + n);
        EXPECT_FALSE(img.isNull()) << "missing or unreadable";
    }
    // Pressed and released forms differ.
    EXPECT_NE(QImage(images + "alarmup.gif"), QImage(images + "alarmdown.gif"));
    EXPECT_NE(QImage(images + "closeup.gif"), QImage(images + "closeactive.gif"));
    // Desktop toolbar pictures are 18 x 17, the note stack's 21 x 20.
    EXPECT_EQ(QImage(images + "helpupsmall.gif").size(), QSize(18, 17));
    EXPECT_EQ(QImage(images + "helpup.gif").size(), QSize(21, 20));
    EXPECT_EQ(QImage(images + "closeup.gif").size(), QSize(15, 15));

    // readAll() gives an empty array for an absent file, so these checks cover presence as well as
    // content.
    EXPECT_TRUE(readAll(QStringLiteral(RZ_BUILD_DIR "/help/index.html")).contains("<html"));
    EXPECT_TRUE(
        readAll(QStringLiteral(RZ_BUILD_DIR "/license.txt")).startsWith("Razozodi Licence"));
}
