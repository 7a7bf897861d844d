// The two popup menus, editing the text and the title, printing and the clipboard.
#include "StackActionsFixture.h"

#include "platform/Twips.h"
#include "platformgui/Clipboard.h"
#include "platformgui/Printer.h"
#include "support/PrintCapture.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <functional>

namespace
{

// Holds plain values taken while the menu is open, so a test can still check them after the menu
// has closed or has been changed for another Jotling.
struct MenuState {
    bool enabled;
    bool checked;
};

// Opens a menu through the popup layer, records every item's state and
// chooses the named item (none when empty).
class MenuPerson
{
public:
    // The hook keeps a pointer to this object, so a MenuPerson must stay where it was built and
    // must not be copied. It answers popups until it goes out of scope, which is why several tests
    // put it in a block of its own.
    explicit MenuPerson(QString choose = QString())
        : m_hook([this, choose](QMenu* menu, const QPoint& at) -> QAction* {
              menus.append(menu->objectName());
              positions.append(at);
              QAction* chosen = nullptr;
              record(menu, chosen, choose);
              return chosen;
          })
    {
    }
    QStringList menus;
    QList<QPoint> positions;
    // A second menu adds to the items and overwrites those with the same name. Asking for a name
    // that was never recorded yields a disabled, unchecked entry, so a misspelt name is caught by
    // an EXPECT_TRUE but not by an EXPECT_FALSE.
    QHash<QString, MenuState> items;

private:
    // Walks submenus by calling itself, passing the choice on by reference so that an item at any
    // depth can be chosen. The entry that opens a submenu is recorded as well.
    void record(QMenu* menu, QAction*& chosen, const QString& choose)
    {
        for (QAction* a : menu->actions()) {
            if (a->menu())
                record(a->menu(), chosen, choose);
            if (a->isSeparator())
                continue;
            items[a->objectName()] = {a->isEnabled(), a->isChecked()};
            if (a->objectName() == choose)
                chosen = a;
        }
    }
    // Declared last on purpose of order: members are built from top to bottom and destroyed in
    // reverse, so the containers exist before the hook can run and outlive it.
    pf::PopupMenu::ScopedHook m_hook;
};

// The items a locked Jotling must not offer. mnuLocked is left out because it follows a rule of
// its own: it is the way to unlock.
const char* const kActionItems[] = {"mnuTitle",    "mnuSettings", "mnuSend",  "mnuPassword",
                                    "mnuDesktop1", "mnuHelp",     "mnuEmail", "mnuDelete",
                                    "mnuAlarm",    "mnuPrint1"};

} // namespace

// --- the main menu ---

TEST_F(StackActions, LockedJotlingsMenuOffersOnlyLocked)
{
    add(protectedNote(1, "locked", false));
    // The lock is set directly, without going through the menu, so the first menu opened already
    // meets a locked Jotling.
    NoteStackProbe::setLocked(st, true, 0);
    MenuPerson menu;
    st->imgMenu_MouseDown(Qt::LeftButton);
    ASSERT_EQ(menu.menus, QStringList{"mnuPopup2"});
    for (const char* name : kActionItems)
        EXPECT_FALSE(menu.items[name].enabled) << name;
    EXPECT_TRUE(menu.items["mnuLocked"].enabled);
    EXPECT_TRUE(menu.items["mnuLocked"].checked);
    EXPECT_TRUE(st->isMenuShown(0));
}

TEST_F(StackActions, MenuShowsTheJotlingsSwitchesAndOpensUnderTheButton)
{
    auto p = makeNote(1, "plain");
    // Gives the alarm item something to tick. The far date keeps the Jotling from leaving the
    // stack during the test.
    p->AlarmOn = vbTrue;
    p->AlarmDateYear = 2999;
    p->AlarmDateMonth = 1;
    p->AlarmDateDay = 1;
    add(p);
    MenuPerson menu;
    st->imgMenu_MouseDown(Qt::RightButton);
    for (const char* name : kActionItems)
        EXPECT_TRUE(menu.items[name].enabled) << name;
    EXPECT_TRUE(menu.items["mnuAlarm"].checked);
    EXPECT_FALSE(menu.items["mnuPassword"].checked);
    EXPECT_FALSE(menu.items["mnuLocked"].enabled);
    const QRectF button = st->geometryTwips(st->imgMenu);
    // The offset is in twips like the geometry, so it is added before the conversion to pixels.
    // The result is then mapped to the screen, since popups open at global positions.
    const float offset = NoteStackProbe::member(st, "MenuOffsetY");
    EXPECT_EQ(menu.positions[0], st->mapToGlobal(QPoint(pf::Twips::toPx(button.left()),
                                                        pf::Twips::toPx(button.top() + offset))));

    add(protectedNote(2, "with password", false));
    // The first person is still in scope, but the newer hook answers this menu. The ticks must now
    // describe the second Jotling, with none left over from the first.
    MenuPerson second;
    st->imgMenu_MouseDown(Qt::LeftButton);
    EXPECT_TRUE(second.items["mnuPassword"].checked);
    EXPECT_FALSE(second.items["mnuAlarm"].checked);
    EXPECT_TRUE(second.items["mnuLocked"].enabled);
    EXPECT_FALSE(second.items["mnuLocked"].checked);
}

TEST_F(StackActions, LockedItemLocksOrAsksThePassword)
{
    auto p = protectedNote(1, "toggle", false);
    add(p);
    {
        // The block ends the hook before the next one is set up. Locking needs no password, so no
        // form may appear here.
        MenuPerson menu("mnuLocked");
        st->imgMenu_MouseDown(Qt::LeftButton);
    }
    EXPECT_TRUE(st->isLocked(0));
    EXPECT_TRUE(shown.isEmpty());
    // Unlocking does ask, and this handler answers the prompt. Once unlocked, the text must be
    // visible again without a further click.
    person = [](QWidget* w) { typePassword(w, "Secret"); };
    {
        MenuPerson menu("mnuLocked");
        st->imgMenu_MouseDown(Qt::LeftButton);
    }
    EXPECT_EQ(shown, QStringList{"frmEnterPwd"});
    EXPECT_FALSE(st->isLocked(0));
    EXPECT_TRUE(st->fraDisplay[0]->isVisibleTo(st));
}

TEST_F(StackActions, OpeningTheMenuCommitsARunningEdit)
{
    auto p = makeNote(1, "a");
    add(p);
    st->lblDisplay_MouseDown(0, Qt::LeftButton);
    ASSERT_TRUE(st->isEditing(0));
    st->txtText[0]->setPlainText("typed");
    // Reset after typing, so that a 1 below can only come from the commit made when the menu
    // opens.
    p->SaveTag = 0;
    MenuPerson menu;
    st->imgMenu_MouseDown(Qt::LeftButton);
    EXPECT_EQ(p->Data, "typed");
    EXPECT_EQ(p->SaveTag, 1);
    EXPECT_FALSE(st->isEditing(0));
    EXPECT_TRUE(st->fraDisplay[0]->isVisibleTo(st));
}

// Choosing an item must lead through the same password question as the toolbar button. With the
// prompt cancelled, each case expects one form and one message, whose text tells which gate was
// reached.
TEST_F(StackActions, MenuItemsGoThroughTheToolbarsGates)
{
    add(protectedNote(1, "ro", true));
    person = [](QWidget* w) { cancelPrompt(w); };
    struct Case {
        const char* item;
        const char* failure;
    };
    const Case cases[] = {{"mnuAlarm", "Access to Alarm functions failed."},
                          {"mnuPassword", "Access to Password functions failed."},
                          {"mnuSettings", "Access to Settings failed."},
                          {"mnuSend", "Access to Send functions failed."},
                          {"mnuEmail", "Access to E-mail functions failed."}};
    for (const Case& c : cases) {
        // Forms and messages pile up over the passes, so both lists are emptied for the exact
        // counts below.
        shown.clear();
        boxes.clear();
        MenuPerson menu(c.item);
        st->imgMenu_MouseDown(Qt::LeftButton);
        EXPECT_EQ(shown, QStringList{"frmEnterPwd"}) << c.item;
        ASSERT_EQ(boxes.count(), 1) << c.item;
        EXPECT_EQ(boxes.shown()[0].prompt, c.failure);
    }
}

TEST_F(StackActions, MenuDeleteAndToDesktopRunTheirButtons)
{
    add(makeNote(1, "one"));
    add(makeNote(2, "two"));
    {
        // Acts on the selected Jotling, the last one added, so 2 is deleted and 1 remains for the
        // move that follows.
        MenuPerson menu("mnuDelete");
        st->imgMenu_MouseDown(Qt::LeftButton);
    }
    EXPECT_EQ(tagsInTabOrder(), QList<qint32>{1});
    {
        MenuPerson menu("mnuDesktop1");
        st->imgMenu_MouseDown(Qt::LeftButton);
    }
    EXPECT_TRUE(st->isStackEmpty());
    EXPECT_EQ(desktopNotes().size(), 1);
}

// --- the text menu ---

TEST_F(StackActions, TextMenuGreysPasteForAReadOnlyJotling)
{
    add(makeNote(1, "plain"));
    add(protectedNote(2, "ro", true));
    MenuPerson menu;
    // The handler takes the index of the control set, so 1 is the second, read-only Jotling.
    // Opening the menu must not ask for the password; it just greys Paste.
    st->lblDisplay_MouseDown(1, Qt::RightButton);
    EXPECT_EQ(menu.menus, QStringList{"mnuPopup"});
    EXPECT_FALSE(menu.items["mnuPaste"].enabled);
    EXPECT_TRUE(menu.items["mnuCopy"].enabled);
    EXPECT_TRUE(menu.items["mnuPrint0"].enabled);
    EXPECT_TRUE(menu.items["mnuDesktop0"].enabled);
    NoteStackProbe::clickTab(st, 1);
    st->imgDisplay_MouseDown(0, Qt::RightButton);
    // The same person records this menu too, so the entry now holds the newer state. Paste has to
    // be enabled again after it was greyed for the other Jotling.
    EXPECT_TRUE(menu.items["mnuPaste"].enabled);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(st->isEditing(0));
}

// --- editing the text ---

TEST_F(StackActions, LeftClickOpensTheEditBoxWithTheText)
{
    auto p = makeNote(1, "a");
    p->Data = "Tom & Jerry & Co";
    add(p);
    EXPECT_EQ(st->lblDisplay[0]->text(), "Tom & Jerry & Co");
    // A click on the picture opens the edit box just as one on the label does.
    st->imgDisplay_MouseDown(0, Qt::LeftButton);
    EXPECT_TRUE(st->isEditing(0));
    EXPECT_TRUE(st->fraText[0]->isVisibleTo(st));
    EXPECT_FALSE(st->fraDisplay[0]->isVisibleTo(st));
    EXPECT_EQ(st->txtText[0]->toPlainText(), "Tom & Jerry & Co");
    // The cursor stands at the end, position 16 for this text. The comparison with the stored
    // length works because there is no line break: CR LF is two characters in the data but a
    // single position in the box.
    EXPECT_EQ(st->txtText[0]->textCursor().position(), p->Data.size());
    EXPECT_EQ(st->lblEdit->text(), "Editing ...");
    st->txtText[0]->setPlainText("A & B");
    // Leaving the box is what commits. It has to update the data and the label, and to turn the
    // shared line back from "Editing ..." to the creation date.
    st->txtText_LostFocus(0);
    EXPECT_EQ(p->Data, "A & B");
    EXPECT_EQ(st->lblDisplay[0]->text(), "A & B");
    EXPECT_EQ(st->lblEdit->text(), p->DateCreated);
}

TEST_F(StackActions, ReadOnlyTextAsksBeforeEditing)
{
    add(protectedNote(1, "ro", true));
    // A wrong password leaves the text closed and gives one plain message. The refusal must not
    // stick, so the right password opens the box on the next try.
    person = [](QWidget* w) { typePassword(w, "bad"); };
    st->lblDisplay_MouseDown(0, Qt::LeftButton);
    EXPECT_FALSE(st->isEditing(0));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, "Editing failed.");
    EXPECT_EQ(boxes.shown()[0].title, "Editing failed");
    EXPECT_EQ(boxes.shown()[0].style, pf::MsgBox::OKOnly);
    person = [](QWidget* w) { typePassword(w, "Secret"); };
    st->lblDisplay_MouseDown(0, Qt::LeftButton);
    EXPECT_TRUE(st->isEditing(0));
}

TEST_F(StackActions, PasswordWithoutReadOnlyEditsWithoutAPrompt)
{
    add(protectedNote(1, "pw", false));
    // A password alone does not guard the text or the title; it takes the read-only setting as
    // well. Neither step below may show a form.
    st->lblDisplay_MouseDown(0, Qt::LeftButton);
    EXPECT_TRUE(st->isEditing(0));
    EXPECT_TRUE(shown.isEmpty());
    st->lblTitle_MouseDown(Qt::LeftButton);
    EXPECT_FALSE(st->isEditing(0));
    EXPECT_TRUE(st->fraDisplay[0]->isVisibleTo(st));
    st->mnuTitle_Click();
    EXPECT_TRUE(st->isTitleOpen());
    EXPECT_TRUE(shown.isEmpty());
}

// --- editing the title ---

TEST_F(StackActions, EnterCommitsTheTitleWholeIntoTheTooltipAndFittedIntoTheTab)
{
    auto p = makeNote(1, "old");
    add(p);
    p->SaveTag = 0;
    st->mnuTitle_Click();
    EXPECT_EQ(st->txtTitle->selectedText(), "old");
    // Long enough to be cut in the tab, with blanks at the end to show that nothing is trimmed on
    // the way to the properties and the tooltip.
    const QString title = "A rather long title for a small tab  ";
    st->txtTitle->setText(title);
    // 13 is the carriage return sent by Enter. A true result tells the caller that the key has
    // been dealt with; the ordinary letter at the end gives false.
    EXPECT_TRUE(st->txtTitle_KeyPress(13));
    EXPECT_FALSE(st->isTitleOpen());
    EXPECT_FALSE(st->txtTitle->isVisibleTo(st));
    EXPECT_TRUE(st->lblTitle->isVisibleTo(st));
    EXPECT_EQ(p->TitleBarTitle, title); // as typed, blanks kept
    EXPECT_EQ(st->tabNotes->toolTip(1), title);
    EXPECT_TRUE(st->tabNotes->caption(1).endsWith("..."));
    EXPECT_EQ(p->SaveTag, 1);
    EXPECT_FALSE(st->txtTitle_KeyPress('a'));
}

TEST_F(StackActions, EnterOnAnUntitledJotlingKeepsItsNumberAsTitle)
{
    auto p = makeNote(9);
    add(p);
    st->mnuTitle_Click();
    // The box is filled with the caption shown, which for an untitled Jotling is its tag.
    // Committing it unchanged turns that number into a real title.
    EXPECT_EQ(st->txtTitle->text(), "9");
    st->txtTitle_KeyPress(13);
    EXPECT_EQ(p->TitleBarTitle, "9");
}

TEST_F(StackActions, BlankTitleIsRefusedWhileTheWindowIsShown)
{
    auto p = makeNote(1, "Stored");
    add(p);
    st->show();
    st->mnuTitle_Click();
    st->txtTitle->setText("   ");
    // In a visible window the blank title is refused: the box stays open with the stored title
    // filled in and selected, ready to be typed over.
    st->txtTitle_LostFocus();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, "You cannot have a zero-length title.");
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    EXPECT_EQ(boxes.shown()[0].icon(), pf::MsgBox::Critical);
    EXPECT_EQ(p->TitleBarTitle, "Stored");
    EXPECT_TRUE(st->isTitleOpen());
    EXPECT_EQ(st->txtTitle->text(), "Stored");
    EXPECT_EQ(st->txtTitle->selectedText(), "Stored");

    // Hidden, the stored title is committed instead.
    st->hide();
    st->txtTitle->setText("");
    // No second message may appear, because nobody could see the box to correct it. The count
    // therefore stays at 1.
    st->txtTitle_LostFocus();
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_FALSE(st->isTitleOpen());
    EXPECT_EQ(p->TitleBarTitle, "Stored");
}

TEST_F(StackActions, ReadOnlyTitleAsksWithTheTitleAsPrompt)
{
    add(protectedNote(1, "Locked title", true));
    person = [](QWidget* w) { cancelPrompt(w); };
    st->mnuTitle_Click();
    // The prompt names the Jotling by its title in single quotes, so the user can tell which
    // password is wanted.
    EXPECT_EQ(promptTexts, QStringList{"'Locked title'"});
    EXPECT_FALSE(st->isTitleOpen());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, "Invalid password.  Access to note failed.");
    EXPECT_EQ(boxes.shown()[0].title, "Access failed");
}

TEST_F(StackActions, OpenTitleBoxCommitsToItsOwnJotling)
{
    auto first = makeNote(1, "first");
    add(first);
    auto second = makeNote(2, "second");
    add(second);
    st->mnuTitle_Click();
    st->txtTitle->setText("renamed");
    // The selection moves without taking the focus (a button, an alarm).
    NoteStackProbe::clickTab(st, 1);
    // The box belongs to the Jotling it was opened for, not to the one selected now. Writing to
    // the selection would rename the first Jotling by mistake, so both titles, the title bar and
    // the tooltip of tab 2 are checked.
    st->txtTitle_KeyPress(13);
    EXPECT_EQ(second->TitleBarTitle, "renamed");
    EXPECT_EQ(first->TitleBarTitle, "first");
    EXPECT_EQ(st->lblTitle->text(), "first");
    EXPECT_EQ(st->tabNotes->toolTip(2), "renamed");
}

// --- printing ---

class StackPrint : public StackActions
{
protected:
    // Prints through the recorder, which takes the printer's place while it is in scope, and hands
    // back a copy of the lines. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value; with no document, value(0) gives an empty list.
    QList<pf::Printer::Line> printNote(const NotePropsPtr& p)
    {
        add(p);
        pf::Printer::Recorder printer;
        st->mnuPrint0_Click();
        EXPECT_EQ(printer.documents().size(), 1);
        return printer.documents().value(0);
    }
    static QStringList texts(const QList<pf::Printer::Line>& doc)
    {
        QStringList t;
        for (const auto& l : doc)
            t.append(l.text);
        return t;
    }
};

TEST_F(StackPrint, TitleTextAndDateInTheirFonts)
{
    auto p = makeNote(1, "Shopping");
    p->Data = "eggs\r\nmilk\r\nbread";
    p->FontName = "Courier New";
    // The other sizes follow from this one: the title prints two points larger, at 12, and the
    // date two points smaller, at 8.
    p->FontSize = 10;
    p->FontBoldOn = vbTrue;
    p->FontItalicOn = vbTrue;
    const auto doc = printNote(p);
    ASSERT_EQ(texts(doc), (QStringList{"Shopping", "eggs", "milk", "bread", p->DateCreated}));
    for (const auto& l : doc)
        EXPECT_EQ(l.x, 720) << l.text.toStdString();
    EXPECT_EQ(doc[0].y, 720);
    // Title and date use the title bar's font, bold and upright, whatever the Jotling's own font
    // is. Italic is switched on above to show that it does not spread to them.
    const QString titleFont = st->lblTitle->font().family();
    EXPECT_EQ(doc[0].fontName, titleFont);
    EXPECT_EQ(doc[0].fontSize, 12);
    EXPECT_TRUE(doc[0].bold);
    EXPECT_FALSE(doc[0].italic);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(doc[i].fontName, "Courier New");
        EXPECT_EQ(doc[i].fontSize, 10);
        EXPECT_TRUE(doc[i].bold);
        EXPECT_TRUE(doc[i].italic);
    }
    EXPECT_EQ(doc[4].fontName, titleFont);
    EXPECT_EQ(doc[4].fontSize, 8);
    EXPECT_TRUE(doc[4].bold);
    EXPECT_FALSE(doc[4].italic);
    // A gap of 720 twips after the title and before the date.
    EXPECT_GT(doc[1].y, doc[0].y + 720);
    EXPECT_GT(doc[4].y, doc[3].y + 720);
}

TEST_F(StackPrint, LineFeedsAloneJoinTheLinesAndATrailingBreakAddsAnEmptyLine)
{
    auto p = makeNote(1, "t");
    // Just CR LF ends a printed line. The text splits into "one\ntwo\nthree" and an empty rest;
    // the bare line feeds are then dropped, which gives "onetwothree" and one empty line.
    p->Data = "one\ntwo\nthree\r\n";
    EXPECT_EQ(texts(printNote(p)), (QStringList{"t", "onetwothree", "", p->DateCreated}));
}

TEST_F(StackPrint, EmptyTextPrintsNoLine)
{
    auto p = makeNote(1, "t");
    // An empty text has no line at all, unlike the empty rest after a trailing break in the test
    // above.
    p->Data = "";
    const auto doc = printNote(p);
    EXPECT_EQ(texts(doc), (QStringList{"t", p->DateCreated}));
}

TEST_F(StackPrint, LongParagraphsBreakAfterTheBlankPastTheWidthButWordsStayWhole)
{
    auto p = makeNote(1, "t");
    QString para;
    for (int i = 0; i < 60; ++i)
        para += QString("word%1 ").arg(i);
    const QString longWord(400, QLatin1Char('x'));
    // The paragraph is trimmed so that its last piece has no blank at the end, and the long word
    // follows as a paragraph of its own.
    p->Data = para.trimmed() + "\r\n" + longWord;
    const auto doc = printNote(p);
    // Rebuilds the Jotling's font in order to measure the lines with the same widths as the
    // printing code.
    QFont f(p->FontName);
    f.setPointSizeF(p->FontSize);
    const QFontMetricsF m(f);
    auto twips = [&](const QString& s) { return m.horizontalAdvance(s) * pf::Twips::perPixel(); };
    // Cuts off the title in front and the date at the end, leaving the pieces of the paragraph and
    // then the long word.
    const QStringList lines = texts(doc).mid(1, doc.size() - 2);
    ASSERT_GE(lines.size(), 3);
    QString joined;
    for (int i = 0; i + 1 < lines.size(); ++i) {
        joined += lines[i];
        // Leaves out the paragraph's final piece, which ends with the text and not at a break, so
        // it may be short and has no blank.
        if (i + 1 < lines.size() - 1) {
            // Each broken line ends at its blank, the first one past 8600 twips.
            EXPECT_TRUE(lines[i].endsWith(' ')) << lines[i].toStdString();
            EXPECT_GT(twips(lines[i]), 8600);
            // Searching from position -2 skips the blank at the end and finds the one before it.
            // The line without its last word must still fit, which proves that the break came at
            // the first chance and not later.
            EXPECT_LE(twips(lines[i].left(lines[i].lastIndexOf(' ', -2) + 1)), 8600);
        }
    }
    // Joining the pieces gives back the whole paragraph, so no word or blank is lost or doubled at
    // a break.
    EXPECT_EQ(joined, para.trimmed());
    // There is no blank to break after, so all 400 letters stay on a single line although they run
    // past the width.
    EXPECT_EQ(lines.last(), longWord);
}

TEST_F(StackPrint, TheTitleIsTheTitleBarsCaption)
{
    // Without a title of its own the Jotling shows its tag, and the printed heading must match
    // that.
    auto p = makeNote(31);
    EXPECT_EQ(texts(printNote(p)).value(0), "31");
}

TEST_F(StackPrint, AFailedPrintIsReported)
{
    add(makeNote(1, "t"));
    // A recorder built with false still notes the document but reports failure, so the message
    // comes from the result of the print and not from a missing document.
    pf::Printer::Recorder printer(false);
    st->mnuPrint1_Click();
    EXPECT_EQ(printer.documents().size(), 1);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, "The Jotling could not be printed.");
    EXPECT_EQ(boxes.shown()[0].title, "Print failed");
}

TEST_F(StackPrint, AJobTheQueueRefusesIsReportedWithTheReason)
{
    add(makeNote(1, "t"));
    PrintCapture queue;
    // The queue refuses before taking anything, so no job may be recorded. The message is put
    // together from the general sentence, the printer's name with the cause, and the reason given.
    queue.queue = {pf::PrintSpooler::Failure::NotAcceptingJobs, "Office", "paper jam"};
    st->mnuPrint0_Click();
    EXPECT_TRUE(queue.jobs.isEmpty());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, "The Jotling could not be printed.\n\n"
                                       "The printer \"Office\" is not accepting jobs.\npaper jam");
    EXPECT_EQ(boxes.shown()[0].title, "Print failed");
}

TEST_F(StackPrint, AJobAStoppedQueueTookIsToldToWait)
{
    add(makeNote(1, "t"));
    PrintCapture queue;
    // No failure is reported here, but the last value marks the queue as stopped. The job is taken
    // and waits, so the user gets a different text and title from those of a failed print.
    queue.queue = {pf::PrintSpooler::Failure::None, "Office", "out of toner", true};
    st->mnuPrint0_Click();
    EXPECT_EQ(queue.jobs.size(), 1);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt,
              "The Jotling is not printed yet.\n\nThe printer \"Office\" is stopped: the job "
              "waits in its queue until the printer is started again.\nout of toner");
    EXPECT_EQ(boxes.shown()[0].title, "Printer stopped");
}

// The date prints two points below the text, but never below one point, as
// on the desktop.
TEST_F(StackPrint, TheDateOfATinyFontPrintsAtOnePoint)
{
    // With the two-point steps the date would come to 1, 0, -0.5 and -1 for these sizes, and the
    // limit lifts the last three to 1. The title is not limited: 1.5 gives 3.5.
    const struct {
        double size, title, text, date;
    } cases[] = {{3, 5, 3, 1}, {2, 4, 2, 1}, {1.5, 3.5, 1.5, 1}, {1, 3, 1, 1}};
    int tag = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // Earlier Jotlings stay on the stack, so each needs a new tag. The one just added is
        // selected, and that is the one printed.
        auto p = makeNote(++tag, "tiny");
        p->FontSize = c.size;
        p->Data = "tiny";
        const auto doc = printNote(p);
        ASSERT_EQ(doc.size(), 3);
        EXPECT_DOUBLE_EQ(doc[0].fontSize, c.title);
        EXPECT_DOUBLE_EQ(doc[1].fontSize, c.text);
        EXPECT_DOUBLE_EQ(doc[2].fontSize, c.date);
    }
}

// --- the clipboard ---

TEST_F(StackActions, CopyThenPasteOnAnotherJotlingGivesItTheSameText)
{
    auto a = makeNote(1, "a");
    a->Data = "R&D notes";
    add(a);
    auto b = makeNote(2, "b");
    add(b);
    NoteStackProbe::clickTab(st, 1);
    st->mnuCopy_Click();
    EXPECT_EQ(pf::Clipboard::text(), "R&D notes");
    NoteStackProbe::clickTab(st, 2);
    // Cleared after the tab change, so the mark checked at the end can only come from the paste.
    b->SaveTag = 0;
    st->mnuPaste_Click();
    EXPECT_EQ(b->Data, "R&D notes");
    // Paste has to reach the data, the edit box and the label alike. A box left behind would put
    // the old text back at its next commit.
    EXPECT_EQ(st->txtText[1]->toPlainText(), "R&D notes");
    EXPECT_EQ(st->lblDisplay[1]->text(), "R&D notes");
    EXPECT_EQ(b->SaveTag, 1);
}

TEST_F(StackActions, PasteOfAnEmptyClipboardKeepsTheText)
{
    auto a = makeNote(1, "a");
    // The text stays as makeNote wrote it. An empty clipboard must neither blank it nor mark the
    // Jotling as changed.
    add(a);
    a->SaveTag = 0;
    pf::Clipboard::clear();
    st->mnuPaste_Click();
    EXPECT_EQ(a->Data, "text 1");
    EXPECT_EQ(a->SaveTag, 0);
}

// --- line ends of the stored text ---

TEST_F(StackActions, AnEditStoresCrLfLineEndsAndAnUntouchedBoxKeepsTheTextExactly)
{
    // The edit box keeps line ends as "\n", so a commit has to turn them back into CR LF. A box
    // nobody changed must not be written back at all, or foreign line ends would be altered. The
    // no-break space is included because Qt's plain-text output turns it into an ordinary blank.
    struct Case {
        const char* stored;
        const char* typed; // nullptr: the box is committed as it was filled
        const char* expected;
    };
    const Case cases[] = {
        {"one\r\ntwo", "one\ntwo\nthree", "one\r\ntwo\r\nthree"},
        {"", "a\n\nb\n", "a\r\n\r\nb\r\n"},
        {"one\r\ntwo", nullptr, "one\r\ntwo"},
        // Texts that came with other line ends are not rewritten by a mere look.
        {"one\ntwo\rthree", nullptr, "one\ntwo\rthree"},
        {"", "10\u00a0kg\nflour", "10\u00a0kg\r\nflour"},
        {"10\u00a0kg", nullptr, "10\u00a0kg"},
    };
    for (const Case& c : cases) {
        auto p = makeNote(1, "t");
        p->Data = c.stored;
        add(p);
        st->lblDisplay_MouseDown(0, Qt::LeftButton);
        ASSERT_TRUE(st->isEditing(0)) << c.stored;
        if (c.typed)
            st->txtText[0]->setPlainText(c.typed);
        st->txtText_LostFocus(0);
        EXPECT_EQ(p->Data, c.expected) << c.stored;
        // Empties the stack for the next case, which uses tag 1 and index 0 again.
        st->DeleteThisNote(0);
    }
}

TEST_F(StackPrint, AnEditedTextPrintsItsLines)
{
    auto p = makeNote(1, "t");
    p->Data = "eggs";
    add(p);
    st->lblDisplay_MouseDown(0, Qt::LeftButton);
    // Ties editing to printing: stored with a bare line feed, the two words would print joined as
    // "eggsmilk".
    st->txtText[0]->setPlainText("eggs\nmilk");
    st->txtText_LostFocus(0);
    pf::Printer::Recorder printer;
    st->mnuPrint0_Click();
    EXPECT_EQ(texts(printer.documents().value(0)),
              (QStringList{"t", "eggs", "milk", p->DateCreated}));
}

TEST_F(StackActions, PastedLinesAreStoredWithCrLf)
{
    auto p = makeNote(1, "t");
    add(p);
    // Mixes both kinds of line end. The CR LF already there must not gain a second CR while the
    // bare line feeds are completed.
    pf::Clipboard::setText("eggs\nmilk\r\nbread\n");
    st->mnuPaste_Click();
    EXPECT_EQ(p->Data, "eggs\r\nmilk\r\nbread\r\n");
    EXPECT_EQ(st->txtText[0]->toPlainText(), "eggs\nmilk\nbread\n");
}

// --- an open edit while tabs move ---

TEST_F(StackActions, RemovingAnotherJotlingKeepsTheTextBeingTyped)
{
    // The edited Jotling stands after the removed one (its box moves down a
    // place) or is the last (its box is the one destroyed).
    for (int edited : {1, 2}) {
        // The edited index counts from 0, so the rounds cover the second and the third of three
        // Jotlings.
        QList<NotePropsPtr> notes;
        for (int t = 1; t <= 3; ++t) {
            notes.append(makeNote(t, QString("n%1").arg(t)));
            add(notes.last());
        }
        NoteStackProbe::clickTab(st, edited + 1);
        st->lblDisplay_MouseDown(edited, Qt::LeftButton);
        ASSERT_TRUE(st->isEditing(edited));
        st->txtText[edited]->setPlainText("typed");
        // The removal itself has to commit the open edit. With the mark at 0, a 1 afterwards shows
        // that the typed text counts as a change.
        notes[edited]->SaveTag = 0;
        // An alarm or a delete takes the first Jotling away meanwhile.
        st->DeleteThisNote(0);
        EXPECT_EQ(notes[edited]->Data, "typed") << edited;
        EXPECT_EQ(notes[edited]->SaveTag, 1) << edited;
        // No control set may still claim to be editing, whichever place the sets have moved to.
        for (int i = 0; i < st->noteCount(); ++i)
            EXPECT_FALSE(st->isEditing(i)) << edited << " " << i;
        // Opening the box again shows what was typed, not the old text.
        const int now = st->indexOfNote(notes[edited]);
        // The index dropped by one with the removal, from 1 to 0 or from 2 to 1, so it is looked
        // up again and not taken from the loop variable.
        NoteStackProbe::clickTab(st, now + 1);
        st->lblDisplay_MouseDown(now, Qt::LeftButton);
        EXPECT_EQ(st->txtText[now]->toPlainText(), "typed") << edited;
        EXPECT_TRUE(st->fraText[now]->isVisibleTo(st)) << edited;
        // The next round builds the same three tags again and needs an empty stack.
        while (!st->isStackEmpty())
            st->DeleteThisNote(0);
    }
}

TEST_F(StackActions, ChangingTabsCommitsTheEditOfTheTabLeft)
{
    auto a = makeNote(1, "a");
    auto b = makeNote(2, "b");
    add(a);
    add(b);
    NoteStackProbe::clickTab(st, 1);
    st->lblDisplay_MouseDown(0, Qt::LeftButton);
    st->txtText[0]->setPlainText("typed");
    a->SaveTag = 0;
    // The change of tab must commit to the Jotling being left, before the selection points to the
    // other one.
    NoteStackProbe::clickTab(st, 2);
    EXPECT_EQ(a->Data, "typed");
    EXPECT_EQ(a->SaveTag, 1);
    EXPECT_FALSE(st->isEditing(0));
    expectInStep();
}

TEST_F(StackActions, ALockedJotlingsMenuAlwaysOffersLocked)
{
    add(makeNote(1, "no password"));
    {
        MenuPerson menu;
        // Opening the menu for a Jotling without a password disables mnuLocked. That state must
        // not carry over to the locked one added next, which could not be unlocked otherwise.
        st->imgMenu_MouseDown(Qt::LeftButton);
        ASSERT_FALSE(menu.items["mnuLocked"].enabled);
    }
    auto p = protectedNote(2, "locked", false);
    add(p);
    NoteStackProbe::setLocked(st, true, 1);
    person = [](QWidget* w) { typePassword(w, "Secret"); };
    MenuPerson menu("mnuLocked");
    st->imgMenu_MouseDown(Qt::LeftButton);
    EXPECT_TRUE(menu.items["mnuLocked"].enabled);
    // Recorded while the menu was being answered, so it shows the tick from before the choice. The
    // choice itself then unlocks the Jotling, as the last check shows.
    EXPECT_TRUE(menu.items["mnuLocked"].checked);
    EXPECT_FALSE(st->isLocked(1));
}

TEST_F(StackActions, MenuClosedWithEscapeLeavesNothingEditing)
{
    // The text box that had the focus is hidden by then; the window must not
    // hand the focus back to it when the menu closes.
    const struct {
        const char* name;
        // Brings the stack into the state the case starts from. The functions use the fixture
        // through this, so they are run inside the test.
        std::function<void()> before;
    } cases[] = {
        {"EditRunningWhenTheMenuOpens", [this] { st->lblDisplay_MouseDown(0, Qt::LeftButton); }},
        {"EditEndedByTheTitle",
         [this] {
             st->lblDisplay_MouseDown(0, Qt::LeftButton);
             st->lblTitle_MouseDown(Qt::LeftButton);
         }},
        {"NothingEditedBefore", [] {}},
    };
    auto p = makeNote(1, "a");
    add(p);
    // Focus is only handed round in a shown, active window, so this test needs a real one and lets
    // its events run first.
    st->show();
    st->activateWindow();
    QCoreApplication::processEvents();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        bool opened = false;
        // The menu runs an event loop of its own and holds up the test, so the key has to come
        // from a timer. It ticks every 5 ms until a popup is found.
        QTimer person; // presses Escape once the menu is up
        QObject::connect(&person, &QTimer::timeout, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                // Stopped before the key is sent, so that a further tick cannot press Escape
                // twice.
                person.stop();
                opened = true;
                QTest::keyClick(popup, Qt::Key_Escape);
            }
        });
        person.start(5);
        st->imgMenu_MouseDown(Qt::LeftButton); // the real menu
        EXPECT_TRUE(opened);
        // Lets focus events still waiting be delivered, since it is the returning focus that could
        // start an edit again. The line must then show the date and not "Editing ...".
        QCoreApplication::processEvents();
        EXPECT_EQ(st->lblEdit->text(), p->DateCreated);
        EXPECT_FALSE(st->isEditing(0));
        EXPECT_TRUE(st->fraDisplay[0]->isVisibleTo(st));
    }
}
