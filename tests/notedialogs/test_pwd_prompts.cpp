/*
 * Drives the three password prompts, frmEnterPwd, frmNewPwd and frmChangePwd, through scripted
 * modal runs and checks what their opener gets back. A test installs a PromptScript whose steps
 * act on the prompt while ShowModal is running, then reads the result with passOn or
 * requestPassword and unloads the form. The script has to be installed before ShowModal, and the
 * result read before unloadInstance, because a form loaded afterwards starts again from its
 * defaults. Where the new and change prompts may complain, a message box recorder stands in, so
 * tests can count and read the messages.
 */
#include "test_pwd_support.h"

#include "core/modPassword.h"
#include "platform/Twips.h"

#include <QKeyEvent>
#include <QPointer>
#include <QScopeGuard>

namespace
{

// The verifier is made on the first call and kept in a function static, so later calls return the
// same string without computing it again.
const QString& secretVerifier()
{
    static const QString v = modPassword::MakeVerifier(QStringLiteral("Secret"));
    return v;
}

// Runs frmEnterPwd by the openers' calling order and returns passOn.
bool runEnterPwd(const std::function<void(QWidget*)>& step, const QString& stored)
{
    PromptScript script;
    script.steps = {step};
    // Held in a local so that it lasts until after ShowModal has returned.
    auto hook = script.install();
    frmEnterPwd* f = frmEnterPwd::instance();
    f->ShowModal();
    // The typed text stays with the form until passOn asks for it, so this has to come before the
    // unload.
    const bool passed = f->passOn(stored);
    frmEnterPwd::unloadInstance();
    return passed;
}

class EnterPwdTest : public PwdFixture
{
};

// One row of the table below: what is typed, how the prompt is left, what is stored, and what
// passOn should then return.
struct EnterCase {
    const char* name;
    QString typed;
    // False leaves the prompt by Cancel instead of OK.
    bool ok;
    // True compares against a null QString, meaning no password is set, instead of the verifier
    // for "Secret".
    bool storedEmpty;
    bool expected;
};

TEST_F(EnterPwdTest, PassOnChecksTheTypedTextAgainstTheStoredValue)
{
    // Cancel counts as empty text. Against the verifier it fails even with "Secret" typed, but
    // with nothing stored it passes, just as OK on an empty box does. Having no stored password
    // does not let everything through: "x" is still refused.
    const QList<EnterCase> cases = {
        {"right password", "Secret", true, false, true},
        {"other letter case", "secret", true, false, false},
        {"leading blank is not trimmed", " Secret", true, false, false},
        {"prefix", "Secre", true, false, false},
        {"empty text against a verifier", "", true, false, false},
        {"cancel against a verifier", "Secret", false, false, false},
        {"cancel without a password", "Secret", false, true, true},
        {"empty text without a password", "", true, true, true},
        {"any text without a password", "x", true, true, false},
    };
    for (const EnterCase& c : cases) {
        // Names the row in a failure report, since the expectation below is shared by the whole
        // table.
        SCOPED_TRACE(c.name);
        const QString stored = c.storedEmpty ? QString() : secretVerifier();
        EXPECT_EQ(runEnterPwd(enterPwd(c.typed, c.ok), stored), c.expected);
    }
}

TEST_F(EnterPwdTest, TypedTextIsHandedOutOnceAndTheBoxIsCleared)
{
    PromptScript script;
    script.steps = {enterPwd(QStringLiteral("Secret"))};
    auto hook = script.install();
    frmEnterPwd* f = frmEnterPwd::instance();
    f->ShowModal();
    // The box is already empty here, yet the first passOn succeeds, so the form must keep the text
    // apart from the box. The second passOn fails with the same verifier because the first one
    // used that text up.
    EXPECT_TRUE(f->txtPwd->text().isEmpty());
    EXPECT_TRUE(f->passOn(secretVerifier()));
    EXPECT_FALSE(f->passOn(secretVerifier()));
}

TEST_F(EnterPwdTest, DescriptionLineDefaultsAndTakesInitializeAsPlainText)
{
    frmEnterPwd* f = frmEnterPwd::instance();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Enter Password"));
    EXPECT_EQ(f->lblDesc->text(), QStringLiteral("Password authentication."));
    EXPECT_EQ(f->lblPlease->text(), QStringLiteral("Please enter your password to procede."));
    EXPECT_EQ(f->lblPwd->text(), QStringLiteral("Password:"));
    frmEnterPwd::unloadInstance();

    f = frmEnterPwd::instance();
    f->Initialize(QStringLiteral("'<b>Shopping</b>'"));
    // The tags have to appear literally. A QLabel left on automatic format would take this text
    // for rich text and show a bold word without them.
    EXPECT_EQ(f->lblDesc->text(), QStringLiteral("'<b>Shopping</b>'"));
    EXPECT_EQ(f->lblDesc->textFormat(), Qt::PlainText);
    frmEnterPwd::unloadInstance();

    // Loaded anew, the line is back to its default.
    EXPECT_EQ(frmEnterPwd::instance()->lblDesc->text(), QStringLiteral("Password authentication."));
}

TEST_F(EnterPwdTest, EnterAcceptsWithoutReachingTheBox)
{
    // Copied out inside the step, because the box is cleared by the time ShowModal returns.
    QString textBeforeEnter;
    PromptScript script;
    // Capturing by reference works because the step runs inside ShowModal, while these locals are
    // still alive.
    script.steps = {[&](QWidget* w) {
        auto* f = qobject_cast<frmEnterPwd*>(w);
        typeInto(f->txtPwd, QStringLiteral("Secret"));
        textBeforeEnter = f->txtPwd->text();
        // The key goes to the line edit itself and not to a button, so this covers Enter pressed
        // while typing.
        QTest::keyClick(f->txtPwd, Qt::Key_Return);
    }};
    auto hook = script.install();
    frmEnterPwd* f = frmEnterPwd::instance();
    f->ShowModal();
    EXPECT_EQ(textBeforeEnter, QStringLiteral("Secret"));
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(f->passOn(secretVerifier()));
}

// Runs a separate modal session for each line edit and button of each prompt, with the Escape key
// sent to that widget. The boxes are filled so that the prompt would be accepted if Escape acted
// as OK, which makes an empty result proof of a cancel.
TEST_F(PwdFixture, EscapeInAnyBoxOrButtonOfAPromptIsCancel)
{
    // Each prompt shown as its opener does; the result is what the opener gets
    // (empty for Cancel).
    const struct {
        const char* name;
        // Loads the prompt and brings it to the state it needs before being shown; for the change
        // prompt that includes Initialize with the stored verifier.
        std::function<QWidget*()> open;
        std::function<void()> show;
        // Also unloads the form, so the following open starts with a fresh one.
        std::function<QString()> result;
    } prompts[] = {
        {"enter", [] { return frmEnterPwd::instance(); },
         [] { frmEnterPwd::instance()->ShowModal(); },
         [] {
             // The yes or no answer is turned into text so that the three prompts can share one
             // check for emptiness.
             const bool ok = frmEnterPwd::instance()->passOn(secretVerifier());
             frmEnterPwd::unloadInstance();
             return ok ? QStringLiteral("passed") : QString();
         }},
        {"new", [] { return frmNewPwd::instance(); }, [] { frmNewPwd::instance()->ShowModal(); },
         [] {
             const QString got = frmNewPwd::instance()->requestPassword();
             frmNewPwd::unloadInstance();
             return got;
         }},
        {"change",
         [] {
             frmChangePwd* f = frmChangePwd::instance();
             f->Initialize(secretVerifier());
             return f;
         },
         [] { frmChangePwd::instance()->ShowModal(); },
         [] {
             const QString got = frmChangePwd::instance()->requestPassword();
             frmChangePwd::unloadInstance();
             return got;
         }},
    };
    for (const auto& p : prompts) {
        // Object names are collected instead of pointers, because they can be looked up again in
        // the form that a later open loads.
        QStringList targets;
        for (QWidget* w : p.open()->findChildren<QWidget*>())
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w))
                targets.append(w->objectName());
        // Called for its unload alone; the form opened to list the targets is dropped before the
        // real runs.
        p.result();
        // Guards against an empty list, with which the loop below would pass without testing
        // anything.
        ASSERT_GE(targets.size(), 3);
        for (const QString& target : targets) {
            SCOPED_TRACE(std::string(p.name) + " prompt, Escape in " + target.toStdString());
            bool hidden = false;
            PromptScript script;
            script.steps = {[&](QWidget* w) {
                // "Secret" in every box is acceptable to all three prompts: it matches the
                // verifier as the entered or current password, and the new password and its repeat
                // agree.
                for (QLineEdit* box : w->findChildren<QLineEdit*>())
                    typeInto(box, QStringLiteral("Secret"));
                QWidget* focus = w->findChild<QWidget*>(target);
                // A failed assertion here leaves the lambda and not the test; hidden then stays
                // false, so the check after the run fails too.
                ASSERT_NE(focus, nullptr);
                QTest::keyClick(focus, Qt::Key_Escape);
                // Read straight after the key press, which ties the hiding to Escape and not to
                // something later in the run.
                hidden = !w->isVisible();
            }};
            auto hook = script.install();
            p.open();
            p.show();
            EXPECT_TRUE(hidden);
            EXPECT_TRUE(p.result().isEmpty());
        }
    }
}

TEST_F(EnterPwdTest, CloseFromTheWindowManagerIsACancel)
{
    PromptScript script;
    script.steps = {[](QWidget* w) {
        auto* f = qobject_cast<frmEnterPwd*>(w);
        // The right password is typed, so a close that wrongly accepted would show up as passOn
        // returning true.
        typeInto(f->txtPwd, QStringLiteral("Secret"));
        f->close();
    }};
    auto hook = script.install();
    frmEnterPwd* f = frmEnterPwd::instance();
    f->ShowModal();
    EXPECT_TRUE(f->txtPwd->text().isEmpty());
    EXPECT_FALSE(f->passOn(secretVerifier()));
}

// Every password box of the three prompts.
TEST_F(PwdFixture, PasswordBoxesHideTheTextAndTakeAtMostSixteenCharacters)
{
    // The three prompts are loaded side by side and none is unloaded in this test, so the pointers
    // stay valid throughout the loop.
    QList<QLineEdit*> boxes = {
        frmEnterPwd::instance()->txtPwd,   frmNewPwd::instance()->txtPwd1,
        frmNewPwd::instance()->txtPwd2,    frmChangePwd::instance()->txtPwd1,
        frmChangePwd::instance()->txtPwd2, frmChangePwd::instance()->txtPwd3};
    for (QLineEdit* box : boxes) {
        SCOPED_TRACE(box->window()->objectName().toStdString() + "." +
                     box->objectName().toStdString());
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(box->text().isEmpty());
        // Twenty letters, a to t, are typed. The limit of sixteen keeps a to p and drops the last
        // four.
        typeInto(box, QStringLiteral("abcdefghijklmnopqrst"));
        EXPECT_EQ(box->text(), QStringLiteral("abcdefghijklmnop"));
    }
}

TEST_F(PwdFixture, PromptsHaveNoCloseBoxAndAreLaidOutInScaledTwips)
{
    // Width and height are in twips and go through designPx before they are compared with the
    // window's pixel size.
    struct Expect {
        QWidget* window;
        QString title;
        double width, height;
    };
    const QList<Expect> windows = {
        {frmEnterPwd::instance(), "Enter Password", 3036, 2148},
        {frmNewPwd::instance(), "Enter New Password", 4332, 1332},
        {frmChangePwd::instance(), "Change Password - Razozodi", 4980, 1824},
    };
    for (const Expect& e : windows) {
        SCOPED_TRACE(e.title.toStdString());
        EXPECT_EQ(e.window->windowTitle(), e.title);
        EXPECT_FALSE(e.window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(e.window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_EQ(e.window->size(),
                  QSize(pf::Twips::designPx(e.width), pf::Twips::designPx(e.height)));
    }
    // Expected positions go through the same conversion helper as a whole rectangle, in the order
    // left, top, width, height.
    EXPECT_EQ(frmChangePwd::instance()->txtPwd2->geometry(),
              pf::Twips::designRect(1680, 1320, 1452, 290));
    EXPECT_EQ(frmEnterPwd::instance()->CancelButton->geometry(),
              pf::Twips::designRect(1580, 1560, 1215, 375));
}

// The recorder is a member, so it exists before a test shows its first prompt and lasts until the
// test ends.
class NewPwdTest : public PwdFixture
{
protected:
    pf::MsgBox::Recorder boxes;
};

// The order of the two checks shows when just one box is empty: "abc" and "" differ, so the
// mismatch message wins. The message about a zero length password is left for two empty boxes,
// which do match.
TEST_F(NewPwdTest, OkChecksMismatchBeforeEmptiness)
{
    const QString mismatch =
        QStringLiteral("Sorry.  These passwords do not match.  Please try again.");
    const QString empty = QStringLiteral("Sorry.  You must enter a non-zero length password.");
    struct Case {
        const char* name;
        QString a, b;
        QString message; // empty: accepted
    };
    const QList<Case> cases = {
        {"same", "abc", "abc", {}},
        {"letter case differs", "abc", "aBc", mismatch},
        {"second empty", "abc", "", mismatch},
        {"first empty", "", "abc", mismatch},
        {"both empty", "", "", empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by the rows, so without this the counts would add up from one row
        // to the next.
        boxes.clear();
        bool stayedOpen = false;
        QString leftIn1, leftIn2;
        PromptScript script;
        script.steps = {[&](QWidget* w) {
            auto* f = qobject_cast<frmNewPwd*>(w);
            typeInto(f->txtPwd1, c.a);
            typeInto(f->txtPwd2, c.b);
            f->OKButton->click();
            // Has to be read inside the step; once ShowModal has returned, the prompt is closed in
            // either case.
            stayedOpen = f->isVisible();
            leftIn1 = f->txtPwd1->text();
            leftIn2 = f->txtPwd2->text();
            // After a refusal the prompt is still modal, and this Cancel is what lets ShowModal
            // return.
            if (stayedOpen)
                f->CancelButton->click();
        }};
        auto hook = script.install();
        frmNewPwd* f = frmNewPwd::instance();
        f->ShowModal();
        const QString got = f->requestPassword();
        frmNewPwd::unloadInstance();

        if (c.message.isEmpty()) {
            EXPECT_EQ(boxes.count(), 0);
            EXPECT_FALSE(stayedOpen);
            EXPECT_EQ(got, c.a);
        } else {
            // Stops the test when no message came up, since the lines below index the first one.
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.shown()[0].prompt, c.message);
            EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Razozodi"));
            EXPECT_EQ(boxes.shown()[0].style, pf::MsgBox::OKOnly);
            EXPECT_TRUE(stayedOpen);
            // A refusal clears both boxes, so both have to be typed again for another try.
            EXPECT_TRUE(leftIn1.isEmpty());
            EXPECT_TRUE(leftIn2.isEmpty());
            EXPECT_TRUE(got.isEmpty()); // then cancelled
        }
    }
}

TEST_F(NewPwdTest, EnterInEitherBoxAcceptsAndTheResultIsHandedOutOnce)
{
    // The round number picks the box that gets the Enter key.
    for (int box = 1; box <= 2; ++box) {
        SCOPED_TRACE(box);
        PromptScript script;
        script.steps = {[&](QWidget* w) {
            auto* f = qobject_cast<frmNewPwd*>(w);
            // The blank inside the text has to come back unchanged from requestPassword.
            typeInto(f->txtPwd1, QStringLiteral("Pass word"));
            typeInto(f->txtPwd2, QStringLiteral("Pass word"));
            // Key_Enter is the keypad key; the tests of the other prompts send Key_Return from the
            // main block.
            QTest::keyClick(box == 1 ? f->txtPwd1 : f->txtPwd2, Qt::Key_Enter);
        }};
        auto hook = script.install();
        frmNewPwd* f = frmNewPwd::instance();
        f->ShowModal();
        EXPECT_FALSE(f->isVisible());
        EXPECT_TRUE(f->txtPwd1->text().isEmpty());
        EXPECT_TRUE(f->txtPwd2->text().isEmpty());
        EXPECT_EQ(f->requestPassword(), QStringLiteral("Pass word"));
        // The result is used up by the first request. The boxes were empty before that, so it does
        // not come from them.
        EXPECT_TRUE(f->requestPassword().isEmpty());
        frmNewPwd::unloadInstance();
    }
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(NewPwdTest, CancelGivesTheEmptyText)
{
    PromptScript script;
    // The two texts match and would be accepted by OK, which leaves Cancel as the reason for the
    // empty result.
    script.steps = {newPwd(QStringLiteral("abc"), QStringLiteral("abc"), false)};
    auto hook = script.install();
    frmNewPwd* f = frmNewPwd::instance();
    f->ShowModal();
    EXPECT_TRUE(f->requestPassword().isEmpty());
    EXPECT_TRUE(f->txtPwd1->text().isEmpty());
}

class ChangePwdTest : public PwdFixture
{
protected:
    // Runs frmChangePwd in its opener's order and returns the new password, or empty text when the
    // prompt ends as a cancel. The step has to leave the prompt closed, or ShowModal does not
    // return. With initialize false, stored is ignored and the form keeps its own default.
    QString run(const QString& stored, const std::function<void(QWidget*)>& step,
                bool initialize = true)
    {
        PromptScript script;
        script.steps = {step};
        auto hook = script.install();
        frmChangePwd* f = frmChangePwd::instance();
        if (initialize)
            f->Initialize(stored);
        f->ShowModal();
        const QString got = f->requestPassword();
        frmChangePwd::unloadInstance();
        return got;
    }
    pf::MsgBox::Recorder boxes;
};

TEST_F(ChangePwdTest, RightCurrentPasswordAndMatchingNewOnesGiveTheNewPassword)
{
    EXPECT_EQ(run(secretVerifier(), changePwd("Secret", "Newer", "Newer")),
              QStringLiteral("Newer"));
    EXPECT_EQ(boxes.count(), 0);
}

// "secret" fails on letter case, and the new passwords differ as well. That no message appears
// shows that the current password is checked first and ends the prompt before the two new ones are
// compared.
TEST_F(ChangePwdTest, WrongCurrentPasswordEndsAsCancelWithoutAMessage)
{
    // Starts as true so that the test fails if the step did not run.
    bool visible = true;
    const QString got = run(secretVerifier(), [&](QWidget* w) {
        auto* f = qobject_cast<frmChangePwd*>(w);
        // txtPwd3 takes the current password, txtPwd1 the new one and txtPwd2 its repeat.
        typeInto(f->txtPwd3, QStringLiteral("secret"));
        typeInto(f->txtPwd1, QStringLiteral("one"));
        typeInto(f->txtPwd2, QStringLiteral("two"));
        f->OKButton->click();
        visible = f->isVisible();
    });
    EXPECT_FALSE(visible);
    EXPECT_TRUE(got.isEmpty());
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(ChangePwdTest, MismatchKeepsTheCurrentPasswordTyped)
{
    bool visible = false;
    QString current;
    const QString got = run(secretVerifier(), [&](QWidget* w) {
        auto* f = qobject_cast<frmChangePwd*>(w);
        typeInto(f->txtPwd3, QStringLiteral("Secret"));
        typeInto(f->txtPwd1, QStringLiteral("one"));
        typeInto(f->txtPwd2, QStringLiteral("two"));
        f->OKButton->click();
        visible = f->isVisible();
        // The second try relies on this text still being there, since it fills in the two new
        // password boxes and leaves txtPwd3 alone.
        current = f->txtPwd3->text();
        // Second try, by Enter in the repeat box.
        typeInto(f->txtPwd1, QStringLiteral("one"));
        typeInto(f->txtPwd2, QStringLiteral("one"));
        QTest::keyClick(f->txtPwd2, Qt::Key_Return);
    });
    EXPECT_TRUE(visible);
    EXPECT_EQ(current, QStringLiteral("Secret"));
    // The single message belongs to the first try; the second is accepted silently.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt,
              QStringLiteral("Sorry.  These passwords do not match.  Please try again."));
    EXPECT_EQ(got, QStringLiteral("one"));
}

// The new passwords "a" and "b" differ, so if Enter acted as OK here, a mismatch message would be
// recorded. The untouched "a" and the count of zero show that no check was made.
TEST_F(ChangePwdTest, EnterInTheCurrentPasswordBoxDoesNothing)
{
    bool visible = false;
    QString typed;
    run(secretVerifier(), [&](QWidget* w) {
        auto* f = qobject_cast<frmChangePwd*>(w);
        typeInto(f->txtPwd3, QStringLiteral("Secret"));
        typeInto(f->txtPwd1, QStringLiteral("a"));
        typeInto(f->txtPwd2, QStringLiteral("b"));
        QTest::keyClick(f->txtPwd3, Qt::Key_Return);
        visible = f->isVisible();
        typed = f->txtPwd1->text();
        f->CancelButton->click();
    });
    EXPECT_TRUE(visible);
    EXPECT_EQ(typed, QStringLiteral("a"));
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(ChangePwdTest, WithoutInitializeOnlyAnEmptyCurrentPasswordPasses)
{
    // With nothing stored, an empty current password matches and "abc" is handed out. On the next
    // line "Secret" does not match, so that run ends as a cancel.
    EXPECT_EQ(run({}, changePwd("", "abc", "abc"), false), QStringLiteral("abc"));
    EXPECT_TRUE(run({}, changePwd("Secret", "abc", "abc"), false).isEmpty());
}

TEST_F(ChangePwdTest, CancelGivesTheEmptyText)
{
    // The same values would succeed with OK; the last argument makes the step cancel instead.
    EXPECT_TRUE(run(secretVerifier(), changePwd("Secret", "abc", "abc", false)).isEmpty());
    EXPECT_EQ(boxes.count(), 0);
}

} // namespace

TEST_F(ChangePwdTest, CurrentPasswordLabelFitsOnOneLine)
{
    // The program's own dialog font, as it starts.
    const QFont saved = QApplication::font();
    // Lets Qt measure with Liberation Sans where the named font is not installed.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont designFont(QStringLiteral("MS Sans Serif"));
    designFont.setPointSizeF(8.25);
    // Has to be set before the form is loaded, so that its label is built and measured with this
    // font.
    QApplication::setFont(designFont);
    // The application font is shared by the whole process; the guard puts the old one back on any
    // way out, so that later tests do not measure with this one.
    const auto restore = qScopeGuard([&] { QApplication::setFont(saved); });
    QLabel* l = frmChangePwd::instance()->lblPwd3;
    const QFontMetrics fm(l->font());
    // The fit is checked in three ways: the text against the label's inner width, the height
    // needed at that width, and the label's right edge against the start of the box beside it.
    EXPECT_LE(fm.horizontalAdvance(l->text()), l->contentsRect().width());
    EXPECT_LE(l->heightForWidth(l->width()), l->height()) << "wraps to a second line";
    EXPECT_LE(l->geometry().right(), frmChangePwd::instance()->txtPwd3->geometry().left());
}
