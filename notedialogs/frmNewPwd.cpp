#include "notedialogs/frmNewPwd.h"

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

namespace
{
// Design geometry in twips: left, top, width, height.
using Place = modForms::DesignPlace;
constexpr Place kClient{0, 0, 4332, 1332};
constexpr Place kLblPwd1{120, 240, 852, 204};
constexpr Place kTxtPwd1{1080, 204, 1452, 290};
constexpr Place kLblPwd2{120, 650, 852, 372};
constexpr Place kTxtPwd2{1080, 763, 1452, 290};
constexpr Place kOKButton{3000, 156, 1215, 375};
constexpr Place kCancelButton{3000, 720, 1215, 375};

void design(QWidget* w, const Place& p)
{
    modForms::SetDesign(w, p);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text)
{
    QLabel* l = modForms::MakePlainLabel(parent, name, text);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}
} // namespace

frmNewPwd* frmNewPwd::instance()
{
    return pf::GlobalForm<frmNewPwd>::get();
}
frmNewPwd* frmNewPwd::ifLoaded()
{
    return pf::GlobalForm<frmNewPwd>::ifLoaded();
}
void frmNewPwd::unloadInstance()
{
    pf::GlobalForm<frmNewPwd>::unload();
}

frmNewPwd::frmNewPwd()
    : pf::Form(QStringLiteral("frmNewPwd"), nullptr,
               Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Enter New Password"));

    // Made in tab order.
    lblPwd1 = makeLabel(this, "lblPwd1", QStringLiteral("Password:"));
    txtPwd1 = PwdBox::make(this, "txtPwd1");
    lblPwd2 = makeLabel(this, "lblPwd2", QStringLiteral("Re-Enter Password:"));
    txtPwd2 = PwdBox::make(this, "txtPwd2");
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    design(this, kClient);
    design(lblPwd1, kLblPwd1);
    design(txtPwd1, kTxtPwd1);
    design(lblPwd2, kLblPwd2);
    design(txtPwd2, kTxtPwd2);
    design(OKButton, kOKButton);
    design(CancelButton, kCancelButton);

    txtPwd1->installEventFilter(this);
    txtPwd2->installEventFilter(this);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    PwdBox::cancelOnEscape(CancelButton);
    Form_Load();
}

frmNewPwd::~frmNewPwd()
{
    PwdBox::wipe(mNewPwd);
}

void frmNewPwd::Form_Load()
{
    modForms::ScaleForm(this);
    setFixedSize(size());
    PwdBox::wipe(mNewPwd);
}

void frmNewPwd::ShowModal()
{
    pf::Modal::show(this);
}

QString frmNewPwd::requestPassword()
{
    QString out = mNewPwd;
    PwdBox::wipe(mNewPwd);
    return out;
}

bool frmNewPwd::AcceptNewPwd(QLineEdit* first, QLineEdit* second, QString& accepted)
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

void frmNewPwd::OKButton_Click()
{
    QPointer<frmNewPwd> self(this);
    QString accepted;
    if (!AcceptNewPwd(txtPwd1, txtPwd2, accepted) || !self)
        return;
    mNewPwd = accepted;
    PwdBox::wipe(accepted);
    PwdBox::wipe(txtPwd1);
    PwdBox::wipe(txtPwd2);
    hide();
}

void frmNewPwd::CancelButton_Click()
{
    PwdBox::wipe(txtPwd1);
    PwdBox::wipe(txtPwd2);
    PwdBox::wipe(mNewPwd);
    hide();
}

void frmNewPwd::txtPwd1_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        OKButton_Click();
    }
}

void frmNewPwd::txtPwd2_KeyPress(int& KeyAscii)
{
    txtPwd1_KeyPress(KeyAscii);
}

bool frmNewPwd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtPwd1 && PwdBox::passKey(event, [this](int& k) { txtPwd1_KeyPress(k); }))
        return true;
    if (watched == txtPwd2 && PwdBox::passKey(event, [this](int& k) { txtPwd2_KeyPress(k); }))
        return true;
    return pf::Form::eventFilter(watched, event);
}

void frmNewPwd::closeEvent(QCloseEvent* event)
{
    // The prompt has no close box; a close from the window manager is a Cancel.
    CancelButton_Click();
    event->accept();
}

void frmNewPwd::showEvent(QShowEvent* event)
{
    pf::Form::showEvent(event);
    if (!event->spontaneous()) {
        pf::ScreenCentre::place(this);
        txtPwd1->setFocus(Qt::OtherFocusReason);
    }
}
