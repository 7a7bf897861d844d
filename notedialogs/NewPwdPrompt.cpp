#include "notedialogs/NewPwdPrompt.h"

#include "core/modPassword.h"
#include "notedialogs/PwdBox.h"
#include "notewindow/modForms.h"
#include "platform/MsgBox.h"
#include "platformgui/Modal.h"
#include "platformgui/ScreenCentre.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

NewPwdPrompt::NewPwdPrompt(const QString& formName, const QString& title)
    : pf::Form(formName, nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(title);
}

NewPwdPrompt::~NewPwdPrompt()
{
    PwdBox::wipe(mNewPwd);
    mCurrentPwd.clear();
}

QLabel* NewPwdPrompt::makeLabel(QWidget* parent, const char* name, const QString& text)
{
    QLabel* l = modForms::MakePlainLabel(parent, name, text);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

void NewPwdPrompt::makeNewPwdControls(const QString& firstCaption, const QString& secondCaption)
{
    lblPwd1 = makeLabel(this, "lblPwd1", firstCaption);
    txtPwd1 = PwdBox::make(this, "txtPwd1");
    lblPwd2 = makeLabel(this, "lblPwd2", secondCaption);
    txtPwd2 = PwdBox::make(this, "txtPwd2");
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    txtPwd1->installEventFilter(this);
    txtPwd2->installEventFilter(this);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    PwdBox::cancelOnEscape(CancelButton);
}

void NewPwdPrompt::checkCurrentPwd(QLineEdit* box, const QString& pwd)
{
    mCurrentBox = box;
    mCurrentPwd = pwd;
}

void NewPwdPrompt::Form_Load()
{
    modForms::ScaleForm(this);
    setFixedSize(size());
    PwdBox::wipe(mNewPwd);
}

void NewPwdPrompt::ShowModal()
{
    pf::Modal::show(this);
}

QString NewPwdPrompt::requestPassword()
{
    QString out = mNewPwd;
    PwdBox::wipe(mNewPwd);
    return out;
}

bool NewPwdPrompt::AcceptNewPwd(QLineEdit* first, QLineEdit* second, QString& accepted)
{
    // The message box runs a nested loop; the prompt may be gone after it.
    QPointer<QLineEdit> one(first), two(second);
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
    if (mCurrentBox && !modPassword::CheckPassword(mCurrentBox->text(), mCurrentPwd)) {
        CancelButton_Click();
        return;
    }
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
    if (KeyAscii == 13) {
        KeyAscii = 0;
        OKButton_Click();
    }
}

void NewPwdPrompt::txtPwd2_KeyPress(int& KeyAscii)
{
    txtPwd1_KeyPress(KeyAscii);
}

bool NewPwdPrompt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtPwd1 && PwdBox::passKey(event, [this](int& k) { txtPwd1_KeyPress(k); }))
        return true;
    if (watched == txtPwd2 && PwdBox::passKey(event, [this](int& k) { txtPwd2_KeyPress(k); }))
        return true;
    return pf::Form::eventFilter(watched, event);
}

void NewPwdPrompt::closeEvent(QCloseEvent* event)
{
    // The prompt has no close box; a close from the window manager is a Cancel.
    CancelButton_Click();
    event->accept();
}

void NewPwdPrompt::showEvent(QShowEvent* event)
{
    pf::Form::showEvent(event);
    if (!event->spontaneous()) {
        pf::ScreenCentre::place(this);
        (mCurrentBox ? mCurrentBox : txtPwd1)->setFocus(Qt::OtherFocusReason);
    }
}
