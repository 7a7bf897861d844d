/*
 * Plays the user at a note window by calling its event handlers directly, then checks the Jotling
 * behind it. Text travels from Data to the display label and the edit box, and a commit brings it
 * back to Data with CR LF line ends. SaveTag is the shared save mark: handlers set it to 1, and
 * SaveThisNote writes a marked Jotling to gDatPath and clears it. Several tests set SaveTag to 0
 * after opening the window, so that a 1 seen later can come only from the step under test.
 */
#include "NoteFixture.h"

#include "platformgui/WindowSystem.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <functional>

namespace
{

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class NoteEdit : public NoteFixture
{
};

TEST_F(NoteEdit, LeftPressEditsAndLeavingCommitsWithCrLf)
{
    auto p = jotling();
    p->Data = QStringLiteral("one\r\ntwo");
    frmNote* w = window(p);
    EXPECT_EQ(w->lblDisplay->text(), QStringLiteral("one\ntwo"));
    w->lblDisplay_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(w->IsEditing, vbTrue);
    EXPECT_TRUE(w->fraText->isVisible());
    EXPECT_FALSE(w->fraDisplay->isVisible());
    EXPECT_EQ(w->lblEdit->text(), QStringLiteral("Editing ..."));
    // The caret goes to the end of the text: "one\ntwo" is 3 + 1 + 3 = 7 characters, because the
    // stored CR LF counts as one break in the editor.
    EXPECT_EQ(w->editBox()->textCursor().position(), 7);

    w->editBox()->setPlainText(QStringLiteral("one\ntwo\nthree"));
    p->SaveTag = 0;
    w->fraButtons_Click();
    EXPECT_EQ(p->Data, QStringLiteral("one\r\ntwo\r\nthree"));
    EXPECT_EQ(p->SaveTag, 1);
    EXPECT_EQ(w->IsEditing, vbFalse);
    EXPECT_TRUE(w->fraDisplay->isVisible());
    EXPECT_FALSE(w->fraText->isVisible());
    // The label is shared: it reads "Editing ..." during an edit and must return to the creation
    // date afterwards.
    EXPECT_EQ(w->lblEdit->text(), p->DateCreated);
}

TEST_F(NoteEdit, ClicksThatCommitAndOneThatDoesNot)
{
    auto p = jotling();
    frmNote* w = window(p);
    using Action = void (*)(frmNote*);
    // Lambdas without captures convert to plain function pointers, so differing handlers fit in
    // one array. The title handler gets button 2, which shows that a right press there commits
    // too.
    const Action commits[] = {
        [](frmNote* n) { n->imgDisplay_MouseDown(1, 0, 0, 0); },
        [](frmNote* n) { n->lblEdit_Click(); },
        [](frmNote* n) { n->fraTitleBar_Click(); },
        [](frmNote* n) { n->lblTitle_MouseDown(2, 0, 0, 0); },
    };
    for (Action a : commits) {
        w->lblDisplay_MouseDown(1, 0, 0, 0);
        w->editBox()->setPlainText(QStringLiteral("x"));
        a(w);
        EXPECT_EQ(w->IsEditing, vbFalse);
        EXPECT_EQ(p->Data, QStringLiteral("x"));
        // Emptied so that the next round cannot pass on the "x" left by this one.
        p->Data.clear();
    }
    w->lblDisplay_MouseDown(1, 0, 0, 0);
    // Unlike the handlers above, this one must leave the edit running.
    w->txtText_Click();
    EXPECT_EQ(w->IsEditing, vbTrue);
}

// A lone LF and a lone CR are not CR LF, so a commit that always rewrote line ends would alter
// this text. Losing focus without a change must leave Data as it was, while the Jotling still ends
// up marked.
TEST_F(NoteEdit, UnchangedTextKeepsItsOwnLineEnds)
{
    auto p = jotling();
    p->Data = QStringLiteral("a\nb\rc&d");
    frmNote* w = window(p);
    w->ThisFormLostFocus();
    EXPECT_EQ(p->Data, QStringLiteral("a\nb\rc&d"));
    EXPECT_EQ(p->SaveTag, 1);
}

// QPlainTextEdit's toPlainText() turns no-break spaces into ordinary ones, so a commit built on it
// alone would lose them. The text is checked once untouched and once after an insertion.
TEST_F(NoteEdit, EditedTextKeepsNoBreakSpacesAndTypedLineBreaks)
{
    auto p = jotling();
    const QString nbsp(QChar::Nbsp);
    p->Data = QStringLiteral("10") + nbsp + QStringLiteral("kg\r\nend");
    frmNote* w = window(p);
    // Unchanged: the text comes back as it was stored.
    w->lblDisplay_MouseDown(1, 0, 0, 0);
    w->LeaveEditMode();
    EXPECT_EQ(p->Data, QStringLiteral("10") + nbsp + QStringLiteral("kg\r\nend"));

    // Changed: no-break spaces stay, and a line separator (Shift+Enter) is a line break.
    w->lblDisplay_MouseDown(1, 0, 0, 0);
    // textCursor() returns a copy, but inserting through that copy still changes the editor's
    // document.
    QTextCursor c = w->editBox()->textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(QString(QChar::LineSeparator) + QStringLiteral("a") + nbsp + QStringLiteral("b"));
    w->LeaveEditMode();
    // The stored CR LF before "end" survives and the typed separator after it becomes a second CR
    // LF, so both kinds of break end up alike.
    EXPECT_EQ(p->Data, QStringLiteral("10") + nbsp + QStringLiteral("kg\r\nend\r\na") + nbsp +
                           QStringLiteral("b"));
}

// A QLabel left on automatic format would take these tags for rich text and hide them. Only the
// start of the title is compared, since a long title is shortened to fit its label.
TEST_F(NoteEdit, TextIsShownExactlyAsTypedAndPlain)
{
    auto p = jotling();
    p->Data = QStringLiteral("Tom & Jerry & <b>Co</b>");
    p->TitleBarTitle = QStringLiteral("<i>Hi</i> & you");
    frmNote* w = window(p);
    EXPECT_EQ(w->lblDisplay->text(), p->Data);
    EXPECT_EQ(w->lblDisplay->textFormat(), Qt::PlainText);
    EXPECT_EQ(w->lblTitle->textFormat(), Qt::PlainText);
    EXPECT_TRUE(w->lblTitle->text().startsWith(QStringLiteral("<i>")));
    w->lockedPanel(); // made on first use
    EXPECT_EQ(w->lblPassword->textFormat(), Qt::PlainText);
    EXPECT_EQ(w->lblEdit->textFormat(), Qt::PlainText);
}

// Protection for reading only does not block the menu: it opens with Paste disabled, shows no
// message and starts no edit. A left press on the same kind of Jotling is refused with a message.
TEST_F(NoteEdit, RightPressOpensTheTextMenuWithPasteByReadOnly)
{
    auto p = jotling();
    p->PwdOn = vbTrue;
    p->PwdReadonlyOn = vbTrue;
    p->Pwd = QStringLiteral("verifier-that-is-long-enough");
    frmNote* w = window(p);
    // Stands before the press so that a message box raised by it is counted.
    pf::MsgBox::Recorder boxes;
    w->lblDisplay_MouseDown(2, 0, 0, 0);
    EXPECT_FALSE(w->mnuPaste->isEnabled());
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(w->IsEditing, vbFalse);
    // Closes the popup, which would otherwise still be open when the test ends.
    w->mnuPopup->hide();
}

TEST_F(NoteEdit, ReadOnlyRefusalShowsEditingFailed)
{
    auto p = jotling();
    p->PwdOn = vbTrue;
    p->PwdReadonlyOn = vbTrue;
    p->Pwd = QStringLiteral("verifier-that-is-long-enough");
    frmNote* w = window(p);
    pf::MsgBox::Recorder boxes;
    w->lblDisplay_MouseDown(1, 0, 0, 0);
    // ASSERT ends the test here if no box was shown, so shown()[0] is not read from an empty list.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, QStringLiteral("Editing failed."));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Editing failed"));
    EXPECT_EQ(boxes.shown()[0].icon(), 0);
    EXPECT_EQ(w->IsEditing, vbFalse);
}

// One deactivation has to reach every window: the first is being edited, the second has MenuShown
// set, and the third is idle. Only the edited text changes, yet all three are marked.
TEST_F(NoteEdit, DeactivationCommitsAndMarksEveryDesktopJotling)
{
    auto a = jotling(1), b = jotling(2), c = jotling(3);
    a->Data = QStringLiteral("A");
    b->Data = QStringLiteral("B");
    frmNote* wa = window(a);
    frmNote* wb = window(b);
    window(c);
    wa->lblDisplay_MouseDown(1, 0, 0, 0);
    wa->editBox()->setPlainText(QStringLiteral("A2"));
    for (auto& p : {a, b, c})
        p->SaveTag = 0;
    wb->MenuShown = vbTrue;
    pf::WindowSystem::simulateDeactivation();
    EXPECT_EQ(a->Data, QStringLiteral("A2"));
    EXPECT_EQ(b->Data, QStringLiteral("B"));
    EXPECT_EQ(wa->IsEditing, vbFalse);
    EXPECT_EQ(wb->MenuShown, vbFalse);
    for (auto& p : {a, b, c})
        EXPECT_EQ(p->SaveTag, 1);
    // Activation does nothing but pass on.
    for (auto& p : {a, b, c})
        p->SaveTag = 0;
    pf::WindowSystem::simulateActivation();
    for (auto& p : {a, b, c})
        EXPECT_EQ(p->SaveTag, 0);
}

// The template carries no Jotling, so a focus handler would find nothing to commit or mark there.
TEST_F(NoteEdit, TemplateWindowIsNotHookedAndIsPassedOver)
{
    frmNote* t = frmNote::templateWindow();
    EXPECT_FALSE(modForms::IsHooked(t));
    pf::WindowSystem::simulateDeactivation(); // must not touch the template
    EXPECT_FALSE(t->GetThisNoteProps());
}

// While the window is locked, the edit box must not flow back into Data: "changed" is dropped and
// "secret" stays. Losing focus still sets the mark and leaves the locked panel up.
TEST_F(NoteEdit, LockedCommitOnlyMarks)
{
    auto p = jotling();
    p->Data = QStringLiteral("secret");
    frmNote* w = window(p);
    w->lockform();
    w->editBox()->setPlainText(QStringLiteral("changed"));
    p->SaveTag = 0;
    w->ThisFormLostFocus();
    EXPECT_EQ(p->Data, QStringLiteral("secret"));
    EXPECT_EQ(p->SaveTag, 1);
    EXPECT_TRUE(w->lockedPanel()->isVisible());
}

// An untitled Jotling shows its number, here 9. Renaming offers that number selected, so typing
// replaces it, and pressing Enter at once turns it into a real stored title.
TEST_F(NoteEdit, RenameUntitledWithEnterStoresItsNumber)
{
    auto p = jotling(9);
    frmNote* w = window(p);
    p->SaveTag = 0;
    w->mnuTitle_Click();
    EXPECT_TRUE(w->titleEditor()->isVisible());
    EXPECT_FALSE(w->lblTitle->isVisible());
    EXPECT_EQ(w->titleEditor()->text(), QStringLiteral("9"));
    EXPECT_EQ(w->titleEditor()->selectedText(), QStringLiteral("9"));
    // 13 is the Enter key. The handler takes the variable by reference and sets it to 0 once it
    // has used the key.
    qint16 key = 13;
    w->txtTitle_KeyPress(key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(p->TitleBarTitle, QStringLiteral("9"));
    EXPECT_FALSE(w->titleEditor()->isVisible());
    EXPECT_TRUE(w->lblTitle->isVisible());
    EXPECT_EQ(p->SaveTag, 1);
}

// Blanks around a title are kept, but a title of blanks alone is refused. The refusal leaves both
// the stored title and the mark alone, and the reopened editor shows the stored title instead of
// the blanks.
TEST_F(NoteEdit, TitleKeepsBlanksAndRefusesOnlyBlanks)
{
    auto p = jotling();
    p->TitleBarTitle = QStringLiteral("Old");
    frmNote* w = window(p);
    w->mnuTitle_Click();
    w->titleEditor()->setText(QStringLiteral("  New  "));
    qint16 key = 13;
    w->txtTitle_KeyPress(key);
    EXPECT_EQ(p->TitleBarTitle, QStringLiteral("  New  "));

    pf::MsgBox::Recorder boxes;
    w->mnuTitle_Click();
    w->titleEditor()->setText(QStringLiteral("   "));
    p->SaveTag = 0;
    // The first call left 0 in this variable, so Enter must be put back before it is used again.
    key = 13;
    w->txtTitle_KeyPress(key);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, QStringLiteral("You cannot have a zero-length title."));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(boxes.shown()[0].icon(), int(pf::MsgBox::Critical));
    EXPECT_EQ(p->TitleBarTitle, QStringLiteral("  New  "));
    EXPECT_EQ(p->SaveTag, 0);
    EXPECT_TRUE(w->titleEditor()->isVisible()); // the editor opens again
    EXPECT_EQ(w->titleEditor()->text(), QStringLiteral("  New  "));
}

// The limit must hold for single keys, for one large insertion and for keys typed into a full box.
TEST_F(NoteEdit, TitleEditorTakesAtMost255Characters)
{
    // 254 times "a" plus "bcdef" makes 259 characters. The first 255 end in "b", so a cut one
    // place too early or too late shows in the last letter.
    const QString longer = QString(254, QLatin1Char('a')) + QStringLiteral("bcdef");
    const struct {
        const char* name;
        std::function<void(QLineEdit*)> enter;
    } cases[] = {
        {"Typed", [&](QLineEdit* t) { QTest::keyClicks(t, longer); }},
        {"Pasted", [&](QLineEdit* t) { t->insert(longer); }},
        {"TypedOnAFullBox",
         [&](QLineEdit* t) {
             t->insert(longer.left(255));
             QTest::keyClicks(t, QStringLiteral("xyz"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = jotling();
        frmNote* w = window(p);
        w->mnuTitle_Click();
        // The editor opens holding the Jotling's number; it is emptied so that only the entered
        // characters count towards the limit.
        w->titleEditor()->clear();
        c.enter(w->titleEditor());
        EXPECT_EQ(w->titleEditor()->text(), longer.left(255));
        qint16 key = 13;
        w->txtTitle_KeyPress(key);
        EXPECT_EQ(p->TitleBarTitle, longer.left(255));
    }
}

// With the window hidden, a blank title raises no message box, unlike on a visible one. The old
// title simply stays.
TEST_F(NoteEdit, BlankTitleOnAHiddenWindowKeepsTheStoredOne)
{
    auto p = jotling();
    p->TitleBarTitle = QStringLiteral("Kept");
    frmNote* w = window(p, false);
    pf::MsgBox::Recorder boxes;
    w->mnuTitle_Click();
    w->titleEditor()->setText(QString());
    qint16 key = 13;
    w->txtTitle_KeyPress(key);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(p->TitleBarTitle, QStringLiteral("Kept"));
    EXPECT_EQ(p->SaveTag, 1);
}

// Shortening is for display only: the label ends in dots and, dots included, is shorter than 200
// characters, while the stored title keeps its full length.
TEST_F(NoteEdit, LongTitleIsFittedWithDots)
{
    auto p = jotling();
    p->TitleBarTitle = QString(200, QLatin1Char('W'));
    frmNote* w = window(p);
    const QString shown = w->lblTitle->text();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("...")));
    EXPECT_LT(shown.size(), 200);
    EXPECT_EQ(p->TitleBarTitle.size(), 200);
}

// Runs through the three outcomes in order: unmarked writes no file, marked writes and clears the
// mark, and a failed write keeps the mark so that a later save can try again.
TEST_F(NoteEdit, SaveThisNoteWritesOnlyMarkedAndKeepsTheMarkOnFailure)
{
    auto p = jotling();
    frmNote* w = window(p);
    p->SaveTag = 0;
    w->SaveThisNote();
    EXPECT_FALSE(QFile::exists(gDatPath));
    p->SaveTag = 1;
    w->SaveThisNote();
    EXPECT_EQ(p->SaveTag, 0);
    EXPECT_GT(QFileInfo(gDatPath).size(), 0);

    // The folder "missing" is never created, so the file cannot be opened for writing.
    gDatPath = m_dir.filePath(QStringLiteral("missing/razozodi.dat"));
    p->SaveTag = 1;
    w->SaveThisNote();
    EXPECT_EQ(p->SaveTag, 1);
}

TEST_F(NoteEdit, CopyAndPaste)
{
    auto p = jotling();
    p->Data = QStringLiteral("x\r\ny");
    frmNote* w = window(p);
    w->mnuCopy_Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), p->Data);
    p->SaveTag = 0;
    // Pasting replaces the whole text, so an empty clipboard leaves an empty Jotling.
    QGuiApplication::clipboard()->clear();
    w->mnuPaste_Click();
    EXPECT_EQ(p->Data, QString());
    EXPECT_EQ(w->editBox()->toPlainText(), QString());
    EXPECT_EQ(p->SaveTag, 1); // the replaced text reaches the next save
}

// Every row replaces the result of the row before. In the mixed row the CR LF stays one break and
// only the lone LF gains a CR; putting a CR before each LF would give CR CR LF.
TEST_F(NoteEdit, PastedLineEndsBecomeCrLf)
{
    struct Case {
        const char* clip;
        const char* data;
    };
    const Case cases[] = {
        {"a\nb\n", "a\r\nb\r\n"},   // another program's lines
        {"a\r\nb", "a\r\nb"},       // already CR LF: unchanged
        {"a\r\n\nb", "a\r\n\r\nb"}, // mixed
        {"no break", "no break"},
    };
    auto p = jotling();
    frmNote* w = window(p);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.clip));
        w->mnuPaste_Click();
        EXPECT_EQ(p->Data, QString::fromLatin1(c.data));
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("one\ntwo"));
    w->mnuPaste_Click();
    EXPECT_EQ(w->lblDisplay->text(), QStringLiteral("one\ntwo"));
    // Leaving after a paste must not convert the line ends a second time.
    w->ThisFormLostFocus();
    EXPECT_EQ(p->Data, QStringLiteral("one\r\ntwo"));
}

} // namespace
