/*
 * Carries each change the user makes from the controls into the working copy. Text and check box
 * handlers store at once, on every change, with numbers checked and converted on the way. The
 * choosers open a common dialog that starts from the stored value, then update both the button and
 * the option. The callers of chooseColor, chooseFile and sizeChange decide which option is
 * written, by passing a reference or a member pointer. Nothing here reaches the program's own
 * options.
 */
#include "mainwindow/frmOptions.h"

#include "core/modNumerics.h"
#include "mainwindow/frmOptionsParts.h"
#include "notedialogs/CheckLabel.h"
#include "notewindow/modForms.h"
#include "platform/MsgBox.h"
#include "platformgui/CommonDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <cfloat>
#include <cmath>
#include <limits>

using namespace frmOptionsParts;

// Describes one file button to chooseFile. The option is a pointer to member, so the description
// names a field and is applied to whatever working copy mOptions holds at that moment. typeTest
// may be null, which accepts each file and leaves refusal unused.
struct frmOptions::FileChoice {
    QPushButton* button;
    QString clsprogramoptions::*option;
    QString title;
    QString filter;
    VBBool (*typeTest)(const QString&);
    QString refusal;
};

// --- editing ---

void frmOptions::txtName_Change()
{
    mOptions->NameName = txtName->text();
}
void frmOptions::txtNameTitle_Change()
{
    mOptions->NameTitle = txtNameTitle->text();
}
void frmOptions::txtOrg_Change()
{
    mOptions->Org = txtOrg->text();
}
void frmOptions::txtEmailAddress_Change()
{
    mOptions->EmailAddress = txtEmailAddress->text();
}
void frmOptions::txtSmtpServer_Change()
{
    mOptions->SMTPServer = txtSmtpServer->text();
}

// Converts inches to twips: "2.5" stores 3600. Text that isn't a usable number leaves the last
// good value in place, so a half-typed entry does no harm.
void frmOptions::sizeChange(QLineEdit* box, float& option)
{
    double inches = 0;
    // The range check precedes the cast because converting a double outside the range of float is
    // undefined.
    if (!readNumber(box->text(), inches) || std::fabs(inches) > double(FLT_MAX))
        return;
    const float twips = float(inches) * 1440.0f;
    // Catches overflow of the product: 1e36 inches fits a float, but 1440 times that does not and
    // becomes infinite. An undefined number, which slips past the comparison above, is stopped
    // here too.
    if (std::isfinite(twips))
        option = twips;
}

void frmOptions::txtSizeHeight_Change()
{
    sizeChange(txtSizeHeight, mOptions->FrmHeight);
}
void frmOptions::txtSizeWidth_Change()
{
    sizeChange(txtSizeWidth, mOptions->FrmWidth);
}

// Unlike a size, an unreadable or out-of-range port doesn't keep the old value but stores 0.
void frmOptions::txtListeningPort_Change()
{
    double value = 0;
    qint32 port = 0;
    if (readNumber(txtListeningPort->text(), value)) {
        // Rounds to the nearest whole number, with halves going to the even one in the default
        // rounding mode: 80.5 gives 80 and 81.5 gives 82.
        const double whole = std::nearbyint(value);
        // Must come before the cast, which is undefined for values outside qint32. An undefined
        // number fails both comparisons, so port stays 0.
        if (whole >= double(std::numeric_limits<qint32>::min()) &&
            whole <= double(std::numeric_limits<qint32>::max()))
            port = qint32(whole);
    }
    mOptions->setListeningPort(QString::number(port));
}

// Waits until the box is left, so the user can empty it and type a new number without a 0
// appearing midway. If "abc" was typed, the change handler has already stored 0, and the box now
// shows it.
void frmOptions::txtListeningPort_LostFocus()
{
    if (mOptions->listeningPortValue() == 0)
        txtListeningPort->setText(QStringLiteral("0"));
}

void frmOptions::chkOnTop_Click()
{
    CheckLabel::storeChange(chkOnTop, mOptions->OnTopOn);
}
void frmOptions::chkToolbar_Click()
{
    CheckLabel::storeChange(chkToolbar, mOptions->ToolBarOn);
}
void frmOptions::chkBackPic_Click()
{
    CheckLabel::storeChange(chkBackPic, mOptions->BackPicOn);
}
void frmOptions::chkSoundFile_Click()
{
    CheckLabel::storeChange(chkSoundFile, mOptions->SoundFileOn);
}
void frmOptions::chkFlash_Click()
{
    CheckLabel::storeChange(chkFlash, mOptions->FlashOn);
}
void frmOptions::chkPwd1_Click()
{
    CheckLabel::storeChange(chkPwd1, mOptions->PwdOpenCloseOn);
}
void frmOptions::chkPwd2_Click()
{
    CheckLabel::storeChange(chkPwd2, mOptions->PwdReadonlyOn);
}
void frmOptions::chkTitle_Click()
{
    // This option is read and written through accessors and stored as text, so storeChange works
    // on a local value that is then written back as "True" or "False".
    VBBool on = mOptions->titleBarOnValue();
    CheckLabel::storeChange(chkTitle, on);
    mOptions->setTitleBarOn(on == vbTrue ? QStringLiteral("True") : QStringLiteral("False"));
}

void frmOptions::lblOnTop_Click()
{
    // Acts on the check box and not on the option; the change of state then runs chkOnTop_Click,
    // which does the storing. The other label handlers work the same way.
    CheckLabel::focusAndToggle(chkOnTop, Qt::MouseFocusReason);
}
void frmOptions::lblToolbar_Click()
{
    CheckLabel::focusAndToggle(chkToolbar, Qt::MouseFocusReason);
}
void frmOptions::lblTitle_Click()
{
    CheckLabel::focusAndToggle(chkTitle, Qt::MouseFocusReason);
}
void frmOptions::lblBackPic_Click()
{
    CheckLabel::focusAndToggle(chkBackPic, Qt::MouseFocusReason);
}
void frmOptions::lblSoundFile_Click()
{
    CheckLabel::focusAndToggle(chkSoundFile, Qt::MouseFocusReason);
}
void frmOptions::lblFlash_Click()
{
    CheckLabel::focusAndToggle(chkFlash, Qt::MouseFocusReason);
}
void frmOptions::lblPwd1_Click()
{
    CheckLabel::focusAndToggle(chkPwd1, Qt::MouseFocusReason);
}
void frmOptions::lblPwd2_Click()
{
    CheckLabel::focusAndToggle(chkPwd2, Qt::MouseFocusReason);
}

// --- choosers ---

void frmOptions::chooseColor(QPushButton* button, qint32& option)
{
    // The dialog works on a copy that starts as the stored colour. Swatch and option are then set
    // from that same copy and stay equal.
    qint32 color = option;
    pf::CommonDialog::ShowColor(color, 5);
    button->setProperty(kSwatch, color);
    button->update();
    option = color;
}

void frmOptions::cmdForeColor_Click()
{
    chooseColor(cmdForeColor, mOptions->ForeColor);
}
void frmOptions::cmdBackColor_Click()
{
    chooseColor(cmdBackColor, mOptions->BackColor);
}

void frmOptions::cmdFont_Click()
{
    pf::CommonDialog::Font request;
    request.fontName = mOptions->FontName;
    // The dialog is offered a rounded size, kept here for the comparison below. With 8.25 stored
    // it is offered 8: OK at 8 keeps 8.25, while choosing 10 stores 10.
    const float presetSize = modNumerics::RoundSingle(mOptions->FontSize);
    request.fontSize = presetSize;
    request.fontBold = mOptions->FontBoldOn == vbTrue;
    request.fontItalic = mOptions->FontItalicOn == vbTrue;
    request.flags = 1;
    pf::CommonDialog::ShowFont(request);
    // OK with the size left alone keeps the stored size, fraction and all.
    const float size =
        request.accepted && request.fontSize == presetSize ? mOptions->FontSize : request.fontSize;
    showFont(request.fontName, size, request.fontBold, request.fontItalic);
    mOptions->FontName = request.fontName;
    mOptions->FontSize = size;
    mOptions->FontBoldOn = request.fontBold ? vbTrue : vbFalse;
    mOptions->FontItalicOn = request.fontItalic ? vbTrue : vbFalse;
}

void frmOptions::chooseFile(const FileChoice& c)
{
    pf::CommonDialog::OpenFile request;
    request.filter = c.filter;
    request.filterIndex = 1;
    request.dialogTitle = c.title;
    request.fileName = (*mOptions).*c.option;
    request.flags = 201800;
    pf::CommonDialog::ShowOpen(request);
    const QString f = request.fileName;
    // An empty path skips the type test. A refused file returns before anything is written, so the
    // caption and the option both keep their earlier state.
    if (c.typeTest && !f.isEmpty() && c.typeTest(f) != vbTrue) {
        pf::MsgBox::show(c.refusal, pf::MsgBox::Critical, QStringLiteral("Error"));
        return;
    }
    // The button shows a shortened path while the option gets the full one; an empty path brings
    // back the prompt and clears the option.
    setFileCaption(c.button, f.isEmpty() ? kChooseFile : fittedPath(c.button, f));
    (*mOptions).*c.option = f;
}

void frmOptions::cmdSoundFile_Click()
{
    chooseFile({cmdSoundFile, &clsprogramoptions::SoundFile, QStringLiteral("Open Sound File"),
                QStringLiteral("WAV Files (*.wav)|*.wav|All Files (*.*)|*.*"),
                &modForms::IsSoundFile, QStringLiteral("Invalid sound file.")});
}

void frmOptions::cmdPicFile_Click()
{
    // The filter alternates description and pattern, separated by bars, and filterIndex 1 selects
    // the first pair. "All Files" lets the user pick any extension, which is why the type test
    // still runs on the result.
    chooseFile({cmdPicFile, &clsprogramoptions::PicFile, QStringLiteral("Open Picture File"),
                QStringLiteral("All picture files|*.bmp;*.dib;*.gif;*.jpg;*.wmf;*.emf;*.ico;*.cur|"
                               "Bitmaps (*.bmp,*.dib)|*.bmp;*.dib|GIF Images (*.gif)|*.gif|"
                               "JPEG Images (*.jpg)|*.jpg|Metafiles (*.wmf,*.emf)|*.wmf;*.emf|"
                               "Icons (*.ico,*.cur)|*.ico;*.cur|All Files (*.*)|*.*"),
                &modForms::IsPictureFile, QStringLiteral("Invalid image file.")});
}

void frmOptions::cmdAddressBook_Click()
{
    // There is no type test for a plain text book, so the chosen path is stored as it comes.
    // cmdSendBook_Click does the same.
    chooseFile(
        {cmdAddressBook, &clsprogramoptions::AddressBook, QStringLiteral("Open Address Book"),
         QStringLiteral("Text files (*.txt)|*.txt|All Files (*.*)|*.*"), nullptr, QString()});
}

void frmOptions::cmdSendBook_Click()
{
    chooseFile({cmdSendBook, &clsprogramoptions::SendBook, QStringLiteral("Open Send Book"),
                QStringLiteral("Text files (*.txt)|*.txt|All Files (*.*)|*.*"), nullptr,
                QString()});
}
