// What the options dialog's controls, choosers, Defaults, OK and the result
// call do with the working copy and the program's options.
#include "test_options_fixture.h"

#include "core/modFileIOOptions.h"
#include "support/full_disk.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace
{
// Every option with a value other than the built-in one.
void fillNonDefault(clsprogramoptions& o)
{
    // In twips this is 2 by 3 inches, within the range that OK accepts, and unlike the built-in 1
    // by 1.5 inches. Every value here has to differ from its default, or a Defaults click that
    // missed the option would go unnoticed.
    o.FrmHeight = 2880;
    o.FrmWidth = 4320;
    o.ToolBarOn = vbFalse;
    o.ForeColor = 0x000000FF;
    o.BackColor = 0x00FF0000;
    o.FontName = QStringLiteral("Liberation Mono");
    o.FontSize = 14;
    o.FontBoldOn = vbTrue;
    o.FontItalicOn = vbTrue;
    o.BackPicOn = vbFalse;
    o.OnTopOn = vbTrue;
    o.PicFile = QStringLiteral("/p/back.gif");
    o.PwdReadonlyOn = vbTrue;
    o.PwdOpenCloseOn = vbTrue;
    o.SoundFileOn = vbFalse;
    o.SoundFile = QStringLiteral("/s/ring.wav");
    o.FlashOn = vbFalse;
    o.NameName = QStringLiteral("Ada");
    o.NameTitle = QStringLiteral("Countess");
    o.Org = QStringLiteral("Engines");
    o.SMTPServer = QStringLiteral("smtp.example.org");
    o.EmailAddress = QStringLiteral("ada@example.org");
    o.AddressBook = QStringLiteral("/b/a.txt");
    o.SendBook = QStringLiteral("/b/h.txt");
    // The title prompt and the port are set through methods and held as text, so the prompt takes
    // the word "True" where the other switches take vbTrue.
    o.setTitleBarOn(QStringLiteral("True"));
    o.setListeningPort(QStringLiteral("2020"));
}

// All 26 options, as text, for comparing two option sets whole.
QStringList asText(const clsprogramoptions& o)
{
    // The order is fixed, so two lists are equal only if each option matches its counterpart.
    // QString::number() gives a floating-point value six significant digits, so a size that lost a
    // trace on its way through a text box, such as 999.9999 against 1000, still counts as equal.
    return {QString::number(o.FrmHeight),
            QString::number(o.FrmWidth),
            QString::number(o.ToolBarOn),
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
            o.SMTPServer,
            o.EmailAddress,
            o.AddressBook,
            o.SendBook,
            o.TitleBarOn(),
            o.ListeningPort()};
}
} // namespace

TEST_F(OptionsTest, TextBoxesWriteTheirWholeText)
{
    frmOptions* d = load();
    // The outer spaces are there to show that the text is stored as typed and not trimmed.
    d->txtName->setText(QStringLiteral("  Name  "));
    d->txtNameTitle->setText(QStringLiteral("Title"));
    d->txtOrg->setText(QStringLiteral("Org"));
    d->txtEmailAddress->setText(QStringLiteral("a@b.c"));
    d->txtSmtpServer->setText(QStringLiteral("mail"));
    const clsprogramoptions& w = d->workingCopy();
    EXPECT_EQ(w.NameName, "  Name  ");
    EXPECT_EQ(w.NameTitle, "Title");
    EXPECT_EQ(w.Org, "Org");
    EXPECT_EQ(w.EmailAddress, "a@b.c");
    EXPECT_EQ(w.SMTPServer, "mail");
    // Typing reaches the working copy only. The program's options stay as they were until OK has
    // been pressed and OptionsResult() is called.
    EXPECT_TRUE(gProgramOptions->NameName.isEmpty());
}

TEST_F(OptionsTest, SizeTextsStoreTwipsOrKeepTheLastGoodValue)
{
    // The order of the rows matters, since a refused text keeps the value of the row before. "2.5"
    // gives 2.5 * 1440 = 3600, which the next four rows keep; "0.49" gives 705.6, kept through
    // "1e40", which is beyond a float, and through "nan" and "inf". Outer spaces are allowed. "-1"
    // is stored as -1440, because the range is not tested until OK.
    const struct {
        const char* text;
        float twips;
    } cases[] = {
        {"2.5", 3600},   {"abc", 3600},   {"", 3600},       {"-", 3600},
        {".", 3600},     {"1", 1440},     {"0.49", 705.6f}, {"1e40", 705.6f},
        {"nan", 705.6f}, {"inf", 705.6f}, {" 3 ", 4320},    {"-1", -1440},
    };
    // Loaded once, outside the loop: a fresh dialog for each row would lose the last good value
    // that the refused texts fall back on.
    frmOptions* d = load();
    for (const auto& c : cases) {
        d->txtSizeHeight->setText(QString::fromLatin1(c.text));
        d->txtSizeWidth->setText(QString::fromLatin1(c.text));
        EXPECT_FLOAT_EQ(d->workingCopy().FrmHeight, c.twips) << c.text;
        EXPECT_FLOAT_EQ(d->workingCopy().FrmWidth, c.twips) << c.text;
        EXPECT_EQ(d->txtSizeHeight->text(), c.text); // the box keeps the text as typed
    }
}

TEST_F(OptionsTest, PortTextsStoreAWholeNumberOrZero)
{
    // Unlike a size, a port that cannot be read becomes 0 and does not keep its former value. A
    // half goes to the even neighbour, so 14.5 gives 14 but 15.5 gives 16. Numbers no port can
    // have, such as 99999 or -1, are stored here and refused only by OK.
    const struct {
        const char* text;
        const char* stored;
    } cases[] = {
        {"1420", "1420"},   {"", "0"},    {"abc", "0"},       {"14.5", "14"}, {"15.5", "16"},
        {"99999", "99999"}, {"-1", "-1"}, {"-9999", "-9999"}, {"nan", "0"},   {" 80 ", "80"},
    };
    frmOptions* d = load();
    for (const auto& c : cases) {
        d->txtListeningPort->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(d->workingCopy().ListeningPort(), c.stored) << c.text;
    }
}

TEST_F(OptionsTest, CheckBoxesAndTheirLabelsSwitchTheirOptions)
{
    frmOptions* d = load();
    using Getter = std::function<bool(const clsprogramoptions&)>;
    // Each row ties a check box to the handler of its label and to a test of its option. The
    // getter hides that the title prompt is text while the others are VBBool, so one loop can
    // treat all eight alike.
    const struct {
        QCheckBox* box;
        void (frmOptions::*labelClick)();
        Getter on;
    } cases[] = {
        {d->chkOnTop, &frmOptions::lblOnTop_Click, [](auto& o) { return o.OnTopOn == vbTrue; }},
        {d->chkToolbar, &frmOptions::lblToolbar_Click,
         [](auto& o) { return o.ToolBarOn == vbTrue; }},
        {d->chkTitle, &frmOptions::lblTitle_Click,
         [](auto& o) { return o.TitleBarOn() == QLatin1String("True"); }},
        {d->chkBackPic, &frmOptions::lblBackPic_Click,
         [](auto& o) { return o.BackPicOn == vbTrue; }},
        {d->chkSoundFile, &frmOptions::lblSoundFile_Click,
         [](auto& o) { return o.SoundFileOn == vbTrue; }},
        {d->chkFlash, &frmOptions::lblFlash_Click, [](auto& o) { return o.FlashOn == vbTrue; }},
        {d->chkPwd1, &frmOptions::lblPwd1_Click,
         [](auto& o) { return o.PwdOpenCloseOn == vbTrue; }},
        {d->chkPwd2, &frmOptions::lblPwd2_Click, [](auto& o) { return o.PwdReadonlyOn == vbTrue; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        // The options do not all start in the same state, so the checks below compare with the
        // value found here instead of expecting on or off.
        const bool before = c.on(d->workingCopy());
        EXPECT_EQ(frmOptions::checkValue(c.box), before ? 1 : 0);
        (d->*c.labelClick)();
        EXPECT_EQ(frmOptions::checkValue(c.box), before ? 0 : 1);
        EXPECT_EQ(c.on(d->workingCopy()), !before);
        // A click on the label moves the focus to its box even though the dialog is not shown,
        // which a page switch would not do.
        EXPECT_EQ(d->focusWidget(), c.box);
        // A click on the box itself toggles back.
        c.box->click();
        EXPECT_EQ(c.on(d->workingCopy()), before);
        // A grey box stays grey and its option stays.
        c.box->setCheckState(Qt::PartiallyChecked);
        (d->*c.labelClick)();
        // checkValue() is 2 for a partially checked box, beside 0 for off and 1 for on. The label
        // click must not turn this third state into either of the others.
        EXPECT_EQ(frmOptions::checkValue(c.box), 2);
        EXPECT_EQ(c.on(d->workingCopy()), before);
    }
    // The title prompt is kept as the text form of a Boolean.
    EXPECT_EQ(d->workingCopy().TitleBarOn(), "False");
}

TEST_F(OptionsTest, ColourChooserTakesTheChosenOrThePresetColour)
{
    gProgramOptions->ForeColor = 0x00112233;
    frmOptions* d = load();
    // A start value unlike the expected preset, so the check fails if the chooser never calls the
    // hook.
    qint32 preset = -1;
    // The hook stands in for the user. It is handed the preset colour by reference, and what it
    // leaves there is the choice; leaving it alone, as the second hook does, counts as a cancel.
    pf::CommonDialog::setColorHook([&](qint32& c) {
        preset = c;
        c = 0x00ABCDEF;
    });
    d->cmdForeColor_Click();
    EXPECT_EQ(preset, 0x00112233);
    EXPECT_EQ(d->workingCopy().ForeColor, 0x00ABCDEF);
    EXPECT_EQ(frmOptions::swatchColor(d->cmdForeColor), 0x00ABCDEF);

    pf::CommonDialog::setColorHook([&](qint32&) {}); // cancelled
    const qint32 back = d->workingCopy().BackColor;
    // Goes through the button itself, where the first half called the handler, so the link between
    // the two is covered as well.
    d->cmdBackColor->click();
    EXPECT_EQ(d->workingCopy().BackColor, back);
    EXPECT_EQ(frmOptions::swatchColor(d->cmdBackColor), back);
    EXPECT_EQ(gProgramOptions->ForeColor, 0x00112233);
}

TEST_F(OptionsTest, FontChooserUntouchedOkKeepsTheStoredSizeWithItsFraction)
{
    gProgramOptions->FontName = QStringLiteral("MS Sans Serif");
    gProgramOptions->FontSize = 8.25f;
    frmOptions* d = load();
    // Sets accepted and nothing else, as when the user presses OK without touching the font. The
    // size must then come from the stored 8.25 and not from the whole number that the label shows.
    pf::CommonDialog::setFontHook([](pf::CommonDialog::Font& f) { f.accepted = true; });
    d->cmdFont_Click();
    EXPECT_FLOAT_EQ(d->workingCopy().FontSize, 8.25f);
    EXPECT_EQ(d->workingCopy().FontName, "MS Sans Serif");
    EXPECT_EQ(d->lblFontSize->text(), "8");
    // A size chosen on OK is taken.
    pf::CommonDialog::setFontHook([](pf::CommonDialog::Font& f) {
        // 9 is not the size the chooser was opened with, so it counts as a choice and replaces
        // 8.25.
        f.fontSize = 9;
        f.accepted = true;
    });
    d->cmdFont_Click();
    EXPECT_FLOAT_EQ(d->workingCopy().FontSize, 9.0f);
}

TEST_F(OptionsTest, FontChooserIsPresetAndItsCancelRoundsTheSize)
{
    gProgramOptions->FontName = QStringLiteral("Liberation Sans");
    gProgramOptions->FontSize = 10.5f;
    gProgramOptions->FontBoldOn = vbFalse;
    gProgramOptions->FontItalicOn = vbTrue;
    frmOptions* d = load();
    pf::CommonDialog::Font seen;
    // Notes what the chooser was opened with and changes nothing, not even accepted, which is how
    // a cancel looks.
    pf::CommonDialog::setFontHook([&](pf::CommonDialog::Font& f) { seen = f; });
    d->cmdFont_Click();
    EXPECT_EQ(seen.fontName, "Liberation Sans");
    EXPECT_FLOAT_EQ(seen.fontSize, 10.0f);
    EXPECT_FALSE(seen.fontBold);
    EXPECT_TRUE(seen.fontItalic);
    EXPECT_EQ(seen.flags, 1);
    // The chooser is preset with the rounded size, and after a cancel that size goes back into the
    // working copy: 10.5 became 10. Only an accepted chooser keeps the fraction, as the test
    // before shows.
    EXPECT_FLOAT_EQ(d->workingCopy().FontSize, 10.0f);
    EXPECT_EQ(d->workingCopy().FontName, "Liberation Sans");
    EXPECT_EQ(d->workingCopy().FontItalicOn, vbTrue);

    // This hook leaves accepted alone, yet the changed values are stored: a change to the preset
    // font is enough for it to be taken.
    pf::CommonDialog::setFontHook([&](pf::CommonDialog::Font& f) {
        f.fontName = QStringLiteral("Liberation Serif");
        f.fontSize = 13.5f;
        f.fontBold = true;
        f.fontItalic = false;
    });
    d->cmdFont->click();
    const clsprogramoptions& w = d->workingCopy();
    EXPECT_EQ(w.FontName, "Liberation Serif");
    EXPECT_FLOAT_EQ(w.FontSize, 13.5f); // stored as chosen, not rounded
    EXPECT_EQ(w.FontBoldOn, vbTrue);
    EXPECT_EQ(w.FontItalicOn, vbFalse);
    EXPECT_EQ(d->lblFontName->text(), "Liberation Serif");
    // The label rounds a half down here too, so 13.5 shows as 13 while the working copy keeps the
    // fraction.
    EXPECT_EQ(d->lblFontSize->text(), "13");
    EXPECT_EQ(d->lblFontStyle->text(), "Bold");
}

TEST_F(OptionsTest, FileChoosersTestTheTypeOfSoundsAndPictures)
{
    gProgramOptions->SoundFile = QStringLiteral("/s/old.wav");
    gProgramOptions->PicFile = QStringLiteral("/p/old.gif");
    frmOptions* d = load();
    // One loop serves the four choosers through pointers to members: click is the handler to run
    // and option the path it must set. The rows share one dialog, so a path taken in one row is
    // the preset of the next: "SoundTaken" opens with /s/RING.WAV.
    const struct {
        const char* name;
        void (frmOptions::*click)();
        QPushButton* button;
        QString clsprogramoptions::*option;
        const char* title;
        const char* filterStart;
        const char* chosen;
        const char* refusal; // nullptr: taken
    } cases[] = {
        {"SoundRefused", &frmOptions::cmdSoundFile_Click, d->cmdSoundFile,
         &clsprogramoptions::SoundFile, "Open Sound File", "WAV Files (*.wav)|*.wav|",
         "/s/ring.mp3", "Invalid sound file."},
        {"SoundInAnyCaseTaken", &frmOptions::cmdSoundFile_Click, d->cmdSoundFile,
         &clsprogramoptions::SoundFile, "Open Sound File", "WAV", "/s/RING.WAV", nullptr},
        {"SoundTaken", &frmOptions::cmdSoundFile_Click, d->cmdSoundFile,
         &clsprogramoptions::SoundFile, "Open Sound File", "WAV", "/s/new.wav", nullptr},
        {"PictureRefused", &frmOptions::cmdPicFile_Click, d->cmdPicFile,
         &clsprogramoptions::PicFile, "Open Picture File", "All picture files|*.bmp;*.dib;",
         "/p/photo.png", "Invalid image file."},
        {"PictureTaken", &frmOptions::cmdPicFile_Click, d->cmdPicFile, &clsprogramoptions::PicFile,
         "Open Picture File", "All picture", "/p/new.jpg", nullptr},
        {"AddressBookAnyName", &frmOptions::cmdAddressBook_Click, d->cmdAddressBook,
         &clsprogramoptions::AddressBook, "Open Address Book", "Text files (*.txt)|*.txt|",
         "/b/people.dat", nullptr},
        {"SendBookAnyName", &frmOptions::cmdSendBook_Click, d->cmdSendBook,
         &clsprogramoptions::SendBook, "Open Send Book", "Text files", "/b/hosts", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the record of message boxes, so the counts below belong to this row alone.
        boxes.clear();
        // A copy, taken before the click: workingCopy() refers to the live options, which the
        // handler may change.
        const QString before = (d->workingCopy()).*c.option;
        const QString captionBefore = frmOptions::caption(c.button);
        pf::CommonDialog::OpenFile seen;
        pf::CommonDialog::setOpenHook([&](pf::CommonDialog::OpenFile& r) {
            // Copied before the name is replaced, so seen.fileName holds the path the chooser was
            // opened with and not the one chosen.
            seen = r;
            r.fileName = QString::fromLatin1(c.chosen);
        });
        (d->*c.click)();
        EXPECT_EQ(seen.dialogTitle, c.title);
        EXPECT_TRUE(seen.filter.startsWith(QLatin1String(c.filterStart)))
            << seen.filter.toStdString();
        EXPECT_EQ(seen.filterIndex, 1);
        EXPECT_EQ(seen.fileName, before);
        EXPECT_EQ(seen.flags, 201800);
        // The ending is tested for sounds and pictures only. Any name will do for the two books,
        // even "/b/hosts" without an ending. A refusal shows one box and must leave both the path
        // and the caption as they were.
        if (c.refusal) {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.shown()[0].prompt, c.refusal);
            EXPECT_EQ(boxes.shown()[0].title, "Error");
            EXPECT_EQ(boxes.shown()[0].icon(), pf::MsgBox::Critical);
            EXPECT_EQ((d->workingCopy()).*c.option, before);
            EXPECT_EQ(frmOptions::caption(c.button), captionBefore);
        } else {
            EXPECT_EQ(boxes.count(), 0);
            EXPECT_EQ((d->workingCopy()).*c.option, c.chosen);
            // The chosen paths are short enough to fit their buttons, so the caption is the whole
            // path without dots.
            EXPECT_EQ(frmOptions::caption(c.button), c.chosen);
        }
    }
}

TEST_F(OptionsTest, ACancelledOrEmptiedChooserKeepsOrClearsThePath)
{
    gProgramOptions->PicFile = QStringLiteral("/p/old.gif");
    frmOptions* d = load();
    pf::CommonDialog::setOpenHook([](pf::CommonDialog::OpenFile&) {}); // cancelled
    d->cmdPicFile_Click();
    EXPECT_EQ(d->workingCopy().PicFile, "/p/old.gif");
    EXPECT_EQ(frmOptions::caption(d->cmdPicFile), "/p/old.gif");
    // An emptied name is a choice, unlike the untouched request above: it clears the path. It has
    // no picture ending, yet the type test must not refuse it, hence the check that no box was
    // shown.
    pf::CommonDialog::setOpenHook([](pf::CommonDialog::OpenFile& r) { r.fileName.clear(); });
    d->cmdPicFile_Click();
    EXPECT_EQ(d->workingCopy().PicFile, "");
    EXPECT_EQ(frmOptions::caption(d->cmdPicFile), "Choose file");
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(OptionsTest, DefaultsRefillEveryControlButStoreNothing)
{
    fillNonDefault(*gProgramOptions);
    // Taken as text before the dialog is used, so later changes to the options cannot alter what
    // they are compared with.
    const QStringList before = asText(*gProgramOptions);
    frmOptions* d = load();
    // Any page but General will do here; it shows that Defaults refills the controls without going
    // back to the first page.
    d->selectTab(3);
    d->cmdDefaults_Click();
    EXPECT_EQ(d->selectedTab(), 3);
    // Compares the whole option set, so each option must be refilled, including those whose
    // controls are not looked at below.
    EXPECT_EQ(asText(d->workingCopy()), asText(*gDefaultProgramOptions));
    EXPECT_EQ(d->txtName->text(), "");
    EXPECT_EQ(d->txtListeningPort->text(), "1420");
    EXPECT_EQ(d->txtSizeHeight->text(), "1");
    EXPECT_EQ(d->txtSizeWidth->text(), "1.5");
    EXPECT_EQ(frmOptions::checkValue(d->chkToolbar), 1);
    EXPECT_EQ(frmOptions::checkValue(d->chkFlash), 1);
    EXPECT_EQ(frmOptions::checkValue(d->chkOnTop), 0);
    EXPECT_EQ(frmOptions::caption(d->cmdAddressBook), gAddressBookPath.isEmpty()
                                                          ? QStringLiteral("Choose file")
                                                          : frmOptions::caption(d->cmdAddressBook));
    EXPECT_EQ(asText(*gProgramOptions), before);

    d->cmdCancel_Click();
    // After Cancel the result call must do nothing: the options keep their values and no file is
    // written, although the working copy still holds the defaults.
    d->OptionsResult(*gProgramOptions);
    EXPECT_EQ(asText(*gProgramOptions), before);
    EXPECT_FALSE(QFile::exists(gSetPath));
}

TEST_F(OptionsTest, DefaultsThenOkStoresTheBuiltInOptionsAndWritesTheFile)
{
    fillNonDefault(*gProgramOptions);
    frmOptions* d = load();
    d->cmdDefaults_Click();
    d->cmdOK_Click();
    ASSERT_TRUE(d->okPressed());
    d->OptionsResult(*gProgramOptions);
    EXPECT_EQ(asText(*gProgramOptions), asText(*gDefaultProgramOptions));
    ASSERT_TRUE(QFile::exists(gSetPath));

    // The file holds what was stored.
    const ProgramOptionsPtr stored = gProgramOptions;
    // A new object takes the place of the stored one, which the shared pointer above keeps alive.
    // It is filled with other values first, so an option missing from the file would keep its
    // wrong value and show up in the comparison.
    gProgramOptions = std::make_shared<clsprogramoptions>();
    fillNonDefault(*gProgramOptions);
    ASSERT_EQ(modFileIO::ReadOptionsFile(), vbTrue);
    EXPECT_EQ(asText(*gProgramOptions), asText(*stored));
}

TEST_F(OptionsTest, OkRefusesMissingFilesFirstPictureThenSound)
{
    frmOptions* d = load();
    runShown(d, [&](frmOptions* dlg) {
        // Both switches are turned on without a file, so two checks would fail at once. OK must
        // stop at the first, with a single box.
        dlg->lblBackPic_Click();
        dlg->lblSoundFile_Click();
        // Starts from a page that neither error belongs to, so the jump to the page of the failing
        // control can be seen.
        dlg->selectTab(4);
        dlg->cmdOK->click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.shown()[0].prompt, "You have selected to display a background picture.\n"
                                           "Please enter a valid picture file.");
        EXPECT_EQ(boxes.shown()[0].title, "Background Picture Error");
        EXPECT_EQ(boxes.shown()[0].icon(), pf::MsgBox::Critical);
        EXPECT_EQ(dlg->selectedTab(), 2);
        EXPECT_EQ(dlg->focusWidget(), dlg->cmdPicFile);
        EXPECT_TRUE(dlg->isVisible());

        // Supplies the picture only. The second OK then gets past that check and reaches the one
        // for the sound.
        pf::CommonDialog::setOpenHook(
            [](pf::CommonDialog::OpenFile& r) { r.fileName = QStringLiteral("/p/a.gif"); });
        dlg->cmdPicFile_Click();
        dlg->cmdOK_Click();
        ASSERT_EQ(boxes.count(), 2);
        EXPECT_EQ(boxes.shown()[1].prompt, "You have selected to play a sound for the alarm.\n"
                                           "Please enter a valid sound file.");
        EXPECT_EQ(boxes.shown()[1].title, "Alarm Sound Error");
        EXPECT_EQ(dlg->selectedTab(), 3);
        EXPECT_EQ(dlg->focusWidget(), dlg->cmdSoundFile);
        EXPECT_FALSE(dlg->okPressed());
        EXPECT_TRUE(dlg->isVisible());
    });
}

TEST_F(OptionsTest, OkTakesSizesFromHalfAnInchToFiveInches)
{
    // Both limits are themselves allowed: 0.5 and 5 inches are 720 and 7200 twips. Just outside
    // lie 0.49 with 705.6 and 5.01 with 7214.4. The limits hold for the height and the width
    // alike, so the rows swap the two.
    const struct {
        const char* height;
        const char* width;
        bool accepted;
    } cases[] = {
        {"0.5", "5", true}, {"5", "0.5", true}, {"0.49", "1", false}, {"1", "5.01", false},
        {"-1", "1", false}, {"1", "abc", true}, // letters keep the last good width
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.height) + " x " + c.width);
        boxes.clear();
        // Each row loads its own dialog, because a refused text keeps the last good value and a
        // shared dialog would carry that over from the row before.
        frmOptions* d = load();
        bool accepted = false;
        runShown(d, [&](frmOptions* dlg) {
            dlg->selectTab(2);
            dlg->txtSizeHeight->setText(QString::fromLatin1(c.height));
            dlg->txtSizeWidth->setText(QString::fromLatin1(c.width));
            dlg->cmdOK_Click();
            // An accepted OK hides the dialog and a refused one leaves it up, so this has to be
            // read inside the callback, before runShown() ends.
            accepted = !dlg->isVisible();
            if (!c.accepted) {
                EXPECT_EQ(dlg->selectedTab(), 1);
                // The focus goes to the first control of the General page and not to the size box
                // at fault.
                EXPECT_EQ(dlg->focusWidget(), dlg->txtName);
            }
        });
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(d->okPressed(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(boxes.count(), 0);
        } else {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.shown()[0].prompt,
                      "The default dimensions of a Jotling cannot be less than 0.5 inches or "
                      "greater than 5 inches.\nPlease enter valid dimensions.");
            EXPECT_EQ(boxes.shown()[0].title, "Jotling Dimensions Error");
        }
        frmOptions::unloadInstance();
        flushDeletes();
    }
}

TEST_F(OptionsTest, StoredSizesOutsideTheRangeOpenButBlockOkUntilMended)
{
    gProgramOptions->FrmHeight = 100; // a hand-edited options file
    frmOptions* d = load();
    // 100 twips are about 0.069 inches, shown as they are and not raised to the smallest size
    // allowed. The expected text is built with QLocale, so it has the decimal sign of the locale
    // in use.
    EXPECT_EQ(d->txtSizeHeight->text(), QLocale().toString(100.0f / 1440.0f, 'g', 7));
    d->cmdOK_Click();
    EXPECT_FALSE(d->okPressed());
    d->cmdCancel_Click();
    d->OptionsResult(*gProgramOptions);
    EXPECT_FLOAT_EQ(gProgramOptions->FrmHeight, 100.0f);
    // The same dialog is used on after the refusal and the Cancel, which shows that neither of
    // them stops a later OK once the size is right.
    d->txtSizeHeight->setText(QStringLiteral("1"));
    d->cmdOK_Click();
    EXPECT_TRUE(d->okPressed());
}

TEST_F(OptionsTest, OkRefusesAPortNoSocketCanHave)
{
    const struct {
        const char* port;
        bool accepted;
    } cases[] = {{"0", true},      {"65535", true},  {"1420", true},
                 {"65536", false}, {"99999", false}, {"-1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        boxes.clear();
        frmOptions* d = load();
        runShown(d, [&](frmOptions* dlg) {
            dlg->txtListeningPort->setText(QString::fromLatin1(c.port));
            dlg->cmdOK_Click();
            if (!c.accepted) {
                EXPECT_EQ(dlg->selectedTab(), 4);
                EXPECT_EQ(dlg->focusWidget(), dlg->txtListeningPort);
            }
        });
        EXPECT_EQ(d->okPressed(), c.accepted);
        EXPECT_EQ(boxes.count(), c.accepted ? 0 : 1);
        if (!c.accepted)
            EXPECT_EQ(boxes.shown()[0].title, "Listening Port Error");
        // Called for refused ports too, since it must leave the options alone unless OK was
        // accepted.
        d->OptionsResult(*gProgramOptions);
        EXPECT_EQ(gProgramOptions->ListeningPort(), c.accepted ? c.port : "1420");
        frmOptions::unloadInstance();
        flushDeletes();
    }
}

TEST_F(OptionsTest, ResultAppliesOnlyAfterOkAndRefreshesTheTemplate)
{
    // Data and Tag belong to the template for new notes and have no control in the dialog, so the
    // refresh must leave them alone. The height is set so that its change to 2880 can be seen.
    gNewNoteProps->Data = QStringLiteral("kept");
    gNewNoteProps->Tag = 7;
    gNewNoteProps->FrmHeight = 1440;
    frmOptions* d = load();
    d->txtSizeHeight->setText(QStringLiteral("2"));
    d->txtName->setText(QStringLiteral("Ada"));
    d->lblOnTop_Click();

    // Nothing before OK, even with a result call.
    d->OptionsResult(*gProgramOptions);
    EXPECT_TRUE(gProgramOptions->NameName.isEmpty());
    EXPECT_FLOAT_EQ(gNewNoteProps->FrmHeight, 1440.0f);
    EXPECT_FALSE(QFile::exists(gSetPath));

    // Keeps the address only, to prove that the result is copied into the existing object. Code
    // that holds a pointer to the options would not notice a replacement.
    const clsprogramoptions* target = gProgramOptions.get();
    d->cmdOK_Click();
    d->OptionsResult(*gProgramOptions);
    EXPECT_EQ(gProgramOptions.get(), target); // updated in place
    EXPECT_EQ(gProgramOptions->NameName, "Ada");
    EXPECT_FLOAT_EQ(gProgramOptions->FrmHeight, 2880.0f);
    // The new size, 2 inches or 2880 twips, has to reach the template as well as the options, so
    // that the next note is made with it.
    EXPECT_FLOAT_EQ(gNewNoteProps->FrmHeight, 2880.0f);
    EXPECT_EQ(gNewNoteProps->OnTopOn, vbTrue);
    EXPECT_EQ(gNewNoteProps->FontName, gProgramOptions->FontName);
    EXPECT_EQ(gNewNoteProps->Data, "kept");
    EXPECT_EQ(gNewNoteProps->Tag, 7);
    QFile f(gSetPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Ada"));
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(OptionsTest, CloseBoxActsAsCancel)
{
    frmOptions* d = load();
    runShown(d, [&](frmOptions* dlg) {
        dlg->txtName->setText(QStringLiteral("typed"));
        // Closes the window while text is waiting in the working copy, to show that the text is
        // dropped and nothing is written.
        dlg->close();
    });
    EXPECT_FALSE(d->okPressed());
    d->OptionsResult(*gProgramOptions);
    EXPECT_TRUE(gProgramOptions->NameName.isEmpty());
    EXPECT_FALSE(QFile::exists(gSetPath));
}

TEST_F(OptionsTest, AnUnwritableOptionsFileIsReported)
{
    // The folder does not exist, so the file cannot be created there.
    gSetPath = tmp.filePath(QStringLiteral("missing/folder/razozodi.set"));
    frmOptions* d = load();
    d->txtName->setText(QStringLiteral("Ada"));
    d->cmdOK_Click();
    d->OptionsResult(*gProgramOptions);
    EXPECT_EQ(gProgramOptions->NameName, "Ada"); // applies for this run
    // A failed save is reported in one box that names the path, and it does not undo the change in
    // memory.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Options Not Saved");
    EXPECT_TRUE(boxes.shown()[0].prompt.contains(gSetPath));
}

TEST_F(OptionsTest, OnAFullDiskOkReportsOptionsNotSavedAndKeepsTheOldFile)
{
    RZ_FULL_DISK_FOLDER(disk);
    // Set before OK, as the result call writes to whatever path is here at that time.
    gSetPath = disk + QStringLiteral("/razozodi.set");
    {
        // The inner block closes this file when it ends, so its content has been written out
        // before the disk is filled.
        QFile old(gSetPath);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("Name = Old\r\n");
    }
    // Comes after the old file is written, which would otherwise find no room itself, and before
    // the save that is meant to fail.
    fulldisk::fill(disk);
    frmOptions* d = load();
    d->txtName->setText(QStringLiteral("Ada"));
    d->cmdOK_Click();
    d->OptionsResult(*gProgramOptions);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Options Not Saved");
    // The text in brackets is the system's own reason, so the message must pass on why the write
    // failed and not only that it did.
    EXPECT_TRUE(boxes.shown()[0].prompt.contains(QStringLiteral("(No space left on device)")))
        << boxes.shown()[0].prompt.toStdString();
    QFile kept(gSetPath);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Byte for byte the old content: a save that emptied the file before finding the disk full
    // would lose the user's options and fail here.
    EXPECT_EQ(kept.readAll(), "Name = Old\r\n");
}
