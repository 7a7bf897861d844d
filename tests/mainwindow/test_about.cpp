// The About, Credits and Licence windows, and how the menu window opens the
// About window and the options dialog.
#include "MenuFixture.h"

#include "core/modCopyObject.h"
#include "core/modInitOptions.h"
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmCredits.h"
#include "mainwindow/frmLicense.h"
#include "mainwindow/frmOptions.h"
#include "platformgui/Modal.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{
// Takes twips. At scale 1 the size equals plain toPx of the same numbers, which
// AtScaleOneTheDesignSizesStay checks.
QRect design(double l, double t, double w, double h)
{
    return pf::Twips::designRect(l, t, w, h);
}

// WriteOnly truncates, so a second call replaces the earlier content, and the file is closed on
// return, ready to be read. A failed ASSERT leaves only this helper; the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

// Works without the menu window. The images folder is created empty, and license.txt is expected
// beside it, in the parent of gImagesPath; the licence test checks that the window arrives at the
// same path.
class AboutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        gScaleFactor = 1.25f;
        pf::Twips::setPerPixel(15);
        savedImages = gImagesPath;
        QDir(tmp.path()).mkdir(QStringLiteral("images"));
        gImagesPath = tmp.filePath(QStringLiteral("images"));
    }
    void TearDown() override
    {
        // The windows are reached through shared instances, so a test must leave none loaded for
        // the next one. Unloading comes first and the deferred deletions after it, while
        // gImagesPath still names this test's folder.
        for (QObject* f : pf::Forms::loaded())
            if (auto* form = qobject_cast<pf::Form*>(f))
                form->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gImagesPath = savedImages;
    }
    QString licensePath() const { return tmp.filePath(QStringLiteral("license.txt")); }

    QTemporaryDir tmp;
    QString savedImages;
    // Counts message boxes, so a test can require that a failure stayed silent.
    pf::MsgBox::Recorder boxes;
};

TEST_F(AboutTest, AboutShowsTitleAndVersionScaledWithItsLine)
{
    frmAbout* a = frmAbout::instance();
    EXPECT_EQ(pf::Forms::formName(a), "frmAbout");
    EXPECT_EQ(a->windowTitle(), "About Razozodi");
    EXPECT_EQ(a->lblTitle->text(), "Razozodi");
    EXPECT_EQ(a->lblVersion->text(), "Version 1.0.0");
    EXPECT_EQ(a->size(), design(0, 0, 5796, 2676).size());
    EXPECT_EQ(a->imgRazozodi->geometry(), design(120, 240, 384, 384));
    EXPECT_EQ(a->lblTitle->geometry(), design(746, 120, 3411, 240));
    EXPECT_EQ(a->cmdLicense->geometry(), design(4245, 168, 1259, 344));
    EXPECT_EQ(a->cmdOK->geometry(), design(4245, 1680, 1260, 345));
    EXPECT_EQ(a->cmdCredits->geometry(), design(4245, 2136, 1245, 345));
    EXPECT_DOUBLE_EQ(a->lblTitle->font().pointSizeF(), 15.0);
    // The line's ends are kept in twips with the scale already applied: 120 * 1.25 = 150 and 5675
    // * 1.25 = 7093.75. The widget is then placed by plain toPx, without scaling again: at 15
    // twips a pixel, 150 gives pixel 10 and 1800 gives pixel 120.
    EXPECT_FLOAT_EQ(a->Line1X1, 150.0f);
    EXPECT_FLOAT_EQ(a->Line1X2, 5675.0f * 1.25f);
    EXPECT_FLOAT_EQ(a->Line1Y1, 1800.0f);
    EXPECT_EQ(a->Line1->geometry().left(), pf::Twips::toPx(150));
    EXPECT_EQ(a->Line1->geometry().top(), pf::Twips::toPx(1800));
    EXPECT_FALSE(a->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(a->cmdLicense->text(), "License");
    EXPECT_EQ(a->cmdCredits->text(), "Credits");
}

TEST_F(AboutTest, AtScaleOneTheDesignSizesStay)
{
    // SetUp left the scale at 1.25, so it has to change before the first instance() call loads a
    // window. The line then starts at 120 instead of 150, and the credits width of 6060 twips is
    // 404 pixels.
    gScaleFactor = 1.0f;
    frmAbout* a = frmAbout::instance();
    EXPECT_EQ(a->size(), design(0, 0, 5796, 2676).size());
    EXPECT_EQ(a->size(), QSize(pf::Twips::toPx(5796), pf::Twips::toPx(2676)));
    EXPECT_FLOAT_EQ(a->Line1X1, 120.0f);
    frmCredits* c = frmCredits::instance();
    EXPECT_EQ(c->size(), QSize(pf::Twips::toPx(6060), pf::Twips::toPx(3468)));
}

TEST_F(AboutTest, CreditsNameTheTeamScaled)
{
    frmCredits* c = frmCredits::instance();
    EXPECT_EQ(c->windowTitle(), "Credits - Razozodi");
    EXPECT_EQ(c->Frame1->title(), "Credits");
    EXPECT_EQ(c->lblProgrammerLbl->text(), "Lead Programmer:");
    EXPECT_EQ(c->lblTestEngLbl->text(), "Software Test Engineers:");
    EXPECT_FALSE(c->lblProgrammer->text().isEmpty());
    // Five names separated by four line breaks. Each line must end in a space and still hold text
    // once trimmed, so a line of blanks alone fails.
    const QStringList lines = c->lblTestEng->text().split('\n');
    ASSERT_EQ(lines.size(), 5);
    for (const QString& l : lines) {
        EXPECT_TRUE(l.endsWith(' ')) << l.toStdString();
        EXPECT_GT(l.trimmed().size(), 0);
    }
    EXPECT_EQ(c->size(), design(0, 0, 6060, 3468).size());
    EXPECT_EQ(c->Frame1->geometry(), design(120, 120, 5800, 2532));
    // Only the position is compared; the 1 by 1 size is filler, and the label's real size is left
    // open.
    EXPECT_EQ(c->lblProgrammer->geometry().topLeft(), design(2280, 360, 1, 1).topLeft());
    EXPECT_EQ(c->OKButton->geometry(), design(4680, 2880, 1215, 375));
}

TEST_F(AboutTest, LicenceKeepsItsDesignSizeAndShowsThePlainText)
{
    // Markup in the file is text, never formatting.
    writeFile(licensePath(), "Licence <b>terms</b>\r\n&amp; more\n");
    frmLicense* l = frmLicense::instance();
    EXPECT_EQ(frmLicense::licensePath(), licensePath());
    EXPECT_EQ(l->windowTitle(), "Razozodi License Agreement");
    EXPECT_EQ(l->lblTitle->text(), "Razozodi License Agreement");
    EXPECT_TRUE(l->lblTitle->font().bold());
    EXPECT_GE(l->lblTitle->width(), l->lblTitle->sizeHint().width()); // never cut
    // Plain toPx is used here instead of design(), because this window keeps its size although the
    // scale is 1.25. The box starts at 120 and is 4812 wide, so it ends at 4932 and leaves 120
    // twips to the right edge at 5052.
    EXPECT_EQ(l->size(), QSize(pf::Twips::toPx(5052), pf::Twips::toPx(3276)));
    EXPECT_EQ(l->rtfLicense->geometry(), QRect(pf::Twips::toPx(120), pf::Twips::toPx(480),
                                               pf::Twips::toPx(4812), pf::Twips::toPx(2172)));
    EXPECT_EQ(l->cmdOK->geometry().topLeft(), QPoint(pf::Twips::toPx(3480), pf::Twips::toPx(2760)));
    EXPECT_TRUE(l->rtfLicense->isReadOnly());
    // The tags and the entity come back letter for letter, while the CR LF pair has become a
    // single line break.
    EXPECT_EQ(l->rtfLicense->toPlainText(), "Licence <b>terms</b>\n&amp; more\n");
}

TEST_F(AboutTest, ShippedLicenceIsParagraphsThatTheBoxWraps)
{
    // A hard break inside a paragraph would leave a short line wherever the box wraps.
    QFile::copy(QStringLiteral(RZ_TEST_DATA "/../../license.txt"), licensePath());
    frmLicense* l = frmLicense::instance();
    const QStringList blocks = l->rtfLicense->toPlainText().split(QLatin1Char('\n'));
    // If the copy did not succeed, the box stays empty and splits into a single block, so the test
    // stops here instead of passing over nothing.
    ASSERT_GE(blocks.size(), 5);
    EXPECT_EQ(blocks[0], "Razozodi Licence");
    for (int i = 0; i + 1 < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        // Together the two checks make paragraphs and blank lines alternate strictly. The blocks
        // "A", "", "B", "" pass; "A", "B" fails the first check and "A", "", "" the second.
        EXPECT_FALSE(!blocks[i].isEmpty() && !blocks[i + 1].isEmpty())
            << "paragraph broken before: " << blocks[i + 1].toStdString();
        EXPECT_FALSE(blocks[i].isEmpty() && blocks[i + 1].isEmpty());
    }
    EXPECT_EQ(l->rtfLicense->lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

TEST_F(AboutTest, LicenceFileThatCannotBeShownLeavesTheBoxEmpty)
{
    // The largest case is 1048577 bytes, one more than a mebibyte. A size of 0 still creates a
    // file, so a missing file and an empty one are tested apart.
    const struct {
        const char* name;
        qint64 size; // -1: no file
    } cases[] = {{"Missing", -1}, {"Empty", 0}, {"FarTooLarge", (1 << 20) + 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the file of the case before, since the case with size -1 writes none of its own.
        QFile::remove(licensePath());
        if (c.size >= 0)
            writeFile(licensePath(), QByteArray(c.size, 'x'));
        frmLicense* l = frmLicense::instance();
        EXPECT_EQ(l->rtfLicense->toPlainText(), "");
        EXPECT_EQ(boxes.count(), 0);
        // The next case needs a newly loaded window; one that stayed loaded would still show the
        // text it read before.
        frmLicense::unloadInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AboutTest, LicenceInLatinOneIsReadCharacterForCharacter)
{
    // A lone A9 byte is not valid UTF-8, so it has to be taken as Latin-1. The pair C2 A9 is valid
    // UTF-8 for the same character and must give one character, not two.
    writeFile(licensePath(), "Copyright \xA9 2026\n");
    EXPECT_EQ(frmLicense::readLicense(licensePath()), QString::fromUtf8("Copyright \u00A9 2026\n"));
    writeFile(licensePath(), "Copyright \xC2\xA9 2026\n");
    EXPECT_EQ(frmLicense::readLicense(licensePath()), QString::fromUtf8("Copyright \u00A9 2026\n"));
}

TEST_F(AboutTest, CreditsAndLicenceReturnToTheAboutWindowEachLoadedAnew)
{
    writeFile(licensePath(), "first");
    frmAbout* a = frmAbout::instance();
    // The order of the cases matters: the first licence case reads "first" and then rewrites the
    // file, and the second expects "second".
    struct Case {
        const char* name;
        void (frmAbout::*click)();
        const char* shownForm;
        bool closeBox;
    } cases[] = {
        {"CreditsOK", &frmAbout::cmdCredits_Click, "frmCredits", false},
        {"CreditsCloseBox", &frmAbout::cmdCredits_Click, "frmCredits", true},
        {"LicenceOK", &frmAbout::cmdLicense_Click, "frmLicense", false},
        {"LicenceCloseBox", &frmAbout::cmdLicense_Click, "frmLicense", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString seen;
        QString licence;
        // The hook plays the user while the window is shown modally: it answers with OK or the
        // close box, so that the click handler can return. The licence text has to be read in
        // here, because the window is unloaded by the time the handler is back.
        pf::Modal::ScopedHook hook([&](QWidget* w) {
            seen = pf::Forms::formName(w);
            if (auto* l = qobject_cast<frmLicense*>(w))
                licence = l->rtfLicense->toPlainText();
            if (c.closeBox)
                w->close();
            else if (auto* cr = qobject_cast<frmCredits*>(w))
                cr->OKButton->click();
            else if (auto* l = qobject_cast<frmLicense*>(w))
                l->cmdOK->click();
        });
        (a->*c.click)();
        EXPECT_EQ(seen, c.shownForm);
        EXPECT_EQ(frmCredits::ifLoaded(), nullptr);
        EXPECT_EQ(frmLicense::ifLoaded(), nullptr);
        // The same About window must still be loaded, not a new one made on the way back.
        EXPECT_EQ(frmAbout::ifLoaded(), a);
        if (qstrcmp(c.shownForm, "frmLicense") == 0) {
            EXPECT_EQ(licence, c.closeBox ? "second" : "first");
            writeFile(licensePath(), "second"); // read again at the next opening
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AboutTest, AboutOkUnloadsItAndShowsJotlingsMadeMeanwhile)
{
    frmAbout* a = frmAbout::instance();
    // Name and tag match those FakeNote sets. A new widget starts hidden and the test never shows
    // it, so being visible at the end proves that the About window's run did so.
    auto* note = new pf::Form(QStringLiteral("frmNote"));
    pf::Forms::setTag(note, QStringLiteral("1"));
    pf::Modal::ScopedHook hook([](QWidget* w) { static_cast<frmAbout*>(w)->cmdOK->click(); });
    pf::Modal::show(a);
    EXPECT_EQ(frmAbout::ifLoaded(), nullptr);
    EXPECT_TRUE(note->isVisible());
}

// --- the menu window's call points ---

TEST_F(MenuTest, LogoAndPopupItemOpenTheAboutWindowModallyAndUnloadIt)
{
    frmMenu* m = load();
    for (auto open : {&frmMenu::imgRazozodiLogo_Click, &frmMenu::mnuAbout_Click}) {
        QString seen;
        bool modal = false;
        // The name and the modal state are taken while the window is open; after the handler
        // returns it is already unloaded.
        pf::Modal::ScopedHook hook([&](QWidget* w) {
            seen = pf::Forms::formName(w);
            modal = w->isModal();
        });
        (m->*open)();
        EXPECT_EQ(seen, "frmAbout");
        EXPECT_TRUE(modal);
        EXPECT_EQ(frmAbout::ifLoaded(), nullptr);
        flushDeletes();
    }
    EXPECT_EQ(ends, 0);
}

TEST_F(MenuTest, OptionsCommandAppliesTheDialogOnlyAfterOk)
{
    modInit::SetProgramDefaults();
    modCopyObject::CopyOptions(*gDefaultProgramOptions, *gProgramOptions);
    gProgramOptions->setListeningPort(QStringLiteral("0"));
    // Saves the path when constructed, before the assignment below, and puts it back however the
    // test ends, including an early return from an ASSERT.
    struct Restore {
        QString path = gSetPath;
        ~Restore() { gSetPath = path; }
    } restore;
    gSetPath = tmp.filePath(QStringLiteral("razozodi.set"));
    frmMenu* m = load();

    // Cancel goes first, while the name is empty and no settings file exists. After an OK round
    // both would already be there, and the check that Cancel changes nothing would mean nothing.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        pf::Modal::ScopedHook hook([&](QWidget* w) {
            auto* d = qobject_cast<frmOptions*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->txtListeningPort->text(), "0");
            d->txtName->setText(QStringLiteral("Ada"));
            d->txtSizeWidth->setText(QStringLiteral("2"));
            (ok ? d->cmdOK : d->cmdCancel)->click();
        });
        m->mnuOptions_Click();
        EXPECT_EQ(frmOptions::ifLoaded(), nullptr);
        EXPECT_EQ(gProgramOptions->NameName, ok ? "Ada" : "");
        // A typed width of 2 is stored as 2 * 1440 = 2880 twips; after Cancel the width is still
        // 0.
        EXPECT_FLOAT_EQ(gNewNoteProps->FrmWidth, ok ? 2880.0f : 0.0f);
        EXPECT_EQ(QFile::exists(gSetPath), ok);
        flushDeletes();
    }
    EXPECT_EQ(ends, 0);
}

TEST_F(MenuTest, AskingForAnOpenWindowAgainOnlyBringsItForward)
{
    modInit::SetProgramDefaults();
    modCopyObject::CopyOptions(*gDefaultProgramOptions, *gProgramOptions);
    frmMenu* m = load();
    // Four requests are made, two of them from inside a window that is already open. The count
    // must stop at 2, so a nested request that opened its window modally again would show up here.
    int shows = 0;
    pf::Modal::ScopedHook hook([&](QWidget* w) {
        ++shows;
        if (auto* d = qobject_cast<frmOptions*>(w)) {
            d->txtName->setText(QStringLiteral("typed"));
            m->mnuOptions_Click(); // from the notification-area menu meanwhile
            EXPECT_EQ(frmOptions::ifLoaded(), d);
            EXPECT_EQ(d->txtName->text(), "typed"); // not filled again
        } else {
            m->mnuAbout_Click();
            EXPECT_EQ(frmAbout::ifLoaded(), w);
        }
    });
    m->mnuOptions_Click();
    m->mnuAbout_Click();
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(frmOptions::ifLoaded(), nullptr);
    EXPECT_EQ(frmAbout::ifLoaded(), nullptr);
    // The hook clicks neither OK nor Cancel, so the dialog goes away unconfirmed and the typed
    // name must not reach the options.
    EXPECT_TRUE(gProgramOptions->NameName.isEmpty());
}
