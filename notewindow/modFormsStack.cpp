/*
 * Carries the settings of a Jotling held in the note stack over to the stack window, with index
 * choosing its place. Display, edit box and picture exist once per index, while title bar, title,
 * password and alarm picture are shared, so the Jotling applied last decides how those look.
 * ApplyStackProps sets the appearance, ApplyStackState the title, lock and sound, and
 * UpdateStackAlarm the alarm. A message box can let Jotlings move meanwhile, so the timer of an
 * index is set only while that index still holds the same props.
 */
#include "notewindow/modFormsStack.h"

#include "core/modGlobals.h"
#include "notestack/StackTabStrip.h"
#include "notestack/frmNoteStack.h"
#include "notewindow/modAlarm.h"
#include "platform/MsgBox.h"
#include "platformgui/Color.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>

namespace modForms
{

namespace
{

// An empty family or a size of zero or less keeps what the widget already has; bold and italic are
// set in either case.
void setJotlingFont(QWidget* w, const clsNoteProps& p)
{
    QFont f = w->font();
    if (!p.FontName.isEmpty())
        f.setFamily(p.FontName);
    if (p.FontSize > 0)
        f.setPointSizeF(p.FontSize);
    f.setBold(p.FontBoldOn == vbTrue);
    f.setItalic(p.FontItalicOn == vbTrue);
    w->setFont(f);
}

// A directory search for the path finds a file (wildcards are not searched).
bool fileFound(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The size of fraDisplay stands for the other per-index lists too, which are then used without a
// check of their own, so they must be kept equally long.
bool validIndex(const frmNoteStack* st, int index)
{
    return st && index >= 0 && index < st->fraDisplay.size();
}

} // namespace

void ApplyStackProps(const NotePropsPtr& props, int index)
{
    frmNoteStack* st = frmNoteStack::instance();
    if (!props || !validIndex(st, index))
        return;
    // The props are shared, so changes made through this reference reach whoever else holds the
    // Jotling.
    clsNoteProps& p = *props;

    pf::Color::paintBack(st->fraDisplay[index], p.BackColor);
    pf::Color::paintBack(st->fraPassword, p.BackColor);
    pf::Color::paintBack(st->fraText[index], p.BackColor);
    pf::Color::paintBack(st->fraTitleBar, p.BackColor);
    // A black Jotling gets a white line.
    st->setTitleLineColor(p.BackColor != 0 ? 0 : 0xFFFFFF);

    QLabel* lbl = st->lblDisplay[index];
    setJotlingFont(lbl, p);
    pf::Color::paintFore(lbl, p.ForeColor);
    // A plain-text label shows every "&" as itself.
    lbl->setTextFormat(Qt::PlainText);
    lbl->setText(p.Data);

    QPlainTextEdit* txt = st->txtText[index];
    setJotlingFont(txt, p);
    pf::Color::paintFore(txt, p.ForeColor);
    pf::Color::paintBack(txt, p.BackColor);
    // An open edit box keeps what is being typed.
    if (!st->isEditing(index))
        txt->setPlainText(p.Data);

    // From here to the password label the widgets belong to the whole stack, not to this index.
    pf::Color::paintFore(st->lblTitle, p.ForeColor);
    pf::Color::paintBack(st->txtTitle, p.BackColor);
    pf::Color::paintFore(st->txtTitle, p.ForeColor);
    pf::Color::paintFore(st->lblPassword, p.ForeColor);

    QLabel* img = st->imgDisplay[index];
    if (p.BackPicOn != vbTrue) {
        img->clear();
    } else if (fileFound(p.PicFile)) {
        const QPixmap pm(p.PicFile);
        // A file that is no picture shows nothing.
        if (pm.isNull())
            img->clear();
        else
            img->setPixmap(pm);
    } else {
        pf::MsgBox::show(QStringLiteral("The image ") + p.PicFile +
                             QStringLiteral(" could not be found.\nLoading jotling without image."),
                         pf::MsgBox::Critical, QStringLiteral("File Not Found"));
        // With the setting off in the shared props, the next apply clears the picture and shows no
        // box.
        p.BackPicOn = vbFalse;
    }
}

void ApplyStackState(const NotePropsPtr& props, int index, bool)
{
    frmNoteStack* st = frmNoteStack::instance();
    // The tab count is checked too, since the strip counts from 1: index 3 uses tab 4 and needs at
    // least four tabs.
    if (!props || !validIndex(st, index) || index >= st->tabNotes->count())
        return;
    clsNoteProps& p = *props;

    if (!p.TitleBarTitle.isEmpty()) {
        st->lblTitle->setText(p.TitleBarTitle);
        st->tabNotes->setToolTip(index + 1, p.TitleBarTitle);
    } else {
        // The number stands in for a missing title, so Tag 12 shows "12" in label, tooltip and
        // caption, while TitleBarTitle stays empty.
        p.TempTitle = QString::number(p.Tag);
        st->lblTitle->setText(p.TempTitle);
        st->tabNotes->setToolTip(index + 1, p.TempTitle);
    }
    // Reads back the label set just above, which covers both branches. Label and tooltip keep the
    // full text; the caption is fitted to the tab.
    st->tabNotes->setCaption(index + 1, st->fitTabCaption(st->lblTitle->text()));

    if (p.PwdOn == vbTrue && p.PwdOpenCloseOn == vbTrue)
        st->lockform(index);

    if (p.SoundFileOn == vbTrue && !fileFound(p.SoundFile)) {
        pf::MsgBox::show(
            QStringLiteral("The sound ") + p.SoundFile +
                QStringLiteral(" could not be found.\nSetting alarm flashing window only."),
            pf::MsgBox::Critical, QStringLiteral("File Not Found"));
        // Flashing replaces the missing sound before the alarm is updated, and the box is not
        // repeated next time.
        p.SoundFileOn = vbFalse;
        p.FlashOn = vbTrue;
    }
    // The message box above may have let an alarm move the Jotling out.
    if (st->notePropsAt(index) != props)
        return;
    UpdateStackAlarm(props, index);
}

void ApplyStackSettings(const NotePropsPtr& props, int index)
{
    ApplyStackProps(props, index);
    // Looked up afresh, because the box in ApplyStackProps can let the stack close or the Jotling
    // leave this index.
    frmNoteStack* st = frmNoteStack::ifLoaded();
    if (st && st->notePropsAt(index) == props)
        UpdateStackAlarm(props, index);
}

void UpdateStackAlarm(const NotePropsPtr& props, int index)
{
    frmNoteStack* st = frmNoteStack::instance();
    if (!props || !st)
        return;
    qint32 seconds = 0;
    // Compares the pointers, not the contents: two Jotlings with equal settings are still
    // different ones.
    const bool ours = st->notePropsAt(index) == props;
    if (props->AlarmOn != vbTrue) {
        // The alarm picture is shared, so it is set even when the Jotling is not at this index;
        // the timer is not.
        frmNoteStack::showPicture(st->imgAlarm, QStringLiteral("alarmup.gif"));
        if (ours)
            st->AlarmSet(seconds, index);
        return;
    }
    frmNoteStack::showPicture(st->imgAlarm, QStringLiteral("alarmdown.gif"));
    // Only the Jotling at that index owns the timer of that index.
    if (!ours)
        return;
    // Clears the timer of this index with the flag off and zero seconds, then restores the flag
    // before the new delay is worked out from the props.
    props->AlarmOn = vbFalse;
    st->AlarmSet(seconds, index);
    props->AlarmOn = vbTrue;
    VBBool valid = vbFalse;
    // Starts the calculation from zero, whatever the first AlarmSet did with the variable.
    seconds = 0;
    modAlarm::GetAlarmDelay(seconds, valid, *props);
    st->AlarmSet(seconds, index);
}

} // namespace modForms
