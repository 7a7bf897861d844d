/*
 * Checks the functions that copy fields between note records, their smaller part records and the
 * program options. Most note tests fill two records with values that differ in each listed field,
 * copy one onto the other and compare the fields as text. The names that now match, or that
 * changed, are held against an expected set, so a forgotten field and a field copied by mistake
 * both fail. The field table and fillNote must therefore cover the same fields, and a new note
 * field has to be added to both.
 */
#include "core/modCopyObject.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace
{

// Every field of a record as text, by name, so a test can see which fields a
// copy touched.
template <class T> using FieldMap = QList<QPair<QString, std::function<QString(const T&)>>>;

// A macro, because the member name is needed both as text and as code. Going through QVariant
// turns numbers, flags and strings into text, so one function type can serve members of different
// types.
#define F(T, name)                                                                                 \
    {                                                                                              \
        QStringLiteral(#name), [](const T& o) { return QVariant(o.name).toString(); }              \
    }

// A field left out of this table is invisible to copiedFields, and a wrong copy of it would pass
// unnoticed.
const FieldMap<clsNoteProps>& noteFields()
{
    static const FieldMap<clsNoteProps> f = {
        F(clsNoteProps, FrmHeight),
        F(clsNoteProps, FrmWidth),
        F(clsNoteProps, FrmTop),
        F(clsNoteProps, FrmLeft),
        F(clsNoteProps, FrmScrolledOn),
        F(clsNoteProps, FrmHeightBefore),
        F(clsNoteProps, ToolBarOn),
        F(clsNoteProps, TitleBarTitle),
        F(clsNoteProps, DateCreated),
        F(clsNoteProps, ForeColor),
        F(clsNoteProps, BackColor),
        F(clsNoteProps, FontName),
        F(clsNoteProps, FontSize),
        F(clsNoteProps, FontBoldOn),
        F(clsNoteProps, FontItalicOn),
        F(clsNoteProps, BackPicOn),
        F(clsNoteProps, OnTopOn),
        F(clsNoteProps, PicFile),
        F(clsNoteProps, PwdOn),
        F(clsNoteProps, Pwd),
        F(clsNoteProps, PwdReadonlyOn),
        F(clsNoteProps, PwdOpenCloseOn),
        F(clsNoteProps, AlarmOn),
        F(clsNoteProps, AlarmDateDay),
        F(clsNoteProps, AlarmDateMonth),
        F(clsNoteProps, AlarmDateYear),
        F(clsNoteProps, AlarmTimeHour),
        F(clsNoteProps, AlarmTimeMinute),
        F(clsNoteProps, AlarmTimeSecond),
        F(clsNoteProps, SoundFileOn),
        F(clsNoteProps, SoundFile),
        F(clsNoteProps, FlashOn),
        F(clsNoteProps, Data),
        F(clsNoteProps, NoteStackOn),
        F(clsNoteProps, Tag),
        F(clsNoteProps, TempTitle),
        F(clsNoteProps, Comments),
        F(clsNoteProps, SaveTag),
    };
    return f;
}

// Distinct values per field; `seed` makes two records differ everywhere.
void fillNote(clsNoteProps& n, int seed)
{
    // The counter goes up once per field, and 38 fields are filled, so seed 1 uses 101 to 138 and
    // seed 2 uses 201 to 238. The two ranges cannot meet.
    int k = seed * 100;
    auto s = [&] { return QStringLiteral("t%1").arg(++k); };
    // Flags get distinct negative numbers rather than true or false. With plain flags, two records
    // could agree by chance and look copied. FrmScrolledOn, the fifth field, is -105 for seed 1
    // and -205 for seed 2.
    auto b = [&] { return VBBool(-(++k)); };
    auto i = [&] { return qint16(++k); };
    // The half is exact in a float and shows up a copy that cuts the value to a whole number: 101
    // becomes 101.5.
    auto f = [&] { return float(++k) + 0.5f; };
    n.FrmHeight = f();
    n.FrmWidth = f();
    n.FrmTop = f();
    n.FrmLeft = f();
    n.FrmScrolledOn = b();
    n.FrmHeightBefore = f();
    n.ToolBarOn = b();
    n.TitleBarTitle = s();
    n.DateCreated = s();
    n.ForeColor = ++k;
    n.BackColor = ++k;
    n.FontName = s();
    n.FontSize = f();
    n.FontBoldOn = b();
    n.FontItalicOn = b();
    n.BackPicOn = b();
    n.OnTopOn = b();
    n.PicFile = s();
    n.PwdOn = b();
    n.Pwd = s();
    n.PwdReadonlyOn = b();
    n.PwdOpenCloseOn = b();
    n.AlarmOn = b();
    n.AlarmDateDay = i();
    n.AlarmDateMonth = i();
    n.AlarmDateYear = i();
    n.AlarmTimeHour = i();
    n.AlarmTimeMinute = i();
    n.AlarmTimeSecond = i();
    n.SoundFileOn = b();
    n.SoundFile = s();
    n.FlashOn = b();
    n.Data = s();
    n.NoteStackOn = b();
    n.Tag = ++k;
    n.TempTitle = s();
    n.Comments = s();
    n.SaveTag = i();
}

// The names of the fields in which `to` now equals `from`.
QStringList copiedFields(const clsNoteProps& from, const clsNoteProps& to)
{
    // Equality counts as copied only because the records were filled from different seeds. Two
    // default records would match everywhere.
    QStringList names;
    for (const auto& [name, get] : noteFields())
        if (get(from) == get(to))
            names << name;
    return names;
}

// Drops order and repeats, so the expected lists need not follow the order of the field table.
QSet<QString> setOf(const QStringList& l)
{
    return QSet<QString>(l.begin(), l.end());
}

// PicFile belongs to this group, so it has to survive a trip through the password record.
const QStringList kPwdFields = {"Pwd", "PicFile", "PwdOn", "PwdOpenCloseOn", "PwdReadonlyOn"};
const QStringList kAlarmFields = {"AlarmDateDay",  "AlarmDateMonth",  "AlarmDateYear",   "AlarmOn",
                                  "AlarmTimeHour", "AlarmTimeMinute", "AlarmTimeSecond", "FlashOn",
                                  "SoundFile",     "SoundFileOn"};
const QStringList kLookFields = {"BackColor", "BackPicOn", "FontBoldOn", "FontItalicOn",
                                 "FontName",  "FontSize",  "ForeColor"};
// Overlaps the groups above but is not their sum: it has two of the password flags without Pwd or
// PwdOn, and the sound and flash fields without the alarm date and time.
const QStringList kOptionFields = {
    "PwdOpenCloseOn", "PwdReadonlyOn", "FlashOn",      "SoundFile", "SoundFileOn", "BackColor",
    "BackPicOn",      "FontBoldOn",    "FontItalicOn", "FontName",  "FontSize",    "ForeColor",
    "OnTopOn",        "PicFile",       "ToolBarOn",    "FrmHeight", "FrmWidth"};

} // namespace

// Each round trip through a part record carries exactly the part's fields.
TEST(CopyObject, PartRecordsCarryExactlyTheirFields)
{
    // In these calls the part record is the first argument in both directions, while the note is
    // the source in the first call and the target in the second. Swapping the two steps would
    // write an unfilled part into the note.
    struct Case {
        const char* name;
        std::function<void(const clsNoteProps&, clsNoteProps&)> roundTrip;
        QStringList fields;
    } cases[] = {
        {"pwd",
         [](const clsNoteProps& a, clsNoteProps& b) {
             clsPwdProps p;
             modCopyObject::CopyNoteToPwd(p, a);
             modCopyObject::CopyPwdToNote(p, b);
         },
         kPwdFields},
        {"alarm",
         [](const clsNoteProps& a, clsNoteProps& b) {
             clsAlarmProps p;
             modCopyObject::CopyNoteToAlarm(p, a);
             modCopyObject::CopyAlarmToNote(p, b);
         },
         kAlarmFields},
        {"settings",
         [](const clsNoteProps& a, clsNoteProps& b) {
             clsSettingsProps p;
             modCopyObject::CopyNoteToSettings(p, a);
             modCopyObject::CopySettingsToNote(p, b);
         },
         kPwdFields + kAlarmFields + kLookFields},
    };
    for (const auto& c : cases) {
        // Fresh records for each case, so fields copied by one case cannot count for the next.
        clsNoteProps from, to;
        fillNote(from, 1);
        fillNote(to, 2);
        c.roundTrip(from, to);
        // A lost field is missing from the left set and a stray one is extra there. The case name
        // tells which part failed.
        EXPECT_EQ(setOf(copiedFields(from, to)), setOf(c.fields)) << c.name;
    }
}

// Looks at the settings copy from the other side: besides the size of the field list, it names
// some fields that must keep the target's own values.
TEST(CopyObject, SettingsCopyHasTwentyTwoFieldsAndLeavesSizeTitleTextOnTop)
{
    // The sum is 5 + 10 + 7. The lists are counted before repeats are dropped, so this checks
    // their length, while the round-trip test checks their content.
    EXPECT_EQ((kPwdFields + kAlarmFields + kLookFields).size(), 22);
    clsNoteProps from, to;
    fillNote(from, 1);
    fillNote(to, 2);
    // A copy by value taken before the call. Since `from` differs in these fields, being equal to
    // `before` proves that they were left alone: FrmHeight stays 201.5 and does not become 101.5.
    const clsNoteProps before = to;
    clsSettingsProps s;
    modCopyObject::CopyNoteToSettings(s, from);
    modCopyObject::CopySettingsToNote(s, to);
    EXPECT_EQ(to.FrmHeight, before.FrmHeight);
    EXPECT_EQ(to.FrmLeft, before.FrmLeft);
    EXPECT_EQ(to.TitleBarTitle, before.TitleBarTitle);
    EXPECT_EQ(to.Data, before.Data);
    EXPECT_EQ(to.OnTopOn, before.OnTopOn);
}

// Follows a password change: take the part out, alter one field and write the part back. The
// picture file travels along and must come back as it was.
TEST(CopyObject, PwdPartCarriesPicFileBackUnchanged)
{
    clsNoteProps note;
    fillNote(note, 1);
    clsPwdProps p;
    modCopyObject::CopyNoteToPwd(p, note);
    EXPECT_EQ(p.PicFile, note.PicFile);
    p.Pwd = QStringLiteral("new verifier");
    // Read before the copy back, because that call writes into the same note.
    const QString pic = note.PicFile;
    modCopyObject::CopyPwdToNote(p, note);
    EXPECT_EQ(note.PicFile, pic);
    EXPECT_EQ(note.Pwd, QStringLiteral("new verifier"));
}

// The two exceptions are checked twice, by their absence from the matching names and by their old
// values.
TEST(CopyObject, CopyNoteCopiesAllButCommentsAndSaveTag)
{
    clsNoteProps from, to;
    fillNote(from, 1);
    fillNote(to, 2);
    // These come from `to`, not `from`, and must be read before the copy could overwrite them.
    const QString comments = to.Comments;
    const qint16 saveTag = to.SaveTag;
    modCopyObject::CopyNote(from, to);
    QStringList all;
    for (const auto& f : noteFields())
        all << f.first;
    all.removeAll("Comments");
    all.removeAll("SaveTag");
    // The table has 38 fields, less the two exceptions. A field added to the table changes this
    // number, which forces a decision on whether CopyNote should carry it.
    EXPECT_EQ(all.size(), 36);
    EXPECT_EQ(setOf(copiedFields(from, to)), setOf(all));
    EXPECT_EQ(to.Comments, comments);
    EXPECT_EQ(to.SaveTag, saveTag);
    EXPECT_EQ(to.Tag, from.Tag);
    EXPECT_EQ(to.TempTitle, from.TempTitle);
}

// The source holds "t137" in Comments and 138 in SaveTag, so an empty text and a zero in the new
// record show that neither was carried over.
TEST(CopyObject, CopyNoteIntoNewRecordKeepsEmptyCommentsAndZeroSaveTag)
{
    clsNoteProps from;
    fillNote(from, 1);
    auto to = newNoteProps();
    modCopyObject::CopyNote(from, *to);
    EXPECT_EQ(to->SaveTag, 0);
    EXPECT_TRUE(to->Comments.isEmpty());
}

// QString shares its data until one side writes. Appending, writing one character and clearing are
// three ways to change the source, and none may show in the copy.
TEST(CopyObject, CopiedTextIsIndependentOfTheSource)
{
    clsNoteProps from, to;
    fillNote(from, 1);
    modCopyObject::CopyNote(from, to);
    from.Data.append(QStringLiteral(" more"));
    // Writing through the index makes the source take its own data first: "t108" becomes "X108"
    // there, and the copy keeps "t108".
    from.TitleBarTitle[0] = u'X';
    from.FontName.clear();
    EXPECT_NE(to.Data, from.Data);
    EXPECT_NE(to.TitleBarTitle, from.TitleBarTitle);
    EXPECT_FALSE(to.FontName.isEmpty());
}

TEST(CopyObject, OptionsToNoteCopiesSeventeenOptionFieldsOnly)
{
    // Each value set for an option field must differ from what seed 2 puts into the note. An equal
    // value would not show up as a change.
    clsprogramoptions o;
    o.FrmHeight = 111;
    o.FrmWidth = 222;
    o.ToolBarOn = 5;
    o.ForeColor = 7;
    o.BackColor = 8;
    o.FontName = "Opt Font";
    o.FontSize = 9.5f;
    o.FontBoldOn = 3;
    o.FontItalicOn = 4;
    o.BackPicOn = 6;
    o.OnTopOn = 9;
    o.PicFile = "opt.bmp";
    o.PwdReadonlyOn = 10;
    o.PwdOpenCloseOn = 11;
    o.SoundFileOn = 12;
    o.SoundFile = "opt.wav";
    o.FlashOn = 13;
    // The name, the title bar and the port are not among the expected note fields. They are set to
    // show that they disturb nothing there.
    o.NameName = "n";
    o.setTitleBarOn("True");
    o.setListeningPort("99");
    clsNoteProps to;
    fillNote(to, 2);
    const clsNoteProps before = to;
    modCopyObject::CopyOptionsToNote(o, to);
    // The fields that changed are exactly the option fields.
    EXPECT_EQ(setOf(kOptionFields).size(), 17);
    // copiedFields cannot be used because the source is of another type, so the note is compared
    // with its own earlier state instead.
    QSet<QString> changed;
    for (const auto& [name, get] : noteFields())
        if (get(before) != get(to))
            changed << name;
    EXPECT_EQ(changed, setOf(kOptionFields));
    EXPECT_EQ(to.FontName, "Opt Font");
    EXPECT_EQ(to.FlashOn, 13);
    EXPECT_EQ(to.FrmWidth, 222.0f);
}

// Lists the fields by hand, since the table covers only note records. Of the 26, 24 are plain
// members and two go through setters that take text.
TEST(CopyObject, CopyOptionsCopiesAllTwentySixIncludingConvertedOnes)
{
    clsprogramoptions a;
    a.FrmHeight = 1;
    a.FrmWidth = 2;
    a.ToolBarOn = vbTrue;
    // A large negative number, to show that the sign and the full 32 bits survive.
    a.ForeColor = -2147483630;
    a.BackColor = 65535;
    a.FontName = "F";
    a.FontSize = 8.25f;
    a.FontBoldOn = vbTrue;
    a.FontItalicOn = vbTrue;
    a.BackPicOn = vbTrue;
    a.OnTopOn = vbTrue;
    a.PicFile = "p";
    a.PwdReadonlyOn = vbTrue;
    a.PwdOpenCloseOn = vbTrue;
    a.SoundFileOn = vbTrue;
    a.SoundFile = "s";
    a.FlashOn = vbTrue;
    a.NameName = "nn";
    a.NameTitle = "nt";
    a.Org = "o";
    a.SMTPServer = "smtp";
    a.EmailAddress = "e@x";
    a.AddressBook = "ab";
    a.SendBook = "sb";
    a.setTitleBarOn("True");
    // 65000 is above 32767, so a port held in a signed 16-bit number would come back wrong.
    a.setListeningPort("65000");
    clsprogramoptions b;
    // The target starts with another port, so finding 65000 there later proves that the copy
    // replaced it.
    b.setListeningPort("1");
    modCopyObject::CopyOptions(a, b);
    EXPECT_EQ(b.FrmHeight, 1);
    EXPECT_EQ(b.FrmWidth, 2);
    EXPECT_EQ(b.ToolBarOn, vbTrue);
    EXPECT_EQ(b.ForeColor, -2147483630);
    EXPECT_EQ(b.BackColor, 65535);
    EXPECT_EQ(b.FontName, "F");
    EXPECT_EQ(b.FontSize, 8.25f);
    EXPECT_EQ(b.FontBoldOn, vbTrue);
    EXPECT_EQ(b.FontItalicOn, vbTrue);
    EXPECT_EQ(b.BackPicOn, vbTrue);
    EXPECT_EQ(b.OnTopOn, vbTrue);
    EXPECT_EQ(b.PicFile, "p");
    EXPECT_EQ(b.PwdReadonlyOn, vbTrue);
    EXPECT_EQ(b.PwdOpenCloseOn, vbTrue);
    EXPECT_EQ(b.SoundFileOn, vbTrue);
    EXPECT_EQ(b.SoundFile, "s");
    EXPECT_EQ(b.FlashOn, vbTrue);
    EXPECT_EQ(b.NameName, "nn");
    EXPECT_EQ(b.NameTitle, "nt");
    EXPECT_EQ(b.Org, "o");
    EXPECT_EQ(b.SMTPServer, "smtp");
    EXPECT_EQ(b.EmailAddress, "e@x");
    EXPECT_EQ(b.AddressBook, "ab");
    EXPECT_EQ(b.SendBook, "sb");
    EXPECT_EQ(b.TitleBarOn(), "True");
    // The title bar can be read as text and as a number, and both views must agree after the copy.
    EXPECT_EQ(b.titleBarOnValue(), vbTrue);
    EXPECT_EQ(b.listeningPortValue(), 65000);
}

TEST(CopyObject, CopyOptionsKeepsNegativePort)
{
    clsprogramoptions a, b;
    a.setListeningPort("-2147483648");
    modCopyObject::CopyOptions(a, b);
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign is
    // applied only after the literal has been read.
    EXPECT_EQ(b.listeningPortValue(), -2147483647 - 1);
}
