/*
 * Checks the message that carries a note to another host, from building it to making a received
 * one fit for use. BuildSendMessage puts a length and three counted texts before the note's
 * record. ExamineMessage walks the same layout in received bytes and reports where the record
 * starts, and SanitizeRecord takes such a position to correct the numbers in place. Expected bytes
 * come from the nettest helpers, so a change of layout has to be made there as well. The remaining
 * tests cover the length echo and the host texts shown for sender and receiver.
 */
#include "network/modSend.h"

#include "core/modGlobals.h"
#include "network/netTestSupport.h"

#include <QHostAddress>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using nettest::Bytes;
using nettest::RecordFields;

namespace
{

// Copies the fields that belong in the message, then fills others with values unlike the defaults,
// so that one slipping into the message would change its bytes.
clsNoteProps propsOf(const RecordFields& r)
{
    clsNoteProps p;
    p.FontBoldOn = r.bold;
    p.FontItalicOn = r.italic;
    p.ForeColor = r.fore;
    p.BackColor = r.back;
    p.FontSize = r.fontSize;
    p.FrmHeight = r.height;
    p.FrmWidth = r.width;
    p.TitleBarTitle = r.title;
    p.DateCreated = r.date;
    p.FontName = r.font;
    p.Data = r.data;
    // none of these may travel
    p.Pwd = QStringLiteral("secret-verifier");
    p.PwdOn = vbTrue;
    p.AlarmOn = vbTrue;
    p.FrmTop = 500;
    p.FrmLeft = 600;
    p.PicFile = QStringLiteral("/home/x/pic.gif");
    return p;
}

class SendMessage : public ::testing::Test
{
protected:
    // The builder takes the version text from this global. Its seven characters are the 14 bytes
    // in the sizes computed below.
    void SetUp() override { gVersionText = QStringLiteral("v.1.0.0"); }
};

TEST_F(SendMessage, IsByteExactAndCarriesOnlyTheSendRecord)
{
    const RecordFields r;
    const QString host = QStringLiteral("192.168.1.7 (desk)");
    const QString name = QStringLiteral("Alice");
    const QByteArray built = modSend::BuildSendMessage(propsOf(r), host, name);

    EXPECT_EQ(built, nettest::message(host, name, r));
    // 16 is the length field plus the counts of version, host and name, four bytes apiece. 40 is
    // the record without its characters: 24 bytes of numbers and four text counts. Characters take
    // two bytes, so the 18 of the host add 36.
    const qint32 t = 16 + 14 + 2 * host.size() + 2 * name.size() + 40 +
                     2 * (r.title.size() + r.date.size() + r.font.size() + r.data.size());
    EXPECT_EQ(built.size(), t);
    EXPECT_EQ(modSend::MessageLength(built), t);
    // The password text is searched for as two-byte characters. The explicit length is needed
    // because of the zeros inside; 11 bytes leave out the zero after the last letter.
    EXPECT_FALSE(built.contains(QByteArray("s\0e\0c\0r\0e\0t", 11)));
}

TEST_F(SendMessage, EmptyTitleTextHostAndName)
{
    RecordFields r;
    r.title.clear();
    r.data.clear();
    const QByteArray built = modSend::BuildSendMessage(propsOf(r), QString(), QString());
    EXPECT_EQ(built, nettest::message(QString(), QString(), r));
    // Empty texts lose their characters but keep their four-byte counts, so the 16 and the 40
    // stay.
    EXPECT_EQ(built.size(), 16 + 14 + 40 + 2 * (r.date.size() + r.font.size()));
}

TEST_F(SendMessage, ExaminationReadsBackWhatWasBuilt)
{
    const QByteArray built =
        modSend::BuildSendMessage(propsOf({}), QStringLiteral("10.0.0.2"), QStringLiteral("Bob"));
    modSend::ReceivedHeader h;
    ASSERT_TRUE(modSend::ExamineMessage(built, qint32(built.size()), h));
    EXPECT_EQ(h.versionText, QStringLiteral("v.1.0.0"));
    EXPECT_EQ(h.hostText, QStringLiteral("10.0.0.2"));
    EXPECT_EQ(h.senderName, QStringLiteral("Bob"));
    // The record follows the name: the eight characters of the host take 16 bytes and the three of
    // the name 6, which gives 52.
    EXPECT_EQ(h.recordPos, 16 + 14 + 16 + 6);
}

TEST(SenderHostText, NameFollowsTheAddressOnlyWhenThereIsOne)
{
    EXPECT_EQ(modSend::SenderHostText("10.0.0.2", "desk"), QStringLiteral("10.0.0.2 (desk)"));
    EXPECT_EQ(modSend::SenderHostText("10.0.0.2", ""), QStringLiteral("10.0.0.2"));
}

TEST(EchoMatches, OnlyTheExactDecimalLength)
{
    // The reply is compared as a number, so "01234" matches 1234, but blanks, a plus sign or other
    // characters spoil it. A reply without digits must not pass as 0, nor one too large for 32
    // bits as -1.
    struct Case {
        const char* reply;
        qint32 length;
        bool match;
    } cases[] = {
        {"1234", 1234, true},   {"12", 1234, false},    {"", 0, false},
        {"-5", -5, true},       {"01234", 1234, true},  {"1234 ", 1234, false},
        {" 1234", 1234, false}, {"+1234", 1234, false}, {"12a4", 1234, false},
        {"250", 1234, false},   {"-", 0, false},        {"99999999999", -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modSend::EchoMatches(c.reply, c.length), c.match) << c.reply;
    EXPECT_EQ(modSend::LengthEcho(1234), QByteArray("1234"));
    EXPECT_EQ(modSend::LengthEcho(-7), QByteArray("-7"));
}

// Each case breaks one count of an otherwise good message.
TEST(ExamineMessage, DropsEveryCountThatIsOddNegativeOrRunsPastTheEnd)
{
    const RecordFields r;
    // Adds a good record after the header under test, so the broken count is the one reason for
    // the refusal.
    const auto withRecord = [&](Bytes b) { return nettest::record(b, r).finished(); };
    struct Case {
        const char* what;
        QByteArray msg;
        qint32 length; // 0: the message's own size
    } cases[] = {
        {"odd version count", withRecord(Bytes().i32(0).countedText(3, "ab").text("h").text("n")),
         0},
        {"negative host count", withRecord(Bytes().i32(0).text("v").countedText(-2, "").text("n")),
         0},
        {"odd name count", withRecord(Bytes().i32(0).text("v").text("h").countedText(5, "abc")), 0},
        {"name past the end", Bytes().i32(0).text("v").text("h").countedText(400, "ab").finished(),
         0},
        {"record cut in its fixed part",
         Bytes().i32(0).text("v").text("h").text("n").i32(0).finished(), 0},
        {"odd title count",
         Bytes()
             .i32(0)
             .text("v")
             .text("h")
             .text("n")
             .i16(0)
             .i16(0)
             .i32(0)
             .i32(0)
             .f32(1)
             .f32(1)
             .f32(1)
             .countedText(3, "ab")
             .text("d")
             .text("f")
             .text("x")
             .finished(),
         0},
        {"negative text count",
         Bytes()
             .i32(0)
             .text("v")
             .text("h")
             .text("n")
             .i16(0)
             .i16(0)
             .i32(0)
             .i32(0)
             .f32(1)
             .f32(1)
             .f32(1)
             .text("t")
             .text("d")
             .text("f")
             .countedText(-4, "")
             .finished(),
         0},
        {"text past the end",
         Bytes()
             .i32(0)
             .text("v")
             .text("h")
             .text("n")
             .i16(0)
             .i16(0)
             .i32(0)
             .i32(0)
             .f32(1)
             .f32(1)
             .f32(1)
             .text("t")
             .text("d")
             .text("f")
             .countedText(40, "xy")
             .finished(),
         0},
        {"last text missing",
         Bytes()
             .i32(0)
             .text("v")
             .text("h")
             .text("n")
             .i16(0)
             .i16(0)
             .i32(0)
             .i32(0)
             .f32(1)
             .f32(1)
             .f32(1)
             .text("t")
             .text("d")
             .text("f")
             .finished(),
         0},
        {"announced length shorter than its record", nettest::message("h", "n", r), 60},
        {"announced length past the bytes", nettest::message("h", "n", r), 100000},
    };
    for (const auto& c : cases) {
        modSend::ReceivedHeader h;
        // The last two cases announce a length of their own. With 60, the record starts at 34 and
        // its numbers end at 58, so the message would stop inside the title's count.
        const qint32 len = c.length ? c.length : qint32(c.msg.size());
        EXPECT_FALSE(modSend::ExamineMessage(c.msg, len, h)) << c.what;
    }
    modSend::ReceivedHeader h;
    const QByteArray good = nettest::message("h", "n", r);
    EXPECT_TRUE(modSend::ExamineMessage(good + QByteArray(9, 'x'), qint32(good.size()), h))
        << "bytes after the record are not looked at";
}

TEST(ExamineMessage, SmallestMessageHasEmptyTextsOnly)
{
    RecordFields r;
    r.title = r.date = r.font = r.data = QString();
    Bytes b = nettest::header("", "", "");
    const QByteArray msg = nettest::record(b, r).finished();
    // Without characters there remain 16 bytes of header and 40 of record, 56 in total. This size
    // itself must still be accepted.
    ASSERT_EQ(msg.size(), modSend::MinMessageLength);
    modSend::ReceivedHeader h;
    EXPECT_TRUE(modSend::ExamineMessage(msg, qint32(msg.size()), h));
}

// Reads the four bytes as a little-endian integer first and then copies the bits, so the result
// depends neither on the host's byte order nor on alignment.
float floatAt(const QByteArray& m, qint32 at)
{
    float v;
    const quint32 bits = qFromLittleEndian<quint32>(m.constData() + at);
    std::memcpy(&v, &bits, 4);
    return v;
}

TEST(SanitizeRecord, KeepsSaneValuesAndBoundsTheRest)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    clsNoteProps fallback;
    fallback.FontSize = 9;
    fallback.FrmHeight = 1440;
    fallback.FrmWidth = 2160;
    fallback.ForeColor = 0x102030;
    fallback.BackColor = 0x80FFFF;

    // Finite sizes are moved to the nearest bound: font 1 to 72, height and width 720 to 14400, so
    // -3 becomes 1 and 14401 becomes 14400. NaN and infinity have no nearest bound and take the
    // template's value. Colours are not clamped: 0x80000018 stays, while 0x80000019 and 0x01000000
    // are replaced by the template's.
    struct Case {
        const char* what;
        float font, height, width;
        qint32 fore, back;
        float wantFont, wantHeight, wantWidth;
        qint32 wantFore, wantBack;
    } cases[] = {
        {"sane", 10.5f, 2000, 3000, 0x0000FF, qint32(0x80000005u), 10.5f, 2000, 3000, 0x0000FF,
         qint32(0x80000005u)},
        {"not numbers", nan, nan, -nan, 0x01000000, -1, 9, 1440, 2160, 0x102030, 0x80FFFF},
        {"infinite", inf, -inf, inf, qint32(0x80000019u), qint32(0x80001005u), 9, 1440, 2160,
         0x102030, 0x80FFFF},
        {"negative and zero", -3, -100, 0, 0, 0xFFFFFF, 1, 720, 720, 0, 0xFFFFFF},
        {"huge", 1e30f, 1e9f, 14401, 0x7FFFFFFF, qint32(0x80000018u), 72, 14400, 14400, 0x102030,
         qint32(0x80000018u)},
        {"bounds", 72, 720, 14400, 0, 0, 72, 720, 14400, 0, 0},
    };
    for (const auto& c : cases) {
        RecordFields r;
        r.fontSize = c.font;
        r.height = c.height;
        r.width = c.width;
        r.fore = c.fore;
        r.back = c.back;
        QByteArray msg = nettest::message("h", "n", r);
        // Length field 4, version 4 + 14, then host and name 4 + 2 apiece: the record starts at
        // 34. In it the colours are at 4 and 8, the sizes at 12, 16 and 20, and the texts begin at
        // 24.
        const qint32 rec = 4 + 18 + 6 + 6;
        modSend::SanitizeRecord(msg, rec, &fallback);
        EXPECT_EQ(floatAt(msg, rec + 12), c.wantFont) << c.what;
        EXPECT_EQ(floatAt(msg, rec + 16), c.wantHeight) << c.what;
        EXPECT_EQ(floatAt(msg, rec + 20), c.wantWidth) << c.what;
        EXPECT_EQ(qFromLittleEndian<qint32>(msg.constData() + rec + 4), c.wantFore) << c.what;
        EXPECT_EQ(qFromLittleEndian<qint32>(msg.constData() + rec + 8), c.wantBack) << c.what;
        EXPECT_EQ(msg.mid(rec + 24), nettest::message("h", "n", r).mid(rec + 24))
            << "the texts stay as sent";
    }
}

TEST(SanitizeRecord, AnInsaneTemplateFallsBackToBuiltInSizes)
{
    clsNoteProps fallback; // zero sizes, as when no template exists
    RecordFields r;
    r.fontSize = std::numeric_limits<float>::quiet_NaN();
    r.height = std::numeric_limits<float>::quiet_NaN();
    QByteArray msg = nettest::message("", "", r);
    // With empty host and name the record starts at 4 + 18 + 4 + 4 = 30. The template's zeros are
    // not raised to the lower bounds 1 and 720; the built-in 10 and 1440 replace them.
    modSend::SanitizeRecord(msg, 30, &fallback);
    EXPECT_EQ(floatAt(msg, 30 + 12), 10.0f);
    EXPECT_EQ(floatAt(msg, 30 + 16), 1440.0f);
    modSend::SanitizeRecord(msg, qint32(msg.size()) - 3, nullptr); // out of range: untouched
}

TEST(ReceivedHostText, NamesTheRealPeerFirst)
{
    const QHostAddress v4(QStringLiteral("192.168.1.9"));
    const QHostAddress mapped(QStringLiteral("::ffff:192.168.1.9"));
    struct Case {
        QHostAddress peer;
        QString claimed;
        QString want;
    } cases[] = {
        {v4, "192.168.1.9 (desk)", "192.168.1.9 (desk)"},
        {mapped, "192.168.1.9", "192.168.1.9"},
        {v4, "", "192.168.1.9"},
        {v4, "   ", "192.168.1.9"},
        {v4, "10.0.0.1 (bank)", "192.168.1.9 (10.0.0.1 (bank))"},
        {v4, "192.168.1.99", "192.168.1.9 (192.168.1.99)"},
        {v4, "evil\r\nline", "192.168.1.9 (evil  line)"},
        {QHostAddress(QStringLiteral("fe80::1")), "x", "fe80::1 (x)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modSend::ReceivedHostText(c.peer, c.claimed), c.want) << c.claimed.toStdString();
    // The address takes 11 characters and the blank with two parentheses 3, so the claim has to be
    // cut to stay within 270.
    const QString longClaim(1000, QLatin1Char('a'));
    EXPECT_LE(modSend::ReceivedHostText(v4, longClaim).size(), 255 + 15);
}

} // namespace
