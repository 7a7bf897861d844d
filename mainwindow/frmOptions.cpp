/*
 * Lets the user edit a private copy of the program options on tabbed pages. Initialize copies the
 * given options into mOptions and fills the controls from it. OK checks the copy, sets mOKPressed
 * and hides the dialog, while Cancel only hides it. The caller then calls OptionsResult, which
 * does nothing without mOKPressed and otherwise copies the values out, updates the new-note
 * properties and writes the options file.
 */
#include "mainwindow/frmOptions.h"

#include "core/modCopyObject.h"
#include "core/modFileIOOptions.h"
#include "core/modGlobals.h"
#include "core/modNumerics.h"
#include "mainwindow/frmOptionsParts.h"
#include "mainwindow/modDialogs.h"
#include "notedialogs/CheckLabel.h"
#include "notedialogs/modAlarmControls.h"
#include "notewindow/modForms.h"
#include "notewindow/modFormsAll.h"
#include "platform/Mouse.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace frmOptionsParts;

namespace
{
constexpr qint32 kHighestPort = 65535;
} // namespace

frmOptions::frmOptions()
    : pf::Form(QStringLiteral("frmOptions"), nullptr, modDialogs::kCloseOnly),
      mOptions(std::make_unique<clsprogramoptions>())
{
    build();
    Form_Load();
}

void frmOptions::Form_Unload()
{
    modForms::ShowHiddenNotes();
}

// --- public members ---

void frmOptions::Initialize(const clsprogramoptions& options)
{
    // The new copy is complete before it replaces the old one. Edits made since the last call are
    // dropped with the old object.
    auto fresh = std::make_unique<clsprogramoptions>();
    modCopyObject::CopyOptions(options, *fresh);
    mOptions = std::move(fresh);
    // Must be bound after the move above, or it would refer to the object just freed. The
    // controls' handlers write into this same object while it is being read here.
    const clsprogramoptions& o = *mOptions;

    // Each control's own handler writes its value back into the working copy.
    CheckLabel::setValue(chkPwd1, modNumerics::BoolToCheck(o.PwdOpenCloseOn));
    CheckLabel::setValue(chkPwd2, modNumerics::BoolToCheck(o.PwdReadonlyOn));
    CheckLabel::setValue(chkSoundFile, modNumerics::BoolToCheck(o.SoundFileOn));
    // The placeholder needs both an empty file name and sound switched off. With sound on and no
    // file, the caption is made from the empty path, unlike the picture and book buttons below,
    // which look at the name alone.
    if (o.SoundFileOn != vbTrue && o.SoundFile.isEmpty())
        setFileCaption(cmdSoundFile, kChooseFile);
    else
        setFileCaption(cmdSoundFile, fittedPath(cmdSoundFile, o.SoundFile));
    CheckLabel::setValue(chkFlash, modNumerics::BoolToCheck(o.FlashOn));
    showFont(o.FontName, o.FontSize, o.FontBoldOn == vbTrue, o.FontItalicOn == vbTrue);
    cmdBackColor->setProperty(kSwatch, o.BackColor);
    // Changing a dynamic property does not repaint the button, so the new colour needs an explicit
    // update.
    cmdBackColor->update();
    cmdForeColor->setProperty(kSwatch, o.ForeColor);
    cmdForeColor->update();
    setFileCaption(cmdPicFile,
                   o.PicFile.isEmpty() ? kChooseFile : fittedPath(cmdPicFile, o.PicFile));
    CheckLabel::setValue(chkBackPic, modNumerics::BoolToCheck(o.BackPicOn));
    CheckLabel::setValue(chkOnTop, modNumerics::BoolToCheck(o.OnTopOn));
    CheckLabel::setValue(chkToolbar, modNumerics::BoolToCheck(o.ToolBarOn));
    CheckLabel::setValue(chkTitle, modNumerics::BoolToCheck(o.titleBarOnValue()));
    const QLocale loc = numberLocale();
    // Sizes are stored in twips and shown in inches at 1440 twips each, so 2160 appears as 1.5.
    // Seven significant digits are about what a float can hold.
    txtSizeHeight->setText(loc.toString(double(o.FrmHeight / 1440.0f), 'g', 7));
    txtSizeWidth->setText(loc.toString(double(o.FrmWidth / 1440.0f), 'g', 7));
    txtName->setText(o.NameName);
    txtNameTitle->setText(o.NameTitle);
    txtOrg->setText(o.Org);
    txtSmtpServer->setText(o.SMTPServer);
    txtListeningPort->setText(o.ListeningPort());
    txtEmailAddress->setText(o.EmailAddress);
    setFileCaption(cmdAddressBook, o.AddressBook.isEmpty()
                                       ? kChooseFile
                                       : fittedPath(cmdAddressBook, o.AddressBook));
    setFileCaption(cmdSendBook,
                   o.SendBook.isEmpty() ? kChooseFile : fittedPath(cmdSendBook, o.SendBook));
    // Filling a box puts its caret at the end; a narrow box would then show only
    // the end of a long value.
    for (QLineEdit* box : {txtName, txtNameTitle, txtOrg, txtSizeHeight, txtSizeWidth,
                           txtEmailAddress, txtSmtpServer, txtListeningPort})
        ResetTextBox(box);
}

void frmOptions::OptionsResult(clsprogramoptions& options)
{
    // After Cancel the caller's options, the note template and the file are all left as they were.
    if (!mOKPressed)
        return;
    modCopyObject::CopyOptions(*mOptions, options);
    if (!gProgramOptions)
        return;
    // Reads the global options, not the parameter, so new notes get the edited values only if the
    // caller passed *gProgramOptions, as frmMenu does. The copy above must come first.
    if (gNewNoteProps)
        modCopyObject::CopyOptionsToNote(*gProgramOptions, *gNewNoteProps);
    // The options apply either way; a failed write would otherwise lose them
    // at the next start without a word.
    QString reason;
    if (!modFileIO::WriteOptionsFile(&reason))
        pf::MsgBox::show(QStringLiteral("The options could not be saved to ") + gSetPath +
                             QStringLiteral(" (") + reason +
                             QStringLiteral(").\nThey apply until the program ends."),
                         pf::MsgBox::Exclamation, QStringLiteral("Options Not Saved"));
}

QString frmOptions::caption(const QPushButton* button)
{
    return button ? button->property(kCaption).toString() : QString();
}

qint32 frmOptions::swatchColor(const QPushButton* button)
{
    // A button without the property gives 0, the same as a null button.
    return button ? button->property(kSwatch).toInt() : 0;
}

int frmOptions::checkValue(const QCheckBox* box)
{
    return CheckLabel::value(box);
}

// Tabs are numbered from 1 here, while QTabWidget and the page frames count from 0. A number out
// of range changes nothing.
void frmOptions::selectTab(int index)
{
    if (index < 1 || index > TabOptions->count())
        return;
    {
        // Signals are held back so that a handler for the tab change cannot run as well as the
        // direct call below.
        const QSignalBlocker quiet(TabOptions);
        TabOptions->setCurrentIndex(index - 1);
    }
    // Selecting by code switches the page too, also to the page already shown.
    TabOptions_Click();
}

int frmOptions::selectedTab() const
{
    // With no current tab, currentIndex() is -1 and this returns 0.
    return TabOptions->currentIndex() + 1;
}

// --- pages and keys ---

QWidget* frmOptions::firstControlOfPage(int page) const
{
    // Pages count from 0 here; whatever is not 0, 1 or 2 gets the last page's control.
    switch (page) {
    case 0:
        return txtName;
    case 1:
        return cmdFont;
    case 2:
        return chkSoundFile;
    default:
        return txtEmailAddress;
    }
}

// The pages are separate frames named fraOptions0 to fraOptions3 that share one position. All are
// hidden first, then the one for the current tab is moved there, shown and raised. The frame names
// must therefore follow the tab order.
void frmOptions::TabOptions_Click()
{
    for (int i = 0; i < TabOptions->count() && i < 4; ++i)
        if (auto* frame = findChild<QFrame*>(QStringLiteral("fraOptions%1").arg(i)))
            frame->hide();
    const int page = selectedTab() - 1;
    auto* shown = findChild<QFrame*>(QStringLiteral("fraOptions%1").arg(page));
    if (!shown)
        return;
    shown->move(pf::Twips::toPx(mPageLeft), pf::Twips::toPx(mPageTop));
    shown->show();
    shown->raise();
    // While the dialog is still hidden the focus is left alone; showEvent sees to it later.
    if (isVisible())
        firstControlOfPage(page)->setFocus(Qt::OtherFocusReason);
}

void frmOptions::HandleCtrlTab(int keyCode, int shift)
{
    // The shift value must be exactly 2, so a combination with a further modifier is ignored.
    if (keyCode != 9 || shift != 2)
        return;
    const int n = TabOptions->count();
    // Wraps round at the end: with four tabs, 2 leads to 3 and 4 leads to 1.
    selectTab(selectedTab() == n ? 1 : selectedTab() + 1);
}

bool frmOptions::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        // Qt reports Tab with Shift held as Key_Backtab, so both keys are mapped to the 9 that
        // HandleCtrlTab expects. The key event is not consumed and still goes on to the base
        // filter.
        const int code = (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) ? 9 : k->key();
        HandleCtrlTab(code, pf::Mouse::shift(k->modifiers()));
        break;
    }
    case QEvent::FocusIn:
        // Entering a box selects its whole text, so typing replaces it; leaving it undoes the
        // selection.
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            box->setSelection(0, int(box->text().size()));
        break;
    case QEvent::FocusOut:
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            // The port's own handler runs before the reset, so any text it puts in the box is also
            // shown from its start.
            if (box == txtListeningPort)
                txtListeningPort_LostFocus();
            ResetTextBox(box);
        }
        break;
    default:
        break;
    }
    return pf::Form::eventFilter(watched, event);
}

void frmOptions::showEvent(QShowEvent* event)
{
    pf::Form::showEvent(event);
    // The lowest tab place of the page shown takes the focus.
    if (!focusWidget() || !focusWidget()->isVisibleTo(this))
        firstControlOfPage(selectedTab() - 1)->setFocus(Qt::TabFocusReason);
}

void frmOptions::ResetTextBox(QLineEdit* box)
{
    box->deselect();
    box->setCursorPosition(0);
    box->update();
}

// --- Defaults, OK, Cancel ---

void frmOptions::cmdDefaults_Click()
{
    // Goes through Initialize, so only the working copy changes: the defaults take effect after
    // OK, and Cancel still discards them.
    if (gDefaultProgramOptions)
        Initialize(*gDefaultProgramOptions);
}

// Checks one rule after another and stops at the first that fails. Each failure shows a message,
// switches to the tab concerned and leaves the dialog open with the edits intact.
void frmOptions::cmdOK_Click()
{
    const clsprogramoptions& o = *mOptions;
    if (CheckLabel::value(chkBackPic) == 1 && o.PicFile.isEmpty()) {
        pf::MsgBox::show(QStringLiteral("You have selected to display a background picture.\n"
                                        "Please enter a valid picture file."),
                         pf::MsgBox::Critical, QStringLiteral("Background Picture Error"));
        selectTab(2);
        cmdPicFile->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (CheckLabel::value(chkSoundFile) == 1 && o.SoundFile.isEmpty()) {
        modAlarmControls::TellNoSoundFile();
        selectTab(3);
        cmdSoundFile->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The limits are 0.5 and 5 inches at 1440 twips each, and both ends are allowed: 720 and 7200
    // pass, 719 does not. Written as a test for good values, it also turns down a NaN, for which
    // every comparison is false.
    const auto sizeOk = [](float twips) { return twips >= 720.0f && twips <= 7200.0f; };
    if (!sizeOk(o.FrmHeight) || !sizeOk(o.FrmWidth)) {
        pf::MsgBox::show(QStringLiteral("The default dimensions of a Jotling cannot be less "
                                        "than 0.5 inches or greater than 5 inches.\n"
                                        "Please enter valid dimensions."),
                         pf::MsgBox::Critical, QStringLiteral("Jotling Dimensions Error"));
        selectTab(1);
        return;
    }
    // A port no socket can have would only fail at the next start.
    const qint32 port = o.listeningPortValue();
    if (port < 0 || port > kHighestPort) {
        pf::MsgBox::show(QStringLiteral("The listening port must be a whole number from 0 to "
                                        "65535 (0 turns listening off).\n"
                                        "Please enter a valid port."),
                         pf::MsgBox::Critical, QStringLiteral("Listening Port Error"));
        selectTab(4);
        txtListeningPort->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Set before hiding, because the caller goes on to OptionsResult once the dialog closes and
    // looks at this flag there.
    mOKPressed = true;
    hide();
}

void frmOptions::cmdCancel_Click()
{
    // mOKPressed is not set here, so the edits stay in the working copy and go no further.
    hide();
}
