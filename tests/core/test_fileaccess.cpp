/*
 * Checks reading and replacing files against what a disk can put in the way: pipes, endless
 * devices, folders, links, single system calls that fail and a file system that is really full.
 * The fixture gives each test its own temporary folder, and files are set up and inspected with
 * plain QFile helpers, so that a check does not lean on the functions under test. Reads that could
 * block run on a second thread with a time limit. Tests that point the global paths or the data
 * image elsewhere put them back before they end, because later tests share them.
 */
#include "datafile_fixtures.h"

#include "core/modFileAccess.h"
#include "core/modFileIO.h"
#include "core/modFileIOOptions.h"
#include "core/modGlobals.h"
#include "core/modTextFile.h"
#include "support/failing_calls.h"
#include "support/full_disk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

using modFileAccess::ReadResult;

// A file that cannot be opened gives the same empty result as an empty one, so tests that care
// whether a file exists list the folder instead.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Runs `read` on another thread: a reader that blocks on a pipe is a failure,
// and writing to the pipe then lets the thread end.
template <typename F> bool endsPromptly(const QString& fifo, F read)
{
    // The lambdas passed in capture the caller's variables by reference. That holds because both
    // ways out of this function come after the thread has finished its read.
    auto done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        return true;
    // Opening a pipe for reading blocks until someone opens it for writing. Opening it here
    // releases the reader and closing it gives the reader an end of file; without this, wait()
    // would hang the whole test run.
    QFile writer(fifo);
    if (writer.open(QIODevice::WriteOnly))
        writer.close();
    done.wait();
    return false;
}

class FileAccessTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    QString fifo(const char* name) const
    {
        const QString p = path(name);
        EXPECT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0);
        return p;
    }
    // Unlike a pipe, /dev/zero opens at once and then never reaches an end, so it catches a reader
    // that checks only for blocking.
    QString linkToZero(const char* name) const
    {
        const QString p = path(name);
        EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), p));
        return p;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(FileAccessTest, ReadsOnlyRegularFilesWhole)
{
    // The length is given because the text holds a zero byte: without it the array would stop
    // after "abc", and a reader that stops there would go unnoticed.
    ASSERT_TRUE(put(path("plain"), QByteArray("abc\0def", 7)));
    ASSERT_TRUE(QFile::link(path("plain"), path("link")));
    QDir().mkdir(path("folder"));
    const QString pipe = fifo("pipe");
    const QString zero = linkToZero("zero");

    struct Case {
        QString file;
        ReadResult result;
        QByteArray bytes;
    };
    const Case cases[] = {
        {path("plain"), ReadResult::Read, QByteArray("abc\0def", 7)},
        {path("link"), ReadResult::Read, QByteArray("abc\0def", 7)},
        {path("missing"), ReadResult::Missing, {}},
        {path("folder"), ReadResult::NotRegular, {}},
        {pipe, ReadResult::NotRegular, {}},
        {zero, ReadResult::NotRegular, {}},
    };
    for (const Case& c : cases) {
        // Both start values differ from what the cases expect, so a call that leaves the buffer or
        // the result untouched fails. The buffer must come back empty whenever nothing was read.
        QByteArray bytes = "left over";
        ReadResult result = ReadResult::Failed;
        EXPECT_TRUE(endsPromptly(pipe, [&] { result = modFileAccess::readFile(c.file, bytes); }))
            << c.file.toStdString();
        EXPECT_EQ(result, c.result) << c.file.toStdString();
        EXPECT_EQ(bytes, c.bytes) << c.file.toStdString();
    }
}

TEST_F(FileAccessTest, AFileAboveTheLimitIsNotRead)
{
    // The limit is inclusive: 101 bytes are too many for a limit of 100 and are read with a limit
    // of 101.
    ASSERT_TRUE(put(path("big"), QByteArray(101, 'x')));
    QByteArray bytes;
    QString reason;
    EXPECT_EQ(modFileAccess::readFile(path("big"), bytes, 100, &reason), ReadResult::TooLarge);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(modFileAccess::readFile(path("big"), bytes, 101), ReadResult::Read);
    EXPECT_EQ(bytes.size(), 101);
}

TEST_F(FileAccessTest, ReplacingKeepsTheOldFileWhenTheFolderCannotTakeTheNewOne)
{
    // There is no old file yet, so this also shows that a replace can create one.
    ASSERT_TRUE(modFileAccess::replaceFile(path("f"), "new"));
    EXPECT_EQ(contentOf(path("f")), "new");
    QString reason;
    EXPECT_FALSE(modFileAccess::replaceFile(path("no/such/f"), "x", &reason));
    EXPECT_FALSE(reason.isEmpty());
}

// Each step of a replace failing on its own, as a disk, a quota or a network
// file system makes it fail: the old file stays as it was, no half-written
// file is left beside it, and the reason is the system's.
TEST_F(FileAccessTest, AnyFailingStepKeepsTheOldFileAndGivesTheSystemsReason)
{
    using failingcalls::Call;
    struct Case {
        const char* step;
        Call call;
        int err;
    };
    const Case cases[] = {
        {"write, full disk", Call::Write, ENOSPC},
        {"write, over quota", Call::Write, EDQUOT},
        {"sync", Call::Sync, EIO},
        {"close", Call::Close, EIO},
        {"rename", Call::Rename, EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const QString file = path("f");
        ASSERT_TRUE(put(file, "old"));
        QString reason;
        bool replaced = true;
        int calls = 0;
        {
            // The failure lasts as long as this object, so the block ends before the folder is
            // inspected. The number of calls is fetched inside, as the object is gone afterwards.
            failingcalls::FailingCall failing(c.call, c.err, dir.path());
            replaced = modFileAccess::replaceFile(file, "new content", &reason);
            calls = failing.calls();
        }
        // Without this check a replace that failed at an earlier step would look like a pass for
        // this one.
        EXPECT_GE(calls, 1) << "the step ran";
        EXPECT_FALSE(replaced);
        EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(c.err)));
        EXPECT_EQ(contentOf(file), "old");
        // The list must hold f alone, so a temporary file that stayed behind after the failed step
        // is seen here.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"f"});

        // Without an old file there is none afterwards either.
        QFile::remove(file);
        {
            failingcalls::FailingCall failing(c.call, c.err, dir.path());
            EXPECT_FALSE(modFileAccess::replaceFile(file, "new content"));
        }
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }
}

// A save waits for the disk once: a second sync of the same bytes costs
// milliseconds and saves nothing.
TEST_F(FileAccessTest, AReplaceSyncsTheFileOnce)
{
    ASSERT_TRUE(put(path("f"), "old"));
    // An error of 0 makes the object count the syncs and let them succeed.
    failingcalls::FailingCall counting(failingcalls::Call::Sync, 0, dir.path());
    ASSERT_TRUE(modFileAccess::replaceFile(path("f"), "new"));
    EXPECT_EQ(counting.calls(), 1);
    EXPECT_EQ(contentOf(path("f")), "new");
}

TEST_F(FileAccessTest, ReplacingKeepsPermissionsAndWritesThroughALink)
{
    ASSERT_TRUE(put(path("f"), "old"));
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path("f"), mode));
    ASSERT_TRUE(QFile::link(path("f"), path("link")));

    ASSERT_TRUE(modFileAccess::replaceFile(path("link"), "new"));
    // Renaming a new file over the link's own path would turn the link into a plain file and leave
    // f with the old text. The replace therefore has to work on the link's target.
    EXPECT_TRUE(QFileInfo(path("link")).isSymLink());
    EXPECT_EQ(contentOf(path("f")), "new");
    // Qt reports the rights of the current user as well as those of the owner. The two user bits
    // were not part of mode, so they are masked out before comparing.
    EXPECT_EQ(QFile::permissions(path("f")) & ~(QFile::ReadUser | QFile::WriteUser), mode);

    QString reason;
    EXPECT_FALSE(modFileAccess::replaceFile(dir.path(), "x", &reason));
    EXPECT_FALSE(reason.isEmpty()) << "a folder is not replaced";
}

// The options and data file readers in front of a pipe or an endless device:
// start-up goes on at once with what an empty file gives.
TEST_F(FileAccessTest, OptionsReaderSkipsAPipeAndAnEndlessDevice)
{
    const QString saved = gSetPath;
    const QString pipe = fifo("pipe.set");
    for (const QString& p : {pipe, linkToZero("zero.set")}) {
        gSetPath = p;
        // Starts as true so that the false below must come from the call.
        VBBool read = vbTrue;
        EXPECT_TRUE(endsPromptly(pipe, [&] { read = modFileIO::ReadOptionsFile(); }));
        EXPECT_EQ(read, vbFalse) << p.toStdString();
    }
    gSetPath = saved;
}

TEST_F(FileAccessTest, DataReaderSetsAPipeOrAnEndlessDeviceAsideAndStartsEmpty)
{
    const QString pipe = fifo("pipe.dat");
    for (const QString& p : {pipe, linkToZero("zero.dat")}) {
        // Image and length start out filled, so both must be reset by the call and not merely left
        // alone.
        QByteArray image = "x";
        qint32 length = 1;
        QElapsedTimer t;
        t.start();
        EXPECT_TRUE(endsPromptly(
            pipe, [&] { modFileIO::ReadDataFileImage(p, path("razozodi.bak"), image, length); }));
        EXPECT_LT(t.elapsed(), 5000);
        EXPECT_TRUE(image.isEmpty());
        EXPECT_EQ(length, 0);
        // isSymLink() is asked separately because exists() follows a link and would report on the
        // device behind it. Afterwards p may be gone or be a regular file, and nothing else.
        EXPECT_FALSE(QFileInfo(p).isSymLink() || QFileInfo::exists(p) && !QFileInfo(p).isFile())
            << "moved out of the way of the next save: " << p.toStdString();
    }
    // Only the link may be moved away, never the device it points to.
    EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/zero")).exists());
}

// --- On a real full file system ----------------------------------------------

TEST(FullDisk, ReplacingFailsAndKeepsTheOldFile)
{
    RZ_FULL_DISK_FOLDER(dir);
    const QString small = dir + QStringLiteral("/small");
    const QString large = dir + QStringLiteral("/large");
    ASSERT_TRUE(put(small, "old small"));
    ASSERT_TRUE(put(large, "old large"));
    // The old files are written first, since nothing more fits once the disk is filled.
    fulldisk::fill(dir);

    QString reason;
    EXPECT_FALSE(modFileAccess::replaceFile(small, "new and small", &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("No space left on device"))) << reason.toStdString();
    EXPECT_EQ(contentOf(small), "old small");
    // One mebibyte, to cover content far larger than the short text above.
    EXPECT_FALSE(modFileAccess::replaceFile(large, QByteArray(1 << 20, 'n')));
    EXPECT_EQ(contentOf(large), "old large");
    EXPECT_FALSE(modTextFile::writeBytes(small, "x"));
    EXPECT_EQ(contentOf(small), "old small");
    // The two files written above and the one that filling the disk leaves make three.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 3) << "no temporary file left behind";
}

TEST(FullDisk, TheOptionsFileIsNotEmptiedAndTheWriteIsReported)
{
    RZ_FULL_DISK_FOLDER(dir);
    const QString saved = gSetPath;
    // The path is global, so it is kept in saved and put back on the last line.
    gSetPath = dir + QStringLiteral("/razozodi.set");
    ASSERT_TRUE(put(gSetPath, "Name = Ada\r\n"));
    fulldisk::fill(dir);
    EXPECT_EQ(modFileIO::WriteOptionsFile(), vbFalse);
    EXPECT_EQ(contentOf(gSetPath), "Name = Ada\r\n");
    gSetPath = saved;
}

TEST(FullDisk, TheDataFileAndItsBackupAreNotEmptied)
{
    RZ_FULL_DISK_FOLDER(dir);
    const QString savedDat = gDatPath;
    const QByteArray stored = fixtures::fixture("three_notes.dat");
    ASSERT_FALSE(stored.isEmpty());
    gDatPath = dir + QStringLiteral("/razozodi.dat");
    const QString bak = dir + QStringLiteral("/razozodi.bak");
    ASSERT_TRUE(put(gDatPath, stored));
    ASSERT_TRUE(put(bak, "older backup"));
    fulldisk::fill(dir);

    QByteArray image;
    qint32 length = 0;
    modFileIO::ReadDataFileImage(gDatPath, bak, image, length);
    // The backup cannot be renewed on a full disk. The older one must survive that, and the image
    // must still be read in full.
    EXPECT_EQ(contentOf(bak), "older backup");
    EXPECT_EQ(image, stored);

    // ReadDataFileImage() hands its result back through parameters, while SaveNoteRecord() works
    // on the globals, so they are set by hand; the count of 3 matches the three stored notes.
    gDataImage = image;
    gDataLength = length;
    gDataNoteCount = 3;
    auto note = fixtures::noteA();
    note->Tag = 9;
    EXPECT_FALSE(modFileIO::SaveNoteRecord(*note, true));
    EXPECT_EQ(contentOf(gDatPath), stored);
    // No fixture cleans up after this test, so the image, its length and its count are emptied
    // together here.
    gDataImage.clear();
    gDataLength = gDataNoteCount = 0;
    gDatPath = savedDat;
}
