/*
 * Gives the password prompts one way in and two ways out. ShowModal starts the modal loop and the
 * first show centres and focuses the prompt; buttons, Enter, Escape and a window-manager close
 * then end in the derived prompt's OKButton_Click or CancelButton_Click. A derived constructor
 * makes its controls and sets their design geometry before fixScaledSize.
 */
#include "notedialogs/PwdPromptForm.h"

#include "notedialogs/PwdBox.h"
#include "notewindow/modForms.h"
#include "platformgui/Modal.h"
#include "platformgui/ScreenCentre.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

PwdPromptForm::PwdPromptForm(const QString& formName, const QString& title)
    : pf::Form(formName, nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(title);
}

QLabel* PwdPromptForm::makeLabel(QWidget* parent, const char* name, const QString& text)
{
    QLabel* l = modForms::MakePlainLabel(parent, name, text);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

void PwdPromptForm::makeButtons()
{
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    // Needs CancelButton to exist with this prompt as its parent, since the filter goes on the
    // button's window.
    PwdBox::cancelOnEscape(CancelButton);
}

void PwdPromptForm::ShowModal()
{
    pf::Modal::show(this);
}

void PwdPromptForm::enterRunsOK(int& KeyAscii)
{
    if (KeyAscii == 13) {
        // The 0 tells PwdBox::passKey that the key is used up; other codes stay as they are.
        KeyAscii = 0;
        OKButton_Click();
    }
}

void PwdPromptForm::fixScaledSize()
{
    modForms::ScaleForm(this);
    // Must follow the scaling, or the unscaled design size would be frozen.
    setFixedSize(size());
}

void PwdPromptForm::closeEvent(QCloseEvent* event)
{
    // The prompt has no close box; a close from the window manager is a Cancel.
    CancelButton_Click();
    event->accept();
}

void PwdPromptForm::showEvent(QShowEvent* event)
{
    pf::Form::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring; they must not
    // move the prompt or its focus.
    if (!event->spontaneous()) {
        pf::ScreenCentre::place(this);
        firstBox()->setFocus(Qt::OtherFocusReason);
    }
}
