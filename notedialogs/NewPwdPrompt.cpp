/*
 * Asks for a new password twice and hands it to the caller. makeNewPwdControls builds the two
 * boxes, and checkCurrentPwd can name a further box whose text must first pass against the current
 * password. OK stores the accepted text in mNewPwd, wipes the boxes and hides the prompt;
 * requestPassword then fetches the text. A cancel, or a wrong current password, wipes mNewPwd
 * instead.
 */
#include "notedialogs/NewPwdPrompt.h"

#include "core/modPassword.h"
#include "notedialogs/PwdBox.h"
#include "notewindow/modForms.h"
#include "platform/MsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

NewPwdPrompt::NewPwdPrompt(const QString& formName, const QString& title)
    : PwdPromptForm(formName, title)
{
}

NewPwdPrompt::~NewPwdPrompt()
{
    PwdBox::wipe(mNewPwd);
    mCurrentPwd.clear();
}

void NewPwdPrompt::makeNewPwdControls(const QString& firstCaption, const QString& secondCaption)
{
    lblPwd1 = makeLabel(this, "lblPwd1", firstCaption);
    txtPwd1 = PwdBox::make(this, "txtPwd1");
    lblPwd2 = makeLabel(this, "lblPwd2", secondCaption);
    txtPwd2 = PwdBox::make(this, "txtPwd2");
    makeButtons();

    txtPwd1->installEventFilter(this);
    txtPwd2->installEventFilter(this);
}

void NewPwdPrompt::checkCurrentPwd(QLineEdit* box, const QString& pwd)
{
    mCurrentBox = box;
    mCurrentPwd = pwd;
}

void NewPwdPrompt::Form_Load()
{
    fixScaledSize();
    PwdBox::wipe(mNewPwd);
}

QString NewPwdPrompt::requestPassword()
{
    QString out = mNewPwd;
    // The prompt's own copy is wiped as it is handed over, so call this once for each accepted
    // password.
    PwdBox::wipe(mNewPwd);
    return out;
}

bool NewPwdPrompt::AcceptNewPwd(QLineEdit* first, QLineEdit* second, QString& accepted)
{
    // The message box runs a nested loop; the prompt may be gone after it.
    QPointer<QLineEdit> one(first), two(second);
    // Compared before the test for emptiness: "abc" beside an empty box is a mismatch, and only
    // two empty boxes reach the second message.
    if (first->text() != second->text()) {
        pf::MsgBox::show(QStringLiteral("Sorry.  These passwords do not match.  Please try again."),
                         pf::MsgBox::OKOnly, QStringLiteral("Razozodi"));
        PwdBox::wipe(one);
        PwdBox::wipe(two);
        if (one)
            one->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (first->text().isEmpty()) {
        pf::MsgBox::show(QStringLiteral("Sorry.  You must enter a non-zero length password."),
                         pf::MsgBox::OKOnly, QStringLiteral("Razozodi"));
        if (one)
            one->setFocus(Qt::OtherFocusReason);
        return false;
    }
    accepted = first->text();
    return true;
}

void NewPwdPrompt::OKButton_Click()
{
    // A wrong current password ends the prompt like Cancel, with no message and no second try
    // here. A null mCurrentBox skips the test.
    if (mCurrentBox && !modPassword::CheckPassword(mCurrentBox->text(), mCurrentPwd)) {
        CancelButton_Click();
        return;
    }
    // AcceptNewPwd may show a message box, so the prompt is tested after the call and before any
    // member is written; the accepted text is a local and does not depend on it.
    QPointer<NewPwdPrompt> self(this);
    QString accepted;
    if (!AcceptNewPwd(txtPwd1, txtPwd2, accepted) || !self)
        return;
    mNewPwd = accepted;
    PwdBox::wipe(accepted);
    wipeBoxes();
    hide();
}

void NewPwdPrompt::CancelButton_Click()
{
    wipeBoxes();
    PwdBox::wipe(mNewPwd);
    hide();
}

void NewPwdPrompt::wipeBoxes()
{
    if (mCurrentBox)
        PwdBox::wipe(mCurrentBox);
    PwdBox::wipe(txtPwd1);
    PwdBox::wipe(txtPwd2);
}

void NewPwdPrompt::txtPwd1_KeyPress(int& KeyAscii)
{
    enterRunsOK(KeyAscii);
}

void NewPwdPrompt::txtPwd2_KeyPress(int& KeyAscii)
{
    txtPwd1_KeyPress(KeyAscii);
}

bool NewPwdPrompt::eventFilter(QObject* watched, QEvent* event)
{
    // A key that passKey reports as used goes no further, so the box never sees it; other events
    // go on to the form's own filter.
    if (watched == txtPwd1 && PwdBox::passKey(event, [this](int& k) { txtPwd1_KeyPress(k); }))
        return true;
    if (watched == txtPwd2 && PwdBox::passKey(event, [this](int& k) { txtPwd2_KeyPress(k); }))
        return true;
    return pf::Form::eventFilter(watched, event);
}

QLineEdit* NewPwdPrompt::firstBox() const
{
    return mCurrentBox ? mCurrentBox : txtPwd1;
}
