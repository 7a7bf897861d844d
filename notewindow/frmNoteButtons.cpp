// frmNote's title-bar and toolbar buttons, the dialogs they open, the read-only
// gate with its password prompt, and the locked panel.
#include "notewindow/frmNote.h"

#include "core/modGlobals.h"
#include "core/modTimers.h"
#include "mainwindow/modHelp.h"
#include "netgui/frmEmail.h"
#include "netgui/frmSend.h"
#include "network/modEmail.h"
#include "notedialogs/frmAlarmSettings.h"
#include "notedialogs/frmEnterPwd.h"
#include "notedialogs/frmPwdSettings.h"
#include "notedialogs/frmSettings.h"
#include "notewindow/frmNotePrivate.h"
#include "notewindow/modForms.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "platformgui/Modal.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPointer>

#include <functional>

using frmNotePrivate::kReadOnlyPrompt;

namespace frmNotePrivate
{

// The prompt passReadOnlyGate shows. Opening a locked Jotling shows its title instead, from
// unlockPrompt().
const QString kReadOnlyPrompt = QStringLiteral("This Jotling is Read-only.");

} // namespace frmNotePrivate

namespace
{

// Holding the hook inside the function has it built on first use, whatever the order of static
// set-up. An empty hook tests false, and ShortPause then really waits.
std::function<void()>& pauseHook()
{
    static std::function<void()> h;
    return h;
}

} // namespace

// ---------------------------------------------------------------- read-only gate and locked panel

bool frmNote::isReadOnly() const
{
    // Both flags are needed: a password alone does not make the Jotling read-only, and a window
    // without properties is not read-only either.
    return ThisNoteProps && ThisNoteProps->PwdOn == vbTrue &&
           ThisNoteProps->PwdReadonlyOn == vbTrue;
}

bool frmNote::AskPassword(const QString& prompt)
{
    if (!ThisNoteProps)
        return false;
    // The window can go while the prompt is open, so what follows ShowModal uses only locals: the
    // properties through this copy, and the prompt through a pointer that turns null when it is
    // destroyed. The result does not tell whether the window is still there; callers check that
    // themselves.
    const NotePropsPtr props = ThisNoteProps;
    QPointer<frmEnterPwd> f = frmEnterPwd::instance();
    f->Initialize(prompt);
    f->ShowModal();
    // A prompt closed from elsewhere (the program ending) is a refusal.
    const bool ok = f && f->passOn(props->Pwd);
    frmEnterPwd::unloadInstance();
    return ok;
}

QString frmNote::unlockPrompt()
{
    frmEnterPwd* f = frmEnterPwd::instance();
    const QFont descFont = f->lblDesc->font();
    // The title is cut to fit the prompt's own label, in that label's font. At 15 twips a pixel, a
    // 200-pixel label gives 3000 - 30 = 2970 twips. The quotes are added afterwards and are not
    // part of the measured text.
    const double width = pf::Twips::fromPx(f->lblDesc->width()) - 30;
    return QLatin1Char('\'') +
           ShortenString(lblTitle->text(), float(width), descFont.family(),
                         float(descFont.pointSizeF())) +
           QLatin1Char('\'');
}

QFrame* frmNote::lockedPanel()
{
    // Later calls return the same panel and leave its size and colours alone; what follows runs
    // once per window.
    if (fraPassword)
        return fraPassword;
    fraPassword = new QFrame(this);
    fraPassword->setFrameShape(QFrame::NoFrame);
    fraPassword->installEventFilter(this);
    // Without tracking, Qt reports mouse moves only while a button is held.
    fraPassword->setMouseTracking(true);
    fraPassword->hide();
    lblPassword = new QLabel(fraPassword);
    lblPassword->setTextFormat(Qt::PlainText);
    lblPassword->installEventFilter(this);
    lblPassword->setMouseTracking(true);
    lblPassword->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont pwdFont(QStringLiteral("MS Sans Serif"));
    pwdFont.setPointSizeF(7.8);
    pwdFont.setBold(true);
    lblPassword->setFont(pwdFont);
    // The leading line break leaves an empty first line above the message.
    lblPassword->setText(
        QStringLiteral("\r\nThis Jotling is locked.\r\nPlease click here to proceed.")
            .replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // It covers the window below the title bar, coloured as the title bar is
    // (flashing included) and written in the title's colour.
    if (ThisNoteProps) {
        // The panel starts where the title bar ends but gets the full window height. With a bar
        // 300 twips high at the top of a 3000 twips window it runs from 300 to 3300, and the
        // window cuts off the rest.
        const TwRect bar = tw(fraTitleBar);
        setTw(fraPassword, 0, bar.Top + bar.Height, m_width, m_height);
        setTw(lblPassword, 0, 0, m_width, m_height);
    }
    setControlBack(fraPassword, m_back.value(fraTitleBar));
    // Without this test a title with no recorded colour would give 0, which is black, to the
    // label.
    if (m_fore.contains(lblTitle))
        setControlFore(lblPassword, m_fore.value(lblTitle));
    return fraPassword;
}

void frmNote::lockform()
{
    // Locking asks for nothing; the password is asked when the panel is clicked.
    ShowLockedPanel(true);
}

void frmNote::ShowLockedPanel(bool show)
{
    // lblResize[0] and lblResize[2] are not in the list, so locking and unlocking leave them as
    // they are.
    QWidget* handles[] = {lblResize[1],  lblResize[3],  lblResize[4],  lblResize[5],
                          lblResizeh[0], lblResizeh[1], lblResizev[0], lblResizev[1]};
    if (show) {
        IsLocked = vbTrue;
        fraButtons->hide();
        fraDisplay->hide();
        for (QWidget* h : handles)
            h->hide();
        imgExit->hide();
        imgMinimize->hide();
        // The panel may not exist before this call, which makes it and sets fraPassword. The raise
        // that follows depends on that.
        lockedPanel()->show();
        fraPassword->raise();
    } else {
        IsLocked = vbFalse;
        if (fraPassword)
            fraPassword->hide();
        fraDisplay->show();
        for (QWidget* h : handles)
            h->show();
        imgExit->show();
        imgMinimize->show();
        // The toolbar was hidden by locking whatever its setting, so it comes back only when the
        // Jotling has it on.
        if (ThisNoteProps && ThisNoteProps->ToolBarOn == vbTrue)
            fraButtons->show();
        if (fraPassword)
            fraPassword->lower();
        fraButtons->raise();
    }
}

// Asks for the Jotling's password and tells a wrong one. False as well when the
// window went while the prompt was open: the caller then touches nothing.
bool frmNote::askToUnlock()
{
    QPointer<frmNote> self(this);
    const bool ok = AskPassword(unlockPrompt());
    // This comes before the message, so a window that went during the prompt is not followed by a
    // report of a wrong password.
    if (!self)
        return false;
    if (!ok)
        pf::MsgBox::show(QStringLiteral("Invalid password.  Access to note failed."),
                         pf::MsgBox::OKOnly, QStringLiteral("Access failed"));
    return ok;
}

void frmNote::lblPassword_Click()
{
    // Flashing ends with the click itself, even if the password is then refused. It also puts the
    // normal colours back before the panel is taken away.
    StopFlashingIfOn();
    MenuShown = vbFalse;
    // False covers both a wrong password and a window that went, so ShowLockedPanel runs only on a
    // living window.
    if (askToUnlock())
        ShowLockedPanel(false);
}

void frmNote::lblPassword_MouseMove(int, int, float, float)
{
    unsetCursor();
}

// ---------------------------------------------------------------- title-bar buttons

void frmNote::fraButtons_Click()
{
    LeaveEditMode();
}

void frmNote::fraTitleBar_Click()
{
    LeaveEditMode();
}

void frmNote::imgExit_MouseDown(int Button, int, float, float)
{
    // Editing ends on a press of any button; only the left one goes on to change the picture.
    LeaveEditMode();
    if (Button != 1)
        return;
    LoadPicture(imgExit, QStringLiteral("closeactive.gif"));
    // The pause processes messages, and the window may close meanwhile, so nothing that touches it
    // follows.
    ShortPause();
}

void frmNote::imgExit_MouseUp(int Button, int, float, float)
{
    if (Button == 1)
        LoadPicture(imgExit, QStringLiteral("closeup.gif"));
}

void frmNote::imgExit_Click()
{
    LeaveEditMode();
    // This button puts the Jotling on the note stack, and a read-only one asks for its password
    // first. The gate also fails when the window went, so the next call has a window to work on.
    if (!passReadOnlyGate(QStringLiteral("Invalid authentication.  Jotling minimization failed."),
                          QStringLiteral("Minimization failed")))
        return;
    ToNoteStackAlias();
}

void frmNote::imgMinimize_MouseDown(int Button, int, float, float)
{
    LeaveEditMode();
    if (Button == 1)
        LoadPicture(imgMinimize, QStringLiteral("closeactive.gif"));
}

void frmNote::imgMinimize_MouseUp(int, int, float, float)
{
    LoadPicture(imgMinimize, QStringLiteral("minimizeup.gif"));
}

void frmNote::imgMinimize_Click()
{
    LeaveEditMode();
    if (!ThisNoteProps)
        return;
    // This button deletes the Jotling. Both the question and the gate run message loops in which
    // the window may be destroyed, so each is followed by a check before members are used again.
    QPointer<frmNote> self(this);
    // The title is cut so that a long one does not stretch the question: with a scale factor of
    // 1.5 it gets 3000 twips.
    const QString name =
        ShortenString(shownTitle(), float(2000 * gScaleFactor), m_fontName, m_fontSize);
    const int answer =
        pf::MsgBox::show(QStringLiteral("Delete note '") + name + QStringLiteral("' ?"),
                         pf::MsgBox::OKCancel, QStringLiteral("Note Deletion"));
    // The window is tested before IsLocked is read below, since that is one of its members.
    if (!self || answer != pf::MsgBox::OK)
        return;
    // The lock is looked at after the question is answered, so it counts as it stands at that
    // moment. A locked Jotling is refused without asking for a password.
    if (IsLocked == vbTrue) {
        pf::MsgBox::show(QStringLiteral("You cannot delete a Jotling that is locked."),
                         pf::MsgBox::OKOnly | pf::MsgBox::Critical,
                         QStringLiteral("Deletion Error"));
        return;
    }
    if (!passReadOnlyGate(QStringLiteral("Invalid authentication.  Jotling deletion failed."),
                          QStringLiteral("Deletion failed")))
        return;
    RemoveNote();
}

void frmNote::imgMinimize_MouseMove(int, int, float, float)
{
    unsetCursor();
}

void frmNote::imgExit_MouseMove(int, int, float, float)
{
    unsetCursor();
}

// ---------------------------------------------------------------- toolbar buttons

void frmNote::SetToolbarPictures()
{
    if (!ThisNoteProps)
        return;
    // Only the pictures for "on" are loaded here. For a flag that is off, the picture already in
    // the control stays.
    if (ThisNoteProps->PwdOn == vbTrue)
        LoadPicture(imgPassword, QStringLiteral("passworddownsmall.gif"));
    if (ThisNoteProps->AlarmOn == vbTrue)
        LoadPicture(imgAlarm, QStringLiteral("alarmdownsmall.gif"));
}

void frmNote::ShortPause()
{
    if (pauseHook())
        pauseHook()();
    else
        modTimers::Pause(0.2f);
}

void frmNote::setPauseHook(std::function<void()> hook)
{
    pauseHook() = std::move(hook);
}

bool frmNote::pressPicture(QLabel* button, const QString& pressed)
{
    QPointer<frmNote> self(this);
    LoadPicture(button, pressed);
    // Messages handled during the pause can close this window, which is why the result comes from
    // the guarded pointer and not from a member.
    ShortPause();
    return !self.isNull();
}

bool frmNote::passReadOnlyGate(const QString& refusal, const QString& title)
{
    if (!isReadOnly())
        return true;
    QPointer<frmNote> self(this);
    const bool ok = AskPassword(kReadOnlyPrompt);
    // False without a message here: the window went, and there is no refused action to report.
    // Callers that must tell this from a wrong password keep their own guarded pointer.
    if (!self)
        return false;
    if (!ok) {
        pf::MsgBox::show(refusal, pf::MsgBox::OKOnly, title);
        return false;
    }
    return true;
}

// Presses the button, asks for the password of a read-only Jotling and runs
// the dialog once it passed.
bool frmNote::runGatedDialog(QLabel* button, const QString& pressed, const QString& refusal,
                             void (frmNote::*dialog)())
{
    QPointer<frmNote> self(this);
    if (!pressPicture(button, pressed))
        return false;
    // The gate's false has two meanings, and the test of self below separates them: a refusal goes
    // on to the end, a vanished window stops here.
    const bool go = passReadOnlyGate(refusal);
    if (!self)
        return false;
    if (go)
        (this->*dialog)();
    // True means that the window still exists, not that the dialog ran. After a wrong password it
    // is true as well, so the caller still puts the button's normal picture back.
    return !self.isNull();
}

void frmNote::imgPassword_MouseDown(int Button, int, float, float)
{
    LeaveEditMode();
    // A local copy, since the properties are read and written after the dialog, through this
    // pointer and not through the window.
    const NotePropsPtr props = ThisNoteProps;
    if (!props)
        return;
    QPointer<frmNote> self(this);
    if (Button == 1) {
        // The state before the dialog picks the pressed picture, which is the opposite of the one
        // shown, and decides on the gate. Without a password at the start there is nothing to ask
        // for.
        const bool pwdAtStart = props->PwdOn == vbTrue;
        if (!pressPicture(imgPassword, pwdAtStart ? QStringLiteral("passwordupsmall.gif")
                                                  : QStringLiteral("passworddownsmall.gif")))
            return;
        const bool go =
            !pwdAtStart || passReadOnlyGate(QStringLiteral("Access to Password functions failed."));
        if (!self)
            return;
        if (go)
            ShowPwdSettingsDialog();
        if (!self)
            return;
        // PwdOn is read again because the dialog may have changed it. A Jotling that had no
        // password and got one ends with the "down" picture.
        LoadPicture(imgPassword, props->PwdOn == vbTrue ? QStringLiteral("passworddownsmall.gif")
                                                        : QStringLiteral("passwordupsmall.gif"));
    }
    // Reached for other buttons and after a refused password too; only a window that went skips
    // it.
    props->SaveTag = 1;
}

void frmNote::imgAlarm_MouseDown(int Button, int, float, float)
{
    LeaveEditMode();
    const NotePropsPtr props = ThisNoteProps;
    if (!props || Button != 1)
        return;
    // The pressed picture is the opposite of the current alarm state. AlarmOn is read afresh after
    // the dialog, so the final picture follows what was chosen there.
    if (!runGatedDialog(imgAlarm,
                        props->AlarmOn == vbTrue ? QStringLiteral("alarmupsmall.gif")
                                                 : QStringLiteral("alarmdownsmall.gif"),
                        QStringLiteral("Access to Alarm functions failed."),
                        &frmNote::ShowAlarmDialog))
        return;
    LoadPicture(imgAlarm, props->AlarmOn == vbTrue ? QStringLiteral("alarmdownsmall.gif")
                                                   : QStringLiteral("alarmupsmall.gif"));
    props->SaveTag = 1;
}

void frmNote::imgSettings_MouseDown(int Button, int, float, float)
{
    LeaveEditMode();
    const NotePropsPtr props = ThisNoteProps;
    if (!props || Button != 1)
        return;
    // A refused password also returns true here, so the picture is put back and SaveTag is set in
    // that case as well.
    if (!runGatedDialog(imgSettings, QStringLiteral("settingsdownsmall.gif"),
                        QStringLiteral("Access to Settings failed."), &frmNote::ShowSettingsDialog))
        return;
    LoadPicture(imgSettings, QStringLiteral("settingsupsmall.gif"));
    props->SaveTag = 1;
}

void frmNote::imgSend_MouseDown(int Button, int, float, float)
{
    LeaveEditMode();
    if (!ThisNoteProps || Button != 1)
        return;
    // Unlike the alarm and settings buttons, this one leaves SaveTag alone: ShowSendDialog reads
    // no result back into the properties. The e-mail button works the same way.
    if (runGatedDialog(imgSend, QStringLiteral("senddownsmall.gif"),
                       QStringLiteral("Access to Send functions failed."),
                       &frmNote::ShowSendDialog))
        LoadPicture(imgSend, QStringLiteral("sendupsmall.gif"));
}

void frmNote::imgEmail_MouseDown(int Button, int, float, float)
{
    LeaveEditMode();
    if (!ThisNoteProps || Button != 1)
        return;
    if (runGatedDialog(imgEmail, QStringLiteral("emaildownsmall.gif"),
                       QStringLiteral("Access to E-mail functions failed."),
                       &frmNote::ShowEmailDialog))
        LoadPicture(imgEmail, QStringLiteral("emailupsmall.gif"));
}

void frmNote::imgHelp_MouseDown(int Button, int, float, float)
{
    LeaveEditMode();
    if (Button != 1)
        return;
    // Help has no password gate and needs no properties, so it does not go through runGatedDialog.
    // The pointer is taken before the press because ShowHelp is followed by another use of the
    // window.
    QPointer<frmNote> self(this);
    if (!pressPicture(imgHelp, QStringLiteral("helpdownsmall.gif")))
        return;
    modHelp::ShowHelp();
    if (self)
        LoadPicture(imgHelp, QStringLiteral("helpupsmall.gif"));
}

void frmNote::imgPassword_MouseMove(int, int, float, float)
{
    unsetCursor();
}

void frmNote::imgAlarm_MouseMove(int, int, float, float)
{
    unsetCursor();
}

void frmNote::imgSettings_MouseMove(int, int, float, float)
{
    unsetCursor();
}

void frmNote::imgSend_MouseMove(int, int, float, float)
{
    unsetCursor();
}

void frmNote::imgEmail_MouseMove(int, int, float, float)
{
    unsetCursor();
}

void frmNote::imgHelp_MouseMove(int, int, float, float)
{
    unsetCursor();
}

// ---------------------------------------------------------------- dialogs

QString frmNote::captionTitle(double dialogWidth)
{
    if (!ThisNoteProps)
        return QString();
    const clsNoteProps& p = *ThisNoteProps;
    // A Jotling without a title of its own shows TempTitle, which is not shortened here.
    if (p.TitleBarTitle.isEmpty())
        return p.TempTitle;
    // The title gets a third of the dialog's width, which leaves room for the words around it:
    // 2000 twips in a dialog 6000 wide. It is measured in the Jotling's font.
    return ShortenString(p.TitleBarTitle, float(dialogWidth / 3), m_fontName, m_fontSize);
}

void frmNote::ShowSettingsDialog()
{
    const NotePropsPtr props = ThisNoteProps;
    if (!props)
        return;
    QPointer<frmNote> self(this);
    QPointer<frmSettings> f = frmSettings::instance();
    f->Initialize(*props);
    f->setWindowTitle(QStringLiteral("Settings for '") +
                      captionTitle(pf::Twips::fromPx(f->frameGeometry().width())) +
                      QStringLiteral("' - Razozodi"));
    pf::Modal::show(f);
    // The result is read before the dialog is unloaded, and not at all when the dialog was
    // destroyed while open. It goes into the properties even if the Jotling's window went
    // meanwhile.
    if (f)
        f->SettingsResult(*props);
    frmSettings::unloadInstance();
    // Only this step needs the window; it brings the changed properties to it.
    if (self)
        modForms::ApplyNoteSettings(*props, this);
}

void frmNote::ShowPwdSettingsDialog()
{
    const NotePropsPtr props = ThisNoteProps;
    if (!props)
        return;
    QPointer<frmPwdSettings> f = frmPwdSettings::instance();
    f->Initialize(*props);
    f->ShowModal();
    // Nothing after the modal loop uses the window, so no guard for it is kept here.
    // imgPassword_MouseDown does that check and then updates the picture.
    if (f)
        f->PwdResult(*props);
    frmPwdSettings::unloadInstance();
}

void frmNote::ShowAlarmDialog()
{
    const NotePropsPtr props = ThisNoteProps;
    if (!props)
        return;
    QPointer<frmNote> self(this);
    QPointer<frmAlarmSettings> f = frmAlarmSettings::instance();
    f->Initialize(*props);
    pf::Modal::show(f);
    if (f)
        f->AlarmResult(*props);
    frmAlarmSettings::unloadInstance();
    // This runs after every closing of the dialog while the window lives, whether or not a result
    // was read.
    if (self)
        modForms::UpdateNoteAlarm(*props, this);
}

void frmNote::ShowEmailDialog()
{
    const NotePropsPtr props = ThisNoteProps;
    if (!props)
        return;
    QPointer<frmNote> self(this);
    // The window is tested after the call on purpose: it may go during it, and captionTitle below
    // reads its members.
    if (modEmail::EmailSettingsMissing() || !self)
        return;
    QPointer<frmEmail> f = frmEmail::instance();
    f->Initialize(*props);
    f->setWindowTitle(QStringLiteral("E-mail '") +
                      captionTitle(pf::Twips::fromPx(f->frameGeometry().width())) +
                      QStringLiteral("' - Razozodi"));
    pf::Modal::show(f);
    frmEmail::unloadInstance();
}

void frmNote::ShowSendDialog()
{
    const NotePropsPtr props = ThisNoteProps;
    if (!props)
        return;
    QPointer<frmSend> f = frmSend::instance();
    f->Initialize(*props);
    f->setWindowTitle(QStringLiteral("Send '") +
                      captionTitle(pf::Twips::fromPx(f->frameGeometry().width())) +
                      QStringLiteral("' - Razozodi"));
    // The dialog works from the properties given to Initialize, and no result is taken from it.
    // After this call only the dialog is unloaded; runGatedDialog then checks whether the window
    // is still there.
    pf::Modal::show(f);
    frmSend::unloadInstance();
}
