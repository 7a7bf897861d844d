/*
 * Checks the byte record in which a Jotling is sent. What WriteSendRecord produces is compared
 * with a stored fixture; ReadReceivedNote mostly gets its bytes through receive(), and the outcome
 * is read from fakes::created(), which lists what the fake note factory made. The reader lays the
 * carried fields over a template, extends the creation date by the sender and sets an alarm for
 * the current time. A record that is short or has a bad count must throw before anything is made.
 */
#include "datafile_fixtures.h"

#include "core/modStreams.h"
#include "platform/Clock.h"

#include <QtEndian>

using namespace fixtures;

namespace
{

// Its written form has to equal send_record.bin, so a change to a carried field here needs a new
// fixture too. Fields that do not travel are filled as well, since a leak of empty ones could go
// unnoticed.
NotePropsPtr helloNote()
{
    auto p = newNoteProps();
    p->FontBoldOn = vbTrue;
    p->BackColor = 0x80FFFF;
    p->FontSize = 10;
    p->FrmHeight = 1440;
    p->FrmWidth = 2160;
    p->DateCreated = QStringLiteral("17.12.2026");
    p->FontName = QStringLiteral("Arial");
    p->Data = QStringLiteral("Hello");
    // None of these travel.
    p->PwdOn = vbTrue;
    p->Pwd = QStringLiteral("a-verifier-of-more-than-sixteen");
    p->AlarmOn = vbTrue;
    p->AlarmDateYear = 2030;
    p->FrmLeft = 99;
    p->FrmTop = 77;
    p->NoteStackOn = vbTrue;
    p->PicFile = QStringLiteral("/secret/place.gif");
    p->SoundFile = QStringLiteral("/secret/ring.wav");
    p->Comments = QStringLiteral("not sent");
    p->Tag = 12;
    return p;
}

// The writer leaves the buffer one byte longer than the position it returns, 81 bytes for the 80
// of helloNote(), and that last byte is cut off here. The bytes before start stay in the result.
QByteArray sendRecordOf(const clsNoteProps& p, qint32 start = 0)
{
    QByteArray buf(start, 'h');
    qint32 pos = start;
    modStreams::WriteSendRecord(p, buf, pos);
    EXPECT_EQ(buf.size(), pos + 1);
    return buf.left(pos);
}

class SendRecord : public DataFolder
{
protected:
    void SetUp() override
    {
        DataFolder::SetUp();
        // The reader takes the alarm's date and time from this clock, so it is set before a record
        // is read.
        pf::Clock::setNow(QDateTime(QDate(2026, 12, 17), QTime(14, 5, 9)));
    }
    void TearDown() override
    {
        pf::Clock::reset();
        DataFolder::TearDown();
    }
    // Receives the record as the listener hands it over: the whole message and
    // the position after the three header texts.
    NotePropsPtr receive(const QByteArray& record, const QString& host, const QString& name)
    {
        // Eleven bytes go in front, so that a reader counting from the start of the message rather
        // than from pos would fail.
        QByteArray message("headerbytes");
        const qint32 start = message.size();
        message += record;
        qint32 pos = start;
        modStreams::ReadReceivedNote(message, pos, host, name);
        EXPECT_EQ(pos, message.size());
        // With nothing made, last() has no element to return; the empty pointer lets the caller's
        // ASSERT_TRUE stop the test.
        if (fakes::created().isEmpty())
            return {};
        return fakes::created().last().props;
    }
};

} // namespace

TEST(SendRecordWriter, MatchesTheFixtureByteForByte)
{
    const QByteArray r = sendRecordOf(*helloNote());
    EXPECT_EQ(r.toHex(), fixture("send_record.bin").toHex());
    // Empty title, date of ten characters, font name, "Hello".
    EXPECT_EQ(r.size(), 40 + 0 + 20 + 2 * 5 + 10);
}

TEST(SendRecordWriter, AppendsAtThePositionAndKeepsWhatLiesBefore)
{
    const QByteArray r = sendRecordOf(*helloNote(), 30);
    EXPECT_EQ(r.left(30), QByteArray(30, 'h'));
    EXPECT_EQ(r.mid(30), fixture("send_record.bin"));
}

TEST(SendRecordWriter, CarriesOnlyLookAndContent)
{
    auto p = helloNote();
    const QByteArray before = sendRecordOf(*p);
    p->PwdOn = vbFalse;
    p->Pwd.clear();
    p->AlarmOn = vbFalse;
    p->FrmLeft = p->FrmTop = 0;
    p->NoteStackOn = vbFalse;
    p->PicFile = p->SoundFile = p->Comments = QString();
    EXPECT_EQ(sendRecordOf(*p), before);
    // The word is part of both paths in helloNote(). It is searched for in its two-byte form, six
    // characters or 12 bytes, because that is how the record holds text.
    EXPECT_FALSE(
        before.contains(QByteArray::fromRawData(reinterpret_cast<const char*>(u"secret"), 12)));
}

TEST_F(SendRecord, ReadsTheFieldsOverTheTemplateAndAlarmsNow)
{
    auto p = receive(fixture("send_record.bin"), QStringLiteral("10.0.0.5"), QString());
    ASSERT_TRUE(p);
    const auto& made = fakes::created().last();
    EXPECT_EQ(made.toStack, vbFalse);
    EXPECT_EQ(made.mode, windowCalls::LoadedNote);
    EXPECT_EQ(p->FontBoldOn, vbTrue);
    EXPECT_EQ(p->FontItalicOn, vbFalse);
    EXPECT_EQ(p->BackColor, 0x80FFFF);
    EXPECT_EQ(p->FontSize, 10.f);
    EXPECT_EQ(p->FrmHeight, 1440.f);
    EXPECT_EQ(p->FrmWidth, 2160.f);
    EXPECT_EQ(p->TitleBarTitle, QString());
    EXPECT_EQ(p->FontName, QStringLiteral("Arial"));
    EXPECT_EQ(p->Data, QStringLiteral("Hello"));
    // What the record does not carry comes from the template.
    EXPECT_EQ(p->TempTitle, QStringLiteral("template"));
    EXPECT_EQ(p->SoundFileOn, vbTrue);
    EXPECT_EQ(p->FlashOn, vbTrue);
    EXPECT_EQ(p->PwdOpenCloseOn, vbTrue);
    EXPECT_EQ(p->PwdOn, vbFalse);
    EXPECT_TRUE(p->Pwd.isEmpty());
    EXPECT_EQ(p->NoteStackOn, vbFalse);

    EXPECT_EQ(p->AlarmOn, vbTrue);
    EXPECT_EQ(p->AlarmDateDay, 17);
    EXPECT_EQ(p->AlarmDateMonth, 12);
    EXPECT_EQ(p->AlarmDateYear, 2026);
    EXPECT_EQ(p->AlarmTimeHour, 14);
    EXPECT_EQ(p->AlarmTimeMinute, 5);
    // The clock may have moved on by a second since SetUp, so 9 and 10 are both right.
    EXPECT_GE(p->AlarmTimeSecond, 9);
    EXPECT_LE(p->AlarmTimeSecond, 10);
}

TEST_F(SendRecord, TheSenderIsNamedAfterTheCreationDate)
{
    // Name and host are trimmed first, and what is left decides the form: both give (name, host),
    // one alone stands without a comma, and none leaves the date as it was. Only spaces go, so a
    // tab next to the name stays.
    struct Case {
        const char* name;
        QString host;
        QString sender;
        QString date;
    } cases[] = {
        {"both", QStringLiteral("10.0.0.5 (desk)"), QStringLiteral("Ann"),
         QStringLiteral("17.12.2026 (Ann, 10.0.0.5 (desk))")},
        {"both with blanks", QStringLiteral("  10.0.0.5 "), QStringLiteral("  Ann  "),
         QStringLiteral("17.12.2026 (Ann, 10.0.0.5)")},
        {"host only", QStringLiteral("10.0.0.5"), QString(),
         QStringLiteral("17.12.2026 (10.0.0.5)")},
        {"host only, name of blanks", QStringLiteral("10.0.0.5"), QStringLiteral("   "),
         QStringLiteral("17.12.2026 (10.0.0.5)")},
        {"name only", QString(), QStringLiteral("Ann"), QStringLiteral("17.12.2026 (Ann)")},
        {"name only, host of blanks", QStringLiteral("  "), QStringLiteral("Ann"),
         QStringLiteral("17.12.2026 (Ann)")},
        {"neither", QString(), QString(), QStringLiteral("17.12.2026")},
        {"blanks only", QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("17.12.2026")},
        {"only blanks are trimmed", QStringLiteral(" \thost "), QStringLiteral("Ann\t"),
         QStringLiteral("17.12.2026 (Ann\t, \thost)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = receive(fixture("send_record.bin"), c.host, c.sender);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->DateCreated, c.date);
    }
}

TEST_F(SendRecord, RoundTripOfEveryCarriedField)
{
    auto sent = noteC();
    sent->FontBoldOn = vbTrue;
    sent->ForeColor = qint32(0x80000012u);
    sent->Data = QStringLiteral("two\r\nlines & <b>not bold</b>");
    // Host and name are empty so that the date comes back unchanged and can be compared.
    auto p = receive(sendRecordOf(*sent), QString(), QString());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->FontBoldOn, sent->FontBoldOn);
    EXPECT_EQ(p->FontItalicOn, sent->FontItalicOn);
    EXPECT_EQ(p->ForeColor, sent->ForeColor);
    EXPECT_EQ(p->BackColor, sent->BackColor);
    EXPECT_EQ(p->FontSize, sent->FontSize);
    EXPECT_EQ(p->FrmHeight, sent->FrmHeight);
    EXPECT_EQ(p->FrmWidth, sent->FrmWidth);
    EXPECT_EQ(p->TitleBarTitle, sent->TitleBarTitle);
    EXPECT_EQ(p->DateCreated, sent->DateCreated);
    EXPECT_EQ(p->FontName, sent->FontName);
    EXPECT_EQ(p->Data, sent->Data);
    // Not carried: the template's own.
    EXPECT_EQ(p->OnTopOn, vbFalse);
    EXPECT_EQ(p->BackPicOn, vbFalse);
    EXPECT_TRUE(p->PicFile.isEmpty());
}

TEST_F(SendRecord, ARecordCutShortMakesNothing)
{
    const QByteArray whole = fixture("send_record.bin");
    // Each length from 0 to one byte short is tried. The position has to stay at 0, and
    // SendRecordFits must agree with the reader.
    for (int cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        QByteArray message = whole.left(cut);
        qint32 pos = 0;
        EXPECT_THROW(
            modStreams::ReadReceivedNote(message, pos, QStringLiteral("h"), QStringLiteral("n")),
            modStreams::ReadError);
        EXPECT_EQ(pos, 0);
        EXPECT_FALSE(modStreams::SendRecordFits(message, 0));
    }
    EXPECT_TRUE(fakes::created().isEmpty());
    EXPECT_TRUE(modStreams::SendRecordFits(whole, 0));

    // The end of the message, not of the buffer, bounds the read.
    QByteArray padded = whole + QByteArray(64, '\0');
    qint32 pos = 0;
    // The buffer holds 144 bytes, but the end passed is 79, one short of the record, and the byte
    // at the end is not to be read.
    EXPECT_THROW(modStreams::ReadReceivedNote(padded, pos, QString(), QString(), whole.size() - 1),
                 modStreams::ReadError);
    EXPECT_FALSE(modStreams::SendRecordFits(padded, 0, whole.size() - 1));
    EXPECT_TRUE(fakes::created().isEmpty());
}

TEST_F(SendRecord, BadCountsMakeNothing)
{
    const QByteArray whole = fixture("send_record.bin");
    // A negative count, one far beyond the message, and the smallest 32-bit value, which would
    // wrap to 0 if it were doubled to bytes in 32 bits.
    const qint32 counts[] = {-2, 1000000, qint32(0x80000000)};
    // Offsets of the four text counts: title, date, font name, text.
    const int offsets[] = {24, 28, 28 + 4 + 20, 28 + 4 + 20 + 4 + 10};
    for (int offset : offsets) {
        for (qint32 count : counts) {
            SCOPED_TRACE(testing::Message() << offset << ":" << count);
            QByteArray bad = whole;
            // Asking for data() detaches the copy, so whole stays intact for the next round.
            qToLittleEndian<qint32>(count, bad.data() + offset);
            qint32 pos = 0;
            EXPECT_THROW(modStreams::ReadReceivedNote(bad, pos, QString(), QString()),
                         modStreams::ReadError);
            EXPECT_FALSE(modStreams::SendRecordFits(bad, 0));
        }
    }
    EXPECT_TRUE(fakes::created().isEmpty());
}

TEST_F(SendRecord, ARefusalOfTheFactoryIsReported)
{
    fakes::refuseAfter() = 0;
    qint32 pos = 0;
    // The record itself is complete, so there is no ReadError: the refusal comes back as false.
    EXPECT_FALSE(modStreams::ReadReceivedNote(fixture("send_record.bin"), pos, QString(),
                                              QStringLiteral("Ann")));
    EXPECT_TRUE(fakes::created().isEmpty());
}

TEST_F(SendRecord, TheSendersAlarmDoesNotTravel)
{
    auto sent = helloNote();
    sent->AlarmOn = vbFalse;
    auto p = receive(sendRecordOf(*sent), QString(), QString());
    ASSERT_TRUE(p);
    // The sender had its alarm off and dated 2030, yet the new one is on and dated by the
    // receiver's clock.
    EXPECT_EQ(p->AlarmOn, vbTrue);
    EXPECT_EQ(p->AlarmDateYear, 2026);
}
