#pragma once
// Plays the person at the password prompts: each prompt shown modally gets the
// next step of a script, and what was shown is recorded.
#include "core/modGlobals.h"
#include "notedialogs/frmChangePwd.h"
#include "notedialogs/frmEnterPwd.h"
#include "notedialogs/frmNewPwd.h"
#include "platform/MsgBox.h"
#include "platformgui/Modal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Types text into a box as keys, so length limits and key handlers apply.
inline void typeInto(QLineEdit* box, const QString& text)
{
    QTest::keyClicks(box, text);
}

struct PromptScript {
    // One step per prompt shown, in order; a missing step presses nothing.
    QList<std::function<void(QWidget*)>> steps;
    QStringList shown;    // form names of the prompts shown
    QStringList descText; // frmEnterPwd's description line when shown

    std::unique_ptr<pf::Modal::ScopedHook> install()
    {
        return std::make_unique<pf::Modal::ScopedHook>([this](QWidget* w) {
            shown.append(w->objectName());
            if (auto* e = qobject_cast<frmEnterPwd*>(w))
                descText.append(e->lblDesc->text());
            if (!steps.isEmpty())
                steps.takeFirst()(w);
        });
    }
};

// Steps for the usual answers.
inline std::function<void(QWidget*)> enterPwd(const QString& typed, bool ok = true)
{
    return [=](QWidget* w) {
        auto* f = qobject_cast<frmEnterPwd*>(w);
        ASSERT_NE(f, nullptr);
        typeInto(f->txtPwd, typed);
        (ok ? f->OKButton : f->CancelButton)->click();
    };
}

inline std::function<void(QWidget*)> newPwd(const QString& a, const QString& b, bool ok = true)
{
    return [=](QWidget* w) {
        auto* f = qobject_cast<frmNewPwd*>(w);
        ASSERT_NE(f, nullptr);
        typeInto(f->txtPwd1, a);
        typeInto(f->txtPwd2, b);
        (ok ? f->OKButton : f->CancelButton)->click();
    };
}

inline std::function<void(QWidget*)> changePwd(const QString& current, const QString& a,
                                               const QString& b, bool ok = true)
{
    return [=](QWidget* w) {
        auto* f = qobject_cast<frmChangePwd*>(w);
        ASSERT_NE(f, nullptr);
        typeInto(f->txtPwd3, current);
        typeInto(f->txtPwd1, a);
        typeInto(f->txtPwd2, b);
        (ok ? f->OKButton : f->CancelButton)->click();
    };
}

class PwdFixture : public ::testing::Test
{
protected:
    void SetUp() override { gScaleFactor = 1.25f; }
    void TearDown() override
    {
        frmEnterPwd::unloadInstance();
        frmNewPwd::unloadInstance();
        frmChangePwd::unloadInstance();
        // Let the unloaded windows go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
