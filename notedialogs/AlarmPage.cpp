/*
 * Runs the alarm controls of a dialog over its working copy, for either of two record types.
 * makeAlarmControls must come first, since the other methods use the widgets it creates; showAlarm
 * then fills them from the record. After that the change handlers write each edit straight into
 * the fields, so the time check for OK reads the record and not the pickers. Switching the alarm
 * off greys the sound and flash boxes, and a greyed box stores nothing, which keeps those two
 * options until the alarm is switched on again.
 */
#include "notedialogs/AlarmPage.h"

#include "core/clsAlarmProps.h"
#include "core/clsSettingsProps.h"
#include "core/modGlobals.h"
#include "core/modNumerics.h"
#include "notedialogs/CheckLabel.h"
#include "notedialogs/modAlarmControls.h"
#include "notewindow/modAlarm.h"
#include "notewindow/modForms.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "platformgui/Form.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>

namespace
{

const QString kChooseFile = QStringLiteral("Choose file");

// Two overloads let alarmTimeAccepted, written once in the template, reach the check that fits its
// record type. A further record type would need an overload of its own.
void checkTime(qint32& seconds, VBBool& valid, const clsAlarmProps& alarm)
{
    modAlarm::CheckAlarmTime(seconds, valid, alarm);
}

void checkTime(qint32& seconds, VBBool& valid, const clsSettingsProps& settings)
{
    modAlarm::CheckSettingsAlarmTime(seconds, valid, settings);
}

} // namespace

template <class Props> void AlarmPage<Props>::makeAlarmControls(QWidget* page)
{
    chkAlarm = CheckLabel::makeBox(page, "chkAlarm");
    lblAlarm = modForms::MakePlainLabel(page, "lblAlarm", QStringLiteral("Alarm enabled"));
    shaAlarm = CheckLabel::makeFocusShape(page, "shaAlarm");
    fraAlarmIn = new QFrame(page);
    fraAlarmIn->setObjectName(QStringLiteral("fraAlarmIn"));
    fraAlarmIn->setFrameShape(QFrame::Box);
    fraAlarmIn->setFrameShadow(QFrame::Sunken);
    lblAlarmDate = modForms::MakePlainLabel(fraAlarmIn, "lblAlarmDate", QStringLiteral("Date:"));
    dtpAlarmDate = new QDateEdit(fraAlarmIn);
    dtpAlarmDate->setObjectName(QStringLiteral("dtpAlarmDate"));
    lblAlarmTime = modForms::MakePlainLabel(fraAlarmIn, "lblAlarmTime", QStringLiteral("Time:"));
    dtpAlarmTime = new QTimeEdit(fraAlarmIn);
    dtpAlarmTime->setObjectName(QStringLiteral("dtpAlarmTime"));
    lblAlarm1 =
        modForms::MakePlainLabel(fraAlarmIn, "lblAlarm1", QStringLiteral("Getting attention:"));
    chkSoundFile = CheckLabel::makeBox(fraAlarmIn, "chkSoundFile");
    lblSoundFile =
        modForms::MakePlainLabel(fraAlarmIn, "lblSoundFile", QStringLiteral("Play sound (*.wav):"));
    shaSoundFile = CheckLabel::makeFocusShape(fraAlarmIn, "shaSoundFile");
    cmdSoundFile = new QPushButton(kChooseFile, fraAlarmIn);
    cmdSoundFile->setObjectName(QStringLiteral("cmdSoundFile"));
    cmdSoundFile->setAutoDefault(false);
    cmdSoundFile->setDefault(false);
    chkFlash = CheckLabel::makeBox(fraAlarmIn, "chkFlash");
    lblFlash = modForms::MakePlainLabel(fraAlarmIn, "lblFlash", QStringLiteral("Flashing window"));
    shaFlash = CheckLabel::makeFocusShape(fraAlarmIn, "shaFlash");
    // Set up before the signals are connected, so that nothing the set-up changes runs the change
    // handlers.
    modAlarmControls::SetupDatePicker(dtpAlarmDate);
    modAlarmControls::SetupTimePicker(dtpAlarmTime);

    // The form is the context object because AlarmPage is no QObject; Qt drops these connections
    // when the form is destroyed.
    QObject::connect(chkAlarm, &QCheckBox::stateChanged, mForm, [this] { chkAlarm_Click(); });
    QObject::connect(chkSoundFile, &QCheckBox::stateChanged, mForm,
                     [this] { chkSoundFile_Click(); });
    QObject::connect(chkFlash, &QCheckBox::stateChanged, mForm, [this] { chkFlash_Click(); });
    QObject::connect(dtpAlarmDate, &QDateEdit::dateChanged, mForm,
                     [this] { dtpAlarmDate_Change(); });
    QObject::connect(dtpAlarmTime, &QTimeEdit::timeChanged, mForm,
                     [this] { dtpAlarmTime_Change(); });
    QObject::connect(cmdSoundFile, &QPushButton::clicked, mForm, [this] { cmdSoundFile_Click(); });
    CheckLabel::bind(chkAlarm, lblAlarm, shaAlarm, [this] { lblAlarm_Click(); });
    CheckLabel::bind(chkSoundFile, lblSoundFile, shaSoundFile, [this] { lblSoundFile_Click(); });
    CheckLabel::bind(chkFlash, lblFlash, shaFlash, [this] { lblFlash_Click(); });
}

template <class Props> void AlarmPage<Props>::showAlarm()
{
    // Anything but exactly vbTrue counts as off. The fields take the current moment before
    // DisableAlarmControls runs, because that loads the pickers from them.
    if (mFields.AlarmOn != vbTrue) {
        const QDateTime now = pf::Clock::now();
        mFields.AlarmDateDay = qint16(now.date().day());
        mFields.AlarmDateMonth = qint16(now.date().month());
        mFields.AlarmDateYear = qint16(now.date().year());
        mFields.AlarmTimeHour = qint16(now.time().hour());
        mFields.AlarmTimeMinute = qint16(now.time().minute());
        mFields.AlarmTimeSecond = qint16(now.time().second());
        DisableAlarmControls();
        // AlarmOn already agrees with the new value here, as it does in the other branch, so a
        // chkAlarm_Click raised by this finds nothing to change.
        CheckLabel::setValue(chkAlarm, 0);
    } else {
        EnableAlarmControls();
        CheckLabel::setValue(chkAlarm, 1);
    }
    setSoundCaption(mFields.SoundFile);
}

template <class Props> void AlarmPage<Props>::loadPickers()
{
    modAlarmControls::LoadDate(dtpAlarmDate, mFields.AlarmDateYear, mFields.AlarmDateMonth,
                               mFields.AlarmDateDay);
    modAlarmControls::LoadTime(dtpAlarmTime, mFields.AlarmTimeHour, mFields.AlarmTimeMinute,
                               mFields.AlarmTimeSecond);
}

template <class Props> void AlarmPage<Props>::EnableAlarmControls()
{
    for (QLabel* l : {lblAlarmDate, lblAlarmTime, lblAlarm1, lblSoundFile, lblFlash})
        CheckLabel::setAvailable(l, true);
    dtpAlarmDate->setEnabled(true);
    dtpAlarmTime->setEnabled(true);
    loadPickers();
    // The boxes may stand greyed, so their ticks come back from the fields, which kept the user's
    // choice in the meantime.
    CheckLabel::setValue(chkSoundFile, modNumerics::BoolToCheck(mFields.SoundFileOn));
    CheckLabel::setValue(chkFlash, modNumerics::BoolToCheck(mFields.FlashOn));
    cmdSoundFile->setEnabled(true);
    fraAlarmIn->setEnabled(true);
}

template <class Props> void AlarmPage<Props>::DisableAlarmControls()
{
    for (QLabel* l : {lblAlarmDate, lblAlarmTime, lblAlarm1, lblSoundFile, lblFlash})
        CheckLabel::setAvailable(l, false);
    loadPickers();
    dtpAlarmDate->setEnabled(false);
    dtpAlarmTime->setEnabled(false);
    // Greyed, not cleared: clearing would make the click handlers store False over the options. A
    // FlashOn that was True stays True while its box shows 2.
    CheckLabel::setValue(chkSoundFile, 2);
    CheckLabel::setValue(chkFlash, 2);
    cmdSoundFile->setEnabled(false);
    setSoundCaption(mFields.SoundFile);
    // Disabling the frame also disables the boxes and labels inside it, and CheckLabel ignores
    // clicks on a disabled label. setAvailable above only changed the labels' colour.
    fraAlarmIn->setEnabled(false);
}

template <class Props> void AlarmPage<Props>::setSoundCaption(const QString& path)
{
    // An empty path fitted is an empty caption, which would hide what the
    // button is for: it says "Choose file" then, whatever the sound switch.
    if (path.isEmpty()) {
        cmdSoundFile->setText(kChooseFile);
    } else {
        // The width is turned from pixels into twips before the margin comes off: 200 pixels at 15
        // twips each allow 3000 less gFileButtonMargin. The doubling comes after the fitting, so
        // the added characters are not measured: "R&B.wav" is fitted as it is and then set as
        // "R&&B.wav".
        const QFont f = cmdSoundFile->font();
        // A button would take an "&" of the path for an access key.
        cmdSoundFile->setText(modForms::DoubleAmpersand(ShortenPath(
            path, float(cmdSoundFile->width() * pf::Twips::perPixel()) - gFileButtonMargin,
            f.family(), float(f.pointSizeF()))));
    }
    cmdSoundFile->repaint();
}

template <class Props> void AlarmPage<Props>::chkAlarm_Click()
{
    // Acts only when box and field disagree; a greyed box does nothing. The picked date and time
    // stay in the fields when the alarm goes off, so ticking the box again shows them once more.
    const int v = CheckLabel::value(chkAlarm);
    if (v == 0 && mFields.AlarmOn == vbTrue) {
        DisableAlarmControls();
        mFields.AlarmOn = vbFalse;
    } else if (v == 1 && mFields.AlarmOn != vbTrue) {
        EnableAlarmControls();
        mFields.AlarmOn = vbTrue;
    }
}

template <class Props> void AlarmPage<Props>::chkSoundFile_Click()
{
    CheckLabel::storeValue(chkSoundFile, mFields.SoundFileOn);
}

template <class Props> void AlarmPage<Props>::chkFlash_Click()
{
    CheckLabel::storeValue(chkFlash, mFields.FlashOn);
}

// Nothing is stored here: the toggle raises stateChanged, and chkAlarm_Click does the work as for
// a click on the box itself.
template <class Props> void AlarmPage<Props>::lblAlarm_Click()
{
    CheckLabel::focusAndToggle(chkAlarm);
}

template <class Props> void AlarmPage<Props>::lblSoundFile_Click()
{
    CheckLabel::focusAndToggle(chkSoundFile);
}

template <class Props> void AlarmPage<Props>::lblFlash_Click()
{
    CheckLabel::focusAndToggle(chkFlash);
}

template <class Props> void AlarmPage<Props>::dtpAlarmDate_Change()
{
    const QDate d = dtpAlarmDate->date();
    mFields.AlarmDateDay = qint16(d.day());
    mFields.AlarmDateMonth = qint16(d.month());
    mFields.AlarmDateYear = qint16(d.year());
}

template <class Props> void AlarmPage<Props>::dtpAlarmTime_Change()
{
    const QTime t = dtpAlarmTime->time();
    mFields.AlarmTimeHour = qint16(t.hour());
    mFields.AlarmTimeMinute = qint16(t.minute());
    mFields.AlarmTimeSecond = qint16(t.second());
}

template <class Props> void AlarmPage<Props>::cmdSoundFile_Click()
{
    const QPointer<pf::Form> self(mForm);
    QString chosen;
    const bool ok = modAlarmControls::ChooseSoundFile(mFields.SoundFile, chosen);
    // The chooser waits in a loop of its own: the dialog may be gone by now.
    if (!self || self->isUnloading() || !ok)
        return;
    // Reached only with a chosen file, so cancelling keeps both the old caption and the old path.
    setSoundCaption(chosen);
    mFields.SoundFile = chosen;
}

template <class Props> bool AlarmPage<Props>::alarmTimeAccepted()
{
    qint32 seconds = 0;
    // Starts as False and only exactly vbTrue passes, so a check that leaves it alone refuses the
    // time. The seconds are needed for the call and then dropped.
    VBBool valid = vbFalse;
    checkTime(seconds, valid, mFields);
    if (valid == vbTrue)
        return true;
    pf::MsgBox::show(QStringLiteral("You need to choose an alarm time in the future"),
                     pf::MsgBox::OKOnly | pf::MsgBox::Critical,
                     QStringLiteral("Alarm set failure"));
    return false;
}

template <class Props> bool AlarmPage<Props>::soundFileAccepted()
{
    // Only a ticked box asks for a file. With the alarm off the box is greyed and reads 2, so an
    // empty path passes.
    if (CheckLabel::value(chkSoundFile) != 1 || !mFields.SoundFile.isEmpty())
        return true;
    modAlarmControls::TellNoSoundFile();
    return false;
}

// The method bodies stand in this source file, so each record type must be instantiated here; a
// dialog using another one would not link.
template class AlarmPage<clsAlarmProps>;
template class AlarmPage<clsSettingsProps>;
