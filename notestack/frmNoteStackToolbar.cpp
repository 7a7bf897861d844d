// The note stack's toolbar, its per-Jotling dialogs, the read-only gate, the
// locked panel's unlock, adding and deleting, the move to the desktop and the
// Hide button.
//
// Every handler that waits (a pause, a prompt, a dialog) keeps the Jotling it
// began with and finds it again afterwards: an alarm can move a Jotling out of
// the stack during any wait.
#include "notestack/frmNoteStack.h"

#include "core/modCopyObject.h"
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
#include "notestack/StackTabStrip.h"
#include "notewindow/modCreateNote.h"
#include "notewindow/modFormsStack.h"
#include "platform/Forms.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "platformgui/Modal.h"
#include "platformgui/WindowSystem.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>

namespace
{

// A single hook serves all stack windows. Being local to the function, it is constructed on first
// use and does not depend on the initialization order of other files.
frmNoteStack::PauseHook& pauseSlot()
{
    static frmNoteStack::PauseHook hook;
    return hook;
}

const QString kLocked = QStringLiteral("Sorry, this is a locked jotling.");
const QString kReadOnly = QStringLiteral("This Jotling is Read-only.");

void showLockedRefusal()
{
    pf::MsgBox::show(kLocked, pf::MsgBox::OKOnly | pf::MsgBox::Critical, QStringLiteral("Locked"));
}

// Both settings are needed: a Jotling marked read-only but with its password off is not treated as
// read-only.
bool readOnly(const clsNoteProps& p)
{
    return p.PwdOn == vbTrue && p.PwdReadonlyOn == vbTrue;
}

} // namespace

void frmNoteStack::setPauseHook(PauseHook hook)
{
    // An empty hook brings back the real pause in pauseFor.
    pauseSlot() = std::move(hook);
}

void frmNoteStack::pauseFor(float seconds)
{
    if (pauseSlot())
        pauseSlot()(seconds);
    else
        modTimers::Pause(seconds);
}

void frmNoteStack::ShortPause()
{
    pauseFor(0.2f);
}

// Finds a Jotling again after a wait by comparing pointers, not contents, so it follows one whose
// index has shifted. Null, an empty stack, and an object that has left or sits only in the spare
// entry all give -1.
int frmNoteStack::indexOfNote(const NotePropsPtr& props) const
{
    if (!props || StackEmpty)
        return -1;
    const int i = int(NoteProps.indexOf(props));
    return holds(i) ? i : -1;
}

// ---------------------------------------------------------------------------
// The read-only gate and the password prompts

bool frmNoteStack::AskNotePassword(const QString& prompt, const NotePropsPtr& props)
{
    frmEnterPwd* f = frmEnterPwd::instance();
    f->Initialize(prompt);
    f->ShowModal();
    // Stays false if the prompt is no longer loaded when ShowModal returns, or if there is no
    // Jotling to test against, so both count as a wrong password.
    bool ok = false;
    // The typed text is tested against the Jotling the caller began with.
    if (frmEnterPwd* still = frmEnterPwd::ifLoaded(); still && props)
        ok = still->passOn(props->Pwd);
    frmEnterPwd::unloadInstance();
    return ok;
}

// Loads the prompt before it is shown, because the title has to be cut to the width of its own
// label. A label of 3000 twips leaves 2970 for the title; without a label the title is used uncut.
QString frmNoteStack::pwdPromptTitle()
{
    frmEnterPwd* f = frmEnterPwd::instance();
    QLabel* desc = f->lblDesc;
    if (!desc)
        return QStringLiteral("'") + lblTitle->text() + QStringLiteral("'");
    const float width = float(pf::Twips::fromPx(desc->width())) - 30;
    return QStringLiteral("'") +
           ShortenString(lblTitle->text(), width, desc->font().family(),
                         float(desc->font().pointSizeF())) +
           QStringLiteral("'");
}

bool frmNoteStack::askTitledPassword(const NotePropsPtr& props)
{
    return AskNotePassword(pwdPromptTitle(), props);
}

// ---------------------------------------------------------------------------
// The locked panel

void frmNoteStack::lblPassword_Click()
{
    if (StackEmpty)
        return;
    const NotePropsPtr p = notePropsAt(selectedIndex());
    if (!p)
        return;
    // Becomes null if this window is destroyed while the prompt is open. After each wait it has to
    // be tested before any member is touched.
    QPointer<frmNoteStack> self(this);
    const bool ok = askTitledPassword(p);
    if (!self)
        return;
    // Gone to the desktop while the prompt was open: nothing to unlock.
    const int i = indexOfNote(p);
    if (i < 0)
        return;
    if (!ok) {
        pf::MsgBox::show(QStringLiteral("Invalid password.  Access to note failed."),
                         pf::MsgBox::OKOnly, QStringLiteral("Access failed"));
        return;
    }
    // SetLocked would show this Jotling's controls over those of the selected one. If the
    // selection has moved, only the flag changes, and showSelected reads it when the tab is next
    // chosen.
    if (i == selectedIndex())
        SetLocked(false, i);
    else
        NoteLocked[i] = false;
}

// ---------------------------------------------------------------------------
// The five per-Jotling buttons and Help

void frmNoteStack::imgAlarm_MouseDown(int button)
{
    toolbarPress(ToolButton::Alarm, button);
}
void frmNoteStack::imgPassword_MouseDown(int button)
{
    toolbarPress(ToolButton::Password, button);
}
void frmNoteStack::imgSettings_MouseDown(int button)
{
    toolbarPress(ToolButton::Settings, button);
}
void frmNoteStack::imgSend_MouseDown(int button)
{
    toolbarPress(ToolButton::Send, button);
}
void frmNoteStack::imgEmail_MouseDown(int button)
{
    toolbarPress(ToolButton::Email, button);
}

// Sets both pictures from the Jotling selected now, which need not be the one a handler began
// with. With none, both show as off.
void frmNoteStack::showButtonState()
{
    const NotePropsPtr p = StackEmpty ? nullptr : notePropsAt(selectedIndex());
    showPicture(imgAlarm, p && p->AlarmOn == vbTrue ? QStringLiteral("alarmdown.gif")
                                                    : QStringLiteral("alarmup.gif"));
    showPicture(imgPassword, p && p->PwdOn == vbTrue ? QStringLiteral("passworddown.gif")
                                                     : QStringLiteral("passwordup.gif"));
}

// Common path of the five buttons: refuse a locked Jotling, show the press, ask for the password
// if read-only, run the dialog, then restore the picture. Each wait is followed by two checks,
// that the window exists and that the Jotling is still in the stack.
void frmNoteStack::toolbarPress(ToolButton which, int button)
{
    struct Button {
        QLabel* img;
        const char* name;
        const char* failure;
    };
    // Email leaves the switch and is returned at the end, so every path of the lambda returns a
    // value.
    const Button btn = [&]() -> Button {
        switch (which) {
        case ToolButton::Alarm:
            return {imgAlarm, "alarm", "Access to Alarm functions failed."};
        case ToolButton::Password:
            return {imgPassword, "password", "Access to Password functions failed."};
        case ToolButton::Settings:
            return {imgSettings, "settings", "Access to Settings failed."};
        case ToolButton::Send:
            return {imgSend, "send", "Access to Send functions failed."};
        case ToolButton::Email:
            break;
        }
        return {imgEmail, "email", "Access to E-mail functions failed."};
    }();
    const QString name = QString::fromLatin1(btn.name);
    const QString down = name + QStringLiteral("down.gif");
    const QString up = name + QStringLiteral("up.gif");
    // These two pictures show a setting while at rest, so they are restored from the Jotling's
    // state and not simply set to up.
    const bool stateful = which == ToolButton::Alarm || which == ToolButton::Password;
    QPointer<frmNoteStack> self(this);

    if (StackEmpty) {
        if (button != Qt::LeftButton)
            return;
        flashPicture(btn.img, down, up);
        return;
    }
    ClearMenuShown();
    // This comes before the test of the mouse button, so any button on a locked Jotling brings the
    // refusal.
    const NotePropsPtr p = selectedUnlocked();
    if (!p)
        return;

    if (button == Qt::LeftButton) {
        // With the alarm on, the button rests on alarmdown.gif and so shows alarmup.gif while
        // pressed. Settings, Send and Email always take the down picture.
        const bool featureOn = which == ToolButton::Alarm      ? p->AlarmOn == vbTrue
                               : which == ToolButton::Password ? p->PwdOn == vbTrue
                                                               : false;
        // The Alarm and Password buttons show the opposite of their state while pressed.
        showPicture(btn.img, stateful && featureOn ? up : down);
        ShortPause();
        if (!self)
            return;
        // Used on the exits where the window still exists but the work is over, so that the button
        // does not stay pressed.
        auto restore = [&] {
            if (stateful)
                showButtonState();
            else
                showPicture(btn.img, up);
        };
        if (indexOfNote(p) < 0) {
            restore();
            return;
        }
        // A Jotling that is not read-only passes without a prompt.
        bool pass = true;
        if (readOnly(*p)) {
            pass = AskNotePassword(kReadOnly, p);
            if (!self)
                return;
            if (indexOfNote(p) < 0) {
                restore();
                return;
            }
            if (!pass)
                pf::MsgBox::show(QString::fromLatin1(btn.failure), pf::MsgBox::OKOnly,
                                 QStringLiteral("Access failed"));
            if (!self)
                return;
        }
        // The Jotling is looked up once more because the message box above is a wait too.
        if (pass && indexOfNote(p) >= 0) {
            switch (which) {
            case ToolButton::Alarm:
                ShowAlarmSettings(p);
                break;
            case ToolButton::Password:
                ShowPwdSettings(p);
                break;
            case ToolButton::Settings:
                ShowNoteSettings(p);
                break;
            case ToolButton::Send:
                SendNote(p);
                break;
            case ToolButton::Email:
                EmailNote(p);
                break;
            }
            if (!self)
                return;
        }
        restore();
        if (indexOfNote(p) < 0)
            return;
    }
    // Other mouse buttons and a refused password also arrive here. For Settings, ShowNoteSettings
    // sets SaveTag itself.
    if (stateful)
        p->SaveTag = 1;
}

void frmNoteStack::imgHelp_MouseDown(int button)
{
    // Runs for any mouse button. Help needs no Jotling, so neither an empty stack nor a lock is
    // tested.
    ClearMenuShown();
    if (button != Qt::LeftButton)
        return;
    QPointer<frmNoteStack> self(this);
    showPicture(imgHelp, QStringLiteral("helpdown.gif"));
    ShortPause();
    if (!self)
        return;
    modHelp::ShowHelp();
    if (self)
        showPicture(imgHelp, QStringLiteral("helpup.gif"));
}

// ---------------------------------------------------------------------------
// The dialogs on one Jotling

QString frmNoteStack::captionTitle(const NotePropsPtr& props, float windowWidthTwips)
{
    // A title may take a third of the window's width: 2000 twips of a window 6000 wide. The
    // temporary title is returned uncut.
    if (props->TitleBarTitle.isEmpty())
        return props->TempTitle;
    return ShortenString(props->TitleBarTitle, windowWidthTwips / 3, font().family(),
                         float(font().pointSizeF()));
}

void frmNoteStack::ShowNoteSettings(const NotePropsPtr& props)
{
    QPointer<frmNoteStack> self(this);
    frmSettings* f = frmSettings::instance();
    f->Initialize(*props);
    // The caption is built before the dialog is shown, using the width the dialog already has.
    f->setWindowTitle(QStringLiteral("Settings for '") +
                      captionTitle(props, float(pf::Twips::fromPx(f->width()))) +
                      QStringLiteral("' - Razozodi"));
    pf::Modal::show(f);
    // Written into this Jotling's own object only; if it left the stack
    // meanwhile the values go with the dropped entry.
    if (frmSettings* still = frmSettings::ifLoaded())
        still->SettingsResult(*props);
    frmSettings::unloadInstance();
    if (!self)
        return;
    // The dialog may have outlasted the Jotling's stay in the stack. The index is therefore looked
    // up only now, and without one no control is touched.
    const int i = indexOfNote(props);
    if (i < 0)
        return;
    modForms::ApplyStackSettings(props, i);
    if (!self)
        return;
    props->SaveTag = 1;
    // The shared title bar and buttons took this Jotling's look; put the
    // selected one's back if the selection moved meanwhile.
    if (indexOfNote(props) != selectedIndex())
        showSelected();
    else
        showButtonState();
}

// Touches nothing of this window after the dialog, so it needs no check that the window survived.
// The button picture is left to toolbarPress, whose own pointer also keeps the Jotling alive
// meanwhile.
void frmNoteStack::ShowPwdSettings(const NotePropsPtr& props)
{
    frmPwdSettings* f = frmPwdSettings::instance();
    f->Initialize(*props);
    f->ShowModal();
    if (frmPwdSettings* still = frmPwdSettings::ifLoaded())
        still->PwdResult(*props);
    frmPwdSettings::unloadInstance();
}

void frmNoteStack::ShowAlarmSettings(const NotePropsPtr& props)
{
    QPointer<frmNoteStack> self(this);
    frmAlarmSettings* f = frmAlarmSettings::instance();
    f->Initialize(*props);
    pf::Modal::show(f);
    if (frmAlarmSettings* still = frmAlarmSettings::ifLoaded())
        still->AlarmResult(*props);
    frmAlarmSettings::unloadInstance();
    if (!self)
        return;
    // The result is stored in the Jotling's object in any case, but the stack's alarm is updated
    // only if the Jotling is still here, under its present index.
    const int i = indexOfNote(props);
    if (i >= 0)
        modForms::UpdateStackAlarm(props, i);
}

void frmNoteStack::EmailNote(const NotePropsPtr& props)
{
    // Tested first, so the dialog is not even loaded when settings are missing.
    if (modEmail::EmailSettingsMissing())
        return;
    frmEmail* f = frmEmail::instance();
    f->Initialize(*props);
    f->setWindowTitle(QStringLiteral("E-mail note '") +
                      captionTitle(props, float(pf::Twips::fromPx(f->width()))) +
                      QStringLiteral("' - Razozodi"));
    pf::Modal::show(f);
    frmEmail::unloadInstance();
}

// Nothing is read back from the dialog, as with EmailNote, so neither the window nor the index is
// checked afterwards.
void frmNoteStack::SendNote(const NotePropsPtr& props)
{
    frmSend* f = frmSend::instance();
    f->Initialize(*props);
    f->setWindowTitle(QStringLiteral("Sending note '") +
                      captionTitle(props, float(pf::Twips::fromPx(f->width()))) +
                      QStringLiteral("' - Razozodi"));
    pf::Modal::show(f);
    frmSend::unloadInstance();
}

// ---------------------------------------------------------------------------
// Steps shared by the toolbar buttons

// An empty stack's button only flashes.
void frmNoteStack::flashPicture(QLabel* img, const QString& down, const QString& up)
{
    // The label belongs to this window, so its picture is put back only if the window outlived the
    // pause.
    QPointer<frmNoteStack> self(this);
    showPicture(img, down);
    ShortPause();
    if (self)
        showPicture(img, up);
}

// The selected Jotling; none when it is locked, which is refused with a message.
NotePropsPtr frmNoteStack::selectedUnlocked()
{
    // Nothing selected gives null silently, while a locked Jotling gives null after a message;
    // callers just stop on null. holds() is needed besides the pointer because NoteProps has an
    // entry beyond the last Jotling.
    const int index = selectedIndex();
    const NotePropsPtr p = notePropsAt(index);
    if (!holds(index) || !p)
        return nullptr;
    if (NoteLocked[index]) {
        showLockedRefusal();
        return nullptr;
    }
    return p;
}

// Holds the button down a moment before and after the work; false when the
// window went meanwhile.
bool frmNoteStack::pressAround(QLabel* img, const QString& down, const QString& up,
                               const std::function<void()>& work)
{
    // The work runs after the first pause, so callers have to look their Jotling up again inside
    // it. The work may itself destroy the window, hence the test after it as well as after each
    // pause.
    QPointer<frmNoteStack> self(this);
    showPicture(img, down);
    pauseFor(0.1f);
    if (!self)
        return false;
    work();
    if (!self)
        return false;
    pauseFor(0.1f);
    if (!self)
        return false;
    showPicture(img, up);
    return true;
}

// ---------------------------------------------------------------------------
// Moving the selected Jotling to the desktop

void frmNoteStack::imgToDesktop_Click()
{
    if (StackEmpty) {
        flashPicture(imgToDesktop, QStringLiteral("desktopdown.gif"),
                     QStringLiteral("desktopup.gif"));
        return;
    }
    ClearMenuShown();
    const NotePropsPtr p = selectedUnlocked();
    if (!p)
        return;
    // Only the Jotling that passed the lock test moves.
    const auto move = [&] {
        // The index is taken after the pause, since the one valid at the click may have shifted by
        // now.
        if (const int i = indexOfNote(p); i >= 0)
            NoteToDesktop(i);
    };
    // A true result also means that this window still exists, so repaint() may be called.
    if (pressAround(imgToDesktop, QStringLiteral("desktopdown.gif"),
                    QStringLiteral("desktopup.gif"), move))
        repaint();
}

// ---------------------------------------------------------------------------
// Adding and deleting

void frmNoteStack::imgAdd_Click()
{
    ClearMenuShown();
    // Stays null unless CreateNote succeeds, which is how the code after the press knows whether
    // there is a new Jotling.
    NotePropsPtr made;
    const auto create = [&] {
        // The factory refuses a Jotling beyond the run's limit and says so.
        auto props = newNoteProps();
        // The defaults are copied into a fresh object, so later changes to the Jotling do not
        // alter the shared template. Without a template the fresh object is used as it is.
        if (gNewNoteProps)
            modCopyObject::CopyNote(*gNewNoteProps, *props);
        if (modCreateNote::CreateNote(props, vbTrue, modCreateNote::NewNote))
            made = props;
    };
    if (!pressAround(imgAdd, QStringLiteral("adddown.gif"), QStringLiteral("addup.gif"), create))
        return;
    // mnuTitle_Click is not told which Jotling to title, so it runs only if the new one is
    // selected. The test for >= 0 matters because two results of -1 would compare equal.
    if (made && gProgramOptions && gProgramOptions->titleBarOnValue() == vbTrue &&
        indexOfNote(made) >= 0 && indexOfNote(made) == selectedIndex())
        mnuTitle_Click();
}

void frmNoteStack::imgDelete_Click()
{
    if (StackEmpty) {
        flashPicture(imgDelete, QStringLiteral("deletedown.gif"), QStringLiteral("deleteup.gif"));
        return;
    }
    ClearMenuShown();
    const NotePropsPtr p = selectedUnlocked();
    if (!p)
        return;
    // The result is ignored because nothing of the window is used afterwards. The confirmation and
    // the password prompt take place inside the work, so the button stays down during them.
    pressAround(imgDelete, QStringLiteral("deletedown.gif"), QStringLiteral("deleteup.gif"), [&] {
        if (indexOfNote(p) >= 0)
            deleteOperation(p);
    });
}

void frmNoteStack::imgExit_MouseDown(int button)
{
    if (button != Qt::LeftButton)
        return;
    showPicture(imgExit, QStringLiteral("closeactive.gif"));
    // No check follows this pause because nothing of the window is touched after it.
    ShortPause();
}

void frmNoteStack::imgExit_MouseUp(int button)
{
    if (button == Qt::LeftButton)
        showPicture(imgExit, QStringLiteral("minimizeup.gif"));
}

void frmNoteStack::imgExit_Click()
{
    if (StackEmpty)
        return;
    // A click on this button starts the deletion of the selected Jotling; it does not close the
    // window. An index without a Jotling gives null, which deleteOperation ignores.
    deleteOperation(notePropsAt(selectedIndex()));
}

// Asks for confirmation, then tests the lock, then asks for the password of a read-only Jotling,
// and only then deletes. The Jotling is looked up again after each prompt, and if it has left the
// stack nothing is deleted.
void frmNoteStack::deleteOperation(const NotePropsPtr& p)
{
    if (StackEmpty || indexOfNote(p) < 0)
        return;
    ClearMenuShown();
    QPointer<frmNoteStack> self(this);
    const QString title = p->TitleBarTitle.isEmpty() ? p->TempTitle : p->TitleBarTitle;
    // The title's width limit grows with the scale: at 1.5 it is 3000.
    const QString name =
        ShortenString(title, 2000 * gScaleFactor, font().family(), float(font().pointSizeF()));
    const int answer =
        pf::MsgBox::show(QStringLiteral("Delete note '") + name + QStringLiteral("' ?"),
                         pf::MsgBox::OKCancel, QStringLiteral("Note Deletion"));
    if (!self || answer != pf::MsgBox::OK)
        return;
    int i = indexOfNote(p);
    if (i < 0)
        return;
    // Tested after the confirmation, so a lock set while the question was open still counts. The
    // click on imgExit also arrives without the check in selectedUnlocked.
    if (NoteLocked[i]) {
        pf::MsgBox::show(QStringLiteral("You cannot delete a note that is locked"),
                         pf::MsgBox::OKOnly | pf::MsgBox::Critical,
                         QStringLiteral("Deletion Error"));
        return;
    }
    if (readOnly(*p)) {
        const bool ok = AskNotePassword(kReadOnly, p);
        // This comes before the test of the password, so a Jotling that has left the stack ends
        // the operation without a failure message.
        if (!self || indexOfNote(p) < 0)
            return;
        if (!ok) {
            pf::MsgBox::show(QStringLiteral("Authentication invalid.  Deletion failed."),
                             pf::MsgBox::OKOnly, QStringLiteral("Deletion Failed"));
            return;
        }
    }
    DeleteSelectedNote(p);
}

// Deletes the given Jotling, selected or not, without asking; deleteOperation has done the asking.
void frmNoteStack::DeleteSelectedNote(const NotePropsPtr& props)
{
    const int i = indexOfNote(props);
    if (i < 0)
        return;
    // The edit box is hidden first so that text still being typed can be committed before
    // DeleteThisNote writes the record.
    txtText[i]->hide();
    fraText[i]->hide();
    // Hiding the box may have run its commit and so other handlers.
    const int now = indexOfNote(props);
    // A result of -1 must not be passed on, since DeleteThisNote takes -1 to mean the selected
    // Jotling and would delete a different one.
    if (now >= 0)
        DeleteThisNote(now);
}

// ---------------------------------------------------------------------------
// The Hide button

void frmNoteStack::imgHide_MouseDown(int)
{
    // Any mouse button hides the stack, whether it is empty, locked or neither.
    ClearMenuShown();
    QPointer<frmNoteStack> self(this);
    showPicture(imgHide, QStringLiteral("hidedown.gif"));
    modTimers::Pause(0.2f);
    if (!self)
        return;
    // The picture is reset before hiding, so the button is not still pressed when the window is
    // shown again.
    showPicture(imgHide, QStringLiteral("hideup.gif"));
    hide();
    // The first loaded frmMenu window, if there is one, is brought to the front in place of the
    // stack.
    const QList<QObject*> menus = pf::Forms::loadedNamed(QStringLiteral("frmMenu"));
    if (!menus.isEmpty())
        if (auto* menu = qobject_cast<QWidget*>(menus.first()))
            pf::WindowSystem::raiseWindow(menu);
}
