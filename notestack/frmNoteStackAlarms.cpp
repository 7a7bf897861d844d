// The note stack's alarms: a timer on this window per Jotling whose alarm is on,
// with the Jotling's Tag as its id.
#include "notestack/frmNoteStack.h"

#include "notewindow/modAlarm.h"
#include "notewindow/modFormsStack.h"
#include "platform/Timers.h"

void frmNoteStack::AlarmSet(qint32& seconds, qint32 index)
{
    // The caller's variable is converted even when the index is then refused: 90 comes back as
    // 90000.
    seconds *= 1000;
    if (index < 0 || index >= NoteCount || index >= NoteProps.size() || !NoteProps[index])
        return;
    const NotePropsPtr p = NoteProps[index];
    // A call while the timer runs stops it even with AlarmOn on, so restarting one takes two
    // calls: the first stops it, the second arms it with the new delay.
    if (!AlarmActive[index] && p->AlarmOn == vbTrue) {
        pf::SetTimer(this, p->Tag, seconds, [](int id) { modAlarm::StackAlarmTimerProc(id); });
        modAlarm::alarmTimerArmed(this, p->Tag, true);
        AlarmActive[index] = true;
    } else if (AlarmActive[index]) {
        pf::KillTimer(this, p->Tag);
        modAlarm::alarmTimerArmed(this, p->Tag, false);
        AlarmActive[index] = false;
    }
}

void frmNoteStack::showSelectedAlarmState()
{
    // An empty stack counts as no alarm, so the toolbar picture falls back to the raised one.
    const NotePropsPtr p = StackEmpty ? nullptr : notePropsAt(selectedIndex());
    showPicture(imgAlarm, p && p->AlarmOn == vbTrue ? QStringLiteral("alarmdown.gif")
                                                    : QStringLiteral("alarmup.gif"));
}

void frmNoteStack::AlarmCont(qint32 timerId)
{
    const int index = indexOfTag(timerId);
    if (index < 0) {
        // No Jotling owns this timer any more: let it fire no more.
        pf::KillTimer(this, timerId);
        return;
    }
    const NotePropsPtr p = NoteProps[index];
    qint32 seconds = 0;
    VBBool valid = vbFalse;
    modAlarm::GetAlarmDelay(seconds, valid, *p);
    // A valid delay means the alarm is not due yet. Passing the Jotling on with AlarmOn off and
    // then on ends the old timer before a new one is armed.
    if (valid != vbFalse) {
        p->AlarmOn = vbFalse;
        modForms::UpdateStackAlarm(p, index);
        p->AlarmOn = vbTrue;
        modForms::UpdateStackAlarm(p, index);
        showSelectedAlarmState();
        return;
    }
    p->AlarmOn = vbFalse;
    modForms::UpdateStackAlarm(p, index);
    // AlarmOn is back on before the move, so the Jotling goes to the desktop still marked as
    // having an alarm.
    p->AlarmOn = vbTrue;
    NoteToDesktop(index);
    showSelectedAlarmState();
}

void frmNoteStack::ResetAlarms()
{
    if (StackEmpty)
        return;
    for (int i = 0; i < NoteCount; ++i)
        if (NoteProps[i])
            modForms::UpdateStackAlarm(NoteProps[i], i);
    showSelectedAlarmState();
}
