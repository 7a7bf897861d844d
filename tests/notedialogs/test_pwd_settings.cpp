/*
 * Tests the password settings dialog, frmPwdSettings, which edits a working copy of a note's
 * properties. Initialize takes the properties in, clicks on the boxes and the change button alter
 * the copy, often by way of a scripted password prompt, and PwdResult carries the copy back once
 * OK has been pressed. The fixture holds the properties, a prompt script and a message box
 * recorder; tests set the properties first and then open the dialog. Prompt steps are used in the
 * order in which the prompts appear, so their sequence in a script is part of each scenario.
 */
#include "test_pwd_support.h"

#include "core/modPassword.h"
#include "notedialogs/CheckLabel.h"
#include "notedialogs/frmPwdSettings.h"
#include "platform/Forms.h"
#include "platform/Twips.h"
#include "platformgui/Color.h"
#include "platformgui/Form.h"

#include <QCheckBox>
#include <QFrame>
#include <QPalette>
#include <QPointer>
#include <QWindow>

namespace
{

// Being the same string on each call, it also lets tests check by plain comparison that a stored
// password was left untouched.
const QString& secretVerifier()
{
    static const QString v = modPassword::MakeVerifier(QStringLiteral("Secret"));
    return v;
}

class PwdSettingsTest : public PwdFixture
{
protected:
    void SetUp() override
    {
        PwdFixture::SetUp();
        // A field that has nothing to do with passwords, set so that a test can see PwdResult
        // leave it alone.
        props.PicFile = QStringLiteral("/pics/back.png");
    }
    void TearDown() override
    {
        // The dialog is a single shared instance; one left loaded by a test, or by an assertion
        // that ended it early, would otherwise carry its state into the next.
        frmPwdSettings::unloadInstance();
        PwdFixture::TearDown();
    }

    // Sets up a note protected with "Secret". It changes props alone, so it has to be called
    // before open() for the dialog to see it.
    void protect(VBBool openClose = vbFalse, VBBool readOnly = vbTrue)
    {
        props.PwdOn = vbTrue;
        props.Pwd = secretVerifier();
        props.PwdOpenCloseOn = openClose;
        props.PwdReadonlyOn = readOnly;
    }

    // Loads and fills the dialog without showing it. Tests that need real mouse clicks or focus
    // call show() themselves.
    frmPwdSettings* open()
    {
        frmPwdSettings* f = frmPwdSettings::instance();
        f->Initialize(props);
        return f;
    }

    // Gives 0 for clear, 1 for checked and 2 for greyed.
    static int box(QCheckBox* b) { return CheckLabel::value(b); }

    // WindowText is the palette role a QLabel draws its text with.
    static QColor labelColour(QLabel* l) { return l->palette().color(QPalette::WindowText); }

    // Both the input to Initialize and the target of PwdResult, as it would be for the opener.
    clsNoteProps props;
    PromptScript script;
    pf::MsgBox::Recorder boxes;
};

TEST_F(PwdSettingsTest, InitializeShowsTheProtectionState)
{
    // Looked up as system colours, so the comparison does not depend on fixed colour values.
    const QColor grey = pf::Color::toQColor(pf::Color::system(pf::Color::GrayText));
    const QColor text = pf::Color::toQColor(pf::Color::system(pf::Color::ButtonText));

    frmPwdSettings* f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Password Settings"));
    EXPECT_EQ(box(f->chkPwd), 0);
    // With protection off, the mode boxes show grey whatever their stored values are.
    EXPECT_EQ(box(f->chkPwd1), 2);
    EXPECT_EQ(box(f->chkPwd2), 2);
    EXPECT_FALSE(f->fraPasswordIn->isEnabled());
    EXPECT_FALSE(f->cmdChangePwd->isEnabled());
    EXPECT_EQ(labelColour(f->lblPwd1), grey);
    EXPECT_EQ(labelColour(f->lblPwd2), grey);
    // The second half needs a freshly loaded dialog, not the first one filled again.
    frmPwdSettings::unloadInstance();

    // The two modes are given opposite values, so boxes that were swapped or both left at a
    // default would be noticed.
    protect(vbTrue, vbFalse);
    f = open();
    EXPECT_EQ(box(f->chkPwd), 1);
    EXPECT_EQ(box(f->chkPwd1), 1);
    EXPECT_EQ(box(f->chkPwd2), 0);
    EXPECT_TRUE(f->fraPasswordIn->isEnabled());
    EXPECT_TRUE(f->cmdChangePwd->isEnabled());
    EXPECT_EQ(labelColour(f->lblPwd1), text);
    EXPECT_EQ(f->lblPwdHead->text(), QStringLiteral("Password enabled"));
    EXPECT_EQ(f->lblPwd1->text(), QStringLiteral("Open / Close"));
    EXPECT_EQ(f->lblPwd2->text(), QStringLiteral("Read-only"));
    EXPECT_TRUE(f->chkPwd->text().isEmpty());
    // Setting the boxes from the Jotling changed nothing in the working copy.
    EXPECT_EQ(f->workingCopy().PwdOpenCloseOn, vbTrue);
    EXPECT_EQ(f->workingCopy().PwdReadonlyOn, vbFalse);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(script.shown.isEmpty());
}

TEST_F(PwdSettingsTest, SwitchingOffAProtectedJotlingAsksForItsPassword)
{
    struct Case {
        const char* name;
        std::function<void(QWidget*)> answer;
        bool switchedOff;
    };
    const QList<Case> cases = {
        {"right password", enterPwd("Secret"), true},
        {"wrong password", enterPwd("Secret!"), false},
        {"cancel", enterPwd("Secret", false), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the protected state for each row before the dialog is opened.
        protect();
        boxes.clear();
        PromptScript s;
        s.steps = {c.answer};
        auto hook = s.install();
        frmPwdSettings* f = open();
        // A click toggles the check box at once, so after a refusal the dialog has to set it back
        // to 1, as the else branch checks.
        f->chkPwd->click();

        EXPECT_EQ(s.shown, QStringList{"frmEnterPwd"});
        EXPECT_EQ(s.descText, QStringList{"Disabling password protection."});
        if (c.switchedOff) {
            EXPECT_EQ(f->workingCopy().PwdOn, vbFalse);
            EXPECT_TRUE(f->workingCopy().Pwd.isEmpty());
            EXPECT_EQ(box(f->chkPwd), 0);
            // Switching off greys the mode boxes again; the 1 or 0 they showed is gone from view.
            EXPECT_EQ(box(f->chkPwd2), 2);
            EXPECT_EQ(boxes.count(), 0);
        } else {
            EXPECT_EQ(f->workingCopy().PwdOn, vbTrue);
            EXPECT_EQ(f->workingCopy().Pwd, secretVerifier());
            EXPECT_EQ(box(f->chkPwd), 1);
            EXPECT_TRUE(f->fraPasswordIn->isEnabled());
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.shown()[0].prompt,
                      QStringLiteral("Disabling password protection failed."));
            EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Disabling failed"));
            EXPECT_EQ(boxes.shown()[0].style, pf::MsgBox::OKOnly);
        }
        // The prompt is unloaded after use.
        EXPECT_EQ(frmEnterPwd::ifLoaded(), nullptr);
        frmPwdSettings::unloadInstance();
    }
}

// The script holds a single step, for the new password. A password set in this same session has
// not reached the note yet, so switching protection off again asks for nothing and shown keeps its
// one entry.
TEST_F(PwdSettingsTest, ProtectionSwitchedOnInTheDialogGoesOffWithoutAPrompt)
{
    script.steps = {newPwd("abc", "abc")};
    auto hook = script.install();
    frmPwdSettings* f = open();
    f->chkPwd->click();

    EXPECT_EQ(script.shown, QStringList{"frmNewPwd"});
    EXPECT_EQ(f->workingCopy().PwdOn, vbTrue);
    const QString stored = f->workingCopy().Pwd;
    // The prompts take at most sixteen characters, so a longer value cannot be the typed text
    // itself.
    EXPECT_GT(stored.size(), 16);
    EXPECT_NE(stored, QStringLiteral("abc"));
    EXPECT_TRUE(modPassword::CheckPassword(QStringLiteral("abc"), stored));
    EXPECT_TRUE(f->fraPasswordIn->isEnabled());
    // The box goes from grey to 0, which is the mode's value in the properties.
    EXPECT_EQ(box(f->chkPwd1), 0);

    f->chkPwd->click();
    EXPECT_EQ(script.shown, QStringList{"frmNewPwd"});
    EXPECT_EQ(f->workingCopy().PwdOn, vbFalse);
    EXPECT_TRUE(f->workingCopy().Pwd.isEmpty());
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(PwdSettingsTest, NoNewPasswordLeavesProtectionOff)
{
    // The texts match, so the cancel, given by the last argument, is what makes this fail.
    script.steps = {newPwd("abc", "abc", false)};
    auto hook = script.install();
    frmPwdSettings* f = open();
    f->chkPwd->click();

    EXPECT_EQ(f->workingCopy().PwdOn, vbFalse);
    EXPECT_TRUE(f->workingCopy().Pwd.isEmpty());
    // The click had checked the box; the failure has to clear it again.
    EXPECT_EQ(box(f->chkPwd), 0);
    EXPECT_FALSE(f->fraPasswordIn->isEnabled());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, QStringLiteral("Enabling password protection failed."));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Enabling failed"));
    // Setting the box back raised no second prompt.
    EXPECT_EQ(script.shown.size(), 1);
}

TEST_F(PwdSettingsTest, SwitchingOffAfterAChangeAsksForTheNewPassword)
{
    protect();
    // The steps answer the change prompt, a first switching off with the old password, and a
    // second one with the new.
    script.steps = {changePwd("Secret", "Newer", "Newer"), enterPwd("Secret"), enterPwd("Newer")};
    auto hook = script.install();
    frmPwdSettings* f = open();
    f->cmdChangePwd->click();
    EXPECT_TRUE(modPassword::CheckPassword(QStringLiteral("Newer"), f->workingCopy().Pwd));
    EXPECT_EQ(boxes.count(), 0);

    f->chkPwd->click(); // the old password no longer passes
    EXPECT_EQ(f->workingCopy().PwdOn, vbTrue);
    // This is the failure message for the old password; the change before it raised none.
    EXPECT_EQ(boxes.count(), 1);
    f->chkPwd->click();
    EXPECT_EQ(f->workingCopy().PwdOn, vbFalse);
    EXPECT_EQ(script.shown, (QStringList{"frmChangePwd", "frmEnterPwd", "frmEnterPwd"}));
}

// A wrong current password and a cancel both come back from the change prompt as empty text, so
// the dialog treats them alike and shows the same message.
TEST_F(PwdSettingsTest, FailedChangeKeepsThePassword)
{
    protect();
    const QList<std::function<void(QWidget*)>> answers = {
        changePwd("Wrong", "Newer", "Newer"), changePwd("Secret", "Newer", "Newer", false)};
    for (const auto& answer : answers) {
        boxes.clear();
        PromptScript s;
        s.steps = {answer};
        auto hook = s.install();
        frmPwdSettings* f = open();
        f->cmdChangePwd->click();
        EXPECT_EQ(f->workingCopy().Pwd, secretVerifier());
        ASSERT_EQ(boxes.count(), 1);
        // The blank at the end is part of the message and counts in the comparison.
        EXPECT_EQ(boxes.shown()[0].prompt, QStringLiteral("Password change failed. "));
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Change failed"));
        frmPwdSettings::unloadInstance();
    }
}

TEST_F(PwdSettingsTest, OkWithProtectionOffEmptiesPwdAndKeepsTheModes)
{
    protect(vbTrue, vbFalse);
    // Protection off with a password still stored is a contradictory state. OK settles it by
    // emptying Pwd, while both modes keep their values.
    props.Pwd = QStringLiteral("inconsistent");
    props.PwdOn = vbFalse;
    frmPwdSettings* f = open();
    // The handler is called directly, as the dialog is not shown in this test.
    f->OKButton_Click();
    f->PwdResult(props);
    EXPECT_EQ(props.PwdOn, vbFalse);
    EXPECT_TRUE(props.Pwd.isEmpty());
    EXPECT_EQ(props.PwdOpenCloseOn, vbTrue);
    EXPECT_EQ(props.PwdReadonlyOn, vbFalse);
    EXPECT_EQ(props.PicFile, QStringLiteral("/pics/back.png"));
}

// The grey value 2 belongs to the boxes alone and must not be written into the copy. Open / Close
// starts as vbTrue, shows 2 while protection is off, and returns to 1 when it comes on again.
TEST_F(PwdSettingsTest, GreyedModesKeepTheirValuesAcrossOffAndOn)
{
    protect(vbTrue, vbFalse);
    script.steps = {enterPwd("Secret"), newPwd("x", "x")};
    auto hook = script.install();
    frmPwdSettings* f = open();
    f->chkPwd->click(); // off
    EXPECT_EQ(box(f->chkPwd1), 2);
    EXPECT_EQ(f->workingCopy().PwdOpenCloseOn, vbTrue);
    f->chkPwd->click(); // on again, with a new password
    EXPECT_EQ(box(f->chkPwd1), 1);
    EXPECT_EQ(box(f->chkPwd2), 0);
    f->OKButton_Click();
    f->PwdResult(props);
    EXPECT_EQ(props.PwdOn, vbTrue);
    EXPECT_TRUE(modPassword::CheckPassword(QStringLiteral("x"), props.Pwd));
    EXPECT_EQ(props.PwdOpenCloseOn, vbTrue);
    EXPECT_EQ(props.PwdReadonlyOn, vbFalse);
}

TEST_F(PwdSettingsTest, CancelAndTheCloseBoxWriteNothingBack)
{
    // Both ways out start from the same edits: a new password, the Open / Close mode flipped, and
    // protection switched off.
    for (int how = 0; how < 2; ++how) {
        SCOPED_TRACE(how == 0 ? "Cancel" : "close box");
        protect();
        PromptScript s;
        // The first step acts on the settings dialog itself. Its clicks open the change prompt and
        // then the enter prompt from inside that step, which use the two steps after it.
        s.steps = {[&](QWidget* w) {
                       auto* d = qobject_cast<frmPwdSettings*>(w);
                       ASSERT_NE(d, nullptr);
                       d->cmdChangePwd->click();
                       // Has to come before protection is switched off, because a greyed mode
                       // ignores its label.
                       d->lblPwd1_Click();
                       d->chkPwd->click();
                       EXPECT_EQ(d->workingCopy().PwdOn, vbFalse);
                       if (how == 0)
                           d->CancelButton->click();
                       else
                           d->close();
                   },
                   changePwd("Secret", "Newer", "Newer"), enterPwd("Newer")};
        auto hook = s.install();
        // The close box unloads the dialog during ShowModal, so a plain pointer could not tell
        // whether the object still exists.
        QPointer<frmPwdSettings> f = frmPwdSettings::instance();
        f->Initialize(props);
        f->ShowModal();
        // Even after that unload the object has to live on until PwdResult has been called, as the
        // opener does next.
        ASSERT_TRUE(f);
        f->PwdResult(props);
        EXPECT_EQ(props.PwdOn, vbTrue);
        EXPECT_EQ(props.Pwd, secretVerifier());
        EXPECT_EQ(props.PwdOpenCloseOn, vbFalse);
        // The close box unloads at once; Cancel leaves that to the opener.
        EXPECT_EQ(frmPwdSettings::ifLoaded() == nullptr, how == 1);
        // Needed after Cancel, which leaves the dialog loaded; the next round must start with a
        // new one.
        frmPwdSettings::unloadInstance();
    }
}

TEST_F(PwdSettingsTest, OkByTheCallingOrderWritesTheWorkingCopy)
{
    script.steps = {[](QWidget* w) {
                        auto* d = qobject_cast<frmPwdSettings*>(w);
                        // Clicking the heading label works like its check box and brings up the
                        // prompt for a new password. It has to come first, since the mode label
                        // takes no clicks until protection is on.
                        d->lblPwdHead_Click();
                        d->lblPwd1_Click();
                        d->OKButton->click();
                    },
                    newPwd("Pass", "Pass")};
    auto hook = script.install();
    frmPwdSettings* f = open();
    f->ShowModal();
    f->PwdResult(props);
    frmPwdSettings::unloadInstance();
    EXPECT_EQ(props.PwdOn, vbTrue);
    EXPECT_TRUE(modPassword::CheckPassword(QStringLiteral("Pass"), props.Pwd));
    EXPECT_NE(props.Pwd, QStringLiteral("Pass"));
    EXPECT_EQ(props.PwdOpenCloseOn, vbTrue);
    EXPECT_EQ(props.PwdReadonlyOn, vbFalse);
}

TEST_F(PwdSettingsTest, ClickingAnOptionLabelTogglesItsBoxAndTheCopy)
{
    protect(vbFalse, vbTrue);
    frmPwdSettings* f = open();
    // Mouse clicks need the dialog on screen, unlike the direct handler calls in other tests.
    f->show();
    QTest::mouseClick(f->lblPwd1, Qt::LeftButton);
    EXPECT_EQ(box(f->chkPwd1), 1);
    EXPECT_EQ(f->workingCopy().PwdOpenCloseOn, vbTrue);
    QTest::mouseClick(f->lblPwd2, Qt::LeftButton);
    EXPECT_EQ(box(f->chkPwd2), 0);
    EXPECT_EQ(f->workingCopy().PwdReadonlyOn, vbFalse);
    QTest::mouseClick(f->lblPwd1, Qt::LeftButton);
    EXPECT_EQ(f->workingCopy().PwdOpenCloseOn, vbFalse);
    // A click on the focus shape reaches the label beneath it.
    const QPoint onShape = f->shaPwd2->mapTo(f, f->shaPwd2->rect().center());
    // Sent to the window instead of a widget, so that Qt itself decides what lies under the point.
    // A click sent straight to the label would reach it even if the shape were in the way.
    QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, onShape);
    EXPECT_EQ(f->workingCopy().PwdReadonlyOn, vbTrue);
}

TEST_F(PwdSettingsTest, OptionLabelsTakeNoClicksWhileProtectionIsOff)
{
    frmPwdSettings* f = open();
    f->show();
    // The real click and the direct handler call on the next line are tried separately, as a
    // disabled label would stop just the first of them.
    QTest::mouseClick(f->lblPwd1, Qt::LeftButton);
    f->lblPwd2_Click(); // a greyed box stays greyed even from code
    EXPECT_EQ(box(f->chkPwd1), 2);
    EXPECT_EQ(box(f->chkPwd2), 2);
    EXPECT_EQ(f->workingCopy().PwdOpenCloseOn, vbFalse);
    EXPECT_EQ(f->workingCopy().PwdReadonlyOn, vbFalse);
}

TEST_F(PwdSettingsTest, FocusShapeShowsWhileItsBoxHasTheFocus)
{
    protect();
    frmPwdSettings* f = open();
    f->show();
    f->activateWindow();
    // Widgets get the keyboard focus when their window is the active one; this makes it so without
    // waiting for the window system.
    QApplication::setActiveWindow(f);
    f->chkPwd->setFocus();
    EXPECT_TRUE(f->shaPwd->isVisible());
    EXPECT_FALSE(f->shaPwd1->isVisible());
    // The label's click also moves the focus to its box, and the visible shape follows from shaPwd
    // to shaPwd1.
    f->lblPwd1_Click();
    EXPECT_TRUE(f->chkPwd1->hasFocus());
    EXPECT_FALSE(f->shaPwd->isVisible());
    EXPECT_TRUE(f->shaPwd1->isVisible());
}

TEST_F(PwdSettingsTest, UnloadingShowsJotlingWindowsMadeHidden)
{
    QPointer<pf::Form> hidden = new pf::Form(QStringLiteral("frmNote"));
    // The tag is the one difference between the two windows: both have the same name and neither
    // has been shown.
    pf::Forms::setTag(hidden, QStringLiteral("1"));
    QPointer<pf::Form> otherWindow = new pf::Form(QStringLiteral("frmNote"));
    // Loading and unloading are enough to set this off; neither Initialize nor a modal run is
    // needed.
    frmPwdSettings::instance();
    frmPwdSettings::unloadInstance();
    EXPECT_TRUE(hidden->isVisible());
    EXPECT_FALSE(otherWindow->isVisible());
    // If the form had already gone, the QPointer would hold null, and deleting null does nothing.
    delete hidden.data();
    delete otherWindow.data();
}

TEST_F(PwdSettingsTest, DialogIsLaidOutInScaledTwipsInsideItsFrame)
{
    frmPwdSettings* f = frmPwdSettings::instance();
    EXPECT_EQ(f->size(), QSize(pf::Twips::designPx(3180), pf::Twips::designPx(2784)));
    // Geometry is relative to the parent widget, so the position checked next counts from the
    // frame's corner and not from the dialog's.
    EXPECT_EQ(f->chkPwd2->parentWidget(), f->fraPasswordIn);
    EXPECT_EQ(f->chkPwd2->geometry(), pf::Twips::designRect(240, 600, 132, 192));
    EXPECT_EQ(f->cmdChangePwd->geometry(), pf::Twips::designRect(240, 960, 2260, 372));
    EXPECT_EQ(f->CancelButton->geometry(), pf::Twips::designRect(1680, 2200, 1215, 375));
    // Unlike the three prompts, this dialog does have a close box, which the cancel test makes use
    // of.
    EXPECT_TRUE(f->windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

} // namespace
