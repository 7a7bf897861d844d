/*
 * Tests the settings dialog as a whole: loading, the checks behind OK, leaving by Cancel or the
 * close box, paging by key, and the password page. Handlers edit the working copy mSettings, and
 * SettingsResult hands the edits to the caller's clsNoteProps only after OK has gone through.
 * Password prompts are modal, so a PromptScript has to be installed before the click that raises
 * one, with its steps in the order of the prompts. Messages are recorded in boxes and counted,
 * which also proves when a handler stayed silent.
 */
#include "core/modPassword.h"
#include "notedialogs/frmSettings.h"
#include "platformgui/Modal.h"
#include "test_pwd_support.h"
#include "test_settings_fixture.h"

#include <QDateEdit>
#include <QFrame>
#include <QTabBar>
#include <QTest>
#include <QTimeEdit>

namespace
{

class SettingsDialog : public DialogFixture
{
protected:
    // The base here is DialogFixture, not PwdFixture, so the three prompt forms have to be
    // unloaded here. The base teardown still has to follow.
    void TearDown() override
    {
        frmEnterPwd::unloadInstance();
        frmNewPwd::unloadInstance();
        frmChangePwd::unloadInstance();
        DialogFixture::TearDown();
    }

    frmSettings* open(clsNoteProps& p)
    {
        frmSettings* f = frmSettings::instance();
        f->Initialize(p);
        return f;
    }
    // Shown and active, for what depends on the focus.
    frmSettings* openShown(clsNoteProps& p)
    {
        // Key focus belongs to the active window, so a test that reads focusWidget or sends keys
        // opens the form this way.
        frmSettings* f = open(p);
        f->show();
        QApplication::setActiveWindow(f);
        return f;
    }
    // isHidden reads the page's own state, so this also works on a form never shown, where
    // isVisible would be false for every page. With no page or several pages showing the result is
    // null, which fails a comparison with the expected page.
    static QFrame* shownPage(frmSettings* f)
    {
        QFrame* shown = nullptr;
        int n = 0;
        for (QFrame* page : {f->fraAppearanceOut, f->fraPasswordOut, f->fraAlarmOut})
            if (!page->isHidden()) {
                shown = page;
                ++n;
            }
        return n == 1 ? shown : nullptr;
    }
    // The two colours differ so that a mix-up shows, the size has a fraction, and the picture is
    // on with a file, so OK has no reason to refuse it.
    static clsNoteProps looks()
    {
        clsNoteProps p = withAlarm();
        p.FontName = "Liberation Sans";
        p.FontSize = 8.25f;
        p.ForeColor = 0x000000FF;
        p.BackColor = 0x0000FFFF;
        p.PicFile = "/tmp/back.gif";
        p.BackPicOn = vbTrue;
        return p;
    }
};

TEST_F(SettingsDialog, LoadsOnTheAppearancePageWithEveryPageFilled)
{
    clsNoteProps p = looks();
    p.FontBoldOn = vbTrue;
    frmSettings* f = open(p);

    EXPECT_EQ(f->windowTitle(), "Current Jotling Settings");
    ASSERT_EQ(f->TabOptions->count(), 3);
    EXPECT_EQ(f->TabOptions->tabText(0), "Appearance");
    EXPECT_EQ(f->TabOptions->tabText(1), "Password");
    EXPECT_EQ(f->TabOptions->tabText(2), "Alarm");
    // Without focus of its own, the tab bar does not take the focus from a control on the page
    // when a tab is clicked.
    EXPECT_EQ(f->TabOptions->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(shownPage(f), f->fraAppearanceOut);
    // The offsets are scaled by 1.25 before the conversion to pixels: 250 becomes 312.5 and 500
    // becomes 625.
    EXPECT_EQ(f->fraAppearanceOut->pos(),
              QPoint(pf::Twips::toPx(250 * 1.25), pf::Twips::toPx(500 * 1.25)));
    EXPECT_EQ(f->lblFontName->text(), "Liberation Sans");
    EXPECT_EQ(f->lblFontSize->text(), "8");
    EXPECT_EQ(f->lblFontStyle->text(), "Bold");
    EXPECT_EQ(f->cmdForeColor->property("FaceColor").toInt(), 0x000000FF);
    EXPECT_EQ(f->cmdBackColor->property("FaceColor").toInt(), 0x0000FFFF);
    EXPECT_EQ(f->cmdPicFile->text(), "/tmp/back.gif");
    EXPECT_EQ(box(f->chkBackPic), 1);
    EXPECT_EQ(box(f->chkPwd), 0);
    // In these checks 0 is unticked, 1 ticked and 2 greyed. Protection is off, so the box that
    // depends on it is grey.
    EXPECT_EQ(box(f->chkPwd1), 2);
    EXPECT_FALSE(f->cmdChangePwd->isEnabled());
    EXPECT_EQ(textColor(f->lblPwd1), grey());
    EXPECT_EQ(box(f->chkAlarm), 1);
    EXPECT_EQ(f->dtpAlarmTime->time(), QTime(8, 30, 15));
    // Plain text keeps a font name that looks like markup from being rendered as markup.
    EXPECT_EQ(f->lblFontName->textFormat(), Qt::PlainText);
}

TEST_F(SettingsDialog, StyleWordsFollowBoldAndItalic)
{
    // All four combinations, since the word depends on both flags together.
    const struct {
        VBBool bold, italic;
        const char* word;
    } cases[] = {{vbFalse, vbFalse, "Regular"},
                 {vbFalse, vbTrue, "Italic"},
                 {vbTrue, vbFalse, "Bold"},
                 {vbTrue, vbTrue, "Bold Italic"}};
    for (const auto& c : cases) {
        clsNoteProps p;
        p.FontBoldOn = c.bold;
        p.FontItalicOn = c.italic;
        EXPECT_EQ(open(p)->lblFontStyle->text(), c.word);
        frmSettings::unloadInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SettingsDialog, AlarmOffStoresThePresentMomentButStaysOff)
{
    clsNoteProps p;
    frmSettings* f = open(p);
    EXPECT_FALSE(f->dtpAlarmDate->isEnabled());
    EXPECT_EQ(f->dtpAlarmDate->date(), QDate(2024, 5, 10));
    f->cmdOK_Click();
    // The present moment is not in the future, so silence here shows that OK does not check the
    // moment of an alarm that is off.
    EXPECT_EQ(boxes->count(), 0);
    f->SettingsResult(p);
    EXPECT_EQ(p.AlarmOn, vbFalse);
    EXPECT_EQ(p.AlarmDateYear, 2024);
    EXPECT_EQ(p.AlarmDateMonth, 5);
    EXPECT_EQ(p.AlarmDateDay, 10);
    EXPECT_EQ(p.AlarmTimeHour, 12);
}

TEST_F(SettingsDialog, OkRefusesAPastAlarmWhereItStands)
{
    clsNoteProps p = withAlarm();
    // The present in these tests is 10 May 2024 in the hour of 12, so 11:59:59 that day is the
    // last second before that hour and already past.
    p.AlarmDateDay = 10;
    p.AlarmTimeHour = 11;
    p.AlarmTimeMinute = 59;
    p.AlarmTimeSecond = 59;
    frmSettings* f = openShown(p);
    f->TabOptions->setCurrentIndex(1);
    // Taken before OK, because this refusal must move neither the page nor the focus. The picture
    // and sound refusals do move both.
    QWidget* focused = f->focusWidget();
    f->cmdOK_Click();
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->shown()[0].prompt, "You need to choose an alarm time in the future");
    EXPECT_EQ(boxes->shown()[0].title, "Alarm set failure");
    EXPECT_EQ(boxes->shown()[0].icon(), int(pf::MsgBox::Critical));
    EXPECT_EQ(f->TabOptions->currentIndex(), 1);
    EXPECT_EQ(f->focusWidget(), focused);
    EXPECT_EQ(f->mOKPressed, vbFalse);
    f->SettingsResult(p);
    EXPECT_EQ(p.AlarmTimeSecond, 59);
}

TEST_F(SettingsDialog, OkRefusesAPictureWithoutFileOnTheAppearancePage)
{
    clsNoteProps p = withAlarm();
    frmSettings* f = openShown(p);
    // Starting from the Alarm page makes sure that it is OK which brings up the Appearance page.
    f->TabOptions->setCurrentIndex(2);
    f->lblBackPic_Click();
    f->cmdOK_Click();
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->shown()[0].prompt, "You have selected to display a background picture.\n"
                                        "Please enter a valid picture file.");
    EXPECT_EQ(boxes->shown()[0].title, "Background Picture Error");
    EXPECT_EQ(boxes->shown()[0].icon(), int(pf::MsgBox::Critical));
    EXPECT_EQ(shownPage(f), f->fraAppearanceOut);
    EXPECT_EQ(f->focusWidget(), f->cmdPicFile);
    EXPECT_EQ(f->mOKPressed, vbFalse);
}

TEST_F(SettingsDialog, OkRefusesASoundWithoutFileOnTheAlarmPageOnlyWhileTheAlarmIsOn)
{
    clsNoteProps p = withAlarm();
    frmSettings* f = openShown(p);
    // The form loads on the Appearance page and this handler is called directly, so the Alarm page
    // found below was brought up by OK.
    f->lblSoundFile_Click();
    f->cmdOK_Click();
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->shown()[0].prompt,
              "You have selected to play a sound for the alarm.\nPlease enter a valid sound file.");
    EXPECT_EQ(boxes->shown()[0].title, "Alarm Sound Error");
    EXPECT_EQ(shownPage(f), f->fraAlarmOut);
    EXPECT_EQ(f->focusWidget(), f->cmdSoundFile);

    // With the alarm off neither the moment nor the sound is looked at.
    f->mSettings.AlarmDateYear = 2000;
    f->lblAlarm_Click();
    EXPECT_EQ(box(f->chkSoundFile), 2);
    f->cmdOK_Click();
    EXPECT_EQ(boxes->count(), 1);
    EXPECT_EQ(f->mOKPressed, vbTrue);
    f->SettingsResult(p);
    // Greying the sound box does not clear its setting: it is stored as on although the alarm is
    // off.
    EXPECT_EQ(p.SoundFileOn, vbTrue);
    EXPECT_EQ(p.AlarmOn, vbFalse);
}

TEST_F(SettingsDialog, CtrlTabGoesRoundThePages)
{
    clsNoteProps p = withAlarm();
    frmSettings* f = openShown(p);
    EXPECT_EQ(f->focusWidget(), f->cmdFont);

    // The key goes to the control that holds the focus. After each turn the new page's own control
    // must hold it, or the next key would start from a hidden page.
    QTest::keyClick(f->cmdFont, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(shownPage(f), f->fraPasswordOut);
    EXPECT_EQ(f->focusWidget(), f->chkPwd);
    QTest::keyClick(f->chkPwd, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(shownPage(f), f->fraAlarmOut);
    EXPECT_EQ(f->focusWidget(), f->chkAlarm);
    // A picker hands the key on as well.
    f->dtpAlarmTime->setFocus();
    QTest::keyClick(f->dtpAlarmTime, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(shownPage(f), f->fraAppearanceOut);
    EXPECT_EQ(f->focusWidget(), f->cmdFont);

    for (Qt::KeyboardModifiers other :
         {Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier),
          Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)}) {
        QTest::keyClick(f->cmdFont, Qt::Key_Tab, other);
        EXPECT_EQ(f->TabOptions->currentIndex(), 0);
    }
    // Only the pair 9 and 2 turns the page. With 3 for the second value or 8 for the first the
    // index stays 0.
    f->HandleCtrlTab(9, 3);
    f->HandleCtrlTab(8, 2);
    EXPECT_EQ(f->TabOptions->currentIndex(), 0);
    f->HandleCtrlTab(9, 2);
    EXPECT_EQ(f->TabOptions->currentIndex(), 1);
}

TEST_F(SettingsDialog, CancelAndTheCloseBoxDropEveryChange)
{
    for (bool closeBox : {false, true}) {
        clsNoteProps p = looks();
        // SettingsResult writes into p, so the values to compare with are copied first.
        const clsNoteProps before = p;
        frmSettings* f = openShown(p);
        // The hook keeps a pointer to the script, so the script has to live at least until the
        // hook is reset below.
        auto script = std::make_unique<PromptScript>();
        script->steps = {newPwd("secret", "secret")};
        auto hook = script->install();
        f->lblPwdHead_Click();
        // Proves that the edit reached the working copy. Otherwise the checks after Cancel would
        // pass with nothing to drop.
        EXPECT_EQ(f->mSettings.PwdOn, vbTrue);
        hook.reset();
        pf::CommonDialog::setColorHook([](qint32& c) { c = 0x00123456; });
        f->cmdBackColor_Click();
        f->lblAlarm_Click();
        if (closeBox)
            f->close();
        else
            f->cmdCancel_Click();
        EXPECT_FALSE(f->isVisible());
        // Has to come before the unload, as f is gone afterwards. After Cancel or the close box it
        // must hand over none of the edits.
        f->SettingsResult(p);
        frmSettings::unloadInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(p.PwdOn, before.PwdOn) << closeBox;
        EXPECT_TRUE(p.Pwd.isEmpty()) << closeBox;
        EXPECT_EQ(p.BackColor, before.BackColor) << closeBox;
        EXPECT_EQ(p.AlarmOn, vbTrue) << closeBox;
    }
}

TEST_F(SettingsDialog, SoundCaptionLooksAtTheFileAlone)
{
    // The first case is switched on without a file and the second is switched off with one, so a
    // caption that followed the switch would fail both.
    const struct {
        VBBool on;
        const char* file;
        const char* caption;
    } cases[] = {{vbTrue, "", "Choose file"}, {vbFalse, "/tmp/a.wav", "/tmp/a.wav"}};
    for (const auto& c : cases) {
        for (VBBool alarm : {vbFalse, vbTrue}) {
            clsNoteProps p = withAlarm();
            p.AlarmOn = alarm;
            p.SoundFileOn = c.on;
            p.SoundFile = c.file;
            frmSettings* f = open(p);
            EXPECT_EQ(f->cmdSoundFile->text(), c.caption) << c.file << alarm;
            if (alarm == vbTrue) {
                f->lblAlarm_Click(); // disabling applies the rule again
                EXPECT_EQ(f->cmdSoundFile->text(), c.caption);
            }
            frmSettings::unloadInstance();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(SettingsDialog, LongSoundPathIsShortenedFromTheLeft)
{
    clsNoteProps p = withAlarm();
    frmSettings* f = open(p);
    answerOpen(longPath());
    f->cmdSoundFile_Click();
    EXPECT_EQ(lastOpen.dialogTitle, "Open sound file");
    // Only the caption is shortened; the working copy keeps the full path.
    EXPECT_EQ(f->mSettings.SoundFile, longPath());
    const QString caption = f->cmdSoundFile->text();
    EXPECT_TRUE(caption.startsWith("..."));
    EXPECT_TRUE(longPath().endsWith(caption.mid(3)));
    EXPECT_LE(captionTw(f->cmdSoundFile), roomTw(f->cmdSoundFile));

    // A refused file must leave both the stored path and the shortened caption of the earlier
    // choice.
    answerOpen(QStringLiteral("/tmp/song.mp3"));
    f->cmdSoundFile_Click();
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->shown()[0].prompt, "Invalid sound file.");
    EXPECT_EQ(f->mSettings.SoundFile, longPath());
    EXPECT_EQ(f->cmdSoundFile->text(), caption);
}

TEST_F(SettingsDialog, ModalRunThroughOkCopiesAllAndUnloadShowsHiddenJotlings)
{
    auto* hidden = new HiddenJotling;
    clsNoteProps p = looks();
    pf::CommonDialog::setColorHook([](qint32& c) { c = 0x00ABCDEF; });
    {
        // The hook acts as the user once the form is shown modally, so it must exist before
        // pf::Modal::show. It presses the real buttons, which covers their connections to the
        // handlers too.
        pf::Modal::ScopedHook person([](QWidget* w) {
            auto* f = qobject_cast<frmSettings*>(w);
            ASSERT_NE(f, nullptr);
            f->cmdForeColor->click();
            f->cmdOK->click();
        });
        frmSettings* f = frmSettings::instance();
        f->Initialize(p);
        pf::Modal::show(f);
        // Read after the modal run has ended and before the unload, while the form still exists.
        f->SettingsResult(p);
        frmSettings::unloadInstance();
    }
    EXPECT_EQ(p.ForeColor, 0x00ABCDEF);
    EXPECT_EQ(p.PicFile, "/tmp/back.gif");
    // Nothing in the test shows this window itself, so it must have been brought back by the
    // dialog's run and unload.
    EXPECT_TRUE(hidden->isVisible());
    delete hidden;
}

// ---------------------------------------------------------------- password page

TEST_F(SettingsDialog, SwitchingProtectionOffAsksWithTheDefaultLine)
{
    // The two answers, "Right" and "right", differ only in case, so the second round also shows
    // that the password check minds case.
    for (bool right : {true, false}) {
        clsNoteProps p;
        p.PwdOn = vbTrue;
        p.Pwd = modPassword::MakeVerifier("Right");
        p.PwdReadonlyOn = vbTrue;
        frmSettings* f = open(p);
        EXPECT_EQ(box(f->chkPwd2), 1);
        PromptScript script;
        script.steps = {enterPwd(right ? "Right" : "right")};
        auto hook = script.install();
        f->lblPwdHead_Click();
        ASSERT_EQ(script.shown, QStringList{"frmEnterPwd"});
        EXPECT_EQ(script.descText, QStringList{"Password authentication."});
        if (right) {
            EXPECT_EQ(f->mSettings.PwdOn, vbFalse);
            EXPECT_TRUE(f->mSettings.Pwd.isEmpty());
            EXPECT_EQ(box(f->chkPwd2), 2);
            // The dependent box turns grey, but its setting stays, unlike the password, which is
            // cleared.
            EXPECT_EQ(f->mSettings.PwdReadonlyOn, vbTrue);
            EXPECT_EQ(boxes->count(), 0);
        } else {
            EXPECT_EQ(f->mSettings.PwdOn, vbTrue);
            EXPECT_EQ(box(f->chkPwd), 1);
            ASSERT_EQ(boxes->count(), 1);
            EXPECT_EQ(boxes->shown()[0].prompt, "Disabling password protection failed.");
            EXPECT_EQ(boxes->shown()[0].title, "Disabling failed");
            EXPECT_EQ(boxes->shown()[0].icon(), 0);
            // The answer was asked once: setting the box back asks nothing.
            EXPECT_EQ(script.shown.size(), 1);
        }
        // The second round counts messages from zero, so those of this round are cleared along
        // with its form and hook.
        hook.reset();
        boxes->clear();
        frmSettings::unloadInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SettingsDialog, ProtectionSwitchedOnHereStoresAVerifierAndGoesOffWithoutAsking)
{
    clsNoteProps p;
    frmSettings* f = open(p);
    PromptScript script;
    script.steps = {newPwd("s3cret", "s3cret")};
    auto hook = script.install();
    f->chkPwd->click();
    ASSERT_EQ(script.shown, QStringList{"frmNewPwd"});
    EXPECT_EQ(f->mSettings.PwdOn, vbTrue);
    // The working copy must not hold the typed text itself. What it holds can only be tested
    // through CheckPassword.
    EXPECT_NE(f->mSettings.Pwd, "s3cret");
    EXPECT_TRUE(modPassword::CheckPassword("s3cret", f->mSettings.Pwd));
    EXPECT_TRUE(f->cmdChangePwd->isEnabled());
    EXPECT_EQ(textColor(f->lblPwd1), black());

    f->lblPwd1_Click();
    EXPECT_EQ(f->mSettings.PwdOpenCloseOn, vbTrue);

    // The script has no step left and the count below stays 1: a password set while this dialog is
    // open is not asked for when protection goes off again. Protection that was already stored is
    // asked for, as the test above shows.
    f->chkPwd->click();
    EXPECT_EQ(script.shown.size(), 1);
    EXPECT_EQ(f->mSettings.PwdOn, vbFalse);
    EXPECT_TRUE(f->mSettings.Pwd.isEmpty());
}

TEST_F(SettingsDialog, CancelledNewPasswordLeavesProtectionOff)
{
    clsNoteProps p;
    frmSettings* f = open(p);
    PromptScript script;
    // The third argument makes the step press Cancel after typing nothing.
    script.steps = {newPwd("", "", false)};
    auto hook = script.install();
    f->lblPwdHead_Click();
    EXPECT_EQ(box(f->chkPwd), 0);
    EXPECT_EQ(f->mSettings.PwdOn, vbFalse);
    EXPECT_TRUE(f->mSettings.Pwd.isEmpty());
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->shown()[0].prompt, "Enabling password protection failed.");
    EXPECT_EQ(boxes->shown()[0].title, "Enabling failed");
    // The failed attempt unticks the box from code, and that change must not raise another prompt.
    EXPECT_EQ(script.shown.size(), 1);
}

TEST_F(SettingsDialog, ChangePasswordChecksTheWorkingCopysPassword)
{
    clsNoteProps p;
    p.PwdOn = vbTrue;
    p.Pwd = modPassword::MakeVerifier("old");
    frmSettings* f = open(p);
    PromptScript script;
    // The four steps belong to the four clicks below in this order: a wrong current password, the
    // right one, then switching off with the old password and with the new one. Moving a click
    // without its step would feed a prompt the wrong answer.
    script.steps = {changePwd("wrong", "new", "new"), changePwd("old", "new", "new"),
                    enterPwd("old"), enterPwd("new")};
    auto hook = script.install();

    f->cmdChangePwd_Click();
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->shown()[0].prompt, "Password change failed. ");
    EXPECT_EQ(boxes->shown()[0].title, "Change failed");
    EXPECT_TRUE(modPassword::CheckPassword("old", f->mSettings.Pwd));

    f->cmdChangePwd_Click();
    // Still 1, from the refused attempt: a change that succeeds shows no message.
    EXPECT_EQ(boxes->count(), 1);
    EXPECT_TRUE(modPassword::CheckPassword("new", f->mSettings.Pwd));

    // Switching off now wants the new password.
    f->lblPwdHead_Click();
    // The old password no longer works, so protection stays on and the next click asks again.
    EXPECT_EQ(f->mSettings.PwdOn, vbTrue);
    f->lblPwdHead_Click();
    EXPECT_EQ(f->mSettings.PwdOn, vbFalse);
    EXPECT_EQ(script.shown.size(), 4);
}

TEST_F(SettingsDialog, ResultKeepsAPasswordOfAnUnprotectedJotling)
{
    clsNoteProps p;
    // Protection is off but a verifier is stored. Only switching protection off in the dialog
    // clears it, so OK on an untouched form must pass it through unchanged.
    p.PwdOn = vbFalse;
    p.Pwd = modPassword::MakeVerifier("kept");
    const QString stored = p.Pwd;
    frmSettings* f = open(p);
    f->cmdOK_Click();
    f->SettingsResult(p);
    EXPECT_EQ(p.Pwd, stored);
}

TEST_F(SettingsDialog, GreyedLabelsDoNothingAndLiveOnesToggle)
{
    clsNoteProps p;
    frmSettings* f = open(p);
    // With neither protection nor an alarm, the boxes that depend on them are grey, and a click on
    // their labels must not get round that.
    f->lblPwd2_Click();
    EXPECT_EQ(box(f->chkPwd2), 2);
    EXPECT_EQ(f->mSettings.PwdReadonlyOn, vbFalse);
    f->lblSoundFile_Click();
    EXPECT_EQ(box(f->chkSoundFile), 2);
    // Switching the picture on without a file is accepted here; the missing file is refused only
    // by OK.
    f->lblBackPic_Click();
    EXPECT_EQ(f->mSettings.BackPicOn, vbTrue);
    f->lblBackPic_Click();
    EXPECT_EQ(f->mSettings.BackPicOn, vbFalse);
}

} // namespace
