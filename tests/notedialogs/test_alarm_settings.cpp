/*
 * Drives the alarm settings form through its handlers and widgets and compares three things: what
 * the widgets show, the working copy in mAlarm, and the clsNoteProps the caller gets back.
 * Initialize loads a clsNoteProps into the form, clicks and picker changes alter mAlarm, and
 * AlarmResult copies mAlarm out once OK has been accepted. Message boxes are recorded in boxes,
 * and answerOpen supplies the file chooser's reply, so it must come before the click that opens
 * the chooser. The expected values rest on a present of 10 May 2024, 12:00:00.
 */
#include "notedialogs/frmAlarmSettings.h"
#include "platformgui/Modal.h"
#include "test_settings_fixture.h"

#include <QDateEdit>
#include <QTimeEdit>

namespace
{

class AlarmDialog : public DialogFixture
{
protected:
    // Loads p into the form from instance() without showing it, so tests about visibility or focus
    // call show() themselves. Loops that open the form again call unloadInstance first.
    frmAlarmSettings* open(clsNoteProps& p)
    {
        frmAlarmSettings* f = frmAlarmSettings::instance();
        f->Initialize(p);
        return f;
    }
};

TEST_F(AlarmDialog, WithoutAlarmOpensClearedWithThePresentInGreyedPickers)
{
    clsNoteProps p;
    // The two flags differ on purpose: with the alarm off both boxes must look the same, greyed,
    // whatever value lies beneath.
    p.SoundFileOn = vbFalse;
    p.FlashOn = vbTrue;
    frmAlarmSettings* f = open(p);

    EXPECT_EQ(f->windowTitle(), "This note's alarm settings");
    // Throughout these tests box() gives 0 for cleared, 1 for ticked and 2 for greyed.
    // Qt::CheckState numbers the last two the other way round, so the values must not be mixed.
    EXPECT_EQ(box(f->chkAlarm), 0);
    EXPECT_FALSE(f->dtpAlarmDate->isEnabled());
    EXPECT_FALSE(f->dtpAlarmTime->isEnabled());
    EXPECT_FALSE(f->fraAlarmIn->isEnabled());
    // p carries no date of its own here, and mAlarm takes the present as well as the pickers.
    // Ticking the alarm later therefore starts from a usable date.
    EXPECT_EQ(f->dtpAlarmDate->date(), QDate(2024, 5, 10));
    EXPECT_EQ(f->dtpAlarmTime->time().hour(), 12);
    EXPECT_EQ(f->mAlarm.AlarmDateYear, 2024);
    EXPECT_EQ(f->mAlarm.AlarmDateMonth, 5);
    EXPECT_EQ(f->mAlarm.AlarmDateDay, 10);
    EXPECT_EQ(box(f->chkSoundFile), 2);
    EXPECT_EQ(box(f->chkFlash), 2);
    // Greying the boxes does not change what they stand for.
    EXPECT_EQ(f->mAlarm.FlashOn, vbTrue);
    EXPECT_EQ(f->cmdSoundFile->text(), "Choose file");
    for (QLabel* l : {f->lblAlarmDate, f->lblAlarmTime, f->lblAlarm1, f->lblSoundFile, f->lblFlash})
        EXPECT_EQ(textColor(l), grey()) << l->objectName().toStdString();
    EXPECT_EQ(f->dtpAlarmDate->displayFormat(), "ddd, MM/dd/yyyy");
    EXPECT_EQ(f->dtpAlarmDate->minimumDate(), QDate(1999, 1, 1));
    EXPECT_EQ(f->dtpAlarmDate->maximumDate(), QDate(9999, 12, 31));
}

TEST_F(AlarmDialog, WithAlarmShowsItsValuesAndFitsTheSoundPath)
{
    // withAlarm() gives an alarm on 11 May 2024 at 08:30:15, which lies ahead of the present, with
    // sound and flash off and no sound file. Tests change just the fields they are about.
    clsNoteProps p = withAlarm();
    p.SoundFileOn = vbTrue;
    p.SoundFile = longPath();
    p.FlashOn = vbFalse;
    frmAlarmSettings* f = open(p);

    EXPECT_EQ(box(f->chkAlarm), 1);
    EXPECT_TRUE(f->fraAlarmIn->isEnabled());
    EXPECT_EQ(f->dtpAlarmDate->date(), QDate(2024, 5, 11));
    EXPECT_EQ(f->dtpAlarmTime->time(), QTime(8, 30, 15));
    EXPECT_EQ(box(f->chkSoundFile), 1);
    EXPECT_EQ(box(f->chkFlash), 0);
    EXPECT_EQ(textColor(f->lblFlash), black());
    const QString caption = f->cmdSoundFile->text();
    EXPECT_TRUE(caption.startsWith("...")) << caption.toStdString();
    // A path that is too wide loses its beginning, so the file name stays readable. mid(3) drops
    // the three dots, and what is left must be the unaltered end of the path.
    EXPECT_TRUE(longPath().endsWith(caption.mid(3)));
    EXPECT_LE(captionTw(f->cmdSoundFile), roomTw(f->cmdSoundFile));
}

TEST_F(AlarmDialog, SwitchingTheAlarmGreysAndRestoresTheOptionsWithoutChangingThem)
{
    clsNoteProps p = withAlarm();
    p.SoundFileOn = vbTrue;
    p.SoundFile = "/tmp/bell.wav";
    p.FlashOn = vbTrue;
    frmAlarmSettings* f = open(p);

    // The label's handler toggles the box beside it. Both options go from 1 to 2 here and back to
    // 1 below, which works because mAlarm keeps their values while they are greyed.
    f->lblAlarm_Click();
    EXPECT_EQ(box(f->chkAlarm), 0);
    EXPECT_EQ(f->mAlarm.AlarmOn, vbFalse);
    EXPECT_EQ(box(f->chkSoundFile), 2);
    EXPECT_EQ(box(f->chkFlash), 2);
    EXPECT_EQ(f->mAlarm.SoundFileOn, vbTrue);
    EXPECT_EQ(f->mAlarm.FlashOn, vbTrue);
    EXPECT_EQ(f->cmdSoundFile->text(), "/tmp/bell.wav");

    // A greyed label click changes nothing.
    f->lblFlash_Click();
    EXPECT_EQ(box(f->chkFlash), 2);
    EXPECT_EQ(f->mAlarm.FlashOn, vbTrue);

    // This goes through the check box itself rather than the label's handler; both routes have to
    // reach mAlarm.
    f->chkAlarm->click();
    EXPECT_EQ(f->mAlarm.AlarmOn, vbTrue);
    EXPECT_EQ(box(f->chkSoundFile), 1);
    EXPECT_EQ(box(f->chkFlash), 1);

    f->lblSoundFile_Click();
    EXPECT_EQ(box(f->chkSoundFile), 0);
    EXPECT_EQ(f->mAlarm.SoundFileOn, vbFalse);
}

TEST_F(AlarmDialog, NoFileKeepsChooseFileThroughClearingAndTicking)
{
    clsNoteProps p;
    frmAlarmSettings* f = open(p);
    // The alarm starts off, so the first click ticks it and the second clears it. The caption must
    // survive both refreshes.
    f->lblAlarm_Click();
    f->lblAlarm_Click();
    EXPECT_EQ(f->cmdSoundFile->text(), "Choose file");
}

TEST_F(AlarmDialog, SoundOnWithoutFileStillSaysChooseFile)
{
    clsNoteProps p;
    // The caption depends on the path being empty, not on this flag.
    p.SoundFileOn = vbTrue;
    frmAlarmSettings* f = open(p);
    EXPECT_EQ(f->cmdSoundFile->text(), "Choose file");
}

TEST_F(AlarmDialog, OkRefusesAPastMomentAndWritesNothing)
{
    clsNoteProps p;
    // Year 1 is a marker. The form would write 2024, so finding 1 at the end proves that p was
    // left alone.
    p.AlarmDateYear = 1;
    frmAlarmSettings* f = open(p);
    f->lblAlarm_Click();
    // The date is still today, so this is one second before 12:00:00. The picker's change must
    // arrive in mAlarm, because that is what the next line reads.
    f->dtpAlarmTime->setTime(QTime(11, 59, 59)); // a second ago, as the person types it
    EXPECT_EQ(f->mAlarm.AlarmTimeSecond, 59);

    f->OKButton_Click();
    // ASSERT rather than EXPECT, as shown()[0] must not be read from an empty list.
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->shown()[0].prompt, "You need to choose an alarm time in the future");
    EXPECT_EQ(boxes->shown()[0].title, "Alarm set failure");
    EXPECT_EQ(boxes->shown()[0].icon(), int(pf::MsgBox::Critical));
    EXPECT_EQ(f->mOKPressed, vbFalse);
    // mAlarm has the alarm on at this point, so only mOKPressed being false keeps AlarmResult from
    // writing it to p.
    f->AlarmResult(p);
    EXPECT_EQ(p.AlarmOn, vbFalse);
    EXPECT_EQ(p.AlarmDateYear, 1);
}

TEST_F(AlarmDialog, OkAcceptsThePresentSecondAndWritesTheAlarm)
{
    clsNoteProps p;
    frmAlarmSettings* f = open(p);
    f->lblAlarm_Click();
    const QDateTime now = pf::Clock::now();
    // Writes the clock's own time into mAlarm, past the pickers, to hit the boundary exactly:
    // 12:00:00 against 12:00:00 is accepted, while 11:59:59 is refused in the test above.
    f->mAlarm.AlarmTimeHour = qint16(now.time().hour());
    f->mAlarm.AlarmTimeMinute = qint16(now.time().minute());
    f->mAlarm.AlarmTimeSecond = qint16(now.time().second());
    // Has to follow the alarm click, since the flash label ignores clicks while it is greyed.
    f->lblFlash_Click();
    f->OKButton_Click();
    EXPECT_EQ(boxes->count(), 0);
    EXPECT_EQ(f->mOKPressed, vbTrue);
    f->AlarmResult(p);
    EXPECT_EQ(p.AlarmOn, vbTrue);
    EXPECT_EQ(p.FlashOn, vbTrue);
    EXPECT_EQ(p.AlarmDateDay, 10);
    EXPECT_EQ(p.AlarmTimeSecond, now.time().second());
}

TEST_F(AlarmDialog, ClearingTheAlarmWritesItOffWithTheOtherFieldsAsHeld)
{
    clsNoteProps p = withAlarm();
    p.AlarmDateYear = 2000; // in the past, yet an alarm switched off is not checked
    p.SoundFile = "/tmp/bell.wav";
    p.SoundFileOn = vbTrue;
    frmAlarmSettings* f = open(p);
    f->lblAlarm_Click();
    f->OKButton_Click();
    EXPECT_EQ(boxes->count(), 0);
    f->AlarmResult(p);
    EXPECT_EQ(p.AlarmOn, vbFalse);
    // Switching off is still an accepted OK, so the whole working copy is written, and the old
    // date, time and sound choice remain for when the alarm is turned on again.
    EXPECT_EQ(p.AlarmDateYear, 2000);
    EXPECT_EQ(p.AlarmTimeMinute, 30);
    EXPECT_EQ(p.SoundFile, "/tmp/bell.wav");
    EXPECT_EQ(p.SoundFileOn, vbTrue);
}

TEST_F(AlarmDialog, PlaySoundWithoutFileIsRefusedAndFocusesTheSoundButton)
{
    clsNoteProps p = withAlarm();
    frmAlarmSettings* f = open(p);
    f->show();
    f->activateWindow();
    // Ticks the sound box while the path is empty. The alarm time lies ahead, so the time check
    // passes and the single box must come from the sound check.
    f->lblSoundFile_Click();
    f->OKButton_Click();
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->shown()[0].prompt,
              "You have selected to play a sound for the alarm.\nPlease enter a valid sound file.");
    EXPECT_EQ(boxes->shown()[0].title, "Alarm Sound Error");
    EXPECT_EQ(boxes->shown()[0].icon(), int(pf::MsgBox::Critical));
    EXPECT_EQ(f->focusWidget(), f->cmdSoundFile);
    EXPECT_EQ(f->mOKPressed, vbFalse);
}

TEST_F(AlarmDialog, SoundChooserIsPresetAndRefusesWhatIsNoSoundFile)
{
    clsNoteProps p = withAlarm();
    p.SoundFile = "/tmp/old.wav";
    frmAlarmSettings* f = open(p);

    answerOpen(QStringLiteral("/tmp/readme.txt"));
    f->cmdSoundFile_Click();
    EXPECT_EQ(lastOpen.fileName, "/tmp/old.wav");
    EXPECT_EQ(lastOpen.dialogTitle, "Open sound file");
    EXPECT_EQ(lastOpen.filter, "WAV Files (*.wav)|*.wav|All Files (*.*)|*.*");
    EXPECT_EQ(lastOpen.filterIndex, 1);
    // The mask tests these two bits and leaves the form free to set others.
    EXPECT_EQ(lastOpen.flags & 0x1008, 0x1008); // must exist; the current folder stays
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->shown()[0].prompt, "Invalid sound file.");
    EXPECT_EQ(boxes->shown()[0].title, "Error");
    EXPECT_EQ(boxes->shown()[0].icon(), int(pf::MsgBox::Critical));
    EXPECT_EQ(f->mAlarm.SoundFile, "/tmp/old.wav");
    EXPECT_EQ(f->cmdSoundFile->text(), "/tmp/old.wav");

    // The extension in capitals must be accepted just like a lower-case one.
    answerOpen(QStringLiteral("/tmp/NEW.WAV"));
    f->cmdSoundFile_Click();
    EXPECT_EQ(f->mAlarm.SoundFile, "/tmp/NEW.WAV");
    EXPECT_EQ(f->cmdSoundFile->text(), "/tmp/NEW.WAV");
    // Choosing a file does not tick "Play sound".
    EXPECT_EQ(f->mAlarm.SoundFileOn, vbFalse);
}

TEST_F(AlarmDialog, CancelledChooserKeepsTheFileAndFitsItAgain)
{
    clsNoteProps p = withAlarm();
    frmAlarmSettings* f = open(p);
    // nullopt stands for a chooser that was cancelled.
    answerOpen(std::nullopt);
    f->cmdSoundFile_Click();
    EXPECT_EQ(f->cmdSoundFile->text(), "Choose file");
    EXPECT_TRUE(f->mAlarm.SoundFile.isEmpty());

    // Set behind the form's back, so the button still says "Choose file". The cancelled click
    // below must rebuild the caption from mAlarm, which shows that fitting happens even when no
    // file is chosen.
    f->mAlarm.SoundFile = longPath();
    f->cmdSoundFile_Click();
    EXPECT_EQ(boxes->count(), 0);
    EXPECT_EQ(f->mAlarm.SoundFile, longPath());
    EXPECT_TRUE(f->cmdSoundFile->text().startsWith("..."));
}

TEST_F(AlarmDialog, CancelAndTheCloseBoxLeaveTheJotlingAsItWas)
{
    for (bool closeBox : {false, true}) {
        clsNoteProps p = withAlarm();
        frmAlarmSettings* f = open(p);
        f->show();
        // Two clicks bring the alarm back on, so the flash label is live for the click that
        // follows.
        f->lblAlarm_Click();
        f->lblAlarm_Click();
        f->lblFlash_Click();
        f->dtpAlarmDate->setDate(QDate(2030, 1, 2));
        answerOpen(QStringLiteral("/tmp/x.wav"));
        f->cmdSoundFile_Click();
        if (closeBox)
            f->close();
        else
            f->CancelButton_Click();
        EXPECT_FALSE(f->isVisible());
        // Every edit above sits in mAlarm alone. Neither way of leaving sets mOKPressed, so p must
        // still match a new withAlarm().
        f->AlarmResult(p);
        frmAlarmSettings::unloadInstance();
        const clsNoteProps before = withAlarm();
        EXPECT_EQ(p.AlarmDateYear, before.AlarmDateYear) << closeBox;
        EXPECT_EQ(p.FlashOn, vbFalse) << closeBox;
        EXPECT_TRUE(p.SoundFile.isEmpty()) << closeBox;
    }
}

TEST_F(AlarmDialog, ModalRunThroughOkAndUnloadShowsHiddenJotlings)
{
    auto* hidden = new HiddenJotling;
    clsNoteProps p;
    {
        // The hook acts for the person once the modal form is up, and its scope ends with the
        // block. The ASSERT inside leaves just the lambda, not the test.
        pf::Modal::ScopedHook person([](QWidget* w) {
            auto* f = qobject_cast<frmAlarmSettings*>(w);
            ASSERT_NE(f, nullptr);
            f->lblAlarm_Click();
            f->dtpAlarmDate->setDate(QDate(2024, 6, 1));
            f->OKButton->click();
        });
        frmAlarmSettings* f = frmAlarmSettings::instance();
        f->Initialize(p);
        pf::Modal::show(f);
        // Must run before unloadInstance, because the result is read from the form.
        f->AlarmResult(p);
        // Closing the form with OK is not enough to bring the jotling back; unloading does that.
        EXPECT_FALSE(hidden->isVisible());
        frmAlarmSettings::unloadInstance();
    }
    EXPECT_EQ(p.AlarmOn, vbTrue);
    EXPECT_EQ(p.AlarmDateMonth, 6);
    EXPECT_TRUE(hidden->isVisible());
    delete hidden;
}

TEST_F(AlarmDialog, ADateThatIsNoDateShowsTheNearestAndIsKept)
{
    struct Case {
        qint16 y, m, d;
        QDate shown;
    };
    // An impossible part is pulled to the nearest possible one: 31 February 2030 shows the 28th,
    // and month 13 shows December with day 5 kept. All zeros lands on the pickers' minimum, 1
    // January 1999.
    const Case cases[] = {
        {2030, 2, 31, QDate(2030, 2, 28)},
        {0, 0, 0, QDate(1999, 1, 1)},
        {2030, 13, 5, QDate(2030, 12, 5)},
    };
    for (const Case& c : cases) {
        clsNoteProps p = withAlarm();
        p.AlarmDateYear = c.y;
        p.AlarmDateMonth = c.m;
        p.AlarmDateDay = c.d;
        frmAlarmSettings* f = open(p);
        EXPECT_EQ(f->dtpAlarmDate->date(), c.shown) << c.y << "-" << c.m << "-" << c.d;
        // Showing a corrected date must not feed back into mAlarm. The first two cases prove it:
        // 31 must not become 28, nor 0 become 1.
        EXPECT_EQ(f->mAlarm.AlarmDateDay, c.d);
        frmAlarmSettings::unloadInstance();
        // No event loop runs between passes, so deferred deletions are carried out here, before
        // the next form is opened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AlarmDialog, FocusShapeFollowsTheBoxesFocus)
{
    clsNoteProps p = withAlarm();
    frmAlarmSettings* f = open(p);
    f->show();
    f->activateWindow();
    // Focus events reach a widget only in the active window, and the shapes follow those events.
    QApplication::setActiveWindow(f);
    f->chkAlarm->setFocus();
    EXPECT_TRUE(f->shaAlarm->isVisible());
    // Clicking a label also moves the focus to its box, so the shape passes from the alarm to the
    // flash box.
    f->lblFlash_Click();
    EXPECT_FALSE(f->shaAlarm->isVisible());
    EXPECT_TRUE(f->shaFlash->isVisible());
}

TEST_F(AlarmDialog, OpensAsAToolWindowWithTheFocusOnAlarmEnabled)
{
    clsNoteProps p;
    frmAlarmSettings* f = open(p);
    // A tool window stays out of the taskbar; it keeps only its close box.
    EXPECT_EQ(f->windowType(), Qt::Tool);
    EXPECT_TRUE(f->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(f->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(f->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    f->show();
    QApplication::setActiveWindow(f);
    // No setFocus was called here, so the form itself must start on the alarm box.
    EXPECT_EQ(f->focusWidget(), f->chkAlarm);
    EXPECT_TRUE(f->shaAlarm->isVisible());
}

} // namespace
