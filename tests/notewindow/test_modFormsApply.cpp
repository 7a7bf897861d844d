/*
 * Checks that the properties of a note reach its window: colours, fonts, title, background
 * picture, sound, password lock and roll-up. Most tests fill in a note, open a window on it and
 * read the look back from the controls. Data also flows the other way: when a picture or sound
 * file is missing, a message box is shown and the note's own switches are changed. Some controls
 * exist only after their first use, so a test either calls their accessor or checks that the
 * pointer is still null. A message box recorder has to be in place before the window opens, as the
 * boxes come up while it does.
 */
#include "NoteFixture.h"

#include "platformgui/Color.h"
#include "platformgui/WindowSystem.h"

#include <QFile>
#include <QFontMetricsF>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

namespace
{

class ApplyNote : public NoteFixture
{
protected:
    // Writes a small red PNG into the fixture's folder and returns its path, so the file is really
    // there when the window loads it.
    QString picture()
    {
        const QString path = m_dir.filePath(QStringLiteral("back.png"));
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        img.save(path);
        return path;
    }
};

TEST_F(ApplyNote, ColoursFontsAndLines)
{
    struct Case {
        qint32 back, line;
    };
    // Of these three back colours only 0 gets white lines. Even 1, one step from black, gets lines
    // of colour 0.
    for (const Case& c : {Case{0, 0xFFFFFF}, Case{1, 0}, Case{0x00C0FFFF, 0}}) {
        auto p = jotling();
        p->BackColor = c.back;
        p->ForeColor = 0x00112233;
        p->FontName = QStringLiteral("Arial");
        p->FontSize = 14;
        p->FontBoldOn = vbTrue;
        frmNote* w = window(p);
        // The accessors make their controls on the spot, so this also covers controls made after
        // the colours were applied. The list type is spelled out because the controls have
        // different classes.
        for (QWidget* f : std::initializer_list<QWidget*>{
                 w->fraButtons, w->fraDisplay, w->lockedPanel(), w->fraText, w->fraTitleBar, w,
                 w->editBox(), w->titleEditor()})
            EXPECT_EQ(w->backColorOf(f), c.back);
        EXPECT_EQ(w->lineColorOf(w->linTitleBar), c.line);
        EXPECT_EQ(w->lineColorOf(w->linToolBar), c.line);
        for (QWidget* f :
             std::initializer_list<QWidget*>{w->lblDisplay, w->editBox(), w->lblTitle,
                                             w->titleEditor(), w->lblEdit, w->lblPassword})
            EXPECT_EQ(w->foreColorOf(f), 0x00112233);
        EXPECT_EQ(w->lblDisplay->font().family(), QStringLiteral("Arial"));
        EXPECT_TRUE(w->editBox()->font().bold());
        EXPECT_DOUBLE_EQ(w->editBox()->font().pointSizeF(), 14);
        // The title keeps its own font.
        EXPECT_EQ(w->lblTitle->font().family(), QStringLiteral("Times New Roman"));
    }
}

TEST_F(ApplyNote, HugeTitleIsFittedToTheTitleBar)
{
    // A 20,000-character title once froze the program for minutes.
    auto p = jotling();
    p->TitleBarTitle = QString(2'000'000, QLatin1Char('m'));
    frmNote* w = window(p, false);
    const QString shown = w->lblTitle->text();
    // This has to hold before the next check, which cuts off the three dots and expects the rest
    // to be the start of the title.
    ASSERT_TRUE(shown.endsWith(QStringLiteral("...")));
    EXPECT_TRUE(p->TitleBarTitle.startsWith(shown.chopped(3)));
    // Measured in the label's own font, with one pixel of leeway for rounding.
    EXPECT_LE(QFontMetricsF(w->lblTitle->font()).horizontalAdvance(shown),
              w->lblTitle->width() + 1);
}

TEST_F(ApplyNote, AbsurdFontSizeDoesNotReachTheFont)
{
    auto p = jotling();
    // NaN compares false with every number, so a plain test for too small or too large would let
    // it through.
    p->FontSize = std::numeric_limits<float>::quiet_NaN();
    frmNote* w = window(p);
    EXPECT_GT(w->lblDisplay->font().pointSizeF(), 0);
    p->FontSize = 1e9f;
    // Applies the changed note to the window already open, so the second size is tried without
    // making a new one.
    modForms::ApplyNoteProps(*p, w);
    EXPECT_LE(w->lblDisplay->font().pointSizeF(), 500);
}

TEST_F(ApplyNote, BackgroundPicture)
{
    auto p = jotling();
    p->BackPicOn = vbTrue;
    p->PicFile = picture();
    pf::MsgBox::Recorder boxes;
    frmNote* w = window(p);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(frmNote::pictureOf(w->imgDisplay), p->PicFile);
    EXPECT_FALSE(w->imgDisplay->pixmap().isNull());
    // Switched off in the settings: cleared at once.
    p->BackPicOn = vbFalse;
    // Goes through the settings path on the open window; the picture must vanish without the note
    // being opened again.
    modForms::ApplyNoteSettings(*p, w);
    EXPECT_TRUE(w->imgDisplay->pixmap().isNull());
}

TEST_F(ApplyNote, MissingPictureIsReportedOnceAndSwitchedOff)
{
    auto p = jotling();
    p->BackPicOn = vbTrue;
    p->PicFile = m_dir.filePath(QStringLiteral("gone.gif"));
    pf::MsgBox::Recorder boxes;
    frmNote* w = window(p);
    // An ASSERT, because the lines below read the first box and would run past the end of an empty
    // list.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, QStringLiteral("The image ") + p->PicFile +
                                           QStringLiteral(" could not be found.\n"
                                                          "Loading jotling without image."));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("File Not Found"));
    EXPECT_EQ(boxes.shown()[0].icon(), int(pf::MsgBox::Critical));
    // The note itself is changed, not just the window, so the missing picture is no longer asked
    // for.
    EXPECT_EQ(p->BackPicOn, vbFalse);
    EXPECT_TRUE(w->imgDisplay->pixmap().isNull());
}

TEST_F(ApplyNote, FileThatIsNoPictureShowsNothing)
{
    auto p = jotling();
    p->BackPicOn = vbTrue;
    p->PicFile = m_dir.filePath(QStringLiteral("junk.gif"));
    QFile f(p->PicFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    // Closing writes the buffered text to disk before the window tries to read the file as an
    // image.
    f.close();
    frmNote* w = window(p);
    EXPECT_TRUE(w->imgDisplay->pixmap().isNull());
}

TEST_F(ApplyNote, MissingSoundTurnsToFlashing)
{
    auto p = jotling();
    p->SoundFileOn = vbTrue;
    // Starts switched off, so the vbTrue at the end can only come from the missing sound: the
    // alarm keeps one way to be noticed.
    p->FlashOn = vbFalse;
    p->SoundFile = m_dir.filePath(QStringLiteral("ring.wav"));
    pf::MsgBox::Recorder boxes;
    window(p);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, QStringLiteral("The sound ") + p->SoundFile +
                                           QStringLiteral(" could not be found.\n"
                                                          "Setting alarm flashing window only."));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("File Not Found"));
    EXPECT_EQ(p->SoundFileOn, vbFalse);
    EXPECT_EQ(p->FlashOn, vbTrue);
}

TEST_F(ApplyNote, PasswordPictureAndLock)
{
    struct Case {
        VBBool pwd, openClose;
        bool locked;
        const char* picture;
    };
    // The lock needs both switches at vbTrue, while the picture follows PwdOn alone: the second
    // row shows the pressed picture on an unlocked window. A PwdOn of 1 is not vbTrue and counts
    // as off.
    const Case cases[] = {
        {vbTrue, vbTrue, true, "passworddownsmall.gif"},
        {vbTrue, vbFalse, false, "passworddownsmall.gif"},
        {vbFalse, vbTrue, false, "passwordupsmall.gif"},
        {1, vbTrue, false, "passwordupsmall.gif"}, // only True counts
    };
    for (const Case& c : cases) {
        auto p = jotling();
        p->PwdOn = c.pwd;
        p->PwdOpenCloseOn = c.openClose;
        frmNote* w = window(p);
        EXPECT_EQ(w->IsLocked == vbTrue, c.locked);
        EXPECT_EQ(frmNote::pictureOf(w->imgPassword), QString::fromLatin1(c.picture));
        // A locked window hides its buttons, exit and minimize but keeps title and menu in reach.
        if (c.locked) {
            EXPECT_TRUE(w->lockedPanel()->isVisible());
            EXPECT_FALSE(w->fraButtons->isVisible());
            EXPECT_FALSE(w->imgExit->isVisible());
            EXPECT_FALSE(w->imgMinimize->isVisible());
            EXPECT_TRUE(w->lblTitle->isVisible());
            EXPECT_TRUE(w->imgMenu->isVisible());
        }
    }
}

TEST_F(ApplyNote, OnTopAndStoredRollUp)
{
    auto p = jotling();
    p->OnTopOn = vbTrue;
    p->FrmScrolledOn = vbTrue;
    p->FrmHeightBefore = 3000;
    frmNote* w = window(p);
    EXPECT_TRUE(pf::WindowSystem::isOnTop(w));
    // The window opens rolled up, 240 times 1.25 or 300 twips high. The stored 3000 must stay as
    // it was, or the full height would be lost.
    EXPECT_DOUBLE_EQ(w->Height(), 240 * 1.25);
    EXPECT_FLOAT_EQ(p->FrmHeightBefore, 3000);
}

TEST_F(ApplyNote, MissingButtonPicturesShowNothing)
{
    // Set before the window is made, because the button pictures are loaded while it opens.
    gImagesPath = m_dir.filePath(QStringLiteral("no-images"));
    auto p = jotling();
    p->AlarmOn = vbTrue;
    frmNote* w = window(p);
    EXPECT_TRUE(w->imgAlarm->pixmap().isNull());
    // The picture's name is recorded even though nothing could be loaded, so the chosen state can
    // still be told from it.
    EXPECT_EQ(frmNote::pictureOf(w->imgAlarm), QStringLiteral("alarmdownsmall.gif"));
}

// A window costs what it shows: the edit box and the menus come with their
// first use, and the program's pictures are read once for every window.
TEST_F(ApplyNote, EditBoxTitleEditorLockedPanelAndMenusAreMadeOnFirstUseWithTheLookGivenBefore)
{
    auto p = jotling();
    p->BackColor = 0x00336699;
    p->ForeColor = 0x00112233;
    p->FontName = QStringLiteral("Arial");
    p->FontSize = 12;
    p->Data = QStringLiteral("one\r\ntwo");
    frmNote* w = window(p);
    frmNote* other = window(jotling());
    // These checks must come before any accessor or click, since each of those makes the control
    // it needs.
    EXPECT_EQ(w->txtText, nullptr);
    EXPECT_EQ(w->txtTitle, nullptr);
    EXPECT_EQ(w->fraPassword, nullptr);
    EXPECT_EQ(w->mnuPopup, nullptr);
    EXPECT_TRUE(w->findChildren<QPlainTextEdit*>().isEmpty());
    EXPECT_TRUE(w->findChildren<QLineEdit*>().isEmpty());
    EXPECT_TRUE(w->findChildren<QMenu*>().isEmpty());
    // Null pixmaps have equal cache keys as well, so a real picture must be there first. Equal
    // keys then mean that both windows share one image.
    ASSERT_FALSE(w->imgExit->pixmap().isNull());
    EXPECT_EQ(w->imgExit->pixmap().cacheKey(), other->imgExit->pixmap().cacheKey());
    EXPECT_EQ(w->imgMenu->pixmap().cacheKey(), other->imgMenu->pixmap().cacheKey());

    w->lblDisplay_MouseDown(1, 0, 0, 0);
    ASSERT_NE(w->txtText, nullptr);
    EXPECT_EQ(w->IsEditing, vbTrue);
    // The edit box works with bare line feeds, the note stores carriage return and line feed.
    // LeaveEditMode has to turn them back, or opening and closing an edit would alter the text.
    EXPECT_EQ(w->txtText->toPlainText(), QStringLiteral("one\ntwo"));
    EXPECT_EQ(w->backColorOf(w->txtText), 0x00336699);
    EXPECT_EQ(w->foreColorOf(w->txtText), 0x00112233);
    EXPECT_EQ(w->txtText->font().family(), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(w->txtText->font().pointSizeF(), 12);
    EXPECT_EQ(w->txtText->size(), w->fraText->size());
    // A second call hands back the same box; a new one would lose the text being typed.
    EXPECT_EQ(w->editBox(), w->txtText);
    w->LeaveEditMode();
    EXPECT_EQ(p->Data, QStringLiteral("one\r\ntwo"));

    w->mnuTitle_Click();
    ASSERT_NE(w->txtTitle, nullptr);
    EXPECT_TRUE(w->txtTitle->isVisible());
    EXPECT_EQ(w->backColorOf(w->txtTitle), 0x00336699);
    EXPECT_EQ(w->foreColorOf(w->txtTitle), 0x00112233);
    // The title box lies exactly over the label it stands in for.
    EXPECT_EQ(w->txtTitle->geometry(), w->lblTitle->geometry());
    EXPECT_DOUBLE_EQ(w->txtTitle->font().pointSizeF(), w->lblTitle->font().pointSizeF());
    EXPECT_EQ(w->titleEditor(), w->txtTitle);

    w->ensureMenus();
    ASSERT_NE(w->mnuPopup, nullptr);
    // Remembered to show that the second ensureMenus keeps the first menu instead of building
    // another.
    QMenu* made = w->mnuPopup;
    w->ensureMenus();
    EXPECT_EQ(w->mnuPopup, made);

    w->lockform();
    ASSERT_NE(w->fraPassword, nullptr);
    EXPECT_TRUE(w->fraPassword->isVisible());
    EXPECT_FALSE(w->fraDisplay->isVisible());
    // QRect::bottom() is the last row inside the rectangle, so one more is the first row below the
    // title bar: a bar at 0 with height 16 has its bottom at 15, and the panel starts at 16.
    EXPECT_EQ(w->fraPassword->y(), w->fraTitleBar->geometry().bottom() + 1);
    EXPECT_EQ(w->fraPassword->width(), w->width());
    EXPECT_EQ(w->backColorOf(w->fraPassword), 0x00336699);
    EXPECT_EQ(w->foreColorOf(w->lblPassword), 0x00112233);
    EXPECT_EQ(w->lockedPanel(), w->fraPassword);
}

} // namespace
