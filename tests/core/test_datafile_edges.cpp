// No note lost at the edges: a damaged or cut data file next to a good backup,
// a file that cannot be read, many records, a huge file, and the image built
// once per batch with the bytes the one-at-a-time saves leave.
#include "datafile_fixtures.h"

#include "core/modDataImage.h"
#include "core/modPassword.h"
#include "core/modStreams.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "support/failing_calls.h"

#include <QRandomGenerator>
#include <QSet>
#include <QtEndian>
#include <functional>
#include <grp.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The files synced to disk, by inode (a file written under a temporary name
// keeps its inode when renamed).
static QSet<quint64>& syncedInodesOf()
{
    static QSet<quint64> inodes;
    return inodes;
}

// Passed to failingcalls as the watcher, it gets just a descriptor; the inode links that to a file
// name later. A failed fstat records nothing.
static void noteSynced(int fd)
{
    struct stat st {
    };
    if (::fstat(fd, &st) == 0)
        syncedInodesOf().insert(quint64(st.st_ino));
}

using namespace fixtures;

namespace
{

qint32 longAt(const QByteArray& b, qint64 offset)
{
    return qFromLittleEndian<qint32>(b.constData() + offset);
}

// Checks no bounds: offset + 4 must lie within b. data() detaches a shared array, so editing a
// copy leaves the array it was copied from as it was.
void setLong(QByteArray& b, qint64 offset, qint32 v)
{
    qToLittleEndian<qint32>(v, b.data() + offset);
}

// The same arguments give the same note, so a test can rebuild what it expects to load. The kinds
// take turns: 1 is a noteB, 2 a noteC, 3 a noteA.
NotePropsPtr numbered(int i, int textChars = 40)
{
    auto p = (i % 3 == 0 ? noteA() : i % 3 == 1 ? noteB() : noteC());
    p->Tag = i;
    p->Data = QStringLiteral("note %1 ").arg(i) + QString(textChars, QLatin1Char('t'));
    return p;
}

// A whole data file of `n` notes, saved one after another.
QByteArray storeOf(int n, int textChars = 40)
{
    // The store's state is global, so it is emptied before and after. Saving also writes the data
    // file, so callers put their own files in place after this call.
    gDataImage.clear();
    gDataLength = 0;
    gDataNoteCount = 0;
    modFileIO::SaveBatch batch;
    for (int i = 1; i <= n; ++i)
        modFileIO::SaveNoteRecord(numbered(i, textChars), true);
    // The batch builds the image once, at its end, so gDataImage must not be taken before this.
    batch.finish();
    const QByteArray file = gDataImage.left(gDataLength);
    gDataImage.clear();
    gDataLength = 0;
    gDataNoteCount = 0;
    return file;
}

// A text as it lies in a record: a 4-byte count of bytes, not characters, then UTF-16. The
// 16-character password used further down becomes 4 + 32 = 36 bytes.
QByteArray textField(const QString& s)
{
    QByteArray out(4, '\0');
    qToLittleEndian<qint32>(qint32(s.size() * 2), out.data());
    return out + QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

// The one-at-a-time byte moves of a save: the entry taken out and the records
// after it moved to the front, the new entry put first and its record last.
void oldRemove(QByteArray& image, qint32 tag)
{
    if (image.size() < 8)
        return;
    const qint32 n = longAt(image, 4);
    qint32 found = -1;
    for (qint32 i = 0; i < n; ++i)
        if (longAt(image, 8 + 12 * i) == tag)
            found = i;
    if (found < 0)
        return;
    // p is 1-based. Say the store holds 110 bytes at 33 and a second record at 143, and the first
    // goes: losing its entry moves everything down 12, so its bytes start at index 33 - 12 - 1 =
    // 20, and the second position goes from 143 to 131, then to 131 - 110 = 21.
    const qint32 p = longAt(image, 8 + 12 * found + 4);
    const qint32 m = longAt(image, 8 + 12 * found + 8);
    image.remove(8 + 12 * found, 12);
    for (qint32 k = 0; k < n - 1; ++k)
        setLong(image, 8 + 12 * k + 4, longAt(image, 8 + 12 * k + 4) - 12);
    image.remove(p - 12 - 1, m);
    // The positions are already 12 lower here, so they are compared with p - 12, not p; records
    // stored before the removed one stay where they are.
    for (qint32 k = 0; k < n - 1; ++k) {
        const qint32 q = longAt(image, 8 + 12 * k + 4);
        if (q > p - 12)
            setLong(image, 8 + 12 * k + 4, q - m);
    }
    setLong(image, 0, qint32(image.size()));
    setLong(image, 4, n - 1);
}

void oldAdd(QByteArray& image, qint32 tag, const QByteArray& record)
{
    if (image.isEmpty())
        image = QByteArray(8, '\0');
    const qint32 n = longAt(image, 4);
    for (qint32 k = 0; k < n; ++k)
        setLong(image, 8 + 12 * k + 4, longAt(image, 8 + 12 * k + 4) + 12);
    QByteArray entry(12, '\0');
    setLong(entry, 0, tag);
    // Worked out before the insert, so the size lacks the new entry: add its 12 bytes, and 1 for
    // the 1-based position. In an empty store that gives 8 + 12 + 1 = 21; after one record of 110
    // bytes, 130 + 13 = 143.
    setLong(entry, 4, qint32(image.size() + 12 + 1));
    setLong(entry, 8, qint32(record.size()));
    image.insert(8, entry);
    image.append(record);
    setLong(image, 0, qint32(image.size()));
    setLong(image, 4, n + 1);
}

QByteArray recordOf(const clsNoteProps& p)
{
    QByteArray r;
    qint32 len = 0;
    modStreams::WriteNoteRecord(p, r, len);
    r.truncate(len);
    return r;
}

quint64 inodeOf(const QString& path)
{
    struct stat st {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

} // namespace

class Edges : public DataFolder
{
protected:
    void SetUp() override
    {
        DataFolder::SetUp();
        modFileIO::setLoadPause(0);
    }
    void TearDown() override
    {
        // The pause and gNoteCount are global and would otherwise carry over into the next test.
        modFileIO::setLoadPause(0.1f);
        gNoteCount = 0;
        DataFolder::TearDown();
    }
    QStringList damagedCopies() const
    {
        return QDir(dir.path())
            .entryList({QStringLiteral("razozodi.dat.damaged-*")}, QDir::Files, QDir::Name);
    }
    void clearFolder()
    {
        for (const QString& n : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(n));
    }
};

// --- A damaged file next to a good backup -------------------------------------

TEST_F(Edges, ADamagedFileNeverReplacesTheGoodBackup)
{
    const QByteArray good = storeOf(100);
    ASSERT_TRUE(modFileIO::IsWholeImage(good));
    struct Case {
        QString name;
        QByteArray data;
    };
    QList<Case> cases;
    for (int twentieth = 1; twentieth < 20; ++twentieth)
        cases.append({QStringLiteral("cut at %1/20").arg(twentieth),
                      good.left(good.size() * twentieth / 20)});
    QRandomGenerator rng(18);
    QByteArray flipped = good;
    for (int i = 0; i < 400; ++i)
        flipped[int(rng.bounded(qint32(flipped.size())))] = char(rng.bounded(256));
    cases.append({QStringLiteral("400 random bytes"), flipped});
    // Whole, but five records cannot be read: their title counts run past them.
    QByteArray unreadable = good;
    // Position - 1 is the record's start, and the title count lies 70 bytes into it. Header and
    // entries are untouched, so the file still counts as whole, but with 95 readable notes against
    // the backup's 100 it must not replace it.
    for (int i = 0; i < 5; ++i)
        setLong(unreadable, longAt(good, 8 + 12 * i + 4) - 1 + 70, 0x7FFF0000);
    ASSERT_TRUE(modFileIO::IsWholeImage(unreadable));
    cases.append({QStringLiteral("whole, five records unreadable"), unreadable});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        clearFolder();
        fakes::reset();
        ASSERT_TRUE(writeFile(gBakPath, good));
        ASSERT_TRUE(writeFile(gDatPath, c.data));
        pf::MsgBox::Recorder boxes;
        modFileIO::ReadDataFile();
        EXPECT_EQ(backupFile(), good);
        if (!modFileIO::IsWholeImage(c.data)) {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_TRUE(boxes.shown()[0].prompt.contains(gBakPath))
                << boxes.shown()[0].prompt.toStdString();
            EXPECT_TRUE(boxes.shown()[0].prompt.contains(QStringLiteral("holds 100 Razozodi")));
        }
    }

    // A whole file with as many notes, or more, is the new backup.
    for (const QByteArray& next : {good, storeOf(101)}) {
        // The list is built before the loop starts, so the saves inside storeOf(101) cannot
        // overwrite the file written here. The backup still holds 100 notes from the last case,
        // which makes the first pass the equal number and the second the larger one.
        ASSERT_TRUE(writeFile(gDatPath, next));
        modFileIO::ReadDataFile();
        EXPECT_EQ(backupFile(), next);
    }
}

TEST_F(Edges, ABackupGivesWayOnlyToAWholeFileWithAsManyReadableRecords)
{
    const QByteArray two = fixture("two_notes.dat");
    const QByteArray three = fixture("three_notes.dat");
    const QByteArray badSecond = fixture("three_bad_second.dat"); // whole, 2 of 3 readable
    struct Case {
        const char* name;
        QByteArray data, oldBackup;
        bool replaced;
        bool damaged = false;
    };
    // What counts is readable records, not entries: three_bad_second.dat lists 3 but has 2
    // readable, so it yields to a backup of 3 and replaces one of 2.
    const Case cases[] = {
        {"empty data file, backup with records", QByteArray(), two, false},
        {"data file of count 0, backup with records", QByteArray::fromHex("0800000000000000"), two,
         false, true},
        {"empty data file, empty backup", QByteArray(), QByteArray(), true},
        {"fewer records", fixture("one_note.dat"), two, false},
        {"as many records", two, fixture("clear_pwd.dat"), true},
        {"more records", three, two, true},
        {"an unreadable record, fewer readable", badSecond, three, false},
        {"an unreadable record, as many readable", badSecond, two, true},
        {"no backup yet", two, QByteArray(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearFolder();
        ASSERT_TRUE(writeFile(gDatPath, c.data));
        ASSERT_TRUE(writeFile(gBakPath, c.oldBackup));
        pf::MsgBox::Recorder boxes;
        modFileIO::ReadDataFile();
        EXPECT_EQ(backupFile(), c.replaced ? c.data : c.oldBackup);
        // Data file and backup are written for every case, an empty oldBackup as an empty file,
        // which makes 2; the copy of a damaged file makes 3.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), c.damaged ? 3 : 2)
            << "no other copy is made";
        EXPECT_EQ(boxes.count(), c.damaged ? 1 : 0) << "a whole file is not damaged";
    }
}

// --- A file cut short -----------------------------------------------------------

TEST_F(Edges, ACutFileLoadsEveryRecordThatLiesWholeAndTheBoxSaysHowMany)
{
    const QByteArray good = storeOf(100);
    for (int percent : {95, 50, 10}) {
        SCOPED_TRACE(percent);
        clearFolder();
        fakes::reset();
        const QByteArray cut = good.left(good.size() * percent / 100);
        // Records lie oldest first; an entry's record is whole when it ends in the cut.
        int whole = 0;
        // A record ends at its position - 1 + its length. The first one after 100 entries is at
        // 1209, so with 110 bytes it would end at 1318 and be whole in a cut of 1318 bytes or
        // more.
        for (int i = 0; i < 100; ++i)
            if (longAt(good, 8 + 12 * i + 4) - 1 + longAt(good, 8 + 12 * i + 8) <= cut.size())
                ++whole;
        ASSERT_GT(whole, 0);
        ASSERT_TRUE(writeFile(gDatPath, cut));
        pf::MsgBox::Recorder boxes;
        modFileIO::ReadDataFile();
        // The cut takes records off the end, where the newest lie. The index below comes down to
        // whole - k: with 50 left, note 50 loads first and note 1 last.
        ASSERT_EQ(fakes::created().size(), whole);
        // They are the last `whole` saved, most recent first, as they were.
        for (int k = 0; k < whole; ++k)
            expectSameStored(*fakes::created()[k].props, *numbered(100 - (100 - whole) - k));
        ASSERT_EQ(boxes.count(), 1);
        const QString said = boxes.shown()[0].prompt;
        EXPECT_TRUE(said.contains(QStringLiteral("%1 of the 100 Razozodi listed in it could be "
                                                 "read and have been loaded")
                                      .arg(whole)))
            << said.toStdString();
        EXPECT_TRUE(said.contains(modFileIO::LastDamagedCopy()));
        EXPECT_EQ(readFile(modFileIO::LastDamagedCopy()), cut);
    }
}

// --- A file that cannot be read ----------------------------------------------------

namespace
{

// Runs `body` in a child process that cannot read what only root may: as
// nobody when the tests run as root. The child's exit code is the result.
int asAnotherUser(const std::function<int()>& body)
{
    // The child works on its own copy of memory, so failed expectations, globals and handlers set
    // in it do not reach the parent. The body must therefore give its verdict as a number from 0
    // to 255, apart from 90 and 99, which are taken here.
    const pid_t pid = fork();
    if (pid == 0) {
        // Groups and group go first, since after setuid the process has no right left to change
        // them. If the switch fails the body must not run: file modes would not keep root from
        // reading, and the test would prove nothing.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(90);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // 99 stands for a child that did not exit normally, such as one killed by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

} // namespace

TEST_F(Edges, AFileThatCannotBeReadIsNamedLeftAloneAndNotWrittenOver)
{
    const QByteArray two = fixture("two_notes.dat");
    struct Case {
        const char* name;
        mode_t fileMode, folderMode;
    };
    // In the first case the folder is open to everyone, so the program's own refusal has to keep a
    // new file from taking the old one's place. In the second, the file cannot even be reached by
    // name.
    const Case cases[] = {{"file of mode 000", 0000, 0777}, {"folder of mode 000", 0644, 0000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearFolder();
        fakes::reset();
        ASSERT_TRUE(writeFile(gDatPath, two));
        ASSERT_TRUE(writeFile(gBakPath, "old backup"));
        ASSERT_EQ(chmod(QFile::encodeName(gDatPath).constData(), c.fileMode), 0);
        // The folder is closed last and opened first again below, because an ordinary user cannot
        // reach the file to change its mode while the folder is shut.
        ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), c.folderMode), 0);
        QString saidFile = dir.filePath(QStringLiteral("said"));
        // Exit codes: 1 a note loaded, 2 the save claimed success, 10 and up the wrong number of
        // boxes (11 for a single one), 3 and 4 wrong words in the first or second box.
        const int result = asAnotherUser([&] {
            QStringList said;
            pf::MsgBox::setHandler([&](const pf::MsgBox::Shown& b) {
                said.append(b.title + QLatin1Char('|') + b.prompt);
                return int(pf::MsgBox::OK);
            });
            modFileIO::ReadDataFile();
            if (!fakes::created().isEmpty())
                return 1;
            // A save in this run does not write over it.
            if (modFileIO::SaveNoteRecord(numbered(1), true))
                return 2;
            if (said.size() != 2)
                return 10 + int(said.size());
            if (!said[0].startsWith(QStringLiteral("Data File Not Read|")) ||
                !said[0].contains(gDatPath) ||
                !said[0].contains(QStringLiteral("Permission denied")))
                return 3;
            // The failed save promises no later save of this run.
            if (!said[1].startsWith(QStringLiteral("Razozodi Not Saved|")) ||
                said[1].contains(QStringLiteral("the next save tries again")) ||
                !said[1].contains(QStringLiteral("not written over while Razozodi runs")))
                return 4;
            return 0;
        });
        ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0700), 0);
        ASSERT_EQ(chmod(QFile::encodeName(gDatPath).constData(), 0644), 0);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(dataFile(), two);
        EXPECT_EQ(backupFile(), QByteArray("old backup"));
        EXPECT_TRUE(damagedCopies().isEmpty());

        // Once it can be read, its notes come back.
        fakes::reset();
        // The failed reading happened in the child's memory, so the parent reads here without any
        // trace of it.
        modFileIO::ReadDataFile();
        EXPECT_EQ(fakes::created().size(), 2);
    }
}

TEST_F(Edges, ABackupThatCannotBeReadIsNotReplaced)
{
    const QByteArray three = fixture("three_notes.dat");
    ASSERT_TRUE(writeFile(gDatPath, fixture("one_note.dat")));
    ASSERT_TRUE(writeFile(gBakPath, three));
    // The backup can be written and the folder is open to all, so permissions would allow a
    // replacement. The reader must hold back by itself: one note would take the place of three.
    ASSERT_EQ(chmod(QFile::encodeName(gBakPath).constData(), 0222), 0); // written, not read
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const int result = asAnotherUser([] {
        pf::MsgBox::setHandler([](const pf::MsgBox::Shown&) { return int(pf::MsgBox::OK); });
        modFileIO::ReadDataFile();
        return fakes::created().size() == 1 ? 0 : 1;
    });
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0700), 0);
    ASSERT_EQ(chmod(QFile::encodeName(gBakPath).constData(), 0644), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(backupFile(), three);
}

TEST_F(Edges, ADamagedFilesCopyIsSyncedToDisk)
{
    QByteArray cut = fixture("two_notes.dat");
    cut.chop(9);
    ASSERT_TRUE(writeFile(gDatPath, cut));
    // Emptied and watched just around the reading, so that syncs from the set-up do not count.
    syncedInodesOf().clear();
    failingcalls::setSyncWatcher(noteSynced);
    modFileIO::ReadDataFile();
    failingcalls::setSyncWatcher(nullptr);
    const QString copy = modFileIO::LastDamagedCopy();
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(readFile(copy), cut);
    EXPECT_TRUE(syncedInodesOf().contains(inodeOf(copy)));
}

// --- Clear passwords and piled-up copies ------------------------------------------

TEST_F(Edges, NoFileKeepsAClearPasswordAndOneCopyIsKeptPerDamagedFile)
{
    modPassword::setCheapHash(true); // many verifiers: the hash's cost is not at stake
    // A failed ASSERT leaves the function at once; the destructor still turns the cheap hash off
    // for the tests that follow.
    struct CheapHash {
        ~CheapHash() { modPassword::setCheapHash(false); }
    } cheap;
    const QString clearPwd = QStringLiteral("0123456789abcdef");
    const QByteArray clear = textField(clearPwd);
    auto withClear = [&](int tag) {
        auto p = numbered(tag);
        p->Pwd = clearPwd; // as an older file kept it
        return p;
    };
    QByteArray older;
    {
        gDataImage.clear();
        gDataLength = 0;
        gDataNoteCount = 0;
        modFileIO::SaveBatch batch;
        modFileIO::SaveNoteRecord(withClear(1), true);
        modFileIO::SaveNoteRecord(withClear(2), true);
        batch.finish();
        older = gDataImage.left(gDataLength);
    }
    // Guards the test itself: if the input held no clear password, the searches below would pass
    // for nothing.
    ASSERT_TRUE(older.contains(clear));
    // The first entry's record lies last: cut it after its password.
    const qint32 lastStart = longAt(older, 12) - 1;
    qint32 pwdAt = 0, pwdSize = 0;
    QString stored;
    ASSERT_TRUE(modDataImage::findPwd(older, lastStart, longAt(older, 16), pwdAt, pwdSize, stored));
    struct Case {
        const char* name;
        QByteArray data;
        QByteArray secret; // no file but the user's may hold it
    };
    // pwdAt is the offset of the password's count, so + 4 + 10 keeps the count and 10 bytes, the
    // first 5 characters. The last record then has no more of the password than that, so the
    // search is for those 10 bytes, clear.mid(4, 10).
    const Case cases[] = {
        {"bytes after the last record", older + "tail", clear},
        {"a record cut after its password", older.left(lastStart + 230), clear},
        {"a record cut inside its password", older.left(pwdAt + 4 + 10), clear.mid(4, 10)},
        {"whole", older, clear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearFolder();
        // Three starts a minute apart meet the same damage. The names carry the time, so the
        // single copy expected at the end cannot come from equal names.
        for (int start = 0; start < 3; ++start) {
            ASSERT_TRUE(writeFile(gDatPath, c.data));
            pf::Clock::setNow(QDateTime(QDate(2026, 12, 19), QTime(9, start, 0)));
            modFileIO::ReadDataFile();
            pf::Clock::reset();
            for (const QString& n : QDir(dir.path()).entryList(QDir::Files)) {
                if (n == QLatin1String("razozodi.dat"))
                    continue; // as the user left it, until the save
                EXPECT_FALSE(readFile(dir.filePath(n)).contains(c.secret)) << n.toStdString();
                // An empty file would hold no secret either, so the check above needs this one
                // beside it.
                EXPECT_FALSE(readFile(dir.filePath(n)).isEmpty()) << n.toStdString();
            }
            EXPECT_FALSE(gDataImage.contains(clear));
        }
        const bool whole = modFileIO::IsWholeImage(c.data);
        EXPECT_EQ(damagedCopies().size(), whole ? 0 : 1) << damagedCopies().join(' ').toStdString();
        // The record cut inside its password is left out, since it has no complete password
        // against which a verifier could be checked.
        if (!whole && c.secret == clear) {
            const QByteArray copy = readFile(dir.filePath(damagedCopies()[0]));
            EXPECT_EQ(copy.endsWith("tail"), c.data.endsWith("tail"));
            // The cut record's verifier still opens with its password.
            const qint32 start = longAt(copy, 12) - 1;
            qint32 at = 0, size = 0;
            QString pwd;
            // start comes from the copy's own directory, because a verifier longer than the text
            // it replaces shifts the records behind it. The length runs to the end of the copy, as
            // this record may be cut short of what its entry says.
            ASSERT_TRUE(modDataImage::findPwd(copy, start, copy.size() - start, at, size, pwd));
            EXPECT_TRUE(modPassword::CheckPassword(clearPwd, pwd));
        }
    }
}

// --- Many records --------------------------------------------------------------------

TEST_F(Edges, RecordsRefusedAtTheLimitAreToldInOneBox)
{
    const QByteArray many = storeOf(5000, 10);
    ASSERT_TRUE(writeFile(gDatPath, many));
    // The fakes take 100 notes and refuse the other 4900, which must end in one box with the
    // total, not in a box per note.
    fakes::refuseAfter() = 100;
    fakes::numbering() = true;
    gNoteCount = 0;
    pf::MsgBox::Recorder boxes;
    modFileIO::ReadDataFile();
    EXPECT_EQ(fakes::created().size(), 100);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt,
              QStringLiteral("You cannot have more than 100 Razozodi.\n4900 Razozodi of the data "
                             "file were not loaded; they are kept in it."));
    EXPECT_EQ(gDataNoteCount, 5000) << "the refused ones stay, with the loaded ones";
}

// --- A huge file ----------------------------------------------------------------------

TEST_F(Edges, AHugeFileCostsWhatItsHeaderDescribes)
{
    const QByteArray two = fixture("two_notes.dat");
    QByteArray countOnly = QByteArray::fromHex("0000000000000000");
    setLong(countOnly, 4, 0x7FFFFFFF); // entries of zeros name no record
    struct Case {
        const char* name;
        QByteArray start;
        int loads;
        QByteArray copy; // what the directory reaches; the rest holds no note
    };
    const Case cases[] = {
        {"two notes, then a hole", two, 2, two},
        {"a count far too large over a hole", countOnly, 0, countOnly},
    };
    // That is 1,610,612,736 bytes, still below the 2,147,483,647 a qint32 can hold, so the test is
    // about cost and not about lengths that overflow. truncate() extends the file without writing
    // data, and the hole reads as zeros.
    constexpr qint64 huge = qint64(1536) << 20; // a sparse 1.5 GB
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearFolder();
        fakes::reset();
        ASSERT_TRUE(writeFile(gDatPath, c.start));
        ASSERT_EQ(truncate(QFile::encodeName(gDatPath).constData(), huge), 0);
        ASSERT_TRUE(writeFile(gBakPath, two));
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        pf::MsgBox::Recorder boxes;
        modFileIO::ReadDataFile();
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        EXPECT_EQ(fakes::created().size(), c.loads);
        // ru_maxrss is the process's peak memory so far, in kilobytes on Linux, so the difference
        // is how far this reading raised it. A limit of 100 MB against a file of 1536 MB shows
        // that the file was not loaded in full.
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024) << "KB more at the peak";
        EXPECT_EQ(backupFile(), two);
        ASSERT_EQ(damagedCopies().size(), 1);
        // In the second case the copy is just the 8 header bytes, in spite of a count of
        // 2,147,483,647, because the zero entries in the hole lead to no record.
        EXPECT_EQ(readFile(dir.filePath(damagedCopies()[0])), c.copy);
        EXPECT_EQ(boxes.count(), 1);
    }
}

// --- The image built once per batch ----------------------------------------------------

TEST_F(Edges, ABatchLeavesTheBytesOfTheOneAtATimeByteMoves)
{
    using Step = std::pair<int, bool>; // tag, keep
    struct Case {
        const char* name;
        QByteArray start;
        QList<Step> steps;
    };
    // In "the most recently saved first again" the directory goes 1, then 2 1, then 3 2 1, then 1
    // 3 2, and ends as 3 1 2: a note saved again moves to the front and its record to the end.
    // Removing the unlisted number 9 must change nothing.
    const QList<Case> cases = {
        {"empty", {}, {}},
        {"one", {}, {{1, true}}},
        {"several", {}, {{1, true}, {2, true}, {3, true}, {4, true}}},
        {"removed in between",
         {},
         {{1, true}, {2, true}, {3, true}, {2, false}, {4, true}, {1, false}}},
        {"the most recently saved first again",
         {},
         {{1, true}, {2, true}, {3, true}, {1, true}, {3, true}}},
        {"all removed, then one", {}, {{1, true}, {1, false}, {2, true}}},
        {"an unknown number removed", {}, {{1, true}, {9, false}}},
        {"over records kept from an earlier start",
         fixture("three_bad_second_after_save.dat"),
         {{2, true}, {1, true}, {3, true}, {2, false}, {1, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMap<int, NotePropsPtr> notes;
        // The text grows by 50 characters per tag, which varies the record sizes, so a position
        // moved by the wrong record's length shows up in the bytes.
        for (const Step& s : c.steps)
            notes[s.first] = numbered(s.first, 50 * s.first);
        QByteArray expected = c.start;
        for (const Step& s : c.steps) {
            // Saving a note again is a removal followed by an addition; for a tag that is not
            // listed the removal does nothing.
            oldRemove(expected, s.first);
            if (s.second)
                oldAdd(expected, s.first, recordOf(*notes[s.first]));
        }
        // The 8 zeros added let the count be read even when expected has no bytes. A store without
        // entries is an empty file, not a header of count 0, which the reader would treat as
        // damaged.
        if (longAt(expected + QByteArray(8, '\0'), 4) == 0)
            expected.clear(); // no entry: an empty file

        for (bool batched : {true, false}) {
            SCOPED_TRACE(batched ? "batched" : "one by one");
            ASSERT_TRUE(writeFile(gDatPath, c.start));
            // The saves build on these globals, which are set by hand because nothing here calls
            // ReadDataFile.
            gDataImage = c.start;
            gDataLength = qint32(c.start.size());
            gDataNoteCount = c.start.isEmpty() ? 0 : longAt(c.start, 4);
            {
                // A batch ends with this block and writes its image then, so the comparison has to
                // come after the closing brace. Without a batch the same saves are written one by
                // one.
                std::optional<modFileIO::SaveBatch> batch;
                if (batched)
                    batch.emplace();
                for (const Step& s : c.steps)
                    modFileIO::SaveNoteRecord(notes[s.first], s.second);
            }
            EXPECT_EQ(dataFile().toHex(), expected.toHex());
            EXPECT_TRUE(modFileIO::IsWholeImage(dataFile()));
        }
    }
}
