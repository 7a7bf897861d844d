/*
 * Tests the choosers for font, colour, picture and sound file, comparing the working copy
 * mSettings with what the labels and buttons show after each step. A test fills a clsNoteProps,
 * opens the form on it, plants the chooser's answer and then calls the click handler. The answer
 * has to be planted first, because the chooser is answered inside that handler. Tests that open a
 * form repeatedly unload it and flush its deferred delete between rounds, so that the next round
 * does not work on the old one.
 */
#include "notedialogs/frmSettings.h"
#include "test_settings_fixture.h"

#include <QApplication>
#include <QFontDialog>
#include <QFontMetricsF>
#include <QTimer>

namespace
{

class AppearancePage : public DialogFixture
{
protected:
    // Leaves the form unshown, which is enough for tests that call the handlers directly. Edits
    // stay in mSettings until SettingsResult copies them out.
    frmSettings* open(clsNoteProps& p)
    {
        frmSettings* f = frmSettings::instance();
        f->Initialize(p);
        return f;
    }
    // The font chooser answers through `answer`; the preset it saw is kept.
    void answerFont(std::function<void(pf::CommonDialog::Font&)> answer)
    {
        // The preset is copied before the answer runs, because the answer overwrites r in place.
        // The answer is captured by value since the hook outlives this call. A null answer leaves
        // r as it came, which plays Cancel.
        pf::CommonDialog::setFontHook([this, answer](pf::CommonDialog::Font& r) {
            lastFont = r;
            if (answer)
                answer(r);
        });
    }
    pf::CommonDialog::Font lastFont;
};

TEST_F(AppearancePage, FontChooserIsPresetWithTheSizeRoundedHalfDown)
{
    // 10.5 is the telling case: rounding halves up would give 11. 8.25 and 10.6 go to the nearest
    // whole size and 12 is already whole.
    const struct {
        float stored, preset;
    } cases[] = {{8.25f, 8}, {10.5f, 10}, {10.6f, 11}, {12, 12}};
    for (const auto& c : cases) {
        clsNoteProps p;
        p.FontName = "Liberation Serif";
        p.FontSize = c.stored;
        p.FontItalicOn = vbTrue;
        frmSettings* f = open(p);
        answerFont(nullptr); // Cancel
        f->cmdFont_Click();
        EXPECT_EQ(lastFont.fontName, "Liberation Serif");
        EXPECT_FLOAT_EQ(lastFont.fontSize, c.preset) << c.stored;
        EXPECT_TRUE(lastFont.fontItalic);
        EXPECT_FALSE(lastFont.fontBold);
        EXPECT_EQ(lastFont.flags, 1);
        // Cancel hands the rounded size back, and the working copy takes it.
        EXPECT_FLOAT_EQ(f->mSettings.FontSize, c.preset);
        EXPECT_EQ(f->mSettings.FontItalicOn, vbTrue);
        EXPECT_EQ(f->lblFontStyle->text(), "Italic");
        // A deferred delete waits for the event loop, which does not turn between rounds, so it is
        // sent by hand. From here on f must not be used.
        frmSettings::unloadInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AppearancePage, UntouchedOkKeepsTheStoredSizeWithItsFraction)
{
    // The preset for 8.25 is 8. Choosing 8 therefore counts as untouched and the stored 8.25
    // stays, while 9 and 10 differ from the preset and are stored as chosen.
    const struct {
        float chosen;
        float stored;
    } cases[] = {{8, 8.25f}, {9, 9}, {10, 10}};
    for (const auto& c : cases) {
        clsNoteProps p;
        p.FontName = "MS Sans Serif";
        p.FontSize = 8.25f;
        frmSettings* f = open(p);
        answerFont([&](pf::CommonDialog::Font& r) {
            r.fontSize = c.chosen;
            // This flag is what tells OK from Cancel when the size comes back unchanged: with it
            // 8.25 survives, without it the rounded 8 is stored, as the test before this one
            // shows.
            r.accepted = true;
        });
        f->cmdFont_Click();
        EXPECT_FLOAT_EQ(f->mSettings.FontSize, c.stored) << c.chosen;
        EXPECT_EQ(f->mSettings.FontName, "MS Sans Serif");
        // The label follows the chosen size, so in the first case it reads 8 while 8.25 is stored.
        EXPECT_EQ(f->lblFontSize->text(), QString::number(double(c.chosen)));
        frmSettings::unloadInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AppearancePage, RealFontDialogOkOnANewJotlingChangesNothing)
{
    // The substitution makes the family resolve to another one. The stored name must still be the
    // one asked for, not the one Qt draws with. It applies to the whole application.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    clsNoteProps p;
    p.FontName = "MS Sans Serif";
    p.FontSize = 8.25f;
    frmSettings* f = open(p);
    // Without a hook the click opens the real QFontDialog.
    pf::CommonDialog::setFontHook(nullptr);
    bool shown = false;
    QTimer poll;
    // cmdFont_Click blocks while the dialog is open, so the answer has to come from a timer
    // running inside the dialog's own event loop. The timer stops before accepting, so it cannot
    // fire into the dialog a second time.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dlg = qobject_cast<QFontDialog*>(QApplication::activeModalWidget())) {
            poll.stop();
            shown = true;
            dlg->accept();
        }
    });
    poll.start(10);
    QTimer::singleShot(10000, [&] { // never hang the run
        if (auto* dlg = qobject_cast<QFontDialog*>(QApplication::activeModalWidget()))
            dlg->reject();
    });
    f->cmdFont_Click();
    // The checks below compare with the starting values, so they would also pass if no dialog had
    // opened. This line rules that out.
    ASSERT_TRUE(shown);
    EXPECT_EQ(f->mSettings.FontName, "MS Sans Serif");
    EXPECT_FLOAT_EQ(f->mSettings.FontSize, 8.25f);
    EXPECT_EQ(f->mSettings.FontBoldOn, vbFalse);
    EXPECT_EQ(f->mSettings.FontItalicOn, vbFalse);
    EXPECT_EQ(f->lblFontStyle->text(), "Regular");
    EXPECT_EQ(f->lblFontSize->text(), "8");
}

TEST_F(AppearancePage, ChosenFontIsTakenUnroundedAndShownFitted)
{
    clsNoteProps p;
    p.FontName = "Liberation Sans";
    p.FontSize = 10;
    frmSettings* f = open(p);
    const QString wide =
        QStringLiteral("An Extraordinarily Wide Font Family Name For Testing Only");
    // Here accepted stays as it came, yet changed values are taken all the same.
    answerFont([&](pf::CommonDialog::Font& r) {
        r.fontName = wide;
        r.fontSize = 13.5f;
        r.fontBold = true;
        r.fontItalic = true;
    });
    f->cmdFont_Click();
    EXPECT_EQ(f->mSettings.FontName, wide);
    EXPECT_FLOAT_EQ(f->mSettings.FontSize, 13.5f);
    EXPECT_EQ(f->mSettings.FontBoldOn, vbTrue);
    EXPECT_EQ(f->mSettings.FontItalicOn, vbTrue);
    // Only the label loses the half: 13.5 is stored and 13 is shown.
    EXPECT_EQ(f->lblFontSize->text(), "13");
    EXPECT_EQ(f->lblFontStyle->text(), "Bold Italic");
    // The name is cut at its end, so what stands before the three dots must be a beginning of the
    // full name. The width is measured in the label's own font, as another font would give another
    // length.
    const QString shown = f->lblFontName->text();
    EXPECT_TRUE(shown.endsWith("...")) << shown.toStdString();
    EXPECT_TRUE(wide.startsWith(shown.chopped(3)));
    EXPECT_LE(QFontMetricsF(f->lblFontName->font()).horizontalAdvance(shown),
              f->lblFontName->width());

    f->cmdOK_Click();
    f->SettingsResult(p);
    EXPECT_FLOAT_EQ(p.FontSize, 13.5f);
    EXPECT_EQ(p.FontName, wide);
}

TEST_F(AppearancePage, ColourChoosersSetFaceAndFieldAndCancelKeepsBoth)
{
    clsNoteProps p;
    p.ForeColor = 0x00000010;
    p.BackColor = 0x00200000;
    frmSettings* f = open(p);

    qint32 presetSeen = -1;
    // This hook only records the colour and leaves it alone, which plays Cancel.
    pf::CommonDialog::setColorHook([&](qint32& c) { presetSeen = c; });
    f->cmdForeColor_Click();
    EXPECT_EQ(presetSeen, 0x00000010);
    EXPECT_EQ(f->mSettings.ForeColor, 0x00000010);
    EXPECT_EQ(f->cmdForeColor->property("FaceColor").toInt(), 0x00000010);

    pf::CommonDialog::setColorHook([&](qint32& c) {
        presetSeen = c;
        c = 0x00C0FFEE;
    });
    f->cmdBackColor_Click();
    EXPECT_EQ(presetSeen, 0x00200000);
    EXPECT_EQ(f->mSettings.BackColor, 0x00C0FFEE);
    EXPECT_EQ(f->cmdBackColor->property("FaceColor").toInt(), 0x00C0FFEE);
    // The property holds the raw colour number and the palette the colour actually drawn, so both
    // are checked.
    EXPECT_EQ(f->cmdBackColor->palette().color(QPalette::Button), pf::Color::toQColor(0x00C0FFEE));
    EXPECT_EQ(f->mSettings.ForeColor, 0x00000010);
}

TEST_F(AppearancePage, PictureChooserTakesPicturesInAnyCaseAndRefusesOthers)
{
    clsNoteProps p;
    p.PicFile = "/tmp/old.gif";
    frmSettings* f = open(p);

    answerOpen(QStringLiteral("/tmp/notes.txt"));
    f->cmdPicFile_Click();
    EXPECT_EQ(lastOpen.dialogTitle, "Open picture file");
    EXPECT_EQ(lastOpen.fileName, "/tmp/old.gif");
    EXPECT_EQ(lastOpen.filterIndex, 1);
    EXPECT_TRUE(lastOpen.filter.startsWith(
        "All picture files|*.bmp;*.dib;*.gif;*.jpg;*.wmf;*.emf;*.ico;*.cur|"));
    // An entry is a description and a pattern, so seven entries make 14 parts with 13 bars between
    // them.
    EXPECT_EQ(lastOpen.filter.count('|'), 13); // seven entries
    EXPECT_EQ(lastOpen.flags & 0x1008, 0x1008);
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->shown()[0].prompt, "Invalid image file.");
    EXPECT_EQ(boxes->shown()[0].title, "Error");
    EXPECT_EQ(boxes->shown()[0].icon(), int(pf::MsgBox::Critical));
    EXPECT_EQ(f->mSettings.PicFile, "/tmp/old.gif");
    EXPECT_EQ(f->cmdPicFile->text(), "/tmp/old.gif");

    answerOpen(QStringLiteral("/tmp/PHOTO.BMP"));
    f->cmdPicFile_Click();
    // The count still includes the refusal above, so 1 means that the upper-case extension raised
    // no new message.
    EXPECT_EQ(boxes->count(), 1);
    EXPECT_EQ(f->mSettings.PicFile, "/tmp/PHOTO.BMP");
    EXPECT_EQ(f->cmdPicFile->text(), "/tmp/PHOTO.BMP");
    // Choosing a picture does not switch the picture on.
    EXPECT_EQ(f->mSettings.BackPicOn, vbFalse);
    EXPECT_EQ(box(f->chkBackPic), 0);
}

TEST_F(AppearancePage, PictureSwitchKeepsTheFileAndLongPathsAreFittedFromTheLeft)
{
    clsNoteProps p;
    const QString longPic = longPath().replace(".wav", ".jpg");
    p.PicFile = longPic;
    p.BackPicOn = vbTrue;
    frmSettings* f = open(p);
    const QString caption = f->cmdPicFile->text();
    // The path loses its beginning, so the file name at its end stays readable.
    EXPECT_TRUE(caption.startsWith("..."));
    EXPECT_TRUE(longPic.endsWith(caption.mid(3)));
    EXPECT_LE(captionTw(f->cmdPicFile), roomTw(f->cmdPicFile));

    // The picture starts switched on, so this click switches it off. The path stays, and the
    // button stays enabled for another choice.
    f->chkBackPic->click();
    EXPECT_EQ(f->mSettings.BackPicOn, vbFalse);
    EXPECT_EQ(f->mSettings.PicFile, longPic);
    EXPECT_EQ(f->cmdPicFile->text(), caption);
    EXPECT_TRUE(f->cmdPicFile->isEnabled());

    // Cancel with no picture leaves "Choose file".
    clsNoteProps none;
    // The flush deletes the form behind f, so f must be assigned again by open before its next
    // use.
    frmSettings::unloadInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f = open(none);
    answerOpen(std::nullopt);
    f->cmdPicFile_Click();
    EXPECT_EQ(f->cmdPicFile->text(), "Choose file");
    EXPECT_TRUE(f->mSettings.PicFile.isEmpty());
}

} // namespace

namespace
{

// A file button shows an "&" of its path as itself, not as an access key.
TEST_F(AppearancePage, FileButtonsShowAnAmpersandOfThePath)
{
    // One row for each file button: open loads the dialog and returns the button, store puts the
    // path into the field that button shows.
    struct Case {
        const char* what;
        std::function<QPushButton*(clsNoteProps&)> open;
        std::function<void(clsNoteProps&, const QString&)> store;
    };
    const Case cases[] = {
        {"picture on the Appearance page", [this](clsNoteProps& p) { return open(p)->cmdPicFile; },
         [](clsNoteProps& p, const QString& s) { p.PicFile = s; }},
        {"sound on the Alarm page", [this](clsNoteProps& p) { return open(p)->cmdSoundFile; },
         [](clsNoteProps& p, const QString& s) { p.SoundFile = s; }},
        {"sound in the alarm dialog",
         [](clsNoteProps& p) {
             frmAlarmSettings* f = frmAlarmSettings::instance();
             f->Initialize(p);
             return f->cmdSoundFile;
         },
         [](clsNoteProps& p, const QString& s) { p.SoundFile = s; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first letter of the case's name picks the extension, so the name of a picture case
        // has to begin with a small p.
        const QString path = c.what[0] == 'p' ? "/tmp/Tom & Jerry.gif" : "/tmp/Tom & Jerry.wav";
        clsNoteProps p = withAlarm();
        c.store(p, path);
        QPushButton* b = c.open(p);
        // In button text Qt reads a single ampersand as the mark of an access key and a doubled
        // one as a plain character, so "Tom & Jerry" must be set as "Tom && Jerry".
        EXPECT_EQ(b->text(), QString(path).replace("&", "&&"));
        EXPECT_TRUE(b->shortcut().isEmpty());

        // Chosen anew, the caption shows it the same way.
        const QString chosen = QString(path).replace("Tom", "R&B");
        // The chosen path holds two ampersands, "R&B & Jerry", so doubling only the first would
        // fail.
        answerOpen(chosen);
        b->click();
        EXPECT_EQ(b->text(), QString(chosen).replace("&", "&&"));
        frmSettings::unloadInstance();
        frmAlarmSettings::unloadInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
