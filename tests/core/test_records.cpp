/*
 * Checks what the record types start with and accept, and how the two option setters turn text
 * into values. The records are plain holders and store what they are given. The setters of
 * clsprogramoptions convert the text first, throw ConversionError when that fails and leave the
 * old value in place, while the getters give back normalised text. The table tests use a fresh
 * object for each row, so that no row depends on another.
 */
#include "core/clsAlarmProps.h"
#include "core/clsNoteProps.h"
#include "core/clsPwdProps.h"
#include "core/clsSettingsProps.h"
#include "core/clsprogramoptions.h"

#include <QLocale>
#include <gtest/gtest.h>

// The objects are const and have no initialiser, which compiles only when the type itself sees to
// the start values of its members.
TEST(Records, NewJotlingHoldsZeroFalseAndEmptyEverywhere)
{
    const clsNoteProps n;
    EXPECT_EQ(n.FrmHeight, 0);
    EXPECT_EQ(n.FrmWidth, 0);
    EXPECT_EQ(n.FrmTop, 0);
    EXPECT_EQ(n.FrmLeft, 0);
    EXPECT_EQ(n.FrmScrolledOn, vbFalse);
    EXPECT_EQ(n.FrmHeightBefore, 0);
    EXPECT_EQ(n.ToolBarOn, vbFalse);
    EXPECT_TRUE(n.TitleBarTitle.isEmpty());
    EXPECT_TRUE(n.DateCreated.isEmpty());
    EXPECT_EQ(n.ForeColor, 0);
    EXPECT_EQ(n.BackColor, 0);
    EXPECT_TRUE(n.FontName.isEmpty());
    EXPECT_EQ(n.FontSize, 0);
    EXPECT_EQ(n.FontBoldOn, vbFalse);
    EXPECT_EQ(n.FontItalicOn, vbFalse);
    EXPECT_EQ(n.BackPicOn, vbFalse);
    EXPECT_EQ(n.OnTopOn, vbFalse);
    EXPECT_TRUE(n.PicFile.isEmpty());
    EXPECT_EQ(n.PwdOn, vbFalse);
    EXPECT_TRUE(n.Pwd.isEmpty());
    EXPECT_EQ(n.PwdReadonlyOn, vbFalse);
    EXPECT_EQ(n.PwdOpenCloseOn, vbFalse);
    EXPECT_EQ(n.AlarmOn, vbFalse);
    EXPECT_EQ(n.AlarmDateDay, 0);
    EXPECT_EQ(n.AlarmDateMonth, 0);
    EXPECT_EQ(n.AlarmDateYear, 0);
    EXPECT_EQ(n.AlarmTimeHour, 0);
    EXPECT_EQ(n.AlarmTimeMinute, 0);
    EXPECT_EQ(n.AlarmTimeSecond, 0);
    EXPECT_EQ(n.SoundFileOn, vbFalse);
    EXPECT_TRUE(n.SoundFile.isEmpty());
    EXPECT_EQ(n.FlashOn, vbFalse);
    EXPECT_TRUE(n.Data.isEmpty());
    EXPECT_EQ(n.NoteStackOn, vbFalse);
    EXPECT_EQ(n.Tag, 0);
    EXPECT_TRUE(n.TempTitle.isEmpty());
    EXPECT_TRUE(n.Comments.isEmpty());
    EXPECT_EQ(n.SaveTag, 0);

    const clsSettingsProps s;
    EXPECT_EQ(s.ForeColor, 0);
    EXPECT_TRUE(s.Pwd.isEmpty());
    EXPECT_EQ(s.FlashOn, vbFalse);
    const clsAlarmProps a;
    EXPECT_EQ(a.AlarmOn, vbFalse);
    EXPECT_TRUE(a.SoundFile.isEmpty());
    const clsPwdProps p;
    EXPECT_EQ(p.PwdOn, vbFalse);
    EXPECT_TRUE(p.PicFile.isEmpty());

    const clsprogramoptions o;
    EXPECT_EQ(o.TitleBarOn(), "False");
    EXPECT_EQ(o.ListeningPort(), "0");
}

TEST(Records, RecordsKeepWhateverTheyAreGiven)
{
    clsNoteProps n;
    n.FrmScrolledOn = 7; // not a proper Boolean: kept as it is
    n.AlarmDateDay = -3;
    n.FontName = QString();
    // 0x80000012 is 2147483666 unsigned; with the high bit set it reads as 2147483666 - 4294967296
    // = -2147483630 when signed.
    n.ForeColor = qint32(0x80000012u);
    n.FrmHeight = -1.5f;
    EXPECT_EQ(n.FrmScrolledOn, 7);
    EXPECT_EQ(n.AlarmDateDay, -3);
    EXPECT_TRUE(n.FontName.isEmpty());
    EXPECT_EQ(n.ForeColor, -2147483630);
    EXPECT_EQ(n.FrmHeight, -1.5f);
}

// Copying a NotePropsPtr copies the handle, not the record, so a change through either is seen
// through the other.
TEST(Records, HoldersOfOneRecordSeeEachOthersChanges)
{
    NotePropsPtr window = newNoteProps();
    NotePropsPtr stack = window;
    window->TitleBarTitle = QStringLiteral("Shopping");
    stack->SaveTag = 1;
    EXPECT_EQ(stack->TitleBarTitle, QStringLiteral("Shopping"));
    EXPECT_EQ(window->SaveTag, 1);
}

TEST(ProgramOptions, TitleBarOnConvertsTextLikeTheRuntime)
{
    // A number other than zero reads as True, so 2.5 does, while 0.0 and the hexadecimal &H0 read
    // as False. Case and surrounding blanks do not matter.
    struct Case {
        const char* text;
        const char* reads;
        VBBool value;
    } cases[] = {
        {"true", "True", vbTrue},    {"TRUE", "True", vbTrue},    {"True", "True", vbTrue},
        {"false", "False", vbFalse}, {"FaLsE", "False", vbFalse}, {"0", "False", vbFalse},
        {"-1", "True", vbTrue},      {"1", "True", vbTrue},       {"2.5", "True", vbTrue},
        {"0.0", "False", vbFalse},   {" True ", "True", vbTrue},  {"&H0", "False", vbFalse},
    };
    for (const auto& c : cases) {
        clsprogramoptions o;
        // Without this the rows that expect False would pass on a new object even if the setter
        // did nothing.
        o.setTitleBarOn(c.value ? "False" : "True"); // start from the other value
        o.setTitleBarOn(QString::fromLatin1(c.text));
        EXPECT_EQ(o.TitleBarOn(), QString::fromLatin1(c.reads)) << c.text;
        EXPECT_EQ(o.titleBarOnValue(), c.value) << c.text;
    }
}

TEST(ProgramOptions, TitleBarOnRefusesOtherTextAndKeepsItsValue)
{
    // The whole text has to convert: True1 and 1x have something left over. nan and inf are here
    // because common number parsers accept them.
    for (const char* bad : {"yes", "", "  ", "Tru", "True1", "no", "1x", "nan", "inf"}) {
        clsprogramoptions o;
        o.setTitleBarOn("True");
        EXPECT_THROW(o.setTitleBarOn(QString::fromLatin1(bad)), ConversionError) << bad;
        EXPECT_EQ(o.TitleBarOn(), "True") << bad;
    }
}

TEST(ProgramOptions, ListeningPortRoundsHalfToEven)
{
    // A half goes to the even neighbour: 1420.5 becomes 1420 and 1421.5 becomes 1422, while
    // 1420.51 is past the half and becomes 1421. -0.5 gives 0 without a minus sign.
    struct Case {
        const char* text;
        const char* reads;
    } cases[] = {
        {"1420", "1420"},
        {"1420.5", "1420"},
        {"1421.5", "1422"},
        {"1420.51", "1421"},
        {"0", "0"},
        {"-0.5", "0"},
        {"-1.5", "-2"},
        {" 80 ", "80"},
        {"70000", "70000"},
        {"2147483647", "2147483647"},
        {"-2147483648", "-2147483648"},
        {"1e3", "1000"},
        {"&H10", "16"},
    };
    for (const auto& c : cases) {
        clsprogramoptions o;
        o.setListeningPort(QString::fromLatin1(c.text));
        EXPECT_EQ(o.ListeningPort(), QString::fromLatin1(c.reads)) << c.text;
    }
}

TEST(ProgramOptions, ListeningPortRefusesNonNumbersAndOverflowAndKeepsItsValue)
{
    // 2147483647.5 is the rounding case: its even neighbour is 2147483648, one above the largest
    // 32-bit value, so the rounded number is what has to fit.
    for (const char* bad :
         {"port", "", "12a", "2147483648", "2147483647.5", "-2147483649", "1e20", "nan"}) {
        clsprogramoptions o;
        o.setListeningPort("1420");
        EXPECT_THROW(o.setListeningPort(QString::fromLatin1(bad)), ConversionError) << bad;
        EXPECT_EQ(o.ListeningPort(), "1420") << bad;
    }
}

TEST(ProgramOptions, ListeningPortReadsTheUsersDecimalSeparator)
{
    // Holds the current default locale. The default belongs to the whole process, so without
    // putting it back later tests would convert numbers under German rules.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    clsprogramoptions o;
    o.setListeningPort("1421,5");
    EXPECT_EQ(o.ListeningPort(), "1422");
    // In German the point groups digits, yet here it has to count as the decimal sign: dropping it
    // would give 14205.
    o.setListeningPort("1420.5"); // a file written under another locale
    EXPECT_EQ(o.ListeningPort(), "1420");
    QLocale::setDefault(saved);
}
