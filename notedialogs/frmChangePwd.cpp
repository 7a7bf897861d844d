#include "notedialogs/frmChangePwd.h"

#include "core/modPassword.h"
#include "notedialogs/PwdBox.h"
#include "notedialogs/frmNewPwd.h"
#include "notewindow/modForms.h"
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
constexpr Place kClient{0, 0, 4980, 1824};
// Reaches to its box so the caption stays on one line in the dialog font.
constexpr Place kLblPwd3{150, 250, 1470, 252};
constexpr Place kLblPwd1{350, 825, 1212, 204};
constexpr Place kLblPwd2{440, 1220, 1092, 420};
constexpr Place kTxtPwd3{1680, 199, 1452, 288};
constexpr Place kTxtPwd1{1680, 762, 1452, 290};
constexpr Place kTxtPwd2{1680, 1320, 1452, 290};
constexpr Place kOKButton{3600, 156, 1215, 375};
constexpr Place kCancelButton{3600, 720, 1215, 375};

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

frmChangePwd* frmChangePwd::instance()
{
    return pf::GlobalForm<frmChangePwd>::get();
}
frmChangePwd* frmChangePwd::ifLoaded()
{
    return pf::GlobalForm<frmChangePwd>::ifLoaded();
}
void frmChangePwd::unloadInstance()
{
    pf::GlobalForm<frmChangePwd>::unload();
}

frmChangePwd::frmChangePwd()
    : pf::Form(QStringLiteral("frmChangePwd"), nullptr,
               Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Change Password - Razozodi"));

    // Made in tab order.
    lblPwd3 = makeLabel(this, "lblPwd3", QStringLiteral("Current Password:"));
    lblPwd1 = makeLabel(this, "lblPwd1", QStringLiteral("New Password:"));
    lblPwd2 = makeLabel(this, "lblPwd2", QStringLiteral("Re-Enter New Password:"));
    txtPwd3 = PwdBox::make(this, "txtPwd3");
    txtPwd1 = PwdBox::make(this, "txtPwd1");
    txtPwd2 = PwdBox::make(this, "txtPwd2");
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    design(this, kClient);
    design(lblPwd3, kLblPwd3);
    design(lblPwd1, kLblPwd1);
    design(lblPwd2, kLblPwd2);
    design(txtPwd3, kTxtPwd3);
    design(txtPwd1, kTxtPwd1);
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

frmChangePwd::~frmChangePwd()
{
    PwdBox::wipe(mNewPwd);
    mCurrentPwd.clear();
}

void frmChangePwd::Form_Load()
{
    modForms::ScaleForm(this);
    setFixedSize(size());
}

void frmChangePwd::Initialize(const QString& pwd)
{
    mCurrentPwd = pwd;
}

void frmChangePwd::ShowModal()
{
    pf::Modal::show(this);
}

QString frmChangePwd::requestPassword()
{
    QString out = mNewPwd;
    PwdBox::wipe(mNewPwd);
    return out;
}

void frmChangePwd::OKButton_Click()
{
    if (!modPassword::CheckPassword(txtPwd3->text(), mCurrentPwd)) {
        CancelButton_Click();
        return;
    }
    QPointer<frmChangePwd> self(this);
    QString accepted;
    if (!frmNewPwd::AcceptNewPwd(txtPwd1, txtPwd2, accepted) || !self)
        return;
    mNewPwd = accepted;
    PwdBox::wipe(accepted);
    PwdBox::wipe(txtPwd3);
    PwdBox::wipe(txtPwd1);
    PwdBox::wipe(txtPwd2);
    hide();
}

void frmChangePwd::CancelButton_Click()
{
    PwdBox::wipe(txtPwd3);
    PwdBox::wipe(txtPwd1);
    PwdBox::wipe(txtPwd2);
    PwdBox::wipe(mNewPwd);
    hide();
}

void frmChangePwd::txtPwd1_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        OKButton_Click();
    }
}

void frmChangePwd::txtPwd2_KeyPress(int& KeyAscii)
{
    txtPwd1_KeyPress(KeyAscii);
}

bool frmChangePwd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtPwd1 && PwdBox::passKey(event, [this](int& k) { txtPwd1_KeyPress(k); }))
        return true;
    if (watched == txtPwd2 && PwdBox::passKey(event, [this](int& k) { txtPwd2_KeyPress(k); }))
        return true;
    return pf::Form::eventFilter(watched, event);
}

void frmChangePwd::closeEvent(QCloseEvent* event)
{
    // The prompt has no close box; a close from the window manager is a Cancel.
    CancelButton_Click();
    event->accept();
}

void frmChangePwd::showEvent(QShowEvent* event)
{
    pf::Form::showEvent(event);
    if (!event->spontaneous()) {
        pf::ScreenCentre::place(this);
        txtPwd3->setFocus(Qt::OtherFocusReason);
    }
}
