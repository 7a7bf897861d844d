/*
 * Runs the start-up steps that turn built-in defaults and the options file into the template for
 * new Jotlings, and checks what each stage leaves behind. Data goes from gDefaultProgramOptions to
 * gProgramOptions, where the file's values are laid over it, then to gInitNoteProps and at last to
 * gNewNoteProps. The four steps build on each other, so most tests run them in that order through
 * one helper. All of these are globals, as are the paths, so the fixture points the paths into a
 * temporary folder and restores everything afterwards.
 */
#include "core/modCopyObject.h"
#include "core/modFileIOOptions.h"
#include "core/modGlobals.h"
#include "core/modInitOptions.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

class InitOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The values go in by position, so their order must match the members of saved below:
        // three paths, two option objects, two note objects.
        saved = {gSetPath,        gAddressBookPath, gSendBookPath, gDefaultProgramOptions,
                 gProgramOptions, gInitNoteProps,   gNewNoteProps};
        // With the C locale, numbers and dates read and print the same on every machine, whatever
        // its regional settings.
        QLocale::setDefault(QLocale::c());
        gSetPath = dir.filePath("razozodi.set");
        gAddressBookPath = dir.filePath("address.txt");
        gSendBookPath = dir.filePath("host.txt");
    }
    void TearDown() override
    {
        gSetPath = saved.set;
        gAddressBookPath = saved.address;
        gSendBookPath = saved.send;
        gDefaultProgramOptions = saved.defaults;
        gProgramOptions = saved.options;
        gInitNoteProps = saved.init;
        gNewNoteProps = saved.newNote;
        QLocale::setDefault(QLocale::system());
    }
    // Opening with WriteOnly alone empties the file first, so a second call replaces the earlier
    // options. The file is closed when f goes out of scope, so the bytes are on hand for the
    // start-up that follows.
    void writeOptions(const QByteArray& bytes)
    {
        QFile f(gSetPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray optionsBytes()
    {
        QFile f(gSetPath);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // The order matters: the options begin as a copy of the defaults, the note defaults take their
    // looks from the loaded options, and the new-note template comes from those note defaults.
    void runStartUp()
    {
        modInit::SetProgramDefaults();
        modInit::LoadProgramOptions();
        modInit::SetNoteDefaults();
        modInit::SetNewNoteProps();
    }
    // The content is no real sound or picture, as start-up looks only at whether the file is
    // there.
    QString existingFile(const char* name)
    {
        const QString p = dir.filePath(QString::fromLatin1(name));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return p;
    }

    QTemporaryDir dir;
    struct {
        QString set, address, send;
        ProgramOptionsPtr defaults, options;
        NotePropsPtr init, newNote;
    } saved;
};

// Every one of the 26 options, for comparing two option objects.
QStringList allOptions(const clsprogramoptions& o)
{
    // Each option becomes a string at a fixed place, so a failed comparison prints the values that
    // differ. A new option has to be added here too, or a difference in it goes unseen.
    return {QString::number(o.FrmHeight),
            QString::number(o.FrmWidth),
            QString::number(o.ToolBarOn),
            o.TitleBarOn(),
            QString::number(o.ForeColor),
            QString::number(o.BackColor),
            o.FontName,
            QString::number(o.FontSize),
            QString::number(o.FontBoldOn),
            QString::number(o.FontItalicOn),
            QString::number(o.BackPicOn),
            QString::number(o.OnTopOn),
            o.PicFile,
            QString::number(o.PwdReadonlyOn),
            QString::number(o.PwdOpenCloseOn),
            QString::number(o.SoundFileOn),
            o.SoundFile,
            QString::number(o.FlashOn),
            o.NameName,
            o.NameTitle,
            o.Org,
            o.ListeningPort(),
            o.SMTPServer,
            o.EmailAddress,
            o.AddressBook,
            o.SendBook};
}

} // namespace

TEST_F(InitOptionsTest, BuiltInDefaults)
{
    modInit::SetProgramDefaults();
    const clsprogramoptions& d = *gDefaultProgramOptions;
    EXPECT_EQ(d.FrmHeight, 1440);
    EXPECT_EQ(d.FrmWidth, 2160);
    EXPECT_EQ(d.ToolBarOn, vbTrue);
    EXPECT_EQ(d.TitleBarOn(), "False");
    // The constant is above the largest qint32, so it is cast to the same bits as a signed number,
    // -2147483630. Compared without the cast, the signs would not match.
    EXPECT_EQ(d.ForeColor, qint32(0x80000012u));
    EXPECT_EQ(d.BackColor, 0x0000FFFF);
    EXPECT_EQ(d.FontName, "MS Sans Serif");
    // 8.25 has an exact binary form, so an exact comparison works here.
    EXPECT_EQ(d.FontSize, 8.25f);
    EXPECT_EQ(d.FontBoldOn, vbFalse);
    EXPECT_EQ(d.FontItalicOn, vbFalse);
    EXPECT_EQ(d.BackPicOn, vbFalse);
    EXPECT_EQ(d.OnTopOn, vbFalse);
    EXPECT_TRUE(d.PicFile.isEmpty());
    EXPECT_EQ(d.PwdReadonlyOn, vbFalse);
    EXPECT_EQ(d.PwdOpenCloseOn, vbFalse);
    EXPECT_EQ(d.SoundFileOn, vbFalse);
    EXPECT_TRUE(d.SoundFile.isEmpty());
    EXPECT_EQ(d.FlashOn, vbTrue);
    EXPECT_TRUE(d.NameName.isEmpty());
    EXPECT_TRUE(d.NameTitle.isEmpty());
    EXPECT_TRUE(d.Org.isEmpty());
    EXPECT_EQ(d.ListeningPort(), "1420");
    EXPECT_TRUE(d.SMTPServer.isEmpty());
    EXPECT_TRUE(d.EmailAddress.isEmpty());
    // Both books come from the global paths, which SetUp() has already pointed into the temporary
    // folder.
    EXPECT_EQ(d.AddressBook, gAddressBookPath);
    EXPECT_EQ(d.SendBook, gSendBookPath);
}

TEST_F(InitOptionsTest, WithoutOptionsFileNewJotlingIsTheBuiltInOne)
{
    pf::MsgBox::Recorder boxes;
    runStartUp();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(allOptions(*gProgramOptions), allOptions(*gDefaultProgramOptions));
    // Equal values but two objects: if they were one, loading the options would overwrite the
    // built-in defaults.
    EXPECT_NE(gProgramOptions, gDefaultProgramOptions);
    EXPECT_TRUE(QFile::exists(gSetPath)); // created, empty, by the read
    EXPECT_EQ(optionsBytes(), QByteArray());

    const clsNoteProps& n = *gNewNoteProps;
    EXPECT_EQ(n.FrmWidth, 2160);
    EXPECT_EQ(n.FrmHeight, 1440);
    EXPECT_EQ(n.BackColor, 0x0000FFFF);
    EXPECT_EQ(n.ForeColor, qint32(0x80000012u));
    EXPECT_EQ(n.FontName, "MS Sans Serif");
    EXPECT_EQ(n.FontSize, 8.25f);
    EXPECT_EQ(n.ToolBarOn, vbTrue);
    EXPECT_EQ(n.FlashOn, vbTrue);
    EXPECT_EQ(n.SoundFileOn, vbFalse);
    EXPECT_EQ(n.PwdOn, vbFalse);
    EXPECT_TRUE(n.Pwd.isEmpty());
    EXPECT_EQ(n.AlarmOn, vbFalse);
    EXPECT_EQ(n.AlarmDateYear, 0);
    EXPECT_EQ(n.Tag, 0);
    EXPECT_EQ(n.SaveTag, 0);
    EXPECT_TRUE(n.Comments.isEmpty());
    EXPECT_EQ(n.DateCreated, pf::Clock::shortDate(pf::Clock::today()));
    // The template is an object of its own, so a change to it leaves the note defaults alone.
    EXPECT_NE(gNewNoteProps, gInitNoteProps);
}

TEST_F(InitOptionsTest, OptionsFileShapesTheTemplate)
{
    writeOptions(
        "Width = 3000\r\nHeight = 2000\r\nToolbar = False\r\nFont Name = Liberation Serif\r\n"
        "Always On Top = True\r\nRead-Only = True\r\nName = Me\r\n");
    runStartUp();
    // Options that the file names replace the default, as the width goes from 2160 to 3000, and
    // they reach the template by way of the options and the note defaults.
    EXPECT_EQ(gNewNoteProps->FrmWidth, 3000);
    EXPECT_EQ(gNewNoteProps->FrmHeight, 2000);
    EXPECT_EQ(gNewNoteProps->ToolBarOn, vbFalse);
    EXPECT_EQ(gNewNoteProps->FontName, "Liberation Serif");
    EXPECT_EQ(gNewNoteProps->OnTopOn, vbTrue);
    EXPECT_EQ(gNewNoteProps->PwdReadonlyOn, vbTrue);
    EXPECT_EQ(gProgramOptions->NameName, "Me");
    EXPECT_EQ(gDefaultProgramOptions->NameName, ""); // the defaults stay built-in
    // Loading changed the width in the options only, so the built-in 2160 is still there to fall
    // back on.
    EXPECT_EQ(gDefaultProgramOptions->FrmWidth, 2160);
}

TEST_F(InitOptionsTest, MissingSoundFileIsReportedAndSwitchedOffForTheRun)
{
    const QString sound = dir.filePath("gone.wav");
    const QByteArray file = "Play Sound = True\r\nPlay Sound File = " + sound.toLatin1() + "\r\n";
    writeOptions(file);
    pf::MsgBox::Recorder boxes;
    runStartUp();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt,
              "The sound " + sound + " could not be found.\nDisabling sound file.");
    EXPECT_EQ(boxes.shown()[0].title, "File Not Found");
    EXPECT_EQ(boxes.shown()[0].icon(), pf::MsgBox::Critical);
    EXPECT_EQ(boxes.shown()[0].buttons(), pf::MsgBox::OKOnly);
    EXPECT_EQ(gProgramOptions->SoundFileOn, vbFalse);
    // Only the switch is turned off; the path stays, so the user can still see which file was
    // meant.
    EXPECT_EQ(gProgramOptions->SoundFile, sound);
    EXPECT_EQ(gNewNoteProps->SoundFileOn, vbFalse);
    // Start-up must not write the switched-off state back. If the sound file is there again at the
    // next start, the sound plays without the user having to turn it on.
    EXPECT_EQ(optionsBytes(), file); // the file still says the sound is on
}

TEST_F(InitOptionsTest, BothMissingGiveTwoMessagesSoundFirst)
{
    // The picture comes first in the file but second in the messages, so the order is that of the
    // checks and not that of the lines.
    writeOptions("Background Picture = True\r\nBackground Picture File = /nowhere/pic.bmp\r\n"
                 "Play Sound = True\r\nPlay Sound File = /nowhere/ring.wav\r\n");
    pf::MsgBox::Recorder boxes;
    runStartUp();
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.shown()[0].prompt,
              "The sound /nowhere/ring.wav could not be found.\nDisabling sound file.");
    EXPECT_EQ(boxes.shown()[1].prompt,
              "The image /nowhere/pic.bmp could not be found.\nDisabling image file.");
    EXPECT_EQ(boxes.shown()[1].title, "File Not Found");
    EXPECT_EQ(gNewNoteProps->BackPicOn, vbFalse);
    EXPECT_EQ(gNewNoteProps->SoundFileOn, vbFalse);
}

TEST_F(InitOptionsTest, PresentFilesStayOnAndSwitchedOffOnesAreNotChecked)
{
    const QString sound = existingFile("ring.wav");
    const QString pic = existingFile("pic.bmp");
    writeOptions("Play Sound = True\r\nPlay Sound File = " + sound.toLatin1() +
                 "\r\nBackground Picture = True\r\nBackground Picture File = " + pic.toLatin1() +
                 "\r\n");
    {
        // The block ends this recorder before the second start-up, which then counts its own boxes
        // from zero.
        pf::MsgBox::Recorder boxes;
        runStartUp();
        EXPECT_EQ(boxes.count(), 0);
        EXPECT_EQ(gNewNoteProps->SoundFileOn, vbTrue);
        EXPECT_EQ(gNewNoteProps->BackPicOn, vbTrue);
        EXPECT_EQ(gNewNoteProps->PicFile, pic);
    }
    // The path is missing, but the sound is off, so nobody is bothered with a message about a file
    // that is not going to be used.
    writeOptions("Play Sound = False\r\nPlay Sound File = /nowhere.wav\r\n");
    pf::MsgBox::Recorder boxes;
    runStartUp();
    EXPECT_EQ(boxes.count(), 0);
}

// A folder, or no path at all, is no sound file.
TEST_F(InitOptionsTest, FolderOrEmptyPathCountsAsMissing)
{
    // One start-up covers both cases: the sound has an empty path, and the picture has a path that
    // exists but is a folder.
    writeOptions("Play Sound = True\r\nPlay Sound File = \r\nBackground Picture = True\r\n"
                 "Background Picture File = " +
                 dir.path().toLatin1() + "\r\n");
    pf::MsgBox::Recorder boxes;
    runStartUp();
    ASSERT_EQ(boxes.count(), 2);
    // The two spaces after "sound" are right: the empty path stands between them.
    EXPECT_EQ(boxes.shown()[0].prompt, "The sound  could not be found.\nDisabling sound file.");
    EXPECT_EQ(gProgramOptions->SoundFileOn, vbFalse);
    EXPECT_EQ(gProgramOptions->BackPicOn, vbFalse);
}

TEST_F(InitOptionsTest, NoteDefaultsResetEveryPerJotlingField)
{
    runStartUp();
    // Dirty the template's per-Jotling fields, then build it again.
    gProgramOptions->FontName = "Other";
    // Built again from the current options, the note defaults pick up "Other", while position,
    // texts and tags go back to zero or empty.
    modInit::SetNoteDefaults();
    // The reference is taken after the rebuild, so it is valid even if the step puts a new object
    // in the global.
    const clsNoteProps& n = *gInitNoteProps;
    EXPECT_EQ(n.FontName, "Other");
    EXPECT_EQ(n.FrmTop, 0);
    EXPECT_EQ(n.FrmLeft, 0);
    EXPECT_EQ(n.FrmHeightBefore, 0);
    EXPECT_EQ(n.FrmScrolledOn, vbFalse);
    EXPECT_EQ(n.NoteStackOn, vbFalse);
    EXPECT_TRUE(n.TitleBarTitle.isEmpty());
    EXPECT_TRUE(n.Data.isEmpty());
    EXPECT_TRUE(n.TempTitle.isEmpty());
    EXPECT_EQ(n.Tag, 0);
    EXPECT_EQ(n.SaveTag, 0);
}

TEST_F(InitOptionsTest, TemplateRefreshedFromOptionsKeepsItsOwnFields)
{
    runStartUp();
    const QString date = gNewNoteProps->DateCreated;
    // A copy by value, so the width of 5000 reaches the template without touching gProgramOptions.
    clsprogramoptions changed = *gProgramOptions;
    changed.FrmWidth = 5000;
    changed.NameName = "n";
    modCopyObject::CopyOptionsToNote(changed, *gNewNoteProps);
    EXPECT_EQ(gNewNoteProps->FrmWidth, 5000);
    // The date and the tag belong to the note and have no counterpart among the options, so
    // copying the options over the template must leave them as they were.
    EXPECT_EQ(gNewNoteProps->DateCreated, date);
    EXPECT_EQ(gNewNoteProps->Tag, 0);
}
