/*
 * Carries the settings of one Jotling over to its desktop note window. ApplyNoteProps sets
 * colours, fonts, text and background picture; ApplyNoteState sets stacking, scrolling, title,
 * lock and sound; UpdateNoteAlarm sets the alarm picture and timer. ApplyNoteState and
 * ApplyNoteSettings both finish with the alarm. The props are written as well as read: a missing
 * picture or sound file switches its setting off there.
 */
#include "notewindow/frmNote.h"
#include "notewindow/modAlarm.h"
#include "notewindow/modForms.h"

#include "core/modGlobals.h"
#include "platform/MsgBox.h"

#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include <cmath>

namespace modForms
{

namespace
{

// Only vbTrue counts as on; another non-zero value is treated as off.
bool on(VBBool b)
{
    return b == vbTrue;
}

// A blank path is turned away first, and a directory does not count as a file.
bool fileFound(const QString& path)
{
    if (path.trimmed().isEmpty())
        return false;
    const QFileInfo fi(path);
    return fi.exists() && fi.isFile();
}

void setNoteFont(QWidget* w, const clsNoteProps& props)
{
    if (!w) // the edit box is made on first use with the display's font
        return;
    QFont f = w->font();
    f.setFamily(props.FontName);
    f.setBold(on(props.FontBoldOn));
    f.setItalic(on(props.FontItalicOn));
    // Qt refuses sizes of zero or less, so a size that is not finite or is below 1 becomes 8.25,
    // and large ones are capped: 0 gives 8.25, 720 gives 500.
    float size = props.FontSize;
    if (!std::isfinite(size) || size < 1.0f)
        size = 8.25f;
    f.setPointSizeF(std::min(size, 500.0f));
    w->setFont(f);
}

} // namespace

void ApplyNoteProps(clsNoteProps& props, frmNote* frm)
{
    if (!frm)
        return;
    // P1
    for (QWidget* w :
         std::initializer_list<QWidget*>{frm->fraButtons, frm->fraDisplay, frm->fraPassword,
                                         frm->fraText, frm->fraTitleBar, frm})
        frm->setControlBack(w, props.BackColor);
    // P2: a black Jotling gets white lines.
    const qint32 lineColor = props.BackColor != 0 ? 0 : 0xFFFFFF;
    frm->setLineColor(frm->linTitleBar, lineColor);
    frm->setLineColor(frm->linToolBar, lineColor);
    // P3, P4
    setNoteFont(frm->lblDisplay, props);
    frm->setControlFore(frm->lblDisplay, props.ForeColor);
    setNoteFont(frm->txtText, props);
    frm->setControlFore(frm->txtText, props.ForeColor);
    frm->setControlBack(frm->txtText, props.BackColor);
    frm->ShowData(props.Data);
    // P5
    frm->setControlFore(frm->lblTitle, props.ForeColor);
    frm->setControlBack(frm->txtTitle, props.BackColor);
    frm->setControlFore(frm->txtTitle, props.ForeColor);
    frm->setControlFore(frm->lblEdit, props.ForeColor);
    frm->setControlFore(frm->lblPassword, props.ForeColor);
    // P6
    if (!on(props.BackPicOn)) {
        frmNote::LoadPictureFile(frm->imgDisplay, QString());
    } else if (fileFound(props.PicFile)) {
        // A file that is no picture shows nothing; the Jotling keeps its setting.
        frmNote::LoadPictureFile(frm->imgDisplay, props.PicFile);
    } else {
        // Every received Jotling takes the template's picture: one box at a time.
        pf::MsgBox::showAlone(
            "missing image",
            QStringLiteral("The image ") + props.PicFile +
                QStringLiteral(" could not be found.\nLoading jotling without image."),
            pf::MsgBox::OKOnly | pf::MsgBox::Critical, QStringLiteral("File Not Found"));
        // Switched off in the props themselves, so applying them again takes the first branch and
        // does not repeat the box.
        props.BackPicOn = vbFalse;
    }
}

void ApplyNoteState(clsNoteProps& props, frmNote* frm)
{
    // The steps below run window code and may show a message box, during which the window can be
    // closed. The QPointer then turns null, which is checked again before the alarm step.
    QPointer<frmNote> window(frm);
    if (!window)
        return;
    // S1
    SetOnTop(props.OnTopOn, window);
    // S2
    if (on(props.FrmScrolledOn))
        window->ScrollForm();
    // S3
    if (!props.TitleBarTitle.isEmpty()) {
        // The text is cut to the label's present width and font, and the shortened form goes to
        // the label.
        const QFont f = window->lblTitle->font();
        window->lblTitle->setText(window->ShortenString(props.TitleBarTitle,
                                                        float(window->tw(window->lblTitle).Width),
                                                        f.family(), float(f.pointSizeF())));
    } else {
        // An untitled Jotling shows its number, so Tag 7 gives "7". TitleBarTitle stays empty and
        // the Jotling still counts as untitled.
        props.TempTitle = QString::number(props.Tag);
        window->lblTitle->setText(props.TempTitle);
    }
    // S4
    if (on(props.PwdOn)) {
        // The picture shows that a password is set; locking needs PwdOpenCloseOn as well.
        frmNote::LoadPicture(window->imgPassword, QStringLiteral("passworddownsmall.gif"));
        if (on(props.PwdOpenCloseOn))
            window->lockform();
    }
    // S5
    if (on(props.SoundFileOn) && !fileFound(props.SoundFile)) {
        pf::MsgBox::showAlone(
            "missing sound",
            QStringLiteral("The sound ") + props.SoundFile +
                QStringLiteral(" could not be found.\nSetting alarm flashing window only."),
            pf::MsgBox::OKOnly | pf::MsgBox::Critical, QStringLiteral("File Not Found"));
        // Changed before S6, so the alarm is armed with flashing already in place of the sound.
        props.SoundFileOn = vbFalse;
        props.FlashOn = vbTrue;
    }
    // S6
    if (window)
        UpdateNoteAlarm(props, window);
}

void ApplyNoteSettings(clsNoteProps& props, frmNote* frm)
{
    // Guarded because the missing-image box in ApplyNoteProps can outlast the window. Title,
    // stacking, scrolling and lock are not touched on this path.
    QPointer<frmNote> window(frm);
    ApplyNoteProps(props, window);
    if (window)
        UpdateNoteAlarm(props, window);
}

void UpdateNoteAlarm(clsNoteProps& props, frmNote* frm)
{
    if (!frm)
        return;
    qint32 seconds = 0;
    if (!on(props.AlarmOn)) {
        frmNote::LoadPicture(frm->imgAlarm, QStringLiteral("alarmupsmall.gif"));
        frm->AlarmSet(seconds);
        return;
    }
    frmNote::LoadPicture(frm->imgAlarm, QStringLiteral("alarmdownsmall.gif"));
    // The first AlarmSet runs under the same conditions as the branch above, flag off and zero
    // seconds, which clears the old alarm before a new delay is set. The flag must be back on
    // before GetAlarmDelay reads the props; it was vbTrue on entry, so nothing is lost.
    props.AlarmOn = vbFalse;
    frm->AlarmSet(seconds);
    props.AlarmOn = vbTrue;
    VBBool valid = vbFalse;
    modAlarm::GetAlarmDelay(seconds, valid, props);
    frm->AlarmSet(seconds);
}

} // namespace modForms
