// The recent-lists file and the alias books: bytes on disk, reading and writing.
#include "core/modGlobals.h"
#include "network/modFileIOBooks.h"
#include "network/modStreamsBooks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

// Points the three global paths into a fresh temporary folder, so a test works on known bytes and
// not on the user's files. The globals outlive the test, which is why TearDown puts the earlier
// values back.
class BookFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // TearDown restores by index, so this order must match it: recent lists, address book,
        // send book.
        saved = {gMiscSetPath, gAddressBookPath, gSendBookPath};
        gMiscSetPath = dir.filePath("misc.set");
        gAddressBookPath = dir.filePath("address.txt");
        gSendBookPath = dir.filePath("host.txt");
    }
    void TearDown() override
    {
        gMiscSetPath = saved[0];
        gAddressBookPath = saved[1];
        gSendBookPath = saved[2];
    }
    // Replaces the whole file, since WriteOnly truncates it. Text mode is not used, so CR and LF
    // reach the disk exactly as given. A failed ASSERT here returns from this helper, not from the
    // calling test.
    static void put(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray get(const QString& path)
    {
        QFile f(path);
        // The marker keeps a file that cannot be opened apart from an empty one, so comparing with
        // QByteArray() fails when the file is missing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    QStringList saved;
};

// ---- recent lists ----

TEST_F(BookFiles, MissingRecentFileReadsEmptyAndIsCreated)
{
    EXPECT_TRUE(modFileIO::LoadRecentList(false).isEmpty());
    EXPECT_TRUE(modFileIO::LoadRecentList(true).isEmpty());
    EXPECT_TRUE(QFile::exists(gMiscSetPath));
    EXPECT_EQ(get(gMiscSetPath), QByteArray());
}

TEST_F(BookFiles, FirstEmailLeavesAnEmptySendLine)
{
    QStringList recent = modFileIO::LoadRecentList(false);
    modFileIO::RecordRecentText(false, recent, QStringLiteral("ann@x.org"));
    // The flag picks the line: false is the e-mail list on line one, true the host list on line
    // two. A save writes both lines, so a host list without entries still gets its CR LF.
    EXPECT_EQ(get(gMiscSetPath), QByteArray("ann@x.org\r\n\r\n"));
    {
        QStringList sends;
        modFileIO::RecordRecentText(true, sends, QStringLiteral("10.0.0.1"));
    }
    EXPECT_EQ(get(gMiscSetPath), QByteArray("ann@x.org\r\n10.0.0.1\r\n"));
}

TEST_F(BookFiles, EmptyFirstLineAndBlankLinesBeforeTheHosts)
{
    // The empty first line counts as the e-mail line, while the blank-only second one is passed
    // over until a host text turns up. The blank before the semicolon goes later, when the line is
    // split into entries.
    put(gMiscSetPath, "\r\n  \r\n\t box.lan ;desk\n");
    QString l1, l2;
    modFileIO::ReadMiscSet(l1, l2);
    EXPECT_EQ(l1, "");
    EXPECT_EQ(l2, "box.lan ;desk");
    EXPECT_TRUE(modFileIO::LoadRecentList(false).isEmpty());
    EXPECT_EQ(modFileIO::LoadRecentList(true), (QStringList{"box.lan", "desk"}));
}

TEST_F(BookFiles, RecentLineCutting)
{
    struct Case {
        QByteArray line;
        QStringList entries;
    };
    // An empty piece at the start or between semicolons is kept, but a trailing semicolon opens no
    // new entry: "a;b;" gives two and "a;;b" three. Of the twelve numbers the first ten remain.
    const Case cases[] = {
        {"a", {"a"}},
        {"a;b", {"a", "b"}},
        {"a;;b", {"a", "", "b"}},
        {"a;b;", {"a", "b"}},
        {";a", {"", "a"}},
        {" a ; b ", {"a", "b"}},
        {"1;2;3;4;5;6;7;8;9;10;11;12", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {"a\0b;c", {"a"}},
    };
    for (const Case& c : cases) {
        put(gMiscSetPath, c.line + "\r\n");
        EXPECT_EQ(modFileIO::LoadRecentList(false), c.entries) << c.line.constData();
    }
}

TEST_F(BookFiles, TextWithSemicolonComesBackAsTwoEntries)
{
    // The semicolon is the separator and is not escaped, so one entry in memory turns into two
    // after a reload.
    QStringList recent;
    modFileIO::RecordRecentText(false, recent, QStringLiteral("a@x.org;b@y.org"));
    EXPECT_EQ(get(gMiscSetPath), QByteArray("a@x.org;b@y.org\r\n\r\n"));
    EXPECT_EQ(modFileIO::LoadRecentList(false), (QStringList{"a@x.org", "b@y.org"}));
}

TEST_F(BookFiles, EleventhTextDropsTheOldest)
{
    QStringList recent;
    for (int i = 1; i <= 11; ++i)
        modFileIO::RecordRecentText(true, recent, QStringLiteral("h%1").arg(i));
    ASSERT_EQ(recent.size(), 10);
    EXPECT_EQ(recent.first(), "h11");
    EXPECT_EQ(recent.last(), "h2");
    EXPECT_EQ(modFileIO::LoadRecentList(true), recent);
    EXPECT_EQ(get(gMiscSetPath), QByteArray("\r\nh11;h10;h9;h8;h7;h6;h5;h4;h3;h2\r\n"));
}

TEST_F(BookFiles, KnownTextKeepsItsPlaceAndTheFileIsNotTouched)
{
    QStringList recent{"new", "Old", "older"};
    modFileIO::SaveRecentList(false, recent);
    put(gMiscSetPath, "sentinel\r\n\r\n"); // a rewrite would show
    EXPECT_FALSE(modFileIO::AddToRecentList(recent, QStringLiteral("older")));
    // A text already in the list is not moved to the front: "Old" stays second.
    modFileIO::RecordRecentText(false, recent, QStringLiteral("Old"));
    EXPECT_EQ(recent, (QStringList{"new", "Old", "older"}));
    EXPECT_EQ(get(gMiscSetPath), QByteArray("sentinel\r\n\r\n"));
    // Case counts: "old" is another text.
    EXPECT_TRUE(modFileIO::AddToRecentList(recent, QStringLiteral("old")));
    EXPECT_EQ(recent.first(), "old");
}

TEST_F(BookFiles, SavingOneListKeepsTheOther)
{
    put(gMiscSetPath, "a@x.org;b@x.org\r\nhost.one\r\n");
    EXPECT_TRUE(modFileIO::SaveRecentList(true, {"h2", "h1"}));
    EXPECT_EQ(get(gMiscSetPath), QByteArray("a@x.org;b@x.org\r\nh2;h1\r\n"));
    // The empty list still writes its line end. Without it the hosts would move up to line one and
    // be read as e-mail entries.
    EXPECT_TRUE(modFileIO::SaveRecentList(false, {}));
    EXPECT_EQ(get(gMiscSetPath), QByteArray("\r\nh2;h1\r\n"));
}

TEST_F(BookFiles, RecentTextWithLineBreaksStaysOneLine)
{
    // CR and LF become one blank apiece, hence two blanks. Left alone, "b" would land on line two
    // and come back as a host.
    EXPECT_TRUE(modFileIO::SaveRecentList(false, {"a\r\nb"}));
    EXPECT_EQ(get(gMiscSetPath), QByteArray("a  b\r\n\r\n"));
}

TEST_F(BookFiles, UnwritableRecentFileReportsFailure)
{
    gMiscSetPath = dir.filePath("no/such/folder/misc.set");
    EXPECT_FALSE(modFileIO::SaveRecentList(false, {"a"}));
    EXPECT_TRUE(modFileIO::LoadRecentList(false).isEmpty());
}

// ---- books ----

TEST_F(BookFiles, AddressBookLines)
{
    // Mixes CR LF, LF and a lone CR as line ends. Team gives three rows, friends, lone and sq one
    // apiece, six in total. The capital "Alias", the line starting with # and the name without
    // entries give none.
    put(gAddressBookPath, "alias team ann@x.org (Ann), Bob <bob@x.org>,carl@y.org\r\n"
                          "Alias capital a@b.c\r\n"
                          "\r\n"
                          "# alias comment x@y.z\r\n"
                          "alias\tfriends\tdan@z.org\n"
                          "alias lone ,\r"
                          "alias onlyname\r\n"
                          "aliasXsq sq@x.org\r\n");
    const modEmail::AddressBook book = modFileIO::ReadAddressBook();
    ASSERT_EQ(book.size(), 6);
    EXPECT_EQ(book[0].alias, "team");
    EXPECT_EQ(book[0].address, "ann@x.org");
    EXPECT_EQ(book[0].name, "Ann");
    EXPECT_EQ(book[1].alias, "team");
    EXPECT_EQ(book[1].address, "bob@x.org");
    EXPECT_EQ(book[1].name, "Bob");
    EXPECT_EQ(book[2].address, "carl@y.org");
    EXPECT_EQ(book[3].alias, "friends"); // TABs read as blanks
    EXPECT_EQ(book[3].address, "dan@z.org");
    EXPECT_EQ(book[4].alias, "lone"); // a single comma: one empty row
    EXPECT_EQ(book[4].address, "");
    EXPECT_EQ(book[4].name, "");
    EXPECT_EQ(book[5].alias, "sq"); // the sixth character is skipped whatever it is
}

TEST_F(BookFiles, LineWithoutEntriesDefinesNothing)
{
    // Its name must not become entries of the alias before it.
    put(gAddressBookPath, "alias team a@x.org\r\nalias b@y.org\r\n");
    const modEmail::AddressBook book = modFileIO::ReadAddressBook();
    ASSERT_EQ(book.size(), 1);
    EXPECT_EQ(book[0].address, "a@x.org");
}

TEST_F(BookFiles, MissingBookIsEmptyAndCreated)
{
    EXPECT_TRUE(modFileIO::ReadAddressBook().isEmpty());
    EXPECT_TRUE(modFileIO::ReadSendBook().isEmpty());
    EXPECT_TRUE(QFile::exists(gAddressBookPath));
    EXPECT_TRUE(QFile::exists(gSendBookPath));
}

TEST_F(BookFiles, ZeroByteEndsTheBook)
{
    // The length is passed because a plain C string would end at the zero byte. That byte is at
    // offset 27: the first line takes 17 bytes and "alias b b@" ten more. Reading stops there, so
    // b keeps a cut address and c is lost.
    put(gAddressBookPath,
        QByteArray("alias a a@x.org\r\nalias b b@\0x.org\r\nalias c c@x.org\r\n", 50));
    const modEmail::AddressBook book = modFileIO::ReadAddressBook();
    ASSERT_EQ(book.size(), 2);
    EXPECT_EQ(book[1].address, "b@");
}

TEST_F(BookFiles, SendBookRowsCarryPorts)
{
    put(gSendBookPath, "alias lab 10.0.0.2@8000 (Ann), box.lan, (Me) 10.0.0.3@x\r\n");
    const modSend::SendBook book = modFileIO::ReadSendBook();
    ASSERT_EQ(book.size(), 3);
    EXPECT_EQ(book[0].host, "10.0.0.2");
    EXPECT_EQ(book[0].port, 8000);
    EXPECT_EQ(book[0].name, "Ann");
    EXPECT_EQ(book[1].host, "box.lan");
    EXPECT_EQ(book[1].port, 0);
    EXPECT_EQ(book[2].host, "10.0.0.3");
    EXPECT_EQ(book[2].name, "Me");
    EXPECT_EQ(book[2].port, 0);
}

TEST_F(BookFiles, WritingAndReadingBack)
{
    const modStreams::BookPairs pairs{{"team", "ann@x.org (Ann), bob@x.org"}, {"solo", "c@y.org"}};
    ASSERT_TRUE(modFileIO::WriteAddressBook(pairs));
    EXPECT_EQ(get(gAddressBookPath),
              QByteArray("alias team ann@x.org (Ann), bob@x.org\r\nalias solo c@y.org\r\n"));
    const modEmail::AddressBook book = modFileIO::ReadAddressBook();
    ASSERT_EQ(book.size(), 3);
    EXPECT_EQ(book[2].alias, "solo");

    ASSERT_TRUE(modFileIO::WriteSendBook({{"lab", "10.0.0.2@8000"}}));
    EXPECT_EQ(get(gSendBookPath), QByteArray("alias lab 10.0.0.2@8000\r\n"));
    EXPECT_EQ(modFileIO::ReadSendBook().value(0).port, 8000);

    ASSERT_TRUE(modFileIO::WriteSendBook({}));
    EXPECT_EQ(get(gSendBookPath), QByteArray());
}

TEST_F(BookFiles, WrittenValuesCannotStartANewLine)
{
    ASSERT_TRUE(modFileIO::WriteAddressBook({{"a", "x@y.z\r\nalias evil e@vil.org"}}));
    const modEmail::AddressBook book = modFileIO::ReadAddressBook();
    for (const auto& row : book)
        EXPECT_EQ(row.alias, "a");
}

TEST_F(BookFiles, CharactersAboveLatin1AreNotStoredAsOthers)
{
    // The accented e has a Latin-1 code and is stored as byte E9. The euro sign is U+20AC; cutting
    // it to its low byte would store AC, a different character, so a question mark is written.
    EXPECT_EQ(modStreams::BuildAddressBook({{"caf\u00e9", "\u20ac@x.org"}}),
              QByteArray("alias caf\xe9 ?@x.org\r\n"));
}

TEST_F(BookFiles, APipeInPlaceOfTheBookIsNotWaitedOn)
{
    // Opening a pipe for reading normally blocks until somebody opens it for writing, so a reader
    // that did this would hang the test run here.
    ASSERT_EQ(mkfifo(QFile::encodeName(gAddressBookPath).constData(), 0600), 0);
    EXPECT_TRUE(modFileIO::ReadAddressBook().isEmpty());
    ASSERT_EQ(mkfifo(QFile::encodeName(gMiscSetPath).constData(), 0600), 0);
    EXPECT_TRUE(modFileIO::LoadRecentList(true).isEmpty());
}

TEST(BookBytes, MiscSetText)
{
    EXPECT_EQ(modStreams::BuildMiscSetText("a;b", ""), QByteArray("a;b\r\n\r\n"));
    EXPECT_EQ(modStreams::BuildMiscSetText("", "h"), QByteArray("\r\nh\r\n"));
}

TEST(BookBytes, BothBooksAreWrittenAlike)
{
    const modStreams::BookPairs pairs{{"x", "1.2.3.4@80 (X)"}, {"y", ""}};
    EXPECT_EQ(modStreams::BuildAddressBook(pairs), modStreams::BuildSendBook(pairs));
    // An alias with an empty value keeps the blank after its name.
    EXPECT_EQ(modStreams::BuildSendBook(pairs),
              QByteArray("alias x 1.2.3.4@80 (X)\r\nalias y \r\n"));
}

} // namespace
