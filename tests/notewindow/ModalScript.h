#pragma once
// Plays the person at the modal windows a note window opens: notes each one
// (form name, caption, the password prompt's description line), types a
// password at the password prompt, and hands other windows to a callback.
#include "notedialogs/frmEnterPwd.h"
#include "platformgui/Form.h"
#include "platformgui/Modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <functional>
#include <optional>

struct ModalScript {
    QStringList forms;
    QStringList captions;
    QStringList prompts;
    // Typed at every password prompt and confirmed with OK; none: Cancel.
    std::optional<QString> password;
    // Any other window; left alone it closes as by its close box.
    std::function<void(QWidget*)> other;

    pf::Modal::ScopedHook hook{[this](QWidget* w) { play(w); }};

    int count(const QString& form) const { return int(forms.count(form)); }

private:
    void play(QWidget* w)
    {
        auto* form = qobject_cast<pf::Form*>(w);
        forms << (form ? form->formName() : QString());
        captions << w->windowTitle();
        if (auto* pwd = qobject_cast<frmEnterPwd*>(w)) {
            prompts << pwd->lblDesc->text();
            if (password) {
                pwd->txtPwd->setText(*password);
                pwd->OKButton_Click();
            } else {
                pwd->CancelButton_Click();
            }
            return;
        }
        if (other)
            other(w);
    }
};
