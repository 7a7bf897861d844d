// The options dialog's window, pages, keys, focus marking and how it shows the
// options.
#include "test_options_fixture.h"

#include "notewindow/modFormsAll.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace
{
// The lengths are in twips, 1440 to the inch, and the result is in pixels, so it can be compared
// directly with a widget's geometry().
QRect design(double l, double t, double w, double h)
{
    return pf::Twips::designRect(l, t, w, h);
}

// Gives the index, from 0, of the one page shown, -1 if none is and 99 if more than one is. With
// pages 0 and 2 shown the loop sets 0 and then 99, which equals no real page, so a match with the
// expected index also proves that the other pages are hidden. isVisibleTo() asks about the page
// within the dialog, so the answer holds while the dialog itself is hidden.
int visiblePage(const frmOptions* d)
{
    int shown = -1;
    for (int i = 0; i < 4; ++i)
        if (d->fraOptions[i]->isVisibleTo(const_cast<frmOptions*>(d)))
            shown = shown == -1 ? i : 99;
    return shown;
}
} // namespace

// The dialog is not shown here, so the checks on its children must use isVisibleTo(): isVisible()
// is false for every child of a hidden window and would prove nothing.
TEST_F(OptionsTest, LoadsHiddenOnGeneralWithItsDesignScaled)
{
    frmOptions* d = frmOptions::instance();
    EXPECT_EQ(pf::Forms::formName(d), "frmOptions");
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), "Program Options - Razozodi");
    EXPECT_FALSE(d->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(d->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(d->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(d->okPressed());
    // 4656 x 4836 outer, less the designed border and caption.
    EXPECT_EQ(d->size(), design(0, 0, 4566, 4446).size());
    // Equal limits keep the window at its designed size. 4656 - 4566 leaves 90 twips for the
    // borders and 4836 - 4446 leaves 390 for borders and caption together.
    EXPECT_EQ(d->minimumSize(), d->maximumSize());
    // Both offsets are in twips from the dialog's top left corner. They go through toPx() below
    // before they are compared with a page's position.
    EXPECT_FLOAT_EQ(d->pageTop(), 625.0f);
    EXPECT_FLOAT_EQ(d->pageLeft(), 312.5f);

    ASSERT_EQ(d->TabOptions->count(), 4);
    const QStringList tabs = {"General", "Appearance", "Alarm/Password", "Networking"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(d->TabOptions->tabText(i), tabs[i]);
    // All four tabs show side by side within the strip.
    EXPECT_FALSE(d->TabOptions->tabBar()->usesScrollButtons());
    EXPECT_LE(d->TabOptions->tabBar()->sizeHint().width(), d->TabOptions->width());
    // selectedTab() and selectTab() count from 1, while fraOptions, the tab widget's index and
    // visiblePage() count from 0. General is 1 in the first two and 0 in the others.
    EXPECT_EQ(d->selectedTab(), 1);
    EXPECT_EQ(visiblePage(d), 0);
    EXPECT_EQ(d->fraOptions[0]->pos(),
              QPoint(pf::Twips::toPx(d->pageLeft()), pf::Twips::toPx(d->pageTop())));
    // Neither the tab widget nor its bar may take the focus, or a click on a tab could leave it on
    // the strip instead of on a control of the page.
    EXPECT_EQ(d->TabOptions->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(d->TabOptions->tabBar()->focusPolicy(), Qt::NoFocus);
    for (QFrame* sha : {d->shaOnTop, d->shaToolBar, d->shaTitle, d->shaBackPic, d->shaSoundFile,
                        d->shaFlash, d->shaPwd1, d->shaPwd2})
        EXPECT_FALSE(sha->isVisibleTo(d)) << sha->objectName().toStdString();
    for (QPushButton* b : {d->cmdOK, d->cmdCancel, d->cmdDefaults}) {
        // Both flags matter: Qt can turn a focused autoDefault button into the default one, which
        // Enter presses, even if isDefault() was false at first.
        EXPECT_FALSE(b->isDefault());
        EXPECT_FALSE(b->autoDefault());
    }
}

TEST_F(OptionsTest, ControlsLieWhereDesignedInTheirFrames)
{
    frmOptions* d = frmOptions::instance();
    struct Case {
        QWidget* control;
        QWidget* parent;
        QRect rect;
    };
    // Each rectangle is relative to its parent, so the parent is checked as well: the same numbers
    // in another frame would put the control elsewhere in the window.
    const Case cases[] = {
        {d->TabOptions, d, design(120, 120, 4350, 3828)},
        {d->fraCommand, d, design(370, 3950, 4212, 612)},
        {d->cmdOK, d->fraCommand, design(240, 70, 1215, 375)},
        {d->cmdDefaults, d->fraCommand, design(2880, 70, 1215, 375)},
        {d->fraPersonal, d->fraOptions[0], design(0, 0, 4092, 1332)},
        {d->txtName, d->fraPersonal, design(680, 240, 3290, 288)},
        {d->txtOrg, d->fraPersonal, design(1150, 960, 2830, 288)},
        {d->chkOnTop, d->fraMisc, design(120, 260, 132, 192)},
        {d->txtSizeWidth, d->fraMisc, design(2328, 1440, 400, 288)},
        {d->cmdFont, d->fraFont, design(240, 948, 3500, 372)},
        {d->cmdBackColor, d->fraColors, design(1560, 600, 252, 252)},
        {d->cmdPicFile, d->fraColors, design(480, 1188, 3500, 372)},
        {d->cmdSoundFile, d->fraAlarmIn, design(720, 744, 3240, 372)},
        {d->fraPasswordIn, d->fraOptions[2], design(0, 1680, 4092, 1452)},
        {d->txtListeningPort, d->fraSend, design(1225, 240, 500, 288)},
        {d->cmdSendBook, d->fraSend, design(1080, 628, 2892, 372)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        EXPECT_EQ(c.control->parentWidget(), c.parent);
        EXPECT_EQ(c.control->geometry(), c.rect);
    }
    // A focus shape lies on its label and covers it; a caption wider in this
    // font than designed grows with its shape, never narrower than designed.
    const struct {
        QFrame* sha;
        QLabel* lbl;
        QRect rect;
    } shapes[] = {{d->shaTitle, d->lblTitle, design(360, 936, 1950, 204)},
                  {d->shaPwd2, d->lblPwd2, design(360, 625, 775, 200)},
                  {d->shaOnTop, d->lblOnTop, design(360, 260, 1010, 200)}};
    for (const auto& c : shapes) {
        SCOPED_TRACE(c.sha->objectName().toStdString());
        EXPECT_EQ(c.sha->parentWidget(), c.lbl->parentWidget());
        EXPECT_EQ(c.sha->geometry().topLeft(), c.rect.topLeft());
        EXPECT_EQ(c.sha->height(), c.rect.height());
        EXPECT_GE(c.sha->width(), c.rect.width());
        EXPECT_GE(c.sha->width(), c.lbl->width());
        // sizeHint() gives the width the text needs in the font in use, so this fails when a
        // caption is cut off. With the check before it, the whole text lies within the shape's
        // width.
        EXPECT_GE(c.lbl->width(), c.lbl->sizeHint().width());
    }
    EXPECT_EQ(d->fraOptions[1]->size(), design(0, 0, 4164, 3300).size());
    // This page is 30 twips taller than Appearance (3330 against 3300), so the pages cannot share
    // one size.
    EXPECT_EQ(d->fraOptions[3]->size(), design(0, 0, 4164, 3330).size());
    // Fonts are scaled with the window.
    EXPECT_DOUBLE_EQ(d->txtName->font().pointSizeF(), 10.0);
    EXPECT_EQ(d->txtName->maxLength(), 255);
    EXPECT_EQ(d->txtSizeHeight->maxLength(), 20);
    // Five characters hold 65535 but also 99999 or -9999, so this limit does not replace the range
    // check that OK makes.
    EXPECT_EQ(d->txtListeningPort->maxLength(), 5);
    EXPECT_EQ(d->cmdFont->text(), "Change font options");
    EXPECT_EQ(d->lblTitle->text(), "Prompt for new jotling title");
    EXPECT_EQ(d->lblSoundFile->text(), "Play sound (*.wav):");
}

TEST_F(OptionsTest, OpensOnGeneralWithTheNameSelected)
{
    // Set before load(), because the dialog fills its controls from the program's options at that
    // point; a later change would not reach the text box.
    gProgramOptions->NameName = QStringLiteral("Ada Lovelace");
    frmOptions* d = load();
    // Focus and selection are noted in the callback, while the dialog is up, and checked once
    // runShown() has returned.
    QWidget* focused = nullptr;
    bool selectedAll = false;
    runShown(d, [&](frmOptions* dlg) {
        focused = dlg->focusWidget();
        selectedAll = dlg->txtName->selectedText() == "Ada Lovelace";
    });
    EXPECT_EQ(focused, d->txtName);
    EXPECT_TRUE(selectedAll);
}

TEST_F(OptionsTest, PageSwitchShowsOnePageAndFocusesItsFirstControl)
{
    frmOptions* d = load();
    struct Step {
        int tab;
        QWidget* first;
    };
    // General comes last because it is the page open at the start. QTabWidget sends no
    // currentChanged when the current index is set again, so a first step to tab 1 would test no
    // switch at all.
    const Step steps[] = {
        {2, d->cmdFont}, {3, d->chkSoundFile}, {4, d->txtEmailAddress}, {1, d->txtName}};
    runShown(d, [&](frmOptions* dlg) {
        for (const Step& s : steps) {
            SCOPED_TRACE(s.tab);
            dlg->TabOptions->setCurrentIndex(s.tab - 1); // as a click on the tab
            EXPECT_EQ(visiblePage(dlg), s.tab - 1);
            // All pages must appear at the same place, so a page that lay elsewhere while hidden
            // has to be back there by the time the switch is done.
            EXPECT_EQ(dlg->fraOptions[s.tab - 1]->pos(),
                      QPoint(pf::Twips::toPx(dlg->pageLeft()), pf::Twips::toPx(dlg->pageTop())));
            EXPECT_EQ(dlg->focusWidget(), s.first);
        }
    });
}

TEST_F(OptionsTest, SelectingATabWhileHiddenMovesNoFocus)
{
    frmOptions* d = load();
    d->selectTab(3);
    EXPECT_EQ(visiblePage(d), 2);
    // focusWidget() remembers the last child that was given the focus, even in a hidden window. A
    // setFocus() made by selectTab() would therefore show up here, and null proves that there was
    // none.
    EXPECT_EQ(d->focusWidget(), nullptr);
}

TEST_F(OptionsTest, CtrlTabCyclesThePagesOtherTabKeysDoNot)
{
    frmOptions* d = load();
    struct Case {
        const char* name;
        int fromTab;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int toTab;
        QWidget* focus;
    };
    // A null focus means that the focus must stay where it was. Qt reports Shift+Tab as
    // Key_Backtab, so the row for Ctrl+Shift+Tab sends that key, not Key_Tab. The rows that must
    // not switch start from tab 2, whose neighbours are both real pages, so a step in either
    // direction would be noticed.
    const Case cases[] = {
        {"NetworkingWrapsToGeneral", 4, Qt::Key_Tab, Qt::ControlModifier, 1, d->txtName},
        {"GeneralToAppearance", 1, Qt::Key_Tab, Qt::ControlModifier, 2, d->cmdFont},
        {"AppearanceToAlarm", 2, Qt::Key_Tab, Qt::ControlModifier, 3, d->chkSoundFile},
        {"AlarmToNetworking", 3, Qt::Key_Tab, Qt::ControlModifier, 4, d->txtEmailAddress},
        {"CtrlShiftTab", 2, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2, nullptr},
        {"CtrlAltTab", 2, Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier, 2, nullptr},
        {"CtrlOtherKey", 2, Qt::Key_A, Qt::ControlModifier, 2, nullptr},
    };
    runShown(d, [&](frmOptions* dlg) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            dlg->selectTab(c.fromTab);
            QWidget* from = dlg->focusWidget();
            // A failed ASSERT returns from the lambda only, which is enough here: keyClick() is
            // not reached with a null widget.
            ASSERT_NE(from, nullptr);
            // The key goes to the focused control and not to the dialog, as it would from the
            // keyboard, so the control has to let the dialog see it before using Tab for itself.
            QTest::keyClick(from, c.key, c.mods);
            EXPECT_EQ(dlg->selectedTab(), c.toTab);
            EXPECT_EQ(visiblePage(dlg), c.toTab - 1);
            EXPECT_EQ(dlg->focusWidget(), c.focus ? c.focus : from);
        }
        // Every focusable control passes the key on, the buttons of the command
        // row and the check boxes included.
        for (QWidget* w : {static_cast<QWidget*>(dlg->cmdOK), static_cast<QWidget*>(dlg->chkOnTop),
                           static_cast<QWidget*>(dlg->txtSizeWidth)}) {
            // Each pass ends on tab 2, so the start page is set again. The key is then sent to w
            // itself, whether or not it holds the focus.
            dlg->selectTab(1);
            QTest::keyClick(w, Qt::Key_Tab, Qt::ControlModifier);
            EXPECT_EQ(dlg->selectedTab(), 2) << w->objectName().toStdString();
        }
    });
}

TEST_F(OptionsTest, CheckBoxFocusShowsTheDottedRectangleOverItsLabel)
{
    frmOptions* d = load();
    runShown(d, [&](frmOptions* dlg) {
        dlg->chkOnTop->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(dlg->shaOnTop->isVisible());
        // Only the corner is compared, as the shape may be wider than its label.
        EXPECT_EQ(dlg->shaOnTop->geometry().topLeft(), dlg->lblOnTop->geometry().topLeft());
        dlg->chkToolbar->setFocus(Qt::TabFocusReason);
        EXPECT_FALSE(dlg->shaOnTop->isVisible());
        EXPECT_TRUE(dlg->shaToolBar->isVisible());
        // A text box has no focus shape of its own, so the last rectangle must vanish because its
        // check box lost the focus, not because another shape replaced it.
        dlg->txtSizeHeight->setFocus(Qt::TabFocusReason);
        EXPECT_FALSE(dlg->shaToolBar->isVisible());
    });
}

TEST_F(OptionsTest, TextBoxesSelectOnEntryAndShowTheirStartOnLeaving)
{
    gProgramOptions->EmailAddress = QStringLiteral("someone.with.a.long.address@example.org");
    frmOptions* d = load();
    runShown(d, [&](frmOptions* dlg) {
        dlg->selectTab(4);
        EXPECT_EQ(dlg->txtEmailAddress->selectedText(), gProgramOptions->EmailAddress);
        // Moves the cursor to the end and drops the selection. Without this the checks after
        // leaving could not tell the move back to the start from a cursor that had never gone
        // further.
        dlg->txtEmailAddress->end(false);
        dlg->txtSmtpServer->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(dlg->txtEmailAddress->cursorPosition(), 0);
        EXPECT_FALSE(dlg->txtEmailAddress->hasSelectedText());

        // A cleared port shows as 0 once left; a real one stays as typed.
        dlg->txtListeningPort->setFocus(Qt::TabFocusReason);
        dlg->txtListeningPort->clear();
        dlg->txtSmtpServer->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(dlg->txtListeningPort->text(), "0");
        // The empty text was already stored as 0 when it changed; leaving the box brings the shown
        // text into line with the stored value.
        EXPECT_EQ(dlg->workingCopy().ListeningPort(), "0");
        dlg->txtListeningPort->setFocus(Qt::TabFocusReason);
        dlg->txtListeningPort->setText(QStringLiteral("2000"));
        dlg->txtSmtpServer->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(dlg->txtListeningPort->text(), "2000");
    });
}

TEST_F(OptionsTest, ShowsEveryOptionInItsControl)
{
    // Starts from a full copy and then gives the options values that differ from one another, so
    // an option shown in the wrong control is noticed. o stands apart from the program's options,
    // which shows that Initialize() works from its argument.
    clsprogramoptions o;
    modCopyObject::CopyOptions(*gProgramOptions, o);
    o.PwdOpenCloseOn = vbTrue;
    o.PwdReadonlyOn = vbFalse;
    o.SoundFileOn = vbTrue;
    o.SoundFile = QStringLiteral("/s/ring.wav");
    o.FlashOn = vbFalse;
    o.FontName = QStringLiteral("Liberation Serif");
    // The label shows a whole number and a half goes down, so 10.5 is expected as "10" below.
    o.FontSize = 10.5f;
    o.FontBoldOn = vbTrue;
    o.FontItalicOn = vbFalse;
    o.BackColor = 0x00123456;
    o.ForeColor = 0x00654321;
    o.PicFile = QStringLiteral("/p/back.gif");
    o.BackPicOn = vbTrue;
    o.OnTopOn = vbTrue;
    o.ToolBarOn = vbFalse;
    o.setTitleBarOn(QStringLiteral("True"));
    // 1000 / 1440 is 0.69444..., shown as 0.6944444. The working copy is filled from that text, so
    // it holds 0.6944444 * 1440, just under 1000, while o keeps its exact 1000. The width survives
    // unchanged: 2160 / 1440 is 1.5.
    o.FrmHeight = 1000;
    o.FrmWidth = 2160;
    o.NameName = QStringLiteral("Name & Co");
    o.NameTitle = QStringLiteral("Dr");
    o.Org = QStringLiteral("Org");
    o.SMTPServer = QStringLiteral("mail.example.org");
    o.setListeningPort(QStringLiteral("4242"));
    o.EmailAddress = QStringLiteral("me@example.org");
    o.AddressBook = QStringLiteral("/b/address.txt");
    // Left empty on purpose, to check that its button then reads "Choose file".
    o.SendBook.clear();

    frmOptions* d = frmOptions::instance();
    d->Initialize(o);
    EXPECT_EQ(frmOptions::checkValue(d->chkPwd1), 1);
    EXPECT_EQ(frmOptions::checkValue(d->chkPwd2), 0);
    EXPECT_EQ(frmOptions::checkValue(d->chkSoundFile), 1);
    // caption() gives the text as the user sees it, which can differ from text(), where an
    // ampersand is doubled.
    EXPECT_EQ(frmOptions::caption(d->cmdSoundFile), "/s/ring.wav");
    EXPECT_EQ(frmOptions::checkValue(d->chkFlash), 0);
    EXPECT_EQ(d->lblFontName->text(), "Liberation Serif");
    EXPECT_EQ(d->lblFontSize->text(), "10");
    EXPECT_EQ(d->lblFontStyle->text(), "Bold");
    EXPECT_EQ(frmOptions::swatchColor(d->cmdBackColor), 0x00123456);
    EXPECT_EQ(frmOptions::swatchColor(d->cmdForeColor), 0x00654321);
    EXPECT_EQ(frmOptions::caption(d->cmdPicFile), "/p/back.gif");
    EXPECT_EQ(frmOptions::checkValue(d->chkBackPic), 1);
    EXPECT_EQ(frmOptions::checkValue(d->chkOnTop), 1);
    EXPECT_EQ(frmOptions::checkValue(d->chkToolbar), 0);
    EXPECT_EQ(frmOptions::checkValue(d->chkTitle), 1);
    EXPECT_EQ(d->txtSizeHeight->text(), "0.6944444");
    EXPECT_EQ(d->txtSizeWidth->text(), "1.5");
    EXPECT_EQ(d->txtName->text(), "Name & Co");
    EXPECT_EQ(d->txtNameTitle->text(), "Dr");
    EXPECT_EQ(d->txtOrg->text(), "Org");
    EXPECT_EQ(d->txtSmtpServer->text(), "mail.example.org");
    EXPECT_EQ(d->txtListeningPort->text(), "4242");
    EXPECT_EQ(d->txtEmailAddress->text(), "me@example.org");
    EXPECT_EQ(frmOptions::caption(d->cmdAddressBook), "/b/address.txt");
    EXPECT_EQ(frmOptions::caption(d->cmdSendBook), "Choose file");

    // The working copy went through the controls; the argument did not change.
    const clsprogramoptions& w = d->workingCopy();
    EXPECT_FLOAT_EQ(w.FrmHeight, 0.6944444f * 1440.0f);
    EXPECT_FLOAT_EQ(w.FrmWidth, 2160.0f);
    EXPECT_EQ(w.TitleBarOn(), o.TitleBarOn());
    EXPECT_EQ(w.ListeningPort(), "4242");
    EXPECT_EQ(w.NameName, "Name & Co");
    EXPECT_FLOAT_EQ(o.FrmHeight, 1000.0f);
}

TEST_F(OptionsTest, SizesShowInInchesWithSevenDigits)
{
    // The text is twips / 1440 with at most seven significant digits and no trailing zeros: 1440
    // gives "1" and not "1.000000", 720 gives "0.5" and 1000 is cut to "0.6944444".
    const struct {
        float twips;
        const char* shown;
    } cases[] = {{1440, "1"}, {2160, "1.5"}, {1000, "0.6944444"}, {720, "0.5"}, {7200, "5"}};
    // One dialog serves all rows, so Initialize() must replace what the row before left in the
    // box.
    frmOptions* d = frmOptions::instance();
    for (const auto& c : cases) {
        gProgramOptions->FrmHeight = c.twips;
        d->Initialize(*gProgramOptions);
        EXPECT_EQ(d->txtSizeHeight->text(), c.shown) << c.twips;
    }
}

TEST_F(OptionsTest, NarrowSizeBoxesShowTheStartOfALongValue)
{
    gProgramOptions->FrmHeight = 1000; // 0.6944444 inches
    gProgramOptions->FrmWidth = 1100;  // 0.7638889
    frmOptions* d = load();
    runShown(d, [&](frmOptions* dlg) {
        for (QLineEdit* box : {dlg->txtSizeHeight, dlg->txtSizeWidth}) {
            SCOPED_TRACE(box->objectName().toStdString());
            // Guards the test itself: if the value fitted, its first character would be in view
            // wherever the cursor stood, and the checks below would prove nothing.
            ASSERT_GT(box->fontMetrics().horizontalAdvance(box->text()), box->width())
                << "the value must be wider than its box";
            EXPECT_EQ(box->cursorPosition(), 0);
            // The first character is in view, not scrolled off to the left.
            EXPECT_LT(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(),
                      box->width() / 4);
        }
    });
}

TEST_F(OptionsTest, FontSizeAndStyleShownAsTheLabelsSay)
{
    // Sizes are rounded to whole numbers with a half going down: 10.5 gives 10, 10.6 gives 11 and
    // 8.25 gives 8. The style covers the four pairs of bold and italic, and "Regular" stands for
    // neither.
    const struct {
        float size;
        VBBool bold, italic;
        const char* size_shown;
        const char* style;
    } cases[] = {
        {10.5f, vbFalse, vbFalse, "10", "Regular"},
        {10.6f, vbFalse, vbTrue, "11", "Italic"},
        {8.25f, vbTrue, vbFalse, "8", "Bold"},
        {12.0f, vbTrue, vbTrue, "12", "Bold Italic"},
    };
    frmOptions* d = frmOptions::instance();
    for (const auto& c : cases) {
        gProgramOptions->FontSize = c.size;
        gProgramOptions->FontBoldOn = c.bold;
        gProgramOptions->FontItalicOn = c.italic;
        d->Initialize(*gProgramOptions);
        EXPECT_EQ(d->lblFontSize->text(), c.size_shown) << c.size;
        EXPECT_EQ(d->lblFontStyle->text(), c.style) << c.size;
    }
}

TEST_F(OptionsTest, SoundButtonCaptionFollowsSwitchAndFile)
{
    // The switch matters only when there is no file: switched off, the button invites a choice,
    // and switched on, it is blank. With a path set, both states show the path.
    const struct {
        VBBool on;
        const char* file;
        const char* caption;
    } cases[] = {
        {vbFalse, "", "Choose file"},
        {vbTrue, "", ""},
        {vbFalse, "/a.wav", "/a.wav"},
        {vbTrue, "/a.wav", "/a.wav"},
    };
    frmOptions* d = frmOptions::instance();
    for (const auto& c : cases) {
        gProgramOptions->SoundFileOn = c.on;
        gProgramOptions->SoundFile = QString::fromLatin1(c.file);
        d->Initialize(*gProgramOptions);
        EXPECT_EQ(frmOptions::caption(d->cmdSoundFile), c.caption) << c.on << c.file;
    }
    // An empty picture or book path always reads "Choose file".
    gProgramOptions->BackPicOn = vbTrue;
    // The picture switch is on here, the state in which an empty sound path would leave its button
    // blank, so this shows that the picture button follows a different rule.
    gProgramOptions->PicFile.clear();
    gProgramOptions->AddressBook.clear();
    gProgramOptions->SendBook.clear();
    d->Initialize(*gProgramOptions);
    for (QPushButton* b : {d->cmdPicFile, d->cmdAddressBook, d->cmdSendBook})
        EXPECT_EQ(frmOptions::caption(b), "Choose file") << b->objectName().toStdString();
}

TEST_F(OptionsTest, LongPathsAndFontNamesAreFittedWithDots)
{
    const QString longPath =
        QStringLiteral("/home/someone/a/very/deep/folder/of/pictures/for/jotlings/back.gif");
    gProgramOptions->PicFile = longPath;
    gProgramOptions->FontName =
        QStringLiteral("A font name far too long for its label to show whole");
    frmOptions* d = load();

    const QString shown = frmOptions::caption(d->cmdPicFile);
    ASSERT_TRUE(shown.startsWith("...")) << shown.toStdString();
    // A path is cut at its front, so the file name at the end stays readable. mid(3) takes off the
    // three dots, and what remains must be the path's own ending.
    EXPECT_TRUE(longPath.endsWith(shown.mid(3)));
    // More than ten characters means at least eight of the path after the dots, so a caption cut
    // down to almost nothing does not pass.
    EXPECT_GT(shown.size(), 10);
    const QFontMetricsF fm(d->cmdPicFile->font());
    // The room is reckoned in twips: the button's width turned back from pixels, less the margin.
    // The text's pixel width is multiplied by perPixel() to match.
    const double room = pf::Twips::fromPx(d->cmdPicFile->width()) - gFileButtonMargin;
    EXPECT_LE(fm.horizontalAdvance(shown) * pf::Twips::perPixel(), room);
    // One more character would not have fitted.
    const QString longer = "..." + longPath.right(shown.size() - 2);
    // shown holds size() - 3 characters of the path, so size() - 2 takes one more: of a caption
    // with 40 characters, 37 come from the path and longer has 38. Together with the check above,
    // this proves that the caption is the longest that fits.
    EXPECT_GT(fm.horizontalAdvance(longer) * pf::Twips::perPixel(), room);

    const QString font = d->lblFontName->text();
    // A font name is cut at its end instead, so its beginning stays readable.
    ASSERT_TRUE(font.endsWith("...")) << font.toStdString();
    EXPECT_TRUE(gProgramOptions->FontName.startsWith(font.chopped(3)));
    // The working copy keeps the whole values.
    EXPECT_EQ(d->workingCopy().PicFile, longPath);
    EXPECT_EQ(d->workingCopy().FontName, gProgramOptions->FontName);
}

TEST_F(OptionsTest, ButtonTooNarrowForDotsShowsNothing)
{
    frmOptions* d = frmOptions::instance();
    // Leaves about 15 twips once the margin is taken off, less than three dots need. The resize
    // comes before Initialize(), which fits the caption to the width it finds.
    d->cmdSendBook->resize(pf::Twips::toPx(gFileButtonMargin + 15), d->cmdSendBook->height());
    gProgramOptions->SendBook = QStringLiteral("/x/host.txt");
    d->Initialize(*gProgramOptions);
    EXPECT_EQ(frmOptions::caption(d->cmdSendBook), "");
}

TEST_F(OptionsTest, AmpersandsInAPathAreShownNotTakenAsMnemonics)
{
    gProgramOptions->AddressBook = QStringLiteral("/b/R&D.txt");
    frmOptions* d = load();
    EXPECT_EQ(frmOptions::caption(d->cmdAddressBook), "/b/R&D.txt");
    // In a button's text Qt takes a single ampersand as the mark of a shortcut letter and draws
    // "&&" as one. The path must therefore be doubled in text() and come back single from
    // caption().
    EXPECT_EQ(d->cmdAddressBook->text(), "/b/R&&D.txt");
}

TEST_F(OptionsTest, UnloadShowsJotlingsMadeWhileItWasOpen)
{
    // Loaded first, so both forms below are made while the dialog exists. The tag alone sets them
    // apart: both have the name frmNote, but only the tagged one may be shown when the dialog is
    // unloaded.
    frmOptions* d = load();
    auto* note = new pf::Form(QStringLiteral("frmNote"));
    pf::Forms::setTag(note, QStringLiteral("1"));
    auto* other = new pf::Form(QStringLiteral("frmNote")); // not a Jotling: no tag
    runShown(d, [&](frmOptions*) { EXPECT_FALSE(note->isVisible()); });
    // Ending the shown state is not enough; the note appears only with the unload that follows.
    EXPECT_FALSE(note->isVisible());
    frmOptions::unloadInstance();
    EXPECT_TRUE(note->isVisible());
    EXPECT_FALSE(other->isVisible());
    EXPECT_EQ(frmOptions::ifLoaded(), nullptr);
}

TEST_F(OptionsTest, EveryOpeningStartsAfresh)
{
    frmOptions* d = load();
    d->selectTab(4);
    d->txtName->setText(QStringLiteral("typed"));
    frmOptions::unloadInstance();
    flushDeletes();
    // The pointer is taken anew, as the one from before the unload belongs to the old dialog. The
    // typed name lived only in that dialog and its working copy, so it must be gone.
    d = load();
    EXPECT_EQ(d->selectedTab(), 1);
    EXPECT_EQ(d->txtName->text(), "");
    EXPECT_FALSE(d->okPressed());
}

TEST_F(OptionsTest, TabKeyFollowsTheDesignedOrderAndSkipsHiddenPages)
{
    frmOptions* d = load();
    runShown(d, [&](frmOptions* dlg) {
        // The list begins after txtName, which has the focus when the dialog opens, and ends with
        // it, so it also checks the wrap from the command row back to the page. A control of a
        // hidden page would turn up between txtSizeWidth and cmdOK.
        const QList<QWidget*> general = {dlg->txtNameTitle, dlg->txtOrg,   dlg->chkOnTop,
                                         dlg->chkToolbar,   dlg->chkTitle, dlg->txtSizeHeight,
                                         dlg->txtSizeWidth, dlg->cmdOK,    dlg->cmdCancel,
                                         dlg->cmdDefaults,  dlg->txtName};
        for (QWidget* expected : general) {
            QTest::keyClick(dlg->focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(dlg->focusWidget(), expected) << expected->objectName().toStdString();
        }
        dlg->selectTab(3);
        // selectTab(3) has put the focus on chkSoundFile, so the first Tab leads to the button
        // beside it. After the page's last control the same command row follows.
        const QList<QWidget*> alarm = {dlg->cmdSoundFile, dlg->chkFlash, dlg->chkPwd1, dlg->chkPwd2,
                                       dlg->cmdOK};
        for (QWidget* expected : alarm) {
            QTest::keyClick(dlg->focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(dlg->focusWidget(), expected) << expected->objectName().toStdString();
        }
    });
}

TEST_F(OptionsTest, AMouseClickOnAnOptionLabelFocusesAndTogglesItsBox)
{
    frmOptions* d = load();
    runShown(d, [&](frmOptions* dlg) {
        dlg->selectTab(3);
        // The checks below expect a change from on to off, so the starting state is made certain
        // first.
        ASSERT_EQ(dlg->workingCopy().FlashOn, vbTrue);
        QTest::mouseClick(dlg->lblFlash, Qt::LeftButton);
        EXPECT_EQ(frmOptions::checkValue(dlg->chkFlash), 0);
        EXPECT_EQ(dlg->workingCopy().FlashOn, vbFalse);
        EXPECT_EQ(dlg->focusWidget(), dlg->chkFlash);
        EXPECT_TRUE(dlg->shaFlash->isVisible());
        QTest::mouseClick(dlg->lblFlash, Qt::RightButton); // only the left button clicks
        // The option is off by now, so a right click that toggled the box would turn it on again
        // and be seen here.
        EXPECT_EQ(dlg->workingCopy().FlashOn, vbFalse);
    });
}
