#include "notedialogs/frmEnterPwd.h"

#include "core/modPassword.h"
#include "notedialogs/PwdBox.h"
#include "notewindow/modForms.h"
#include "platformgui/Modal.h"
#include "platformgui/ScreenCentre.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace
{
// Design geometry in twips: left, top, width, height.
using Place = modForms::DesignPlace;
constexpr Place kClient{0, 0, 3036, 2148};
constexpr Place kLblPwd{240, 1080, 852, 204};
constexpr Place kTxtPwd{1116, 1044, 1680, 290};
constexpr Place kOKButton{240, 1560, 1215, 375};
constexpr Place kCancelButton{1580, 1560, 1215, 375};
constexpr Place kLblDesc{216, 120, 2544, 204};
constexpr Place kLblPlease{216, 480, 2544, 444};

void design(QWidget* w, const Place& p)
{
    modForms::SetDesign(w, p);
}

} // namespace

frmEnterPwd::frmEnterPwd()
    : pf::Form(QStringLiteral("frmEnterPwd"), nullptr,
               Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Enter Password"));

    // Made in tab order.
    lblPwd = modForms::MakePlainLabel(this, "lblPwd", QStringLiteral("Password:"));
    txtPwd = PwdBox::make(this, "txtPwd");
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    lblDesc = modForms::MakePlainLabel(this, "lblDesc", QStringLiteral("Password authentication."));
    lblPlease = modForms::MakePlainLabel(this, "lblPlease",
                                         QStringLiteral("Please enter your password to procede."));
    lblPlease->setWordWrap(true);
    lblPlease->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    design(this, kClient);
    design(lblPwd, kLblPwd);
    design(txtPwd, kTxtPwd);
    design(OKButton, kOKButton);
    design(CancelButton, kCancelButton);
    design(lblDesc, kLblDesc);
    design(lblPlease, kLblPlease);

    txtPwd->installEventFilter(this);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    PwdBox::cancelOnEscape(CancelButton);
    Form_Load();
}

frmEnterPwd::~frmEnterPwd()
{
    PwdBox::wipe(mTypedPwd);
}

void frmEnterPwd::Form_Load()
{
    modForms::ScaleForm(this);
    setFixedSize(size());
    PwdBox::wipe(mTypedPwd);
}

void frmEnterPwd::Initialize(const QString& desc)
{
    lblDesc->setText(desc);
}

void frmEnterPwd::ShowModal()
{
    pf::Modal::show(this);
}

bool frmEnterPwd::passOn(const QString& pwd)
{
    const bool ok = modPassword::CheckPassword(mTypedPwd, pwd);
    PwdBox::wipe(mTypedPwd);
    return ok;
}

void frmEnterPwd::OKButton_Click()
{
    mTypedPwd = txtPwd->text();
    PwdBox::wipe(txtPwd);
    hide();
}

void frmEnterPwd::CancelButton_Click()
{
    PwdBox::wipe(txtPwd);
    PwdBox::wipe(mTypedPwd);
    hide();
}

void frmEnterPwd::txtPwd_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        OKButton_Click();
    }
}

bool frmEnterPwd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtPwd && PwdBox::passKey(event, [this](int& k) { txtPwd_KeyPress(k); }))
        return true;
    return pf::Form::eventFilter(watched, event);
}

void frmEnterPwd::closeEvent(QCloseEvent* event)
{
    // The prompt has no close box; a close from the window manager is a Cancel.
    CancelButton_Click();
    event->accept();
}

void frmEnterPwd::showEvent(QShowEvent* event)
{
    pf::Form::showEvent(event);
    if (!event->spontaneous()) {
        pf::ScreenCentre::place(this);
        txtPwd->setFocus(Qt::OtherFocusReason);
    }
}
