// The To-text grammar and alias resolution of both recipient families.
#include "network/modEmailRecipients.h"
#include "network/modSendHosts.h"

#include <gtest/gtest.h>
#include <ostream>

using modEmail::AddressBook;
using modEmail::EmailList;
using modSend::HostList;
using modSend::SendBook;

namespace
{

struct EmailCase {
    const char* entry;
    const char* address;
    const char* name;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const EmailCase& c, std::ostream* os)
{
    *os << c.entry;
}

class ParseEmailEntryTest : public ::testing::TestWithParam<EmailCase>
{
};

TEST_P(ParseEmailEntryTest, GivesAddressAndName)
{
    const EmailCase c = GetParam();
    // The parser trims its argument in place, so it gets a copy and the case's own text stays
    // available for the comparisons.
    QString entry = QString::fromUtf8(c.entry);
    // Both results start with leftovers to show that the parser overwrites them even when the
    // entry has no name or no address.
    QString name = QStringLiteral("stale"), address = QStringLiteral("stale");
    modEmail::ParseEmailEntry(entry, name, address);
    EXPECT_EQ(address, QString::fromUtf8(c.address)) << c.entry;
    EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.entry;
    EXPECT_EQ(entry, QString::fromUtf8(c.entry).trimmed()) << "trimmed in place";
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ParseEmailEntryTest,
    ::testing::Values(EmailCase{"ann@example.org", "ann@example.org", ""},
                      EmailCase{"  ann@example.org  ", "ann@example.org", ""},
                      EmailCase{"friends", "friends", ""},
                      EmailCase{"  Friends Of Mine ", "Friends Of Mine", ""},
                      // The three common forms give the same address and name.
                      EmailCase{"Ann Lee <ann@example.org>", "ann@example.org", "Ann Lee"},
                      EmailCase{"ann@example.org (Ann Lee)", "ann@example.org", "Ann Lee"},
                      EmailCase{"\"Ann Lee\" <ann@example.org>", "ann@example.org", "Ann Lee"},
                      // A name against the brackets belongs to the address word.
                      EmailCase{"Ann<ann@example.org>", "ann@example.org", ""},
                      // Blanks just inside parentheses stay.
                      EmailCase{"ann@example.org ( Ann )", "ann@example.org", " Ann "},
                      EmailCase{"ann@example.org \"Ann", "ann@example.org", "Ann"},
                      EmailCase{"ann@example.org Ann)", "ann@example.org", "Ann"},
                      // Brackets in the wrong order still parse.
                      EmailCase{"x>ann@example.org<y@z", "y@z", ""},
                      EmailCase{"ann@example.org )Ann(", "ann@example.org", ""},
                      EmailCase{"ann@example.org ) (Ann", "ann@example.org", "Ann"},
                      EmailCase{"<ann@example.org", "ann@example.org", ""}, EmailCase{"@", "@", ""},
                      EmailCase{"", "", ""}));

TEST(SplitEmailList, CutsAtCommas)
{
    struct Case {
        const char* text;
        QStringList addresses;
    };
    // A comma closes the entry before it even if that is empty, so "," gives one empty entry. What
    // follows the last comma counts only if it is not blank. Empty text gives no entry, but blanks
    // without a comma give one.
    const Case cases[] = {
        {"", {}},
        {"   ", {""}},
        {"a@b.c", {"a@b.c"}},
        {"a@b.c,", {"a@b.c"}},
        {"a@b.c,   ", {"a@b.c"}},
        {",a@b.c", {"", "a@b.c"}},
        {"a@b.c,,d@e.f", {"a@b.c", "", "d@e.f"}},
        {" x , y ,z", {"x", "y", "z"}},
        {",", {""}},
    };
    for (const Case& c : cases) {
        const EmailList list = modEmail::SplitEmailList(QString::fromUtf8(c.text));
        QStringList got;
        for (const auto& r : list)
            got << r.address;
        EXPECT_EQ(got, c.addresses) << c.text;
    }
}

TEST(SplitEmailList, KeepsNamesAtTheirPositions)
{
    const EmailList list =
        modEmail::SplitEmailList(QStringLiteral("Ann <a@x.org>, team, b@y.org (Bob)"));
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].address, "a@x.org");
    EXPECT_EQ(list[0].name, "Ann");
    EXPECT_EQ(list[1].address, "team");
    EXPECT_EQ(list[1].name, "");
    EXPECT_EQ(list[2].address, "b@y.org");
    EXPECT_EQ(list[2].name, "Bob");
}

// Reduces a list to its addresses in order, so that a test can compare them in one step.
QStringList addresses(const EmailList& list)
{
    QStringList out;
    for (const auto& r : list)
        out << r.address;
    return out;
}

class EmailResolution : public ::testing::Test
{
protected:
    // Rows hold alias, address and name, and an alias with several recipients has several rows.
    // "outer" leads to another alias, "self" to itself, and the row with an empty alias catches
    // empty entries.
    AddressBook book{
        {"team", "ann@x.org", "Ann"}, {"team", "bob@x.org", ""}, {"outer", "team", ""},
        {"self", "self", ""},         {"", "blank@x.org", ""},
    };
};

TEST_F(EmailResolution, AliasRowsInBookOrderThenTheAddress)
{
    // Aliases match regardless of case. The rows take the place of the alias in the list, ahead of
    // carl, and bring their names along.
    EmailList list = modEmail::SplitEmailList(QStringLiteral("TEAM, carl@y.org"));
    EXPECT_TRUE(modEmail::ResolveEmailAliases(list, book));
    EXPECT_EQ(addresses(list), (QStringList{"ann@x.org", "bob@x.org", "carl@y.org"}));
    EXPECT_EQ(list[0].name, "Ann");
}

TEST_F(EmailResolution, UndefinedLastAliasFailsTheFirstPassOnly)
{
    EmailList list = modEmail::SplitEmailList(QStringLiteral("carl@y.org, nobody"));
    // This pass removes the unknown alias but still reports failure because of it. The next one
    // finds just an address and succeeds, which is how ResolveEmailText, repeating passes, comes
    // to true with the same text.
    EXPECT_FALSE(modEmail::ResolveEmailAliases(list, book));
    EXPECT_EQ(addresses(list), QStringList{"carl@y.org"});
    EXPECT_TRUE(modEmail::ResolveEmailAliases(list, book));

    EmailList all;
    EXPECT_TRUE(modEmail::ResolveEmailText(QStringLiteral("carl@y.org, nobody"), book, all));
    EXPECT_EQ(addresses(all), QStringList{"carl@y.org"});
}

TEST_F(EmailResolution, UndefinedAliasInTheMiddleIsDropped)
{
    EmailList list;
    EXPECT_TRUE(modEmail::ResolveEmailText(QStringLiteral("nobody, carl@y.org"), book, list));
    EXPECT_EQ(addresses(list), QStringList{"carl@y.org"});
}

TEST_F(EmailResolution, OnlyUndefinedAliasesFail)
{
    EmailList list;
    // Dropping both unknown aliases leaves nobody to write to, and an empty list counts as failure
    // in a single pass too.
    EXPECT_FALSE(modEmail::ResolveEmailText(QStringLiteral("nobody, nothing"), book, list));
    EXPECT_TRUE(list.isEmpty());
    EmailList empty;
    EXPECT_FALSE(modEmail::ResolveEmailAliases(empty, book));
}

TEST_F(EmailResolution, ChainsResolveAndCyclesNever)
{
    // A pass replaces "outer" by "team" without looking up the result again, so it takes a second
    // pass to reach the addresses. "self" gives itself back until the passes run out, and the list
    // is then left unresolved, not emptied.
    EmailList list = modEmail::SplitEmailList(QStringLiteral("outer"));
    EXPECT_FALSE(modEmail::ResolveEmailAliases(list, book)) << "one level per pass";
    EXPECT_EQ(addresses(list), QStringList{"team"});
    EXPECT_TRUE(modEmail::ResolveEmailAliases(list, book));
    EXPECT_EQ(addresses(list), (QStringList{"ann@x.org", "bob@x.org"}));

    EmailList cycle;
    EXPECT_FALSE(modEmail::ResolveEmailText(QStringLiteral("self"), book, cycle));
    EXPECT_EQ(addresses(cycle), QStringList{"self"});
}

TEST_F(EmailResolution, ChainOfFiveResolvesChainOfSixDoesNot)
{
    AddressBook chain;
    // Makes a1 to a5 point to the next alias; a6 holds the address. From a2 the passes give a3,
    // a4, a5, a6 and the address, five in total, which is the limit.
    for (int i = 1; i < 6; ++i)
        chain.append({QStringLiteral("a%1").arg(i), QStringLiteral("a%1").arg(i + 1), ""});
    chain.append({"a6", "end@x.org", ""});
    EmailList list;
    EXPECT_TRUE(modEmail::ResolveEmailText(QStringLiteral("a2"), chain, list)); // 5 passes
    EXPECT_EQ(addresses(list), QStringList{"end@x.org"});
    EXPECT_FALSE(modEmail::ResolveEmailText(QStringLiteral("a1"), chain, list)); // 6 needed
}

TEST_F(EmailResolution, AddressesAreNeverLookedUpAndDuplicatesStay)
{
    // The first row has an address as its alias. A text with an @ counts as final, so this row
    // must not be used.
    AddressBook b{{"a@b.c", "other@x.org", ""}, {"twice", "d@x.org", ""}, {"twice", "d@x.org", ""}};
    EmailList list;
    EXPECT_TRUE(modEmail::ResolveEmailText(QStringLiteral("a@b.c, twice"), b, list));
    EXPECT_EQ(addresses(list), (QStringList{"a@b.c", "d@x.org", "d@x.org"}));
}

TEST_F(EmailResolution, EmptyEntryMatchesOnlyAnEmptyAlias)
{
    EmailList list;
    // The empty text between the commas is looked up like an alias and finds the row with the
    // empty name. With an empty book it is unknown and dropped. The second call reuses the list,
    // so the result must replace the old content.
    EXPECT_TRUE(modEmail::ResolveEmailText(QStringLiteral("a@b.c,,d@e.f"), book, list));
    EXPECT_EQ(addresses(list), (QStringList{"a@b.c", "blank@x.org", "d@e.f"}));
    EXPECT_TRUE(modEmail::ResolveEmailText(QStringLiteral("a@b.c,,d@e.f"), {}, list));
    EXPECT_EQ(addresses(list), (QStringList{"a@b.c", "d@e.f"}));
}

TEST(EmailResolutionLimits, SelfMultiplyingBookGivesUpInsteadOfGrowing)
{
    // Each pass multiplies the list by 20: five passes would be 3.2 million entries.
    QStringList twenty;
    for (int i = 0; i < 20; ++i)
        twenty << QStringLiteral("boom");
    AddressBook book;
    for (const QString& e : twenty)
        book.append({"boom", e, ""});
    EmailList list;
    // No row leads to an address, so further passes could only make the list longer. The size
    // limit has to hold as well as the limit on passes.
    EXPECT_FALSE(modEmail::ResolveEmailText(QStringLiteral("boom"), book, list));
    EXPECT_LE(list.size(), modEmail::MaxResolvedRecipients);
}

// ---- hosts ----

struct HostCase {
    const char* entry;
    const char* host;
    const char* name;
    // The expected port; 0 when the entry has none or its text is no number.
    qint32 port;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const HostCase& c, std::ostream* os)
{
    *os << c.entry;
}

class ParseHostEntryTest : public ::testing::TestWithParam<HostCase>
{
};

TEST_P(ParseHostEntryTest, GivesHostNameAndPort)
{
    const HostCase c = GetParam();
    QString entry = QString::fromUtf8(c.entry);
    QString name = QStringLiteral("stale"), host;
    qint32 port = 4242; // a previous entry's port never carries over
    modSend::ParseHostEntry(entry, name, host, port);
    EXPECT_EQ(host, QString::fromUtf8(c.host)) << c.entry;
    EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.entry;
    EXPECT_EQ(port, c.port) << c.entry;
}

// The part in parentheses is cut out and the rest joined, so "a(Ann)b.c" leaves "ab.c". Unlike in
// the e-mail form, blanks inside the parentheses are trimmed. Halves in a port round to the even
// number: 8000.5 gives 8000 and 8001.5 gives 8002. Hexadecimal, nan, inf and values too large give
// 0.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParseHostEntryTest,
    ::testing::Values(
        HostCase{"192.168.1.5", "192.168.1.5", "", 0}, HostCase{"  desk  ", "desk", "", 0},
        HostCase{"192.168.1.5@8000 (Ann)", "192.168.1.5", "Ann", 8000},
        HostCase{"(Ann) 192.168.1.5@8000", "192.168.1.5", "Ann", 8000},
        HostCase{"box.lan@ 9000 ", "box.lan", "", 9000},
        HostCase{"box.lan @9000", "box.lan", "", 9000},
        HostCase{"box.lan@8000.5", "box.lan", "", 8000},
        HostCase{"box.lan@8001.5", "box.lan", "", 8002},
        HostCase{"a.b ( Ann Lee )", "a.b", "Ann Lee", 0}, HostCase{"a.b (Ann", "a.b", "Ann", 0},
        HostCase{"a(Ann)b.c", "ab.c", "Ann", 0},
        // A port that is no number gives the default, not the last one.
        HostCase{"box.lan@", "box.lan", "", 0}, HostCase{"box.lan@http", "box.lan", "", 0},
        HostCase{"box.lan@99999999999", "box.lan", "", 0},
        HostCase{"box.lan@nan", "box.lan", "", 0}, HostCase{"box.lan@inf", "box.lan", "", 0},
        HostCase{"box.lan@0x50", "box.lan", "", 0}, HostCase{"a.b )x(", "a.b )x", "", 0},
        HostCase{"", "", "", 0}));

TEST(SplitHostList, EachEntryGetsItsOwnPort)
{
    // The bad port after 8000 shows that entries do not share one, and the final comma adds no
    // fourth entry.
    const HostList list = modSend::SplitHostList(QStringLiteral("a.b@8000, c.d@oops, desk (Me),"));
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].port, 8000);
    EXPECT_EQ(list[1].host, "c.d");
    EXPECT_EQ(list[1].port, 0);
    EXPECT_EQ(list[2].host, "desk");
    EXPECT_EQ(list[2].name, "Me");
    EXPECT_TRUE(modSend::SplitHostList(QString()).isEmpty());
    EXPECT_EQ(modSend::SplitHostList(QStringLiteral(",,")).size(), 2);
}

TEST(HostResolution, MachineNamesAreAliasesDottedHostsAreNot)
{
    EXPECT_TRUE(modSend::IsHostAddress("10.0.0.1"));
    EXPECT_TRUE(modSend::IsHostAddress("box.lan"));
    EXPECT_FALSE(modSend::IsHostAddress("desk"));

    const SendBook book{{"desk", "10.0.0.7", "Desk", 8000},
                        {"office", "desk", "", 0},
                        {"loop", "Loop", "", 0},
                        {"box.lan", "10.9.9.9", "", 0}};
    HostList hosts;
    EXPECT_TRUE(modSend::ResolveHostText(QStringLiteral("OFFICE, box.lan@1500"), book, hosts));
    ASSERT_EQ(hosts.size(), 2);
    EXPECT_EQ(hosts[0].host, "10.0.0.7");
    EXPECT_EQ(hosts[0].name, "Desk");
    EXPECT_EQ(hosts[0].port, 8000);
    EXPECT_EQ(hosts[1].host, "box.lan");
    EXPECT_EQ(hosts[1].port, 1500);

    EXPECT_FALSE(modSend::ResolveHostText(QStringLiteral("loop"), book, hosts));
    // An unknown machine name is dropped, which leaves the list empty and so fails.
    EXPECT_FALSE(modSend::ResolveHostText(QStringLiteral("nowhere"), book, hosts));
    EXPECT_TRUE(hosts.isEmpty());
}

TEST(HostResolution, ChainOfFiveResolvesChainOfSixDoesNot)
{
    // h1 -> h2 -> ... -> h6 -> a host: h2 is five levels deep, h1 six.
    SendBook chain;
    for (int i = 1; i < 6; ++i)
        chain.append({QStringLiteral("h%1").arg(i), QStringLiteral("h%1").arg(i + 1), "", 0});
    chain.append({"h6", "10.0.0.9", "End", 8000});
    HostList hosts;
    EXPECT_TRUE(modSend::ResolveHostText(QStringLiteral("h2"), chain, hosts));
    ASSERT_EQ(hosts.size(), 1);
    EXPECT_EQ(hosts[0].host, "10.0.0.9");
    EXPECT_EQ(hosts[0].name, "End");
    EXPECT_EQ(hosts[0].port, 8000);
    EXPECT_FALSE(modSend::ResolveHostText(QStringLiteral("h1"), chain, hosts));
    // After the fifth pass the list still holds its one entry, now h6, because a failed resolution
    // does not clear it.
    ASSERT_EQ(hosts.size(), 1);
    EXPECT_EQ(hosts[0].host, "h6") << "the fifth pass stops one level short";
}

TEST(HostResolution, SelfMultiplyingBookGivesUp)
{
    SendBook book;
    for (int i = 0; i < 20; ++i)
        book.append({"boom", "boom", "", 0});
    HostList hosts;
    // Twenty rows lead from the alias to itself, so as with the e-mail book the list must be
    // stopped by its size.
    EXPECT_FALSE(modSend::ResolveHostText(QStringLiteral("boom"), book, hosts));
    EXPECT_LE(hosts.size(), modSend::MaxResolvedHosts);
}

} // namespace
