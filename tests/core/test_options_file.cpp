/*
 * Checks how program options travel between gProgramOptions and a text file of "Key = value"
 * lines, and then the line-based text functions by themselves. The fixture points the global paths
 * at a temporary folder and loads the defaults. Tests then either write the options and compare
 * bytes, or put bytes in the file and read them over the options in memory. Reading changes only
 * what the file sets, so tests that read repeatedly copy the defaults back or reset a field in
 * between. Several tests change the default locale, because numbers are written with its decimal
 * separator.
 */
#include "core/modCopyObject.h"
#include "core/modFileIOOptions.h"
#include "core/modGlobals.h"
#include "core/modInitOptions.h"
#include "core/modStreamsOptions.h"
#include "core/modTextFile.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// The file the built-in options write, byte for byte.
const QByteArray kDefaultsFile = "Name = \r\n"
                                 "Title = \r\n"
                                 "Organization = \r\n"
                                 "Always On Top = False\r\n"
                                 "Toolbar = True\r\n"
                                 "Prompt For New Title = False\r\n"
                                 "Height = 1440\r\n"
                                 "Width = 2160\r\n"
                                 "Font Name = MS Sans Serif\r\n"
                                 "Font Size = 8.25\r\n"
                                 "Font Bold = False\r\n"
                                 "Font Italic = False\r\n"
                                 "Text Color = -2147483630\r\n"
                                 "Background Color = 65535\r\n"
                                 "Background Picture = False\r\n"
                                 "Background Picture File = \r\n"
                                 "Play Sound = False\r\n"
                                 "Play Sound File = \r\n"
                                 "Flashing Window = True\r\n"
                                 "Open/Close = False\r\n"
                                 "Read-Only = False\r\n"
                                 "E-mail Address = \r\n"
                                 "SMTP Server = \r\n"
                                 "Address Book = Data/address.txt\r\n"
                                 "Listening Port = 1420\r\n"
                                 "Send Book = Data/host.txt\r\n";

class OptionsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The order must match the members of `saved`, as this fills them by position.
        saved = {gSetPath, gAddressBookPath, gSendBookPath, gDefaultProgramOptions,
                 gProgramOptions};
        // Fixes the decimal separator as a point, so the expected "8.25" doesn't depend on the
        // machine's locale.
        QLocale::setDefault(QLocale::c());
        gSetPath = dir.filePath("razozodi.set");
        // These two paths appear in kDefaultsFile, so they are set before the defaults are built.
        gAddressBookPath = "Data/address.txt";
        gSendBookPath = "Data/host.txt";
        modInit::SetProgramDefaults();
        // A separate object, so a test can change the options and still copy untouched defaults
        // back. CopyOptions takes the source first and the target second.
        gProgramOptions = std::make_shared<clsprogramoptions>();
        modCopyObject::CopyOptions(*gDefaultProgramOptions, *gProgramOptions);
    }
    void TearDown() override
    {
        gSetPath = saved.set;
        gAddressBookPath = saved.address;
        gSendBookPath = saved.send;
        gDefaultProgramOptions = saved.defaults;
        gProgramOptions = saved.options;
        QLocale::setDefault(QLocale::system());
    }
    void writeFile(const QByteArray& bytes)
    {
        // Opening with WriteOnly empties an existing file, and the QFile closes it on leaving the
        // function, before anything reads it.
        QFile f(gSetPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray fileBytes()
    {
        QFile f(gSetPath);
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. The file is
        // opened without text mode, so CR and LF arrive as stored.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // Reads `bytes` as the options file over the defaults.
    clsprogramoptions& readOver(const QByteArray& bytes)
    {
        // Nothing is reset here: options that `bytes` doesn't set keep what the test or an earlier
        // read left. The result is a reference to the live options, so a later read changes it
        // too.
        writeFile(bytes);
        modFileIO::ReadOptionsFile();
        return *gProgramOptions;
    }

    QTemporaryDir dir;
    struct {
        QString set, address, send;
        ProgramOptionsPtr defaults, options;
    } saved;
};

} // namespace

TEST_F(OptionsFileTest, BuiltInOptionsWriteTheKnownFileByteForByte)
{
    ASSERT_TRUE(modFileIO::WriteOptionsFile());
    EXPECT_EQ(fileBytes(), kDefaultsFile);
    // One key for each of the 26 lines in kDefaultsFile.
    EXPECT_EQ(modStreams::OptionKeys().size(), 26);
}

TEST_F(OptionsFileTest, WrittenValuesTakeTheirTextForms)
{
    auto& o = *gProgramOptions;
    o.FontSize = 12;
    o.FrmHeight = 1234.5f;
    // 0.1f has no exact binary form, yet it must be written as 0.1 and not with the digits of its
    // nearest float.
    o.FrmWidth = 0.1f;
    o.OnTopOn = 5; // any non-zero value is True
    // 0x00FF00FF is 255 * 65536 + 255 = 16711935; colours are written in decimal.
    o.ForeColor = 0x00FF00FF;
    o.setTitleBarOn("true");
    o.setListeningPort("0");
    ASSERT_TRUE(modFileIO::WriteOptionsFile());
    const QByteArray bytes = fileBytes();
    // The line end on both sides makes each match a whole line, so "Font Size = 12" can't pass on
    // "Font Size = 12.5". The first line of the file has no line end before it and can't be
    // checked this way.
    for (const char* line :
         {"\r\nFont Size = 12\r\n", "\r\nHeight = 1234.5\r\n", "\r\nWidth = 0.1\r\n",
          "\r\nAlways On Top = True\r\n", "\r\nText Color = 16711935\r\n",
          "\r\nPrompt For New Title = True\r\n", "\r\nListening Port = 0\r\n"})
        EXPECT_TRUE(bytes.contains(line)) << line;
}

TEST_F(OptionsFileTest, NumbersUseTheUsersDecimalSeparatorAndReadBackEitherWay)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // With German group separators this would be written as 14.400.
    gProgramOptions->FrmHeight = 14400; // no group separator either
    ASSERT_TRUE(modFileIO::WriteOptionsFile());
    const QByteArray bytes = fileBytes();
    EXPECT_TRUE(bytes.contains("\r\nFont Size = 8,25\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nHeight = 14400\r\n"));
    // The two reads expect different sizes, so the second can't pass on what the first left
    // behind.
    EXPECT_EQ(readOver("Font Size = 9,5\r\n").FontSize, 9.5f);
    EXPECT_EQ(readOver("Font Size = 10.5\r\n").FontSize, 10.5f);
}

// Options written under one locale and read under another: the numbers come
// back whichever decimal separator the writer's locale used, and reading
// leaves the file as it was written.
TEST_F(OptionsFileTest, NumbersWrittenUnderOneLocaleReadBackUnderAnother)
{
    // Each locale writes once and all six read the result, which makes 36 pairs. Besides the
    // separator, locales can differ in digits, minus sign and grouping.
    const QLocale locales[] = {
        QLocale::c(),
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::Arabic, QLocale::Egypt),
        QLocale(QLocale::Persian, QLocale::Iran),
    };
    for (const QLocale& writer : locales) {
        QLocale::setDefault(writer);
        // A fraction, a negative number above a thousand and a very large number. All three are
        // exact as floats, so they can be compared with EXPECT_EQ. They are set again for each
        // writer because the inner loop overwrites them.
        gProgramOptions->FontSize = 9.75f;
        gProgramOptions->FrmWidth = -4500.25f;
        gProgramOptions->FrmHeight = 1.5e9f;
        ASSERT_TRUE(modFileIO::WriteOptionsFile());
        const QByteArray written = fileBytes();
        for (const QLocale& reader : locales) {
            SCOPED_TRACE(
                (writer.name() + QStringLiteral(" read under ") + reader.name()).toStdString());
            QLocale::setDefault(reader);
            // Back to the defaults, so a number that fails to convert shows up as 8.25, 2160 or
            // 1440 and not as the value from the previous reader.
            modCopyObject::CopyOptions(*gDefaultProgramOptions, *gProgramOptions);
            EXPECT_EQ(modFileIO::ReadOptionsFile(), vbTrue);
            EXPECT_EQ(gProgramOptions->FontSize, 9.75f) << written.toStdString();
            EXPECT_EQ(gProgramOptions->FrmWidth, -4500.25f);
            EXPECT_EQ(gProgramOptions->FrmHeight, 1.5e9f);
            EXPECT_EQ(fileBytes(), written);
        }
    }
}

TEST_F(OptionsFileTest, WriteAndReadGiveBackEveryOption)
{
    // Every option gets a value other than its default, so one that is skipped in writing or
    // reading is noticed. ToolBarOn and FlashOn are therefore turned off, as they are on by
    // default.
    auto& o = *gProgramOptions;
    o.NameName = "Anne Émile";
    // The equals sign in the value must survive, since only the first one on a line separates key
    // and value.
    o.NameTitle = "Dr. = boss";
    o.Org = "  ACME  ";
    o.OnTopOn = vbTrue;
    o.ToolBarOn = vbFalse;
    o.setTitleBarOn("True");
    o.FrmHeight = 3000;
    o.FrmWidth = 4500.25f;
    o.FontName = "Liberation Sans";
    o.FontSize = 11.5f;
    o.FontBoldOn = vbTrue;
    o.FontItalicOn = vbTrue;
    o.ForeColor = 0x00123456;
    // The top bit makes this negative as a qint32 (-2147483633), so the sign has to survive the
    // trip through text.
    o.BackColor = qint32(0x8000000Fu);
    o.BackPicOn = vbTrue;
    o.PicFile = "/home/u/pic one.bmp";
    o.SoundFileOn = vbTrue;
    o.SoundFile = "/s/ring.wav";
    o.FlashOn = vbFalse;
    o.PwdOpenCloseOn = vbTrue;
    o.PwdReadonlyOn = vbTrue;
    o.EmailAddress = "a@b.c";
    o.SMTPServer = "mail.example";
    o.AddressBook = "x/a.txt";
    o.setListeningPort("5000");
    o.SendBook = "x/h.txt";
    // A copy, not a reference, because `o` is the live object that the next step resets.
    const clsprogramoptions written = o;
    ASSERT_TRUE(modFileIO::WriteOptionsFile());

    modCopyObject::CopyOptions(*gDefaultProgramOptions, o);
    ASSERT_TRUE(modFileIO::ReadOptionsFile());
    EXPECT_EQ(o.NameName, written.NameName);
    EXPECT_EQ(o.NameTitle, written.NameTitle);
    EXPECT_EQ(o.Org, "ACME"); // blanks around a value are not kept
    EXPECT_EQ(o.OnTopOn, vbTrue);
    EXPECT_EQ(o.ToolBarOn, vbFalse);
    EXPECT_EQ(o.TitleBarOn(), "True");
    EXPECT_EQ(o.FrmHeight, 3000);
    EXPECT_EQ(o.FrmWidth, 4500.25f);
    EXPECT_EQ(o.FontName, written.FontName);
    EXPECT_EQ(o.FontSize, 11.5f);
    EXPECT_EQ(o.FontBoldOn, vbTrue);
    EXPECT_EQ(o.FontItalicOn, vbTrue);
    EXPECT_EQ(o.ForeColor, written.ForeColor);
    EXPECT_EQ(o.BackColor, written.BackColor);
    EXPECT_EQ(o.BackPicOn, vbTrue);
    EXPECT_EQ(o.PicFile, written.PicFile);
    EXPECT_EQ(o.SoundFileOn, vbTrue);
    EXPECT_EQ(o.SoundFile, written.SoundFile);
    EXPECT_EQ(o.FlashOn, vbFalse);
    EXPECT_EQ(o.PwdOpenCloseOn, vbTrue);
    EXPECT_EQ(o.PwdReadonlyOn, vbTrue);
    EXPECT_EQ(o.EmailAddress, written.EmailAddress);
    EXPECT_EQ(o.SMTPServer, written.SMTPServer);
    EXPECT_EQ(o.AddressBook, written.AddressBook);
    EXPECT_EQ(o.ListeningPort(), "5000");
    EXPECT_EQ(o.SendBook, written.SendBook);
}

TEST_F(OptionsFileTest, LatinOneIsOneByteAndOtherCharactersBecomeQuestionMarks)
{
    // ë is in Latin-1 and takes the single byte EB. The euro sign is not, so it is stored as a
    // question mark and reading can't bring it back.
    gProgramOptions->NameName = QString::fromUtf8("Zoë €5");
    ASSERT_TRUE(modFileIO::WriteOptionsFile());
    EXPECT_TRUE(fileBytes().startsWith(QByteArray("Name = Zo\xEB ?5\r\n")));
    modFileIO::ReadOptionsFile();
    EXPECT_EQ(gProgramOptions->NameName, QString::fromUtf8("Zoë ?5"));
}

TEST_F(OptionsFileTest, EmptyOrMissingFileLeavesDefaultsAndMissingOneIsCreated)
{
    writeFile(QByteArray());
    EXPECT_FALSE(modFileIO::ReadOptionsFile());
    // An empty and a missing file both return false. The missing one is left behind as a file of 0
    // bytes, which the next read would treat as empty.
    QFile::remove(gSetPath);
    EXPECT_FALSE(modFileIO::ReadOptionsFile());
    EXPECT_TRUE(QFile::exists(gSetPath));
    EXPECT_EQ(QFileInfo(gSetPath).size(), 0);
    // The length is given because the text starts with a zero byte: 1 + 8 + 2 = 11. Text ends at
    // that byte, so nothing is left to read and the result is the same as for an empty file.
    writeFile(QByteArray("\0Name = X\r\n", 11));
    EXPECT_FALSE(modFileIO::ReadOptionsFile());
    EXPECT_EQ(gProgramOptions->NameName, "");
    EXPECT_EQ(gProgramOptions->FrmWidth, 2160);
    EXPECT_EQ(gProgramOptions->ListeningPort(), "1420");
}

TEST_F(OptionsFileTest, UnreadableFileReturnsFalseAndChangesNothing)
{
    // The folder is missing too, so the file can't be created as it is in an existing folder.
    gSetPath = dir.filePath("no-such-folder/razozodi.set");
    EXPECT_FALSE(modFileIO::ReadOptionsFile());
    gSetPath = dir.path(); // a folder, not a file
    EXPECT_FALSE(modFileIO::ReadOptionsFile());
    EXPECT_EQ(gProgramOptions->FontName, "MS Sans Serif");
}

TEST_F(OptionsFileTest, KeyMatchingIsExactButBlanksAroundAreFree)
{
    // Blanks and tabs around key and value are dropped, but case and inner blanks of the key
    // count. A value may be True in any case or a number, and any non-zero number is stored as
    // vbTrue, so 7 doesn't stay 7. In the last three rows the value doesn't convert or there is no
    // equals sign, and the option keeps False.
    struct Case {
        QByteArray line;
        VBBool bold;
    } cases[] = {
        {"Font Bold=True\r\n", vbTrue},         {"Font Bold = -1\r\n", vbTrue},
        {"   Font Bold = True   \r\n", vbTrue}, {"Font Bold\t= True\r\n", vbTrue},
        {"Font Bold = 7\r\n", vbTrue},          {"Font Bold = tRUE\r\n", vbTrue},
        {"font bold = True\r\n", vbFalse},      {"FontBold = True\r\n", vbFalse},
        {"Font  Bold = True\r\n", vbFalse},     {"Font Bold = yes\r\n", vbFalse},
        {"Font Bold = \r\n", vbFalse},          {"Font Bold True\r\n", vbFalse},
    };
    for (const auto& c : cases) {
        // Without this reset, True from one row would carry over into the rows that expect False.
        gProgramOptions->FontBoldOn = vbFalse;
        EXPECT_EQ(readOver(c.line).FontBoldOn, c.bold) << c.line.constData();
    }
}

TEST_F(OptionsFileTest, ValueKeepsEqualsSignsAfterTheFirst)
{
    EXPECT_EQ(readOver("Name = A = B\r\n").NameName, "A = B");
    // An empty value is valid for a text option and replaces the "A = B" left by the read above.
    // An empty number, as tested for Font Size below, keeps the old value.
    EXPECT_EQ(readOver("Name=\r\n").NameName, "");
}

TEST_F(OptionsFileTest, ValueThatDoesNotConvertKeepsTheOptionAndLaterLinesAreRead)
{
    // 2147483648 is one more than a qint32 can hold, so it counts as not convertible. The unknown
    // key is skipped, and Title comes last to show that none of the bad lines stops the reading.
    auto& o = readOver("Height = tall\r\nWidth = 3000\r\nText Color = 2147483648\r\n"
                       "Background Color = 255.5\r\nListening Port = port\r\n"
                       "Prompt For New Title = maybe\r\nFont Size = \r\nMystery Key = 5\r\n"
                       "Title = Boss\r\n");
    EXPECT_EQ(o.FrmHeight, 1440);
    EXPECT_EQ(o.FrmWidth, 3000);
    EXPECT_EQ(o.ForeColor, modInit::kDefaultForeColor);
    EXPECT_EQ(o.BackColor, 256); // a half rounds to the even neighbour
    EXPECT_EQ(o.ListeningPort(), "1420");
    EXPECT_EQ(o.TitleBarOn(), "False");
    EXPECT_EQ(o.FontSize, 8.25f);
    EXPECT_EQ(o.NameTitle, "Boss");
}

TEST_F(OptionsFileTest, NoRangeChecksOnReading)
{
    // 70000 is above the highest port number, 65535, and is still taken as it stands. 1420.5 lies
    // halfway and goes to the even neighbour 1420, where rounding up would give 1421.
    auto& o = readOver("Height = 0\r\nListening Port = 70000\r\nListening Port = 1420.5\r\n"
                       "Prompt For New Title = -1\r\n");
    EXPECT_EQ(o.FrmHeight, 0);
    EXPECT_EQ(o.ListeningPort(), "1420"); // the later line wins
    EXPECT_EQ(o.TitleBarOn(), "True");
    EXPECT_EQ(readOver("Listening Port = 70000\r\n").ListeningPort(), "70000");
}

TEST_F(OptionsFileTest, AnyLineEndAndAnyOrderReadAlike)
{
    // "\n\r" and the doubled line end put empty lines between the options, and these must be
    // skipped. The last option has no line end at all and must still be read.
    for (const char* sep : {"\r\n", "\n", "\r", "\n\r", "\r\n\r\n"}) {
        // Defaults again for each separator, so values from the last round can't hide a line that
        // wasn't read.
        modCopyObject::CopyOptions(*gDefaultProgramOptions, *gProgramOptions);
        const QByteArray s(sep);
        auto& o = readOver("Width = 100" + s + "Name = Zed" + s + "Toolbar = False");
        EXPECT_EQ(o.FrmWidth, 100) << sep;
        EXPECT_EQ(o.NameName, "Zed") << sep;
        EXPECT_EQ(o.ToolBarOn, vbFalse) << sep;
    }
}

TEST_F(OptionsFileTest, ZeroByteEndsTheText)
{
    // The 47 bytes run to the end of "After" and leave out the last line end. The length is needed
    // because the constructor would otherwise stop at the zero byte. Title keeps the part before
    // that byte, and Organization after it is never seen.
    auto& o = readOver(QByteArray("Name = Before\r\nTitle = T\0\r\nOrganization = After\r\n", 47));
    EXPECT_EQ(o.NameName, "Before");
    EXPECT_EQ(o.NameTitle, "T");
    EXPECT_EQ(o.Org, "");
}

// A line break typed into an option must not become an option line of its own.
TEST_F(OptionsFileTest, LineBreakInValueCannotStartAnotherLine)
{
    // CR and LF each become one blank on writing, so the pair after "Eve" leaves two blanks.
    gProgramOptions->NameName = "Eve\r\nListening Port = 25";
    gProgramOptions->Org = "Line\none\rtwo";
    ASSERT_TRUE(modFileIO::WriteOptionsFile());
    const QByteArray bytes = fileBytes();
    // 26 pairs with 26 of each character means that every CR and LF belongs to a line end and none
    // is left inside a value.
    EXPECT_EQ(bytes.count("\r\n"), 26);
    EXPECT_EQ(bytes.count('\r'), 26);
    EXPECT_EQ(bytes.count('\n'), 26);
    EXPECT_TRUE(bytes.startsWith("Name = Eve  Listening Port = 25\r\n"));

    modCopyObject::CopyOptions(*gDefaultProgramOptions, *gProgramOptions);
    ASSERT_TRUE(modFileIO::ReadOptionsFile());
    EXPECT_EQ(gProgramOptions->ListeningPort(), "1420");
    EXPECT_EQ(gProgramOptions->NameName, "Eve  Listening Port = 25");
    EXPECT_EQ(gProgramOptions->Org, "Line one two");
}

TEST_F(OptionsFileTest, RewriteReplacesTheWholeFile)
{
    // Longer than the options file, so old bytes would remain at the end if the write didn't
    // shorten the file.
    writeFile(QByteArray(5000, 'x'));
    ASSERT_TRUE(modFileIO::WriteOptionsFile());
    EXPECT_EQ(fileBytes(), kDefaultsFile);
}

TEST_F(OptionsFileTest, FailedWriteReportsFalseAndLeavesMemoryAlone)
{
    gSetPath = dir.filePath("no-such-folder/razozodi.set");
    gProgramOptions->NameName = "Kept";
    EXPECT_FALSE(modFileIO::WriteOptionsFile());
    EXPECT_EQ(gProgramOptions->NameName, "Kept");
    EXPECT_FALSE(QFile::exists(gSetPath));
}

TEST(TextFile, UnstorableFindsTheFirstCharacterAboveLatin1)
{
    // An empty result means that all characters can be stored; U+00FF is the last one that can.
    // When several can't, the first is returned: the euro sign, not the Cyrillic letter after it.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("plain@x.org"), QString()},
        {QStringLiteral("Jos\u00e9 M\u00fcller \u00ff"), QString()},
        {QString(), QString()},
        {QStringLiteral("ivan (\u0418\u0432\u0430\u043d)"), QStringLiteral("\u0418")},
        {QStringLiteral("a\u00e9\u20ac\u0416"), QStringLiteral("\u20ac")},
        // a character outside the first plane is named whole, not by half
        {QString::fromUtf8("pin \xf0\x9f\x93\x8e"), QString::fromUtf8("\xf0\x9f\x93\x8e")},
    };
    for (const auto& [text, first] : cases)
        EXPECT_EQ(modTextFile::unstorable(text).toStdString(), first.toStdString())
            << text.toStdString();
}

TEST(TextFile, SplitLinesTakesEveryLineEnd)
{
    // A line end closes a line and doesn't open another, so "a\r\n" is one line and "\n\n" is two
    // empty ones. A tab becomes a blank, and a zero byte ends the text, so "c" and "d" are
    // dropped. Bytes above 7F are read as Latin-1.
    struct Case {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"\n\n", {"", ""}},
        {"a\tb", {"a b"}},
        {QByteArray("a\r\nb\0c\r\nd", 9), {"a", "b"}},
        {"\xE9\xFF", {QString::fromUtf8("éÿ")}},
    };
    // Failing input is shown in hex because line ends and zero bytes wouldn't be readable.
    for (const auto& c : cases)
        EXPECT_EQ(modTextFile::splitLines(c.bytes), c.lines) << c.bytes.toHex().constData();
}

TEST(TextFile, WriteLinesEndsEachWithCrLfAndKeepsLinesSingle)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("misc.set");
    // A line break inside an entry becomes a blank and a zero character is dropped, so four
    // entries stay four lines when read back. The empty entry keeps its place as an empty line.
    ASSERT_TRUE(modTextFile::writeLines(path, {"one;two", "", "x\ny", QString(1, QChar(0)) + "z"}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("one;two\r\n\r\nx y\r\nz\r\n"));
    QStringList lines;
    ASSERT_TRUE(modTextFile::readLines(path, lines));
    EXPECT_EQ(lines, (QStringList{"one;two", "", "x y", "z"}));
}

TEST(TextFile, MissingFileReadsEmptyAndIsCreatedOnlyWhenAsked)
{
    QTemporaryDir dir;
    // Starts filled to show that readLines clears the list even when there is no file.
    QStringList lines{"old"};
    const QString path = dir.filePath("host.txt");
    // A missing file counts as success here, unlike in ReadOptionsFile, which returns false for
    // it.
    EXPECT_TRUE(modTextFile::readLines(path, lines));
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(modTextFile::readLines(path, lines, true));
    EXPECT_TRUE(QFile::exists(path));
}
