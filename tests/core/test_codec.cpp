/*
 * Pins down the byte format of the stream functions and how they fail. Put and Get calls share a
 * position that moves past each value, so values must be read in the order they were written;
 * nothing in the bytes tells their type. A Put leaves the buffer ending one spare byte after the
 * new position. Text is a four-byte count of bytes, not characters, followed by UTF-16 units. A
 * failed call must leave the position and the target as they were.
 */
#include "core/modStreams.h"

#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace modStreams;

namespace
{

// fromHex skips characters that are not hex digits, so a space in the text does no harm.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text));
}

} // namespace

TEST(Codec, BooleanAndTextExampleGivesTwelveBytes)
{
    QByteArray buf;
    qint32 pos = 0;
    // Two bytes for the Boolean, four for the count and six for three UTF-16 units make 12. The
    // count reads 6.
    PutBoolean(vbTrue, pos, buf);
    PutString(QStringLiteral("abc"), pos, buf);
    EXPECT_EQ(pos, 12);
    // One spare byte always follows the last byte written.
    ASSERT_EQ(buf.size(), 13);
    EXPECT_EQ(buf.left(12), hex("FFFF060000006100620063 00"));
    EXPECT_EQ(buf[12], '\0');
}

struct ByteForm {
    const char* name;
    std::function<void(qint32&, QByteArray&)> put;
    const char* bytes;
};

TEST(Codec, ByteFormsAreLittleEndian)
{
    // The low byte comes first throughout: -8.25 is 0xC1040000 as a float and is stored as
    // 000004C1. The character beyond the BMP becomes the units D834 and DD1E, so its count is 4.
    const ByteForm cases[] = {
        {"False", [](qint32& p, QByteArray& b) { PutBoolean(vbFalse, p, b); }, "0000"},
        {"True", [](qint32& p, QByteArray& b) { PutBoolean(vbTrue, p, b); }, "FFFF"},
        {"Integer 1", [](qint32& p, QByteArray& b) { PutInteger(1, p, b); }, "0100"},
        {"Integer -2", [](qint32& p, QByteArray& b) { PutInteger(-2, p, b); }, "FEFF"},
        {"Integer max", [](qint32& p, QByteArray& b) { PutInteger(32767, p, b); }, "FF7F"},
        {"Long 0x12345678", [](qint32& p, QByteArray& b) { PutLong(0x12345678, p, b); },
         "78563412"},
        {"Long system colour", [](qint32& p, QByteArray& b) { PutLong(qint32(0x80000012u), p, b); },
         "12000080"},
        {"Single 1", [](qint32& p, QByteArray& b) { PutSingle(1.0f, p, b); }, "0000803F"},
        {"Single 1440", [](qint32& p, QByteArray& b) { PutSingle(1440.0f, p, b); }, "0000B444"},
        {"Single -8.25", [](qint32& p, QByteArray& b) { PutSingle(-8.25f, p, b); }, "000004C1"},
        {"empty text", [](qint32& p, QByteArray& b) { PutString(QString(), p, b); }, "00000000"},
        {"text beyond BMP",
         [](qint32& p, QByteArray& b) { PutString(QString::fromUtf8("\xF0\x9D\x84\x9E"), p, b); },
         "0400000034D81EDD"},
    };
    for (const auto& c : cases) {
        // Names the failing row in the message, since all rows share the same checks.
        SCOPED_TRACE(c.name);
        QByteArray buf;
        qint32 pos = 0;
        c.put(pos, buf);
        const QByteArray want = hex(c.bytes);
        EXPECT_EQ(pos, want.size());
        EXPECT_EQ(buf.size(), want.size() + 1);
        EXPECT_EQ(buf.left(want.size()).toHex(), want.toHex());
    }
}

TEST(Codec, PutCutsALongerBufferAfterItsSpareByte)
{
    // The 100 bytes shrink to 3 or 5: the value and its spare byte.
    for (int k : {2, 4}) {
        QByteArray buf(100, 'x');
        qint32 pos = 0;
        if (k == 2)
            PutInteger(7, pos, buf);
        else
            PutLong(7, pos, buf);
        EXPECT_EQ(pos, k);
        EXPECT_EQ(buf.size(), k + 1);
    }
    // Writing into the middle keeps what lies before.
    QByteArray buf = hex("0102030405060708");
    qint32 pos = 2;
    // Bytes 2 and 3 become FF, the spare zero follows, and the old bytes 05 to 08 are gone. A
    // value in the middle therefore cannot be patched without losing what came after it.
    PutInteger(-1, pos, buf);
    EXPECT_EQ(buf.toHex(), QByteArray("0102ffff00"));
}

TEST(Codec, PutGrowsWithZeros)
{
    QByteArray buf;
    // Starting past the end of an empty buffer fills bytes 0 to 4 with zeros; then come 02, 01 and
    // the spare byte.
    qint32 pos = 5;
    PutInteger(0x0102, pos, buf);
    EXPECT_EQ(buf.toHex(), QByteArray("00000000000201"
                                      "00"));
}

TEST(Codec, EmptyTextLeavesOneSpareByte)
{
    QByteArray buf;
    qint32 pos = 0;
    PutString(QString(), pos, buf);
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(buf.toHex(), QByteArray("0000000000"));
}

TEST(Codec, ValuesReadBackAsWritten)
{
    QByteArray buf;
    qint32 pos = 0;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const QString text = QString::fromUtf8("Zeile 1\r\nÜber \xE2\x9C\x93 \xF0\x9F\x98\x80 & <b>");
    PutBoolean(vbFalse, pos, buf);
    PutInteger(-32768, pos, buf);
    PutLong(std::numeric_limits<qint32>::min(), pos, buf);
    PutSingle(nan, pos, buf);
    PutSingle(-inf, pos, buf);
    PutSingle(3.4e38f, pos, buf);
    PutString(text, pos, buf);
    // The position does not count the spare byte, so reading everything back must end exactly
    // here.
    const qint32 written = pos;

    pos = 0;
    // Starts as the opposite of the stored value, so a read that sets nothing would be noticed.
    VBBool b = vbTrue;
    qint16 i = 0;
    qint32 l = 0;
    float f1 = 0, f2 = 0, f3 = 0;
    QString s;
    GetBoolean(b, pos, buf);
    GetInteger(i, pos, buf);
    GetLong(l, pos, buf);
    GetSingle(f1, pos, buf);
    GetSingle(f2, pos, buf);
    GetSingle(f3, pos, buf);
    GetString(s, pos, buf);
    EXPECT_EQ(pos, written);
    EXPECT_EQ(b, vbFalse);
    EXPECT_EQ(i, -32768);
    EXPECT_EQ(l, std::numeric_limits<qint32>::min());
    EXPECT_TRUE(std::isnan(f1)); // kept as read; the windows clamp where they use it
    EXPECT_EQ(f2, -inf);
    EXPECT_EQ(f3, 3.4e38f);
    EXPECT_EQ(s, text);
}

TEST(Codec, AnyNonZeroBooleanReadsTrueAndWritesBackAsFFFF)
{
    // The stored 0001 is the number 256, whose low byte is zero; testing only the first byte would
    // wrongly read it as false.
    for (const char* stored : {"0100", "0080", "FFFF", "0001"}) {
        SCOPED_TRACE(stored);
        const QByteArray buf = hex(stored);
        qint32 pos = 0;
        VBBool b = vbFalse;
        GetBoolean(b, pos, buf);
        EXPECT_EQ(b, vbTrue);
        QByteArray out;
        pos = 0;
        PutBoolean(b, pos, out);
        EXPECT_EQ(out.left(2).toHex(), QByteArray("ffff"));
    }
}

TEST(Codec, EmptyTextAsLastDataOfTheBuffer)
{
    const QByteArray buf = hex("AAAA00000000");
    // The four count bytes end the buffer, so reading needs no spare byte after the text. The old
    // content of s must still be replaced.
    qint32 pos = 2;
    QString s = QStringLiteral("old");
    GetString(s, pos, buf);
    EXPECT_EQ(s, QString());
    EXPECT_EQ(pos, buf.size());
}

TEST(Codec, BadTextCountsAreReadErrorsAndChangeNothing)
{
    // The counts are -2, then 10 with only 6 bytes behind it, then 2147483647, where adding the
    // position would overflow 32 bits, and last a count of only three bytes.
    struct Case {
        const char* name;
        const char* bytes;
    } cases[] = {
        {"negative count", "FEFFFFFF61006200"},
        {"count beyond the data", "0A000000610062006300"},
        {"count far beyond the data", "FFFFFF7F6100"},
        {"count cut short", "020000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray buf = hex(c.bytes);
        qint32 pos = 0;
        QString s = QStringLiteral("unchanged");
        EXPECT_THROW(GetString(s, pos, buf), ReadError);
        // Even where the count itself could be read, the position must not stay behind it.
        EXPECT_EQ(pos, 0);
        EXPECT_EQ(s, QStringLiteral("unchanged"));
    }
}

// Half the count, rounded half to even, gives the characters: 1 gives 0, 3 gives 2, 5 gives 2 and
// 7 gives 4. The position still moves by 4 plus the count. Where the last character has only its
// low byte, the high byte is taken as zero.
TEST(Codec, OddTextCountsRoundHalfToEven)
{
    struct Case {
        const char* name;
        const char* bytes;
        QString text;
        qint32 end;
    } cases[] = {
        {"count 1 gives the empty text", "0100000061", QString(), 5},
        {"count 3 gives two characters", "03000000610062", QStringLiteral("ab"), 7},
        {"count 5 drops the fifth byte", "050000006100620063", QStringLiteral("ab"), 9},
        {"count 7 gives four characters", "07000000610062006300FF",
         QString::fromUtf16(u"abc\u00FF"), 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray buf = hex(c.bytes);
        qint32 pos = 0;
        QString s;
        GetString(s, pos, buf);
        EXPECT_EQ(s, c.text);
        EXPECT_EQ(pos, c.end);
    }
}

TEST(Codec, ShortReadsAreReadErrors)
{
    const QByteArray three = hex("010203");
    qint32 pos = 0;
    qint32 l = 5;
    float f = 5;
    EXPECT_THROW(GetLong(l, pos, three), ReadError);
    EXPECT_THROW(GetSingle(f, pos, three), ReadError);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(l, 5);

    qint16 i = 0;
    // One byte is left where two are needed.
    pos = 2;
    EXPECT_THROW(GetInteger(i, pos, three), ReadError);
    pos = -1;
    EXPECT_THROW(GetInteger(i, pos, three), ReadError);
    // The end of the value would lie past the largest qint32. A read must report this as a
    // ReadError, whereas a write reports an OverflowError.
    pos = std::numeric_limits<qint32>::max() - 1;
    EXPECT_THROW(GetLong(l, pos, three), ReadError);
}

TEST(Codec, ReadsStopAtTheGivenEnd)
{
    QByteArray buf;
    qint32 pos = 0;
    PutLong(1, pos, buf);
    PutString(QStringLiteral("abcd"), pos, buf);
    // The whole buffer holds the text, but the reader may look at 10 bytes only.
    qint32 at = 4;
    QString s;
    // The text's count is 8, so its units fill bytes 8 to 15 and an end of 10 cuts them.
    EXPECT_THROW(GetString(s, at, buf, 10), ReadError);
    at = 0;
    qint32 l = 0;
    EXPECT_THROW(GetLong(l, at, buf, 3), ReadError);
    // The end is exclusive: 4 is just enough for bytes 0 to 3, as 16 is for the text, though the
    // buffer has 17 bytes with the spare one.
    GetLong(l, at, buf, 4);
    EXPECT_EQ(l, 1);
    GetString(s, at, buf, 16);
    EXPECT_EQ(s, QStringLiteral("abcd"));
}

TEST(Codec, PositionPastTheLargestLongIsAnOverflow)
{
    QByteArray buf = hex("AABB");
    qint32 pos = std::numeric_limits<qint32>::max() - 1;
    // The end must be checked before the buffer is resized, or the unchanged bytes expected below
    // would be lost.
    EXPECT_THROW(PutLong(1, pos, buf), OverflowError);
    EXPECT_THROW(PutString(QStringLiteral("abc"), pos, buf), OverflowError);
    EXPECT_EQ(pos, std::numeric_limits<qint32>::max() - 1);
    EXPECT_EQ(buf, hex("AABB")); // nothing written
    // A negative position is a ReadError even when writing.
    pos = -1;
    EXPECT_THROW(PutInteger(1, pos, buf), ReadError);
}

TEST(Codec, RandomBytesNeverReadOutsideTheBuffer)
{
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator rng(1120);
    for (int round = 0; round < 3000; ++round) {
        QByteArray buf(int(rng.bounded(24)), '\0');
        for (char& c : buf)
            c = char(rng.bounded(256));
        // Small counts are more interesting than random 32-bit ones.
        if (buf.size() >= 4 && rng.bounded(2))
            buf[3] = buf[2] = 0;
        // Gives -1 up to the buffer's size, so starts just before the data and right at its end
        // are tried too.
        qint32 pos = qint32(rng.bounded(qint32(buf.size()) + 2)) - 1;
        const qint32 start = pos;
        QString s;
        // Only ReadError is an accepted failure; another exception type would escape and fail the
        // test.
        try {
            GetString(s, pos, buf);
            EXPECT_GE(start, 0);
            EXPECT_EQ(pos - start, 4 + 2 * s.size());
            EXPECT_LE(pos, buf.size());
        } catch (const ReadError&) {
            EXPECT_EQ(pos, start);
        }
    }
}
