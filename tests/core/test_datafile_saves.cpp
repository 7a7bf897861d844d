// Saves that must never lose a note: batches that write once, failed writes,
// the image while and after the store is loaded, and the copies of the file.
#include "datafile_fixtures.h"

#include "core/modPassword.h"
#include "core/modStreams.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "support/full_disk.h"

#include <QtEndian>
#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace fixtures;

namespace
{

// Reads four bytes without a bounds check, so the caller must know that offset + 4 lies within the
// file.
qint32 longAt(const QByteArray& b, qint64 offset)
{
    return qFromLittleEndian<qint32>(b.constData() + offset);
}

// Changes the object p points to and hands back the same pointer, so a test can number a fixture
// note in one expression.
NotePropsPtr tagged(NotePropsPtr p, qint32 tag)
{
    p->Tag = tag;
    return p;
}

// The long at offset 4 counts the table entries, which start at offset 8 and take 12 bytes each,
// the number first. The loop also stops at the first entry that does not lie whole in the file, so
// too large a count does no harm: 44 bytes with a count of 5 give three numbers, as 8 + 12 * 2 +
// 12 = 44 still fits and the next entry would end at 56.
QList<qint32> numbers(const QByteArray& file)
{
    QList<qint32> out;
    if (file.size() < 8)
        return out;
    for (qint32 i = 0; i < longAt(file, 4) && 8 + 12 * i + 12 <= file.size(); ++i)
        out.append(longAt(file, 8 + 12 * i));
    return out;
}

// Passes on the second and third long of the table entry; for entry 1 they lie at 8 + 12 + 4 = 24
// and at 28. The entry must exist, as the count is not looked at here.
NotePropsPtr recordOf(const QByteArray& file, int entry)
{
    return modStreams::ReadNoteRecord(file, longAt(file, 8 + 12 * entry + 4),
                                      longAt(file, 8 + 12 * entry + 8));
}

// A text field as the record holds it: its byte count, then UTF-16LE.
QByteArray textField(const QString& s)
{
    // The count is in bytes, two for each UTF-16 unit: 16 characters give a count of 32 and a
    // field of 36 bytes. With the count in front, a search does not match a longer text that
    // merely begins the same way.
    QByteArray out(4, '\0');
    qToLittleEndian<qint32>(qint32(s.size() * 2), out.data());
    return out + QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

// Runs `body` with writes of more than 4 KB failing, as on a full disk.
void withSmallFileLimit(const std::function<void()>& body)
{
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Once it is ignored,
    // the write fails with an error instead, so this comes before the limit is lowered, and the
    // old handler comes back only after the limit is raised.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit changes, since a process without privileges could not raise a lowered
    // hard limit again.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    body();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
}

NotePropsPtr big(qint32 tag)
{
    auto p = tagged(noteB(), tag);
    // 20000 characters are 40000 bytes in UTF-16, well over the 4096 that withSmallFileLimit()
    // allows.
    p->Data = QString(20000, QLatin1Char('y')); // past what a write buffers
    return p;
}

} // namespace

class Saves : public DataFolder
{
protected:
    // The length and the count describe the bytes in gDataImage, so the three are cleared
    // together.
    void resetImage()
    {
        gDataImage.clear();
        gDataLength = 0;
        gDataNoteCount = 0;
    }
    // Starts from a file of two records kept from an earlier run.
    void startFromKeptRecords()
    {
        resetImage();
        ASSERT_TRUE(writeFile(gDatPath, fixture("three_bad_second.dat")));
        // The load pause is 0 for this one read and 0.1 again after it. The reset of the fakes
        // then drops what the read left there, so a test sees only its own results.
        modFileIO::setLoadPause(0);
        modFileIO::ReadDataFile();
        modFileIO::setLoadPause(0.1f);
        fakes::reset();
    }
};

TEST_F(Saves, ABatchWritesOnceTheBytesTheSingleSavesWouldLeave)
{
    const auto a = tagged(noteA(), 1);
    const auto b = tagged(noteB(), 2);
    const auto c = tagged(noteC(), 3);
    // A saved record goes to the front of the table and a removed one leaves it. From {0, 0} the
    // first three saves give {3, 2, 1, 0, 0}, removing 2 gives {3, 1, 0, 0}, saving 1 again gives
    // {1, 3, 0, 0}, removing 9 changes nothing and saving 2 gives {2, 1, 3, 0, 0}.
    const std::function<void()> steps = [&] {
        modFileIO::SaveNoteRecord(a, true);
        modFileIO::SaveNoteRecord(b, true);
        modFileIO::SaveNoteRecord(c, true);
        modFileIO::SaveNoteRecord(b, false);
        a->Data = QStringLiteral("changed");
        modFileIO::SaveNoteRecord(a, true);
        modFileIO::SaveNoteRecord(tagged(noteC(), 9), false); // not stored
        modFileIO::SaveNoteRecord(b, true);
    };

    startFromKeptRecords();
    a->Data = QStringLiteral("first");
    int writes = modFileIO::WriteCount();
    steps();
    // Each of the seven calls writes, even the one that removes a number that is not stored.
    EXPECT_EQ(modFileIO::WriteCount() - writes, 7);
    const QByteArray oneByOne = dataFile();
    ASSERT_EQ(numbers(oneByOne), (QList<qint32>{2, 1, 3, 0, 0}));

    startFromKeptRecords();
    // steps() left "changed" in a, so the text is put back and both runs start from the same
    // state.
    a->Data = QStringLiteral("first");
    writes = modFileIO::WriteCount();
    {
        modFileIO::SaveBatch batch;
        steps();
        EXPECT_EQ(modFileIO::WriteCount(), writes) << "nothing written while it is open";
        EXPECT_EQ(dataFile(), fixture("three_bad_second.dat"));
        // finish() does the write and reports how it went. The destructor that follows must not
        // write again, which the count of 1 below checks.
        EXPECT_TRUE(batch.finish());
    }
    EXPECT_EQ(modFileIO::WriteCount() - writes, 1);
    EXPECT_EQ(dataFile().toHex(), oneByOne.toHex());
}

TEST_F(Saves, NestedBatchesWriteWhenTheOutermostEndsAndAnEmptyOneWritesNothing)
{
    const int writes = modFileIO::WriteCount();
    {
        modFileIO::SaveBatch outer;
        {
            modFileIO::SaveBatch inner;
            // Inside a batch, true means that the image took the record, not that it is on disk:
            // the write count is still unchanged after the inner batch ends.
            ASSERT_TRUE(modFileIO::SaveNoteRecord(tagged(noteA(), 1), true));
        }
        EXPECT_EQ(modFileIO::WriteCount(), writes);
        ASSERT_TRUE(modFileIO::SaveNoteRecord(tagged(noteB(), 2), true));
    }
    // Neither batch calls finish() here, so it is the destructor of the outer one that writes.
    EXPECT_EQ(modFileIO::WriteCount() - writes, 1);
    EXPECT_EQ(dataFile(), fixture("two_notes.dat"));
    {
        modFileIO::SaveBatch nothing;
    }
    EXPECT_EQ(modFileIO::WriteCount() - writes, 1);
}

TEST_F(Saves, AFailedWriteKeepsTheFileMarksItsJotlingsAndIsToldOnce)
{
    ASSERT_TRUE(modFileIO::SaveNoteRecord(tagged(noteA(), 1), true));
    const QByteArray before = dataFile();
    // The file is written as a whole, so b alone makes it too large and the small c fails along
    // with it.
    const auto b = big(2);
    const auto c = tagged(noteC(), 3);
    pf::MsgBox::Recorder boxes;

    withSmallFileLimit([&] {
        modFileIO::SaveBatch batch;
        for (const auto& p : {b, c}) {
            p->SaveTag = 1;
            // The save answers true while the batch is open, so both marks are cleared here. The
            // write fails only in finish(), after which the marks must be back at 1 for the next
            // save-all to pick the Jotlings up.
            if (modFileIO::SaveNoteRecord(p, true))
                p->SaveTag = 0; // as a save-all does
        }
        EXPECT_FALSE(batch.finish());
    });
    EXPECT_EQ(dataFile(), before);
    EXPECT_EQ(b->SaveTag, 1);
    EXPECT_EQ(c->SaveTag, 1);
    EXPECT_TRUE(modFileIO::LastSaveFailed());
    ASSERT_EQ(boxes.count(), 1);
    const auto& box = boxes.shown()[0];
    EXPECT_EQ(box.title, QStringLiteral("Razozodi Not Saved"));
    EXPECT_EQ(box.icon(), pf::MsgBox::Exclamation);
    EXPECT_TRUE(box.prompt.contains(gDatPath)) << box.prompt.toStdString();
    EXPECT_TRUE(box.prompt.contains(QStringLiteral("still in memory")));
    EXPECT_TRUE(box.prompt.contains(QStringLiteral("next save tries again")));
    EXPECT_GT(box.prompt.size(), gDatPath.size() + 70) << "says why";

    // Failing again says nothing more; after a good save, a failure is told again.
    withSmallFileLimit([&] { EXPECT_FALSE(modFileIO::SaveNoteRecord(b, true)); });
    EXPECT_EQ(boxes.count(), 1);
    b->Data = QStringLiteral("small again");
    EXPECT_TRUE(modFileIO::SaveNoteRecord(b, true));
    EXPECT_FALSE(modFileIO::LastSaveFailed());
    // The image kept what the failed writes could not store. It went from {1} to {2, 1} and {3, 2,
    // 1} inside the batch, and saving 2 again moved it to the front, so c reaches the disk without
    // a save of its own.
    EXPECT_EQ(numbers(dataFile()), (QList<qint32>{2, 3, 1})) << "the next save wrote everything";
    withSmallFileLimit([&] { EXPECT_FALSE(modFileIO::SaveNoteRecord(big(4), true)); });
    EXPECT_EQ(boxes.count(), 2);
}

TEST_F(Saves, LoadingKeepsTheFileAsFoundAndTheImageHoldsEveryJotling)
{
    // The first write after loading (a stacked Jotling whose alarm was due,
    // moved out: its old record is removed) must still hold every note.
    ASSERT_TRUE(writeFile(gDatPath, fixture("three_bad_second.dat")));
    fakes::numbering() = true;
    // Counting from 0 gives the one Jotling created below the number 1.
    gNoteCount = 0;
    const int writes = modFileIO::WriteCount();
    modFileIO::ReadDataFile();
    EXPECT_EQ(modFileIO::WriteCount(), writes);
    EXPECT_EQ(dataFile(), fixture("three_bad_second.dat"));
    ASSERT_EQ(fakes::created().size(), 1);
    // Only the first gDataLength bytes of gDataImage are the store, so it is cut to that length
    // first. The two records that became no Jotling keep the number 0.
    EXPECT_EQ(numbers(gDataImage.left(gDataLength)), (QList<qint32>{1, 0, 0}));

    ASSERT_TRUE(modFileIO::SaveNoteRecord(tagged(noteA(), 57), false));
    const QByteArray file = dataFile();
    EXPECT_TRUE(modFileIO::IsWholeImage(file));
    ASSERT_EQ(numbers(file), (QList<qint32>{1, 0, 0}));
    expectSameStored(*recordOf(file, 0), *fakes::created()[0].props);

    // The end-of-start-up save leaves the bytes the Parts' single writes leave.
    fakes::created()[0].props->SaveTag = 0;
    ASSERT_TRUE(modFileIO::SaveNoteRecord(fakes::created()[0].props, true));
    EXPECT_EQ(dataFile().toHex(), fixture("three_bad_second_after_save.dat").toHex());
    gNoteCount = 0;
}

TEST_F(Saves, ARecordRefusedAtTheLimitKeepsAVerifierMadeOnce)
{
    ASSERT_TRUE(writeFile(gDatPath, fixture("clear_pwd.dat")));
    const QByteArray clear = textField(QStringLiteral("0123456789abcdef"));
    ASSERT_TRUE(dataFile().contains(clear));
    // With 0 no Jotling is created, so both records live on in the image alone.
    fakes::refuseAfter() = 0;
    modFileIO::ReadDataFile();
    ASSERT_EQ(gDataNoteCount, 2);
    const QByteArray image = gDataImage.left(gDataLength);
    // Record 0 holds a 17-character text that starts with the same 16 characters. Its byte count
    // is 34 and not 32, so this search passes it by and looks at record 1 only.
    EXPECT_FALSE(image.contains(clear));
    EXPECT_TRUE(modFileIO::IsWholeImage(image));
    const auto d = recordOf(image, 1);
    EXPECT_TRUE(modPassword::CheckPassword(QStringLiteral("0123456789abcdef"), d->Pwd));
    EXPECT_EQ(recordOf(image, 0)->Pwd, QStringLiteral("0123456789abcdefg"));

    // Written, then read at the next start: the same verifier, not made anew.
    ASSERT_TRUE(modFileIO::SaveNoteRecord(tagged(noteC(), 5), false));
    // No record has the number 5, so the save changes nothing in the image and the file must equal
    // it byte for byte.
    EXPECT_EQ(dataFile(), image);
    fakes::reset();
    fakes::refuseAfter() = 0;
    modFileIO::ReadDataFile();
    EXPECT_EQ(gDataImage.left(gDataLength), image);
}

TEST_F(Saves, ADamagedFilesCopyNeverHoldsTheClearPassword)
{
    QByteArray damaged = fixture("clear_pwd.dat");
    damaged.append("tail"); // not whole: a copy is set aside
    const QByteArray clear = textField(QStringLiteral("0123456789abcdef"));
    ASSERT_TRUE(writeFile(gDatPath, damaged));
    fakes::numbering() = true;
    gNoteCount = 0;
    modFileIO::ReadDataFile();
    const QString copy = modFileIO::LastDamagedCopy();
    ASSERT_FALSE(copy.isEmpty());
    ASSERT_EQ(fakes::created().size(), 2);
    const auto d = fakes::created()[1].props;
    EXPECT_FALSE(QFile::exists(gBakPath)) << "a damaged file is no backup";

    ASSERT_TRUE(modFileIO::SaveNoteRecord(d, true));
    EXPECT_FALSE(dataFile().contains(clear));
    // The copy is read after the save, so this is what stays on disk once the Jotling's verifier
    // is stored.
    const QByteArray bytes = readFile(copy);
    EXPECT_FALSE(bytes.contains(clear));
    EXPECT_TRUE(bytes.endsWith("tail")) << "otherwise the file as found";
    EXPECT_EQ(numbers(bytes), numbers(damaged));
    const auto back = recordOf(bytes, 1);
    EXPECT_EQ(back->Pwd, d->Pwd) << "the verifier the Jotling got";
    EXPECT_EQ(back->Data, d->Data);
    EXPECT_EQ(recordOf(bytes, 0)->Data, fakes::created()[0].props->Data);
    gNoteCount = 0;
}

TEST_F(Saves, ADamagedFileIsNamedToTheUserAndCopiedOnlyOnce)
{
    QByteArray bytes = fixture("two_notes.dat");
    bytes.chop(3);
    ASSERT_TRUE(writeFile(gDatPath, bytes));
    pf::MsgBox::Recorder boxes;
    modFileIO::ReadDataFile();
    ASSERT_EQ(boxes.count(), 1);
    const QString copy = modFileIO::LastDamagedCopy();
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Data File Damaged"));
    EXPECT_TRUE(boxes.shown()[0].prompt.contains(copy)) << boxes.shown()[0].prompt.toStdString();
    EXPECT_TRUE(boxes.shown()[0].prompt.contains(gDatPath));

    // The same damaged file at the next start: the same copy, named again.
    pf::Clock::setNow(pf::Clock::now().addSecs(3600));
    modFileIO::ReadDataFile();
    pf::Clock::reset();
    // A second copy would show up here as a second name. The clock was moved on by an hour so that
    // a name built from the time could not hide it by being the same.
    EXPECT_EQ(others(), QStringList{QFileInfo(copy).fileName()});
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_TRUE(boxes.shown()[1].prompt.contains(copy));

    // A whole file says nothing.
    ASSERT_TRUE(writeFile(gDatPath, fixture("two_notes.dat")));
    modFileIO::ReadDataFile();
    EXPECT_EQ(boxes.count(), 2);
}

TEST_F(Saves, AHeaderCountFarTooLargeStillLoadsTheRecordsThatLieWhole)
{
    QByteArray bytes = fixture("three_notes.dat");
    // 8 + 12 * 0x7FFFFFFF does not fit in 32 bits, so the end of the table cannot be computed in a
    // qint32 from this count.
    qToLittleEndian<qint32>(0x7FFFFFFF, bytes.data() + 4);
    ASSERT_TRUE(writeFile(gDatPath, bytes));
    modFileIO::ReadDataFile();
    ASSERT_EQ(fakes::created().size(), 3);
    expectSameStored(*fakes::created()[0].props, *noteC());
    expectSameStored(*fakes::created()[2].props, *noteA());
}

TEST_F(Saves, AReceivedJotlingIsWrittenWhenItArrives)
{
    auto sent = noteB();
    QByteArray message;
    qint32 pos = 0;
    modStreams::WriteSendRecord(*sent, message, pos);
    fakes::numbering() = true;
    gNoteCount = 0;
    qint32 at = 0;
    // Reading starts at its own position, at = 0, while pos, as the writer left it, goes in as the
    // last argument.
    ASSERT_TRUE(modStreams::ReadReceivedNote(message, at, QStringLiteral("host"),
                                             QStringLiteral("Ann"), pos));
    const QByteArray file = dataFile();
    ASSERT_EQ(numbers(file), QList<qint32>{1});
    EXPECT_EQ(recordOf(file, 0)->Data, sent->Data);
    EXPECT_EQ(fakes::created()[0].props->SaveTag, 1) << "still written by the next save-all";
    gNoteCount = 0;
}

TEST_F(Saves, OnAFullDiskASaveAllIsToldOnceWithTheSystemsReason)
{
    RZ_FULL_DISK_FOLDER(full);
    gDatPath = full + QStringLiteral("/razozodi.dat");
    ASSERT_TRUE(modFileIO::SaveNoteRecord(tagged(noteA(), 1), true));
    const QByteArray before = dataFile();
    // The first save comes before the disk is filled, so there is an old file that a failed write
    // could spoil.
    fulldisk::fill(full);
    pf::MsgBox::Recorder boxes;
    const auto b = tagged(noteB(), 2);
    const auto c = tagged(noteC(), 3);
    // Two rounds act as two save-alls. Both fail, but no good save lies between them, so the box
    // count stays at 1.
    for (int round = 0; round < 2; ++round) {
        modFileIO::SaveBatch batch;
        for (const auto& p : {b, c})
            if (modFileIO::SaveNoteRecord(p, true))
                p->SaveTag = 0;
        EXPECT_FALSE(batch.finish());
    }
    EXPECT_EQ(dataFile(), before);
    EXPECT_EQ(b->SaveTag, 1);
    EXPECT_EQ(c->SaveTag, 1);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.shown()[0].prompt.contains(QStringLiteral("No space left on device")))
        << boxes.shown()[0].prompt.toStdString();
}
