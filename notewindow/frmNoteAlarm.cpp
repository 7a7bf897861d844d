// frmNote's alarm timer, what an expired alarm does, and the flashing it starts.
#include "notewindow/frmNote.h"

#include "core/modGlobals.h"
#include "notewindow/modAlarm.h"
#include "notewindow/modForms.h"
#include "platform/Timers.h"
#include "platformgui/Color.h"
#include "platformgui/Sound.h"

#include <QFrame>
#include <QPlainTextEdit>

#include <algorithm>

namespace
{

// Ids run from 1 to 32767 and then start over: a counter at 32767 is set to 0 and raised to 1. So
// 0 is not handed out on wrapping, and AlarmSet can use it for "no timer".
qint16 nextTimerId(QObject* owner)
{
    // Ids only need to be unique among one window's running timers.
    do {
        if (gTimerIdCounter >= 32767)
            gTimerIdCounter = 0;
        ++gTimerIdCounter;
    } while (pf::Timers::isActive(owner, gTimerIdCounter));
    return gTimerIdCounter;
}

} // namespace

void frmNote::AlarmSet(qint32& seconds)
{
    // The product is formed in 64 bits because 3,000,000 seconds would overflow 32 bits as
    // milliseconds. The result is held between 0 and one day: 90000 seconds become 90,000,000 and
    // are cut to 86,400,000. The caller's variable is changed even when there are no properties.
    seconds = qint32(std::clamp<qint64>(qint64(seconds) * 1000, 0, 86400000));
    if (!ThisNoteProps)
        return;
    // A running timer is killed whatever AlarmOn says, so a second call with the alarm still on
    // disarms it rather than restarting it.
    if (ThisNoteProps->AlarmOn == vbTrue && AlarmTimerOn != vbTrue) {
        TimerId = nextTimerId(this);
        QObject* self = this;
        pf::SetTimer(this, TimerId, seconds,
                     [self](int id) { modAlarm::AlarmTimerProc(self, id); });
        modAlarm::alarmTimerArmed(this, TimerId, true);
        AlarmTimerOn = vbTrue;
    } else if (AlarmTimerOn == vbTrue) {
        pf::KillTimer(this, TimerId);
        modAlarm::alarmTimerArmed(this, TimerId, false);
        TimerId = 0;
        AlarmTimerOn = vbFalse;
    }
}

void frmNote::AlarmCont()
{
    if (!ThisNoteProps)
        return;
    clsNoteProps& props = *ThisNoteProps;
    qint32 seconds = 0;
    VBBool valid = vbFalse;
    modAlarm::GetAlarmDelay(seconds, valid, props);
    // Only the flag decides here; the delay itself is not used. A valid one means the alarm has
    // time left, so AlarmOn passes through off and ends on. Otherwise the alarm has expired and
    // stays off.
    if (valid == vbTrue) {
        props.AlarmOn = vbFalse;
        modForms::UpdateNoteAlarm(props, this);
        props.AlarmOn = vbTrue;
        modForms::UpdateNoteAlarm(props, this);
        return;
    }
    // The alarm is switched off before flashing starts, since flash() puts its own timer's id in
    // the same TimerId.
    props.AlarmOn = vbFalse;
    modForms::UpdateNoteAlarm(props, this);
    LoadPicture(imgAlarm, QStringLiteral("alarmupsmall.gif"));
    if (props.FlashOn == vbTrue)
        StartFlashing();
    if (props.SoundFileOn == vbTrue)
        PlayAlarmSound();
}

void frmNote::StartFlashing()
{
    // The colour must be kept before the first step changes it. Clearing IsFlashing makes flash()
    // start its timer, and FlashNormal makes that first step show the inverse at once.
    FlashBackColor = m_backColor;
    IsFlashing = vbFalse;
    FlashNormal = vbTrue;
    flash();
}

void frmNote::setFlashColors(qint32 color)
{
    for (QWidget* w : std::initializer_list<QWidget*>{this, fraButtons, fraTitleBar, fraDisplay,
                                                      fraPassword, fraText, txtText})
        setControlBack(w, color);
}

void frmNote::flash()
{
    if (!ThisNoteProps)
        return;
    if (ThisNoteProps->OnTopOn != vbTrue) {
        modForms::SetOnTop(vbTrue, this);
        modForms::SetOnTop(vbFalse, this);
    }
    // A system colour has no inverse of its own: invert the colour it stands for.
    const qint32 base = pf::Color::isSystem(FlashBackColor)
                            ? pf::Color::fromQColor(pf::Color::toQColor(FlashBackColor))
                            : FlashBackColor;
    const qint32 inverse = pf::Color::inverse(base);
    // Only the first step starts the timer; later ones come from it every 2000 ms. The window is
    // thus inverse at 0 s, normal at 2 s and inverse again at 4 s.
    if (IsFlashing != vbTrue) {
        TimerId = nextTimerId(this);
        QObject* self = this;
        pf::SetTimer(this, TimerId, 2000, [self](int id) { modAlarm::FlashTimerProc(self, id); });
        IsFlashing = vbTrue;
    }
    if (FlashNormal == vbTrue) {
        setFlashColors(inverse);
        FlashNormal = vbFalse;
    } else {
        // The kept value goes back as it was, so a system colour returns as a system colour and
        // not as the fixed colour in base.
        setFlashColors(FlashBackColor);
        FlashNormal = vbTrue;
    }
}

void frmNote::StopFlashing()
{
    // TimerId belongs to the alarm when no flashing runs, and this would kill that timer. Callers
    // go through StopFlashingIfOn for that reason.
    pf::KillTimer(this, TimerId);
    IsFlashing = vbFalse;
    setFlashColors(FlashBackColor);
}

void frmNote::StopFlashingIfOn()
{
    if (IsFlashing == vbTrue)
        StopFlashing();
}

void frmNote::PlayAlarmSound()
{
    if (ThisNoteProps)
        pf::Sound::playOnce(ThisNoteProps->SoundFile);
}
