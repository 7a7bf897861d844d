/*
 * Writes broken, odd and valid data files into a test folder, has modFileIO read them, and checks
 * which notes load, what is set aside and what image stays in memory. Images are edited as raw
 * bytes through setLong and longAt: total length at 0, entry count at 4, then 12-byte entries of
 * tag, 1-based record position and record length, then the records. DamagedFile lists and removes
 * the set-aside copies, which gather in one folder, so loops clear them between cases. The
 * mutation test goes on to save and read again; the last test calls modStreams directly.
 */
#include "datafile_fixtures.h"

#include "core/modDataImage.h"
#include "core/modStreams.h"
#include "platform/Clock.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <functional>

using namespace fixtures;

namespace
{

// Changes nothing when the four bytes do not fit, while longAt checks no bounds and needs offset +
// 4 to lie within the array.
void setLong(QByteArray& b, int offset, qint32 v)
{
    if (offset + 4 <= b.size())
        qToLittleEndian<qint32>(v, b.data() + offset);
}

qint32 longAt(const QByteArray& b, int offset)
{
    return qFromLittleEndian<qint32>(b.constData() + offset);
}

// The file with every password emptied.
QByteArray blind(const QByteArray& file)
{
    // The reader may turn a clear password into a verifier of another length, so a copy can differ
    // from what was found. Emptying the passwords on both sides lets the rest be compared byte for
    // byte.
    return modDataImage::replacePasswords(
        file, [](qint32, const QString&) -> std::optional<QString> { return QString(); });
}

} // namespace

class DamagedFile : public DataFolder
{
protected:
    // The copies set aside beside the data file.
    QStringList damagedCopies() const
    {
        // Folders are listed too, since a folder standing in the data file's place is set aside
        // under the same kind of name.
        return QDir(dir.path())
            .entryList({QStringLiteral("razozodi.dat.damaged-*")},
                       QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    void removeCopies()
    {
        for (const QString& n : damagedCopies())
            QFile::remove(dir.filePath(n));
    }
};

struct Damage {
    const char* name;
    std::function<void(QByteArray&)> apply;
    int loads; // Jotlings that still load
};

TEST_F(DamagedFile, ANotWholeFileIsSetAsideBeforeAnythingOverwritesIt)
{
    const QByteArray two = fixture("two_notes.dat");
    // With two entries, offsets 8, 12 and 16 hold the first one's tag, position and length, 20, 24
    // and 28 the second's, and the records begin at 32. The newest note is listed first but stored
    // last, so a cut at the end hits the first entry.
    const qint32 L2 = longAt(two, 16); // first entry's record (B), lying last
    // A wrong total length costs no note, a count too large still finds both, a count of 0 or less
    // finds none, and a bad entry costs just its own record. In "length below the file" the header
    // puts the end where the last record starts, yet both load.
    const Damage cases[] = {
        {"count 0", [](QByteArray& b) { setLong(b, 4, 0); }, 0},
        {"count negative", [](QByteArray& b) { setLong(b, 4, -3); }, 0},
        {"count far too large", [](QByteArray& b) { setLong(b, 4, 0x7FFFFFFF); }, 2},
        {"length beyond the file", [](QByteArray& b) { setLong(b, 0, b.size() + 5000); }, 2},
        {"length absurd", [](QByteArray& b) { setLong(b, 0, 0x7FFFFFFF); }, 2},
        {"length below the file", [L2](QByteArray& b) { setLong(b, 0, b.size() - L2); }, 2},
        {"length negative", [](QByteArray& b) { setLong(b, 0, -1); }, 2},
        // The records that still lie whole load; the first entry's lies last.
        {"cut inside the last record", [](QByteArray& b) { b.chop(7); }, 1},
        {"cut inside the header", [](QByteArray& b) { b.truncate(5); }, 0},
        {"entry beyond the file", [](QByteArray& b) { setLong(b, 12, b.size() + 1); }, 1},
        {"entry length beyond the file", [](QByteArray& b) { setLong(b, 16, 0x7FFFFFF0); }, 1},
        {"second entry negative", [](QByteArray& b) { setLong(b, 24, -40); }, 1},
        {"record over the directory", [](QByteArray& b) { setLong(b, 24, 9); }, 1},
        {"two entries share one record",
         [](QByteArray& b) {
             // Both entries now name the last record, which loads once; the record that no entry
             // names survives in the copy set aside.
             setLong(b, 24, longAt(b, 12));
             setLong(b, 28, longAt(b, 16));
         },
         1},
        {"bytes after the last record", [](QByteArray& b) { b.append("tail"); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::reset();
        removeCopies();
        QByteArray bytes = two;
        c.apply(bytes);
        ASSERT_TRUE(writeFile(gDatPath, bytes));
        ASSERT_TRUE(writeFile(gBakPath, two));
        // This check is stricter than the reader: it refuses even files from which both notes
        // load, and a refused file must not become the backup.
        EXPECT_FALSE(modFileIO::IsWholeImage(bytes));

        modFileIO::ReadDataFile();
        EXPECT_EQ(gReadingData, vbFalse);
        EXPECT_EQ(fakes::created().size(), c.loads);
        EXPECT_EQ(backupFile(), two) << "the good backup stays";
        EXPECT_EQ(dataFile(), bytes);
        const QStringList copies = damagedCopies();
        ASSERT_EQ(copies.size(), 1);
        EXPECT_EQ(readFile(dir.filePath(copies[0])), bytes);
        EXPECT_EQ(modFileIO::LastDamagedCopy(), dir.filePath(copies[0]));
        EXPECT_TRUE(gDataImage.isEmpty() || modFileIO::IsWholeImage(gDataImage));
        EXPECT_EQ(gDataLength, gDataImage.size());
    }
}

TEST_F(DamagedFile, AHeaderCountOfZeroReadsAsAnEmptyStore)
{
    QByteArray bytes = fixture("two_notes.dat");
    setLong(bytes, 4, 0);
    ASSERT_TRUE(writeFile(gDatPath, bytes));
    modFileIO::ReadDataFile();
    EXPECT_TRUE(fakes::created().isEmpty());
    // With length 0 the next save starts a new file of count 1 instead of adding to the two notes
    // that the header disowns.
    EXPECT_EQ(gDataLength, 0);
    // The first save replaces the file; the copy aside still has every note.
    ASSERT_TRUE(modFileIO::SaveNoteRecord(
        [] {
            auto p = noteC();
            p->Tag = 1;
            return p;
        }(),
        true));
    EXPECT_EQ(longAt(dataFile(), 4), 1);
    ASSERT_EQ(damagedCopies().size(), 1);
    EXPECT_EQ(readFile(dir.filePath(damagedCopies()[0])), bytes);
}

TEST_F(DamagedFile, AnEarlierCopyIsNeverOverwritten)
{
    // The clock is set to the same moment before both readings, so the time in the name cannot
    // tell the copies apart and the second needs a name of its own.
    pf::Clock::setNow(QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0)));
    QByteArray first = fixture("one_note.dat");
    setLong(first, 4, 0);
    QByteArray second = fixture("one_note.dat");
    second.chop(1);
    ASSERT_TRUE(writeFile(gDatPath, first));
    modFileIO::ReadDataFile();
    pf::Clock::setNow(QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0)));
    ASSERT_TRUE(writeFile(gDatPath, second));
    modFileIO::ReadDataFile();
    pf::Clock::reset();

    const QStringList copies = damagedCopies();
    ASSERT_EQ(copies.size(), 2);
    EXPECT_TRUE(copies[0].startsWith(QStringLiteral("razozodi.dat.damaged-20261217-1000")));
    QList<QByteArray> contents{readFile(dir.filePath(copies[0])),
                               readFile(dir.filePath(copies[1]))};
    EXPECT_TRUE(contents.contains(first));
    EXPECT_TRUE(contents.contains(second));
}

TEST_F(DamagedFile, AWholeFileIsNotCopied)
{
    // The bad_second files count as whole: the check covers how header, entries and records fit
    // together, not whether a record's contents can be read.
    for (const char* name : {"one_note.dat", "two_notes.dat", "three_notes.dat",
                             "three_bad_second.dat", "three_bad_second_after_save.dat"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(modFileIO::IsWholeImage(fixture(name)));
    }
    EXPECT_TRUE(modFileIO::IsWholeImage(QByteArray()));
    ASSERT_TRUE(writeFile(gDatPath, fixture("three_notes.dat")));
    modFileIO::ReadDataFile();
    EXPECT_TRUE(damagedCopies().isEmpty());
}

TEST_F(DamagedFile, AFileThatCannotBeReadIsMovedAsideWhole)
{
    // A folder in the data file's place cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(gDatPath));
    ASSERT_TRUE(writeFile(gDatPath + QStringLiteral("/inside"), "note"));
    ASSERT_TRUE(writeFile(gBakPath, "previous backup"));
    modFileIO::ReadDataFile();
    EXPECT_EQ(gReadingData, vbFalse);
    EXPECT_TRUE(fakes::created().isEmpty());
    EXPECT_EQ(backupFile(), QByteArray("previous backup"));
    const QStringList copies = damagedCopies();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readFile(dir.filePath(copies[0]) + QStringLiteral("/inside")), QByteArray("note"));
}

// Mutated, cut and grown copies of a valid file: the reader never crashes or
// hangs, never loses a note it cannot read, and leaves an image that the
// writer can go on from.
TEST_F(DamagedFile, SeededMutationsNeverCrashHangOrLoseTheFile)
{
    const QByteArray base = fixture("three_notes.dat");
    ASSERT_FALSE(base.isEmpty());
    modFileIO::setLoadPause(0);
    QRandomGenerator rng(20261217);
    // Values at the format's limits: 8 is the header's size, 9 the first 1-based position after
    // it, 12 an entry's size, 20 the end of a one-entry directory, 102 the size of a record
    // without text.
    const qint32 edges[] = {0, 1, -1, 8, 9, 12, 20, 102, 0x7FFFFFFF, qint32(0x80000000)};
    for (int round = 0; round < 1200; ++round) {
        SCOPED_TRACE(round);
        QByteArray bytes = base;
        // Drawn once per round, so kinds of damage do not mix: the field edits of kind 1 can rely
        // on the full 8 + 3 * 12 = 44 directory bytes, 11 longs, being there.
        const int kind = int(rng.bounded(6));
        const int mutations = 1 + int(rng.bounded(4));
        for (int m = 0; m < mutations; ++m) {
            switch (kind) {
            case 0: // random bytes anywhere
                bytes[int(rng.bounded(qint32(bytes.size())))] = char(rng.bounded(256));
                break;
            case 1: { // a header or directory field
                const int field = int(rng.bounded(11)) * 4;
                // Either an edge value or the old value moved by -20 to +20. The sum is unsigned
                // because an earlier mutation may have left 0x7FFFFFFF there, and signed overflow
                // is undefined.
                const qint32 v =
                    rng.bounded(2)
                        ? edges[rng.bounded(10)]
                        : qint32(quint32(longAt(bytes, field)) + quint32(rng.bounded(41)) - 20u);
                setLong(bytes, field, v);
                break;
            }
            case 2: // a text count inside a record
            {
                const int at = 44 + int(rng.bounded(qint32(bytes.size()) - 48));
                setLong(bytes, at,
                        rng.bounded(2) ? edges[rng.bounded(10)] : qint32(rng.bounded(400)) - 100);
                break;
            }
            case 3:
                if (!bytes.isEmpty())
                    bytes.truncate(int(rng.bounded(qint32(bytes.size()))));
                break;
            case 4: {
                QByteArray tail(int(rng.bounded(64)), '\0');
                for (char& c : tail)
                    c = char(rng.bounded(256));
                bytes.append(tail);
                break;
            }
            default: // a stretch moved elsewhere
            {
                const int from = int(rng.bounded(qint32(bytes.size())));
                const int len = int(rng.bounded(qint32(bytes.size() - from)) + 1);
                bytes.insert(int(rng.bounded(qint32(bytes.size()))), bytes.mid(from, len));
                break;
            }
            }
        }

        fakes::reset();
        removeCopies();
        QFile::remove(gBakPath);
        ASSERT_TRUE(writeFile(gDatPath, bytes));
        modFileIO::ReadDataFile();

        ASSERT_EQ(gReadingData, vbFalse);
        // A record takes at least 102 bytes and shares none of them, so 305 bytes can give at most
        // 2 notes; more would mean that bytes were read twice.
        EXPECT_LE(fakes::created().size(), bytes.size() / 102);
        // As found, but for clear passwords a mutation may have made.
        if (!modFileIO::IsWholeImage(bytes)) {
            EXPECT_FALSE(QFile::exists(gBakPath)) << "a damaged file is no backup";
            ASSERT_EQ(damagedCopies().size(), 1);
            EXPECT_EQ(blind(readFile(dir.filePath(damagedCopies()[0]))), blind(bytes));
        } else {
            EXPECT_EQ(blind(backupFile()), blind(bytes));
            EXPECT_TRUE(damagedCopies().isEmpty());
        }
        ASSERT_EQ(gDataLength, gDataImage.size());
        // A kept record's clear password gives way to its longer verifier.
        EXPECT_LE(gDataLength, bytes.size() + 256 * gDataNoteCount);
        EXPECT_TRUE(gDataImage.isEmpty() || modFileIO::IsWholeImage(gDataImage));
        // Tag 0 matches none of the saves below, whose tags start at 1, so they add to the kept
        // entries and replace none: 2 made and 3 kept give a count of 5.
        for (qint32 i = 0; i < gDataNoteCount; ++i)
            EXPECT_EQ(longAt(gDataImage, 8 + 12 * i), 0);

        // The end-of-start-up save goes on from the kept image.
        const qint32 kept = gDataNoteCount;
        const auto made = fakes::created();
        for (int i = 0; i < made.size(); ++i) {
            made[i].props->Tag = i + 1;
            ASSERT_TRUE(modFileIO::SaveNoteRecord(made[i].props, true));
        }
        if (!made.isEmpty()) {
            const QByteArray saved = dataFile();
            EXPECT_TRUE(modFileIO::IsWholeImage(saved));
            EXPECT_EQ(longAt(saved, 4), made.size() + kept);
        }

        // What was loaded loads again, first in the directory.
        fakes::reset();
        modFileIO::ReadDataFile();
        EXPECT_GE(fakes::created().size(), made.size());
        // A save puts its entry first, so the last note saved loads first: of three made,
        // created()[0] is made[2].
        for (int i = 0; i < made.size() && i < fakes::created().size(); ++i)
            expectSameStored(*fakes::created()[i].props, *made[made.size() - 1 - i].props);
    }
    modFileIO::setLoadPause(0.1f);
}

TEST(RecordReader, RandomRecordsThrowOrReadWithinBounds)
{
    QRandomGenerator rng(1121);
    QByteArray record;
    qint32 length = 0;
    modStreams::WriteNoteRecord(*noteA(), record, length);
    record.truncate(length);
    for (int round = 0; round < 3000; ++round) {
        QByteArray image = record;
        for (int m = 0; m < 3; ++m)
            image[int(rng.bounded(qint32(image.size())))] = char(rng.bounded(256));
        // Often shorter than the image, so the reader must stop at the length it is told although
        // more bytes follow.
        const qint32 len = qint32(rng.bounded(qint32(image.size()) + 1));
        try {
            const auto p = modStreams::ReadNoteRecord(image, 1, len);
            qint64 texts = 0;
            for (const QString* s : {&p->TitleBarTitle, &p->DateCreated, &p->PicFile, &p->Pwd,
                                     &p->FontName, &p->Data, &p->SoundFile, &p->Comments})
                texts += 2 * s->size();
            // A character takes two bytes on top of the 102 of a record without text, so a len of
            // 110 has room for 4 characters. A ReadError is an equally good outcome; another
            // exception fails the test.
            EXPECT_LE(102 + texts, len);
        } catch (const modStreams::ReadError&) {
        }
    }
}
