/*
 * Checks the stored form of notes, from the bytes of one record up to whole saves and the load at
 * start-up. A file holds its total length and a count, then a directory of 12-byte entries with
 * number, position and length, then the records. SaveNoteRecord changes an image in memory and
 * writes that image out, so tests compare the file, the image and the global counters. Loading
 * hands each readable record to a fake factory and keeps in the image what could not be handed
 * over. The fixtures reset this shared state between tests.
 */
#include "datafile_fixtures.h"

#include "core/modPassword.h"
#include "core/modStatus.h"
#include "core/modStreams.h"
#include "platform/MsgBox.h"

#include <QTimer>
#include <QtEndian>
#include <csignal>
#include <sys/resource.h>

using namespace fixtures;

namespace
{

// Does not check the range: the caller must make sure that four bytes exist from `offset` on.
// Offsets count from 0, while the positions stored in the file count from 1.
qint32 longAt(const QByteArray& b, int offset)
{
    return qFromLittleEndian<qint32>(b.constData() + offset);
}

// The writer leaves its buffer one byte longer than the length it reports. That byte is not part
// of the record and is cut off here.
QByteArray recordOf(const clsNoteProps& p)
{
    QByteArray buf;
    qint32 length = 0;
    modStreams::WriteNoteRecord(p, buf, length);
    EXPECT_EQ(buf.size(), length + 1);
    return buf.left(length);
}

// Changes the record behind the pointer and returns the same pointer, so a call can be nested in a
// save. It makes no copy.
NotePropsPtr tagged(NotePropsPtr p, qint32 tag)
{
    p->Tag = tag;
    return p;
}

} // namespace

// --- The record ---------------------------------------------------------------

TEST(NoteRecord, LayoutHasFixedOffsetsThenTheEightTexts)
{
    const auto a = noteA();
    const QByteArray r = recordOf(*a);
    const QByteArray file = fixture("one_note.dat");
    ASSERT_FALSE(file.isEmpty());
    // The file starts with 8 bytes of length and count and one 12-byte entry, so its only record
    // begins at offset 20. Hex text makes a difference readable in the test output.
    EXPECT_EQ(r.toHex(), file.mid(20).toHex());

    // Each character takes two bytes, and the fixed part before the texts is 102 bytes long.
    qint32 texts = 0;
    for (const QString* s : {&a->TitleBarTitle, &a->DateCreated, &a->PicFile, &a->Pwd, &a->FontName,
                             &a->Data, &a->SoundFile, &a->Comments})
        texts += 2 * qint32(s->size());
    EXPECT_EQ(r.size(), 102 + texts);

    // The offsets are part of the file format: moving a field would make existing files
    // unreadable. The day of the alarm stands apart from its month and year.
    EXPECT_EQ(qFromLittleEndian<qint16>(r.constData() + 0), -1);     // PwdOn
    EXPECT_EQ(qFromLittleEndian<qint16>(r.constData() + 2), 0);      // OnTopOn
    EXPECT_EQ(qFromLittleEndian<qint16>(r.constData() + 26), 12);    // AlarmDateMonth
    EXPECT_EQ(qFromLittleEndian<qint16>(r.constData() + 28), 2026);  // AlarmDateYear
    EXPECT_EQ(qFromLittleEndian<qint16>(r.constData() + 36), 17);    // AlarmDateDay
    EXPECT_EQ(longAt(r, 38), 255);                                   // ForeColor
    EXPECT_EQ(longAt(r, 42), 0x80FFFF);                              // BackColor
    EXPECT_EQ(qFromLittleEndian<float>(r.constData() + 46), 8.25f);  // FontSize
    EXPECT_EQ(qFromLittleEndian<float>(r.constData() + 58), 300.f);  // FrmLeft
    EXPECT_EQ(qFromLittleEndian<float>(r.constData() + 66), 2160.f); // FrmWidth
    // Text lengths are stored in bytes, not characters: 8 characters give 16.
    EXPECT_EQ(longAt(r, 70), 16);                                    // "Shopping"
}

TEST(NoteRecord, UnstoredFieldsStayOutOfTheRecord)
{
    auto a = noteA();
    const QByteArray before = recordOf(*a);
    // The number is kept in the directory entry, not in the record, so changing it must leave the
    // record's bytes the same.
    a->Tag = 77;
    a->TempTitle = QStringLiteral("77");
    a->SaveTag = 1;
    EXPECT_EQ(recordOf(*a), before);
}

class NoteRecordRead : public DataFolder
{
};

TEST_F(NoteRecordRead, ReadsOverACopyOfTheTemplate)
{
    const QByteArray file = fixture("one_note.dat");
    // Position 21 is offset 20, because stored positions count from 1.
    const auto p = modStreams::ReadNoteRecord(file, 21, 270);
    ASSERT_TRUE(p);
    expectSameStored(*p, *noteA());
    EXPECT_EQ(p->TempTitle, QStringLiteral("template"));
    EXPECT_EQ(p->Tag, 0);
    EXPECT_EQ(p->SaveTag, 0); // the factory marks it
    // Compares the pointers. Had the reader filled the template itself, each later new note would
    // start with this note's data.
    EXPECT_NE(p, gNewNoteProps);
}

TEST_F(NoteRecordRead, NoFieldReachesBeyondItsRecord)
{
    const QByteArray file = fixture("two_notes.dat");
    // Offsets 12 and 16 hold the position and the length in the first directory entry.
    const qint32 pos = longAt(file, 12);
    const qint32 len = longAt(file, 16);
    ASSERT_NO_THROW(modStreams::ReadNoteRecord(file, pos, len));
    // The bytes that follow in the image must not complete a shortened record.
    EXPECT_THROW(modStreams::ReadNoteRecord(file, pos, len - 1), modStreams::ReadError);
    // The first byte is at position 1, so 0 is out of range.
    EXPECT_THROW(modStreams::ReadNoteRecord(file, 0, len), modStreams::ReadError);
    EXPECT_THROW(modStreams::ReadNoteRecord(file, pos, -1), modStreams::ReadError);
    // This position is the last byte of the file, and 102 bytes cannot start there.
    EXPECT_THROW(modStreams::ReadNoteRecord(file, file.size(), 102), modStreams::ReadError);
    // The sum of position and length does not fit into 32 bits. A range check that lets it wrap to
    // a negative number would accept this call.
    EXPECT_THROW(modStreams::ReadNoteRecord(file, std::numeric_limits<qint32>::max(), 1000),
                 modStreams::ReadError);
}

// --- Saving -------------------------------------------------------------------

class SaveRecord : public DataFolder
{
};

TEST_F(SaveRecord, FirstSaveIntoAnEmptyStore)
{
    EXPECT_TRUE(modFileIO::SaveNoteRecord(tagged(noteA(), 1), true));
    const QByteArray file = dataFile();
    EXPECT_EQ(file.toHex(), fixture("one_note.dat").toHex());
    // What remains after the 8 leading bytes and one entry is the record. The long at offset 0
    // counts the whole file, itself included.
    const qint32 L = file.size() - 20;
    EXPECT_EQ(longAt(file, 0), L + 20);
    EXPECT_EQ(longAt(file, 4), 1);
    EXPECT_EQ(longAt(file, 8), 1);
    EXPECT_EQ(longAt(file, 12), 21);
    EXPECT_EQ(longAt(file, 16), L);
    // The globals describe the image in memory and must agree with the file just written.
    EXPECT_EQ(gDataLength, file.size());
    EXPECT_EQ(gDataNoteCount, 1);
    EXPECT_EQ(gDataFileBusy, vbFalse);
}

TEST_F(SaveRecord, SecondJotlingComesFirstInTheDirectory)
{
    ASSERT_TRUE(modFileIO::SaveNoteRecord(tagged(noteA(), 1), true));
    ASSERT_TRUE(modFileIO::SaveNoteRecord(tagged(noteB(), 2), true));
    const QByteArray file = dataFile();
    EXPECT_EQ(file.toHex(), fixture("two_notes.dat").toHex());
    const qint32 L1 = recordOf(*noteA()).size();
    EXPECT_EQ(longAt(file, 8), 2);
    // Two entries take 8 + 24 = 32 bytes, so the first record starts at position 33. New entries
    // go to the front of the directory but new records to the end, so the first entry points to
    // the last record.
    EXPECT_EQ(longAt(file, 12), 33 + L1);
    EXPECT_EQ(longAt(file, 20), 1);
    EXPECT_EQ(longAt(file, 24), 33);
}

TEST_F(SaveRecord, SavingTheOlderAgainMovesItToTheFront)
{
    auto a = tagged(noteA(), 1);
    ASSERT_TRUE(modFileIO::SaveNoteRecord(a, true));
    ASSERT_TRUE(modFileIO::SaveNoteRecord(tagged(noteB(), 2), true));
    const qint32 before = dataFile().size();
    const qint32 oldL = recordOf(*a).size();
    // Nine more characters make the record 18 bytes longer. A change of length is needed to show
    // that positions are worked out again.
    a->Data += QStringLiteral(" and eggs");
    const qint32 newL = recordOf(*a).size();
    ASSERT_TRUE(modFileIO::SaveNoteRecord(a, true));

    const QByteArray file = dataFile();
    // The old record is taken out and the new one added at the end. The directory still has two
    // entries, so the file grows by 18 bytes only.
    EXPECT_EQ(file.size(), before + newL - oldL);
    EXPECT_EQ(longAt(file, 0), file.size());
    EXPECT_EQ(longAt(file, 8), 1);
    // The 1 turns an offset into a stored position.
    EXPECT_EQ(longAt(file, 12), file.size() - newL + 1); // its record now last
    EXPECT_EQ(longAt(file, 16), newL);
    EXPECT_EQ(longAt(file, 20), 2);
    // The other record was behind the one taken out, so it moved down to the start of the record
    // area, and its entry had to follow.
    EXPECT_EQ(longAt(file, 24), 33);
    EXPECT_TRUE(modFileIO::IsWholeImage(file));
    const auto back = modStreams::ReadNoteRecord(file, longAt(file, 12), newL);
    EXPECT_EQ(back->Data, a->Data);
    const auto other = modStreams::ReadNoteRecord(file, 33, longAt(file, 28));
    expectSameStored(*other, *noteB());
}

// Compares removal with a store in which the middle note never existed. Equal bytes show that no
// trace of it is left.
TEST_F(SaveRecord, RemovingInTheMiddleClosesBothGaps)
{
    ASSERT_TRUE(modFileIO::SaveNoteRecord(tagged(noteA(), 1), true));
    ASSERT_TRUE(modFileIO::SaveNoteRecord(tagged(noteB(), 2), true));
    ASSERT_TRUE(modFileIO::SaveNoteRecord(tagged(noteC(), 3), true));
    EXPECT_EQ(dataFile(), fixture("three_notes.dat"));
    ASSERT_TRUE(modFileIO::SaveNoteRecord(tagged(noteB(), 2), false));
    EXPECT_EQ(gDataNoteCount, 2);

    // Runs the fixture by hand to get a second, empty store within the same test. The reset has to
    // come before the new set-up.
    DataFolder::TearDown();
    DataFolder::SetUp();
    ASSERT_TRUE(modFileIO::SaveNoteRecord(tagged(noteA(), 1), true));
    ASSERT_TRUE(modFileIO::SaveNoteRecord(tagged(noteC(), 3), true));
    const QByteArray expected = dataFile();

    DataFolder::TearDown();
    DataFolder::SetUp();
    ASSERT_TRUE(modFileIO::SaveNoteRecord(tagged(noteA(), 1), true));
    ASSERT_TRUE(modFileIO::SaveNoteRecord(tagged(noteB(), 2), true));
    ASSERT_TRUE(modFileIO::SaveNoteRecord(tagged(noteC(), 3), true));
    ASSERT_TRUE(modFileIO::SaveNoteRecord(tagged(noteB(), 2), false));
    // Two gaps close: the 12 bytes of the entry and the bytes of the record. The last record
    // therefore moves from 45 plus both earlier lengths to 33 plus the first length.
    EXPECT_EQ(dataFile().toHex(), expected.toHex());
}

TEST_F(SaveRecord, RemovingTheOnlyJotlingLeavesAnEmptyFile)
{
    auto a = tagged(noteA(), 1);
    ASSERT_TRUE(modFileIO::SaveNoteRecord(a, true));
    EXPECT_TRUE(modFileIO::SaveNoteRecord(a, false));
    EXPECT_TRUE(QFile::exists(gDatPath));
    // With no notes left, the file has no bytes at all, not even a header with a count of 0.
    EXPECT_EQ(dataFile().size(), 0);
    EXPECT_EQ(gDataNoteCount, 0);
    // A save after that gives the same file as one into an empty store.
    EXPECT_TRUE(modFileIO::SaveNoteRecord(a, true));
    EXPECT_EQ(dataFile(), fixture("one_note.dat"));
}

TEST_F(SaveRecord, RemovingAnUnknownNumberRewritesTheUnchangedImage)
{
    // Removing from an empty store still succeeds and creates the empty file.
    EXPECT_TRUE(modFileIO::SaveNoteRecord(tagged(noteA(), 9), false));
    EXPECT_TRUE(QFile::exists(gDatPath));
    EXPECT_EQ(dataFile().size(), 0);

    ASSERT_TRUE(modFileIO::SaveNoteRecord(tagged(noteA(), 1), true));
    ASSERT_TRUE(modFileIO::SaveNoteRecord(tagged(noteB(), 2), true));
    // Spoils the file while the image stays good. The next call removes nothing, yet its write
    // brings the file back, which shows that saving works from the image and not from the file.
    ASSERT_TRUE(writeFile(gDatPath, "scribbled"));
    EXPECT_TRUE(modFileIO::SaveNoteRecord(tagged(noteC(), 3), false));
    EXPECT_EQ(dataFile(), fixture("two_notes.dat"));
}

TEST_F(SaveRecord, NumberBelowOneTouchesNothing)
{
    // Both saving and removing must be refused, and before a file is created or the image is
    // changed.
    for (qint32 tag : {0, -1}) {
        EXPECT_FALSE(modFileIO::SaveNoteRecord(tagged(noteA(), tag), true));
        EXPECT_FALSE(modFileIO::SaveNoteRecord(tagged(noteA(), tag), false));
    }
    EXPECT_FALSE(QFile::exists(gDatPath));
    EXPECT_EQ(gDataLength, 0);
    ASSERT_TRUE(writeFile(gDatPath, "keep me"));
    EXPECT_FALSE(modFileIO::SaveNoteRecord(tagged(noteA(), 0), true));
    EXPECT_EQ(dataFile(), QByteArray("keep me"));
    // A null record is refused in the same way as a bad number.
    EXPECT_FALSE(modFileIO::SaveNoteRecord(NotePropsPtr(), true));
}

TEST_F(SaveRecord, OfTwoEntriesWithOneNumberTheLastListedIsReplaced)
{
    QByteArray image = fixture("two_notes.dat");
    // Offsets 8 and 20 are the number fields of the two entries, 12 bytes apart.
    qToLittleEndian<qint32>(5, image.data() + 8);
    qToLittleEndian<qint32>(5, image.data() + 20);
    // The image is set directly, so its length and count have to be set with it. A save relies on
    // the three agreeing.
    gDataImage = image;
    gDataLength = image.size();
    gDataNoteCount = 2;
    // Removal goes by number alone. The content passed in belongs to a third note and plays no
    // part.
    ASSERT_TRUE(modFileIO::SaveNoteRecord(tagged(noteC(), 5), false));
    const QByteArray file = dataFile();
    ASSERT_EQ(longAt(file, 4), 1);
    const auto left = modStreams::ReadNoteRecord(file, longAt(file, 12), longAt(file, 16));
    expectSameStored(*left, *noteB()); // the first entry stays, A is gone
}

TEST_F(SaveRecord, AFailedWriteIsReportedAndTheNextSaveWritesEverything)
{
    const QString good = gDatPath;
    // The folder in this path does not exist, so the file cannot be created.
    gDatPath = dir.filePath(QStringLiteral("missing/razozodi.dat"));
    EXPECT_FALSE(modFileIO::SaveNoteRecord(tagged(noteA(), 1), true));
    EXPECT_EQ(gDataFileBusy, vbFalse);
    EXPECT_EQ(gDataNoteCount, 1); // the image changed all the same
    gDatPath = good;
    EXPECT_TRUE(modFileIO::SaveNoteRecord(tagged(noteB(), 2), true));
    // The first note appears here although its own save failed, because it had stayed in the
    // image.
    EXPECT_EQ(dataFile(), fixture("two_notes.dat"));
}

TEST_F(SaveRecord, AWriteThatFailsHalfwayLeavesThePreviousFileWhole)
{
    ASSERT_TRUE(modFileIO::SaveNoteRecord(tagged(noteA(), 1), true));
    const QByteArray before = dataFile();

    auto big = tagged(noteB(), 2);
    // 20000 characters are 40000 bytes, far above the limit of 4096 set below.
    big->Data = QString(20000, QLatin1Char('x'));
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit raises this signal, which by default ends the process. When it is
    // ignored, the write returns an error that the save can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 4096; // the new file cannot be written whole
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = modFileIO::SaveNoteRecord(big, true);
    // Put back before the checks, so that neither they nor later tests write under the small
    // limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    // The earlier file must still be there byte for byte, and no extra file may remain beside it.
    EXPECT_EQ(dataFile(), before);
    EXPECT_TRUE(others().isEmpty()) << others().join(u',').toStdString();
    EXPECT_EQ(gDataFileBusy, vbFalse);
}

TEST_F(SaveRecord, WaitsForAnotherWriterWhilePumpingMessages)
{
    gDataFileBusy = vbTrue;
    bool pumped = false;
    // The timer fires only when events are processed. If the save waited without doing that, this
    // code would not run during the wait.
    QTimer::singleShot(0, [&] {
        pumped = true;
        gDataFileBusy = vbFalse;
    });
    EXPECT_TRUE(modFileIO::SaveNoteRecord(tagged(noteA(), 1), true));
    // The save also goes ahead once its waiting time is over, so success alone does not prove that
    // events were handled.
    EXPECT_TRUE(pumped);
    EXPECT_EQ(gDataFileBusy, vbFalse);
    EXPECT_EQ(dataFile(), fixture("one_note.dat"));
}

TEST_F(SaveRecord, AFlagLeftSetByADeadWriterDoesNotHangTheNextSave)
{
    // A short limit keeps the test quick. It is set back to 5000 below, so that later tests do not
    // give up after 20 ms.
    modFileIO::setBusyWaitLimitMs(20);
    gDataFileBusy = vbTrue;
    EXPECT_TRUE(modFileIO::SaveNoteRecord(tagged(noteA(), 1), true));
    modFileIO::setBusyWaitLimitMs(5000);
    EXPECT_EQ(gDataFileBusy, vbFalse);
    EXPECT_EQ(dataFile(), fixture("one_note.dat"));
}

TEST_F(SaveRecord, WhileTheStoreIsBeingLoadedOnlyTheImageChanges)
{
    // The file holds two notes while the image is still empty. A write during loading would
    // replace both with the single note saved here.
    ASSERT_TRUE(writeFile(gDatPath, fixture("two_notes.dat")));
    gReadingData = vbTrue;
    EXPECT_TRUE(modFileIO::SaveNoteRecord(tagged(noteC(), 3), true));
    // The count follows the image, not the file, which still has two notes.
    EXPECT_EQ(gDataNoteCount, 1);
    EXPECT_TRUE(modFileIO::SaveNoteRecord(tagged(noteC(), 3), false));
    EXPECT_EQ(gDataNoteCount, 0);
    gReadingData = vbFalse;
    EXPECT_EQ(dataFile(), fixture("two_notes.dat"));
}

// --- Reading at start-up ------------------------------------------------------

class ReadData : public DataFolder
{
protected:
    void SetUp() override
    {
        DataFolder::SetUp();
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the object
        // goes away.
        modStatus::setSink([this](const QString& t) { statuses.append(t); });
    }
    void TearDown() override
    {
        modStatus::setSink({});
        DataFolder::TearDown();
    }
    QStringList statuses;
};

TEST_F(ReadData, MissingFileGivesEmptyFilesAndNoJotling)
{
    // Also shows that a missing file is not an error: both the data file and its backup are
    // created empty.
    modFileIO::ReadDataFile();
    EXPECT_EQ(gReadingData, vbFalse);
    EXPECT_TRUE(QFile::exists(gDatPath));
    EXPECT_TRUE(QFile::exists(gBakPath));
    EXPECT_EQ(dataFile().size(), 0);
    EXPECT_EQ(backupFile().size(), 0);
    EXPECT_TRUE(fakes::created().isEmpty());
    EXPECT_EQ(gDataLength, 0);
    EXPECT_TRUE(others().isEmpty());
}

TEST_F(ReadData, EveryStoredJotlingGoesToTheFactoryInDirectoryOrder)
{
    const QByteArray stored = fixture("two_notes.dat");
    ASSERT_TRUE(writeFile(gDatPath, stored));
    // Old content that must be gone afterwards, to tell a new backup from one left untouched.
    ASSERT_TRUE(writeFile(gBakPath, "an old backup"));
    modFileIO::ReadDataFile();

    EXPECT_EQ(gReadingData, vbFalse);
    ASSERT_EQ(fakes::created().size(), 2);
    // The second note saved stands first in the directory, so it is also created first.
    const auto& b = fakes::created()[0];
    const auto& a = fakes::created()[1];
    expectSameStored(*b.props, *noteB());
    expectSameStored(*a.props, *noteA());
    EXPECT_EQ(b.toStack, vbTrue);
    EXPECT_EQ(a.toStack, vbFalse);
    EXPECT_EQ(b.mode, windowCalls::LoadedNote);
    EXPECT_EQ(a.mode, windowCalls::LoadedNote);
    EXPECT_EQ(a.props->TempTitle, QStringLiteral("template"));

    EXPECT_EQ(backupFile(), stored);
    EXPECT_EQ(dataFile(), stored); // rewritten by the end-of-start-up save only
    // Notes taken over by the factory leave the image. They come back into it when they are saved
    // again.
    EXPECT_EQ(gDataLength, 0);
    EXPECT_EQ(gDataNoteCount, 0);
    EXPECT_TRUE(others().isEmpty());
    EXPECT_EQ(statuses,
              (QStringList{QStringLiteral("Loading previously saved data ... (1 of 2)"),
                           QStringLiteral("Loading previously saved data ... (2 of 2)")}));
}

TEST_F(ReadData, ARecordThatRunsPastItsEndStopsLoadingAndIsKept)
{
    ASSERT_TRUE(writeFile(gDatPath, fixture("three_bad_second.dat")));
    pf::MsgBox::Recorder boxes;
    modFileIO::ReadDataFile();
    EXPECT_EQ(boxes.count(), 0);
    // Loading goes in directory order and stops at the second entry. The third is not tried, even
    // though only the second is damaged.
    ASSERT_EQ(fakes::created().size(), 1);
    expectSameStored(*fakes::created()[0].props, *noteC());
    EXPECT_EQ(gDataNoteCount, 2);
    EXPECT_TRUE(modFileIO::IsWholeImage(gDataImage));
    // Both kept entries get number 0. Saves refuse numbers below 1, so no save can replace or
    // remove them by number.
    EXPECT_EQ(longAt(gDataImage, 8), 0);
    EXPECT_EQ(longAt(gDataImage, 20), 0);
    // The file itself was whole, so nothing was set aside.
    EXPECT_TRUE(others().isEmpty());

    // The end-of-start-up save puts the loaded one in front of the kept two.
    auto c = fakes::created()[0].props;
    c->Tag = 1;
    ASSERT_TRUE(modFileIO::SaveNoteRecord(c, true));
    EXPECT_EQ(dataFile().toHex(), fixture("three_bad_second_after_save.dat").toHex());

    // Kept records answer to no number.
    ASSERT_TRUE(modFileIO::SaveNoteRecord(tagged(noteA(), 2), false));
    // The count stays at one loaded and two kept records, because no entry has the number 2.
    EXPECT_EQ(longAt(dataFile(), 4), 3);
}

TEST_F(ReadData, AnOlderFilesClearPasswordIsReplacedByItsVerifier)
{
    ASSERT_TRUE(writeFile(gDatPath, fixture("clear_pwd.dat")));
    modFileIO::ReadDataFile();
    ASSERT_EQ(fakes::created().size(), 2);
    const auto e = fakes::created()[0].props;
    const auto d = fakes::created()[1].props;
    // Length decides: 16 characters or fewer are taken as a clear password and 17 or more as a
    // verifier. These two texts sit on either side of that border.
    EXPECT_EQ(e->Pwd, QStringLiteral("0123456789abcdefg")); // 17: already a verifier
    EXPECT_NE(d->Pwd, QStringLiteral("0123456789abcdef"));
    EXPECT_GT(d->Pwd.size(), 16);
    EXPECT_TRUE(modPassword::CheckPassword(QStringLiteral("0123456789abcdef"), d->Pwd));
    EXPECT_EQ(d->SaveTag, 1);

    d->Tag = 1;
    ASSERT_TRUE(modFileIO::SaveNoteRecord(d, true));
    // 16 characters of two bytes each make 32 bytes, the form in which the password would stand in
    // the file. The array only points at the literal, which lives as long as the program.
    const QByteArray clear =
        QByteArray::fromRawData(reinterpret_cast<const char*>(u"0123456789abcdef"), 32);
    EXPECT_FALSE(dataFile().contains(clear));
    const QByteArray file = dataFile();
    const auto back = modStreams::ReadNoteRecord(file, longAt(file, 12), longAt(file, 16));
    EXPECT_EQ(back->Pwd, d->Pwd);
}

TEST_F(ReadData, RefusedJotlingsAreKeptAndLoadingGoesOn)
{
    ASSERT_TRUE(writeFile(gDatPath, fixture("three_notes.dat")));
    // The factory accepts one note and refuses the later ones.
    fakes::refuseAfter() = 1;
    modFileIO::ReadDataFile();
    ASSERT_EQ(fakes::created().size(), 1);
    expectSameStored(*fakes::created()[0].props, *noteC());
    // Three messages show that each entry was tried. A refusal does not stop the loop, unlike an
    // unreadable record.
    EXPECT_EQ(statuses.size(), 3);
    ASSERT_EQ(gDataNoteCount, 2);
    // The refused notes keep their order in the directory: the entries at offsets 8 and 20 give
    // their positions at 12 and 24.
    const auto kb =
        modStreams::ReadNoteRecord(gDataImage, longAt(gDataImage, 12), longAt(gDataImage, 16));
    const auto ka =
        modStreams::ReadNoteRecord(gDataImage, longAt(gDataImage, 24), longAt(gDataImage, 28));
    expectSameStored(*kb, *noteB());
    expectSameStored(*ka, *noteA());
}

TEST_F(ReadData, LoadAllNotesReportsWhetherItRanToTheEnd)
{
    const QByteArray good = fixture("three_notes.dat");
    QList<qint32> loaded;
    EXPECT_TRUE(modFileIO::LoadAllNotes(good, good.size(), &loaded));
    // The list receives entry indexes counted from 0, not note numbers.
    EXPECT_EQ(loaded, (QList<qint32>{0, 1, 2}));
    fakes::reset();
    const QByteArray bad = fixture("three_bad_second.dat");
    loaded.clear();
    EXPECT_FALSE(modFileIO::LoadAllNotes(bad, bad.size(), &loaded));
    EXPECT_EQ(loaded, (QList<qint32>{0}));
    // A length shorter than the image hides the entries beyond it.
    fakes::reset();
    // Three entries need 8 + 36 = 44 bytes, so 30 ends inside the second one. The first entry
    // fits, but its record lies beyond the given length, so no note is created.
    EXPECT_FALSE(modFileIO::LoadAllNotes(good, 30));
    EXPECT_TRUE(fakes::created().isEmpty());
}

TEST_F(ReadData, ImageHalfReadsTheFileAndCopiesIt)
{
    const QByteArray stored = fixture("two_notes.dat");
    ASSERT_TRUE(writeFile(gDatPath, stored));
    // Both outputs start with wrong values to show that the call replaces them and does not add to
    // them.
    QByteArray image = "junk";
    qint32 length = -5;
    EXPECT_TRUE(modFileIO::ReadDataFileImage(gDatPath, gBakPath, image, length));
    EXPECT_EQ(image, stored);
    EXPECT_EQ(length, stored.size());
    EXPECT_EQ(backupFile(), stored);
    // Reading the image and creating notes are separate steps, and this one must not reach the
    // factory.
    EXPECT_TRUE(fakes::created().isEmpty());
}
