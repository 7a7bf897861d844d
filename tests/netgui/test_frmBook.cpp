// The book editor: filling from a book, editing aliases and entries, and what
// OK, Select, Cancel and the close box leave in the book file.
#include "core/modGlobals.h"
#include "netgui/frmBook.h"
#include "platform/Forms.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "platformgui/Modal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace
{

// Each test works on the single frmBook instance with both book paths inside a temporary folder.
// The usual path is open(), some edits, a button method, then GetBookResult() and a look at the
// file with get(). GetBookResult() must come before get(), because the button only settles the
// outcome and the file is written when the result is fetched.
class BookEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The order matters: TearDown restores address book, send book and images by index 0, 1
        // and 2.
        saved = {gAddressBookPath, gSendBookPath, gImagesPath};
        savedScale = gScaleFactor;
        gScaleFactor = 1.0f;
        // 15 twips per pixel is 96 pixels per inch, since an inch has 1440 twips. The layout tests
        // rely on this value.
        pf::Twips::setPerPixel(15);
        gAddressBookPath = dir.filePath("address.txt");
        gSendBookPath = dir.filePath("host.txt");
        // The macro is a string literal joined to the one after it, so the pictures come from the
        // real images folder and not from the temporary one.
        gImagesPath = QStringLiteral(RZ_TEST_DATA "/../../images");
    }
    void TearDown() override
    {
        // Unloading comes first and the pending deletion is run at once, so the form is gone
        // before the paths and the scale change back.
        frmBook::unloadInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gAddressBookPath = saved[0];
        gSendBookPath = saved[1];
        gImagesPath = saved[2];
        gScaleFactor = savedScale;
    }
    static void put(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // A failed ASSERT leaves only this helper; the calling test carries on. The file is closed
        // when f goes out of scope, so the bytes are on disk before the editor reads them.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray get(const QString& path)
    {
        QFile f(path);
        // The marker keeps an absent file apart from an empty one, which would otherwise both read
        // as no bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The file is written before Initialize(), which reads it. The flag picks both the path
    // written here and the book the editor loads, so the two cannot differ.
    frmBook* open(bool addressBook, const QByteArray& bytes)
    {
        put(addressBook ? gAddressBookPath : gSendBookPath, bytes);
        frmBook* b = frmBook::instance();
        b->Initialize(addressBook);
        return b;
    }
    static QStringList aliases(const frmBook* b)
    {
        QStringList out;
        for (int i = 0; i < b->treAddress->topLevelItemCount(); ++i)
            out << b->treAddress->topLevelItem(i)->text(0);
        return out;
    }
    // Reads the text by alias index, also for aliases that are not the one on display.
    static QString box(const frmBook* b, int i) { return b->entryText(i); }
    // Commits, checks and restarted edits each wait for the next round of the loop.
    static void processEvents()
    {
        // One round may queue work for the next: a committed label is checked in one, and editing
        // restarts in a later one. Five rounds cover that chain.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    QStringList saved;
    float savedScale = 1;
};

TEST_F(BookEditor, LoadsInItsDesignState)
{
    frmBook* b = frmBook::instance();
    EXPECT_EQ(pf::Forms::formName(b), "frmBook");
    EXPECT_EQ(b->windowTitle(), "Book");
    EXPECT_TRUE(b->isAddressBook());
    EXPECT_EQ(b->aliasCount(), 0);
    EXPECT_EQ(b->lblAlias->text(), "Alias(es):");
    EXPECT_EQ(b->lblAddress->text(), "Address(es):");
    EXPECT_EQ(b->cmdSelect->text(), "Select");
    EXPECT_EQ(b->cmdOK->text(), "OK");
    EXPECT_EQ(b->cmdCancel->text(), "Cancel");
    EXPECT_TRUE(b->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(b->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(b->windowFlags() & Qt::WindowMaximizeButtonHint);
    // -1 stands for no alias on display; with none, the text box is read-only.
    EXPECT_EQ(b->shownAddressBox(), -1);
    EXPECT_TRUE(b->txtAddress->isReadOnly());
    // The outputs start with values the call must overwrite, so a GetBookResult() that left them
    // alone would fail the checks.
    QString alias = "x", text = "x";
    bool selected = true;
    EXPECT_TRUE(b->GetBookResult(alias, text, selected));
    EXPECT_EQ(alias, "");
    EXPECT_FALSE(selected);
    EXPECT_FALSE(QFile::exists(gAddressBookPath)) << "nothing is written without OK";
}

// Only neighbouring rows with the same name could share a node. Here "solo" stands between the two
// "team" rows, so there are three nodes and the name "team" appears twice. Every entry of a box
// ends in a newline, the last one too.
TEST_F(BookEditor, FillsOneNodePerRunOfRows)
{
    frmBook* b = open(true, "alias team ann@x.org (Ann), bob@x.org\r\n"
                            "alias solo c@y.org\r\n"
                            "alias team dan@x.org\r\n");
    EXPECT_EQ(aliases(b), (QStringList{"team", "solo", "team"}));
    ASSERT_EQ(b->aliasCount(), 3);
    EXPECT_EQ(box(b, 0), "ann@x.org (Ann)\nbob@x.org\n");
    EXPECT_EQ(box(b, 1), "c@y.org\n");
    EXPECT_EQ(box(b, 2), "dan@x.org\n");
    EXPECT_EQ(b->treAddress->currentItem(), b->treAddress->topLevelItem(0));
    EXPECT_EQ(b->shownAddressBox(), 0);
    EXPECT_EQ(b->txtAddress->toPlainText(), "ann@x.org (Ann)\nbob@x.org\n");
}

// Ports 1420 and 0 are both dropped from the text, while 8000 stays in front of the name in
// brackets. An entry without a port is shown as it is.
TEST_F(BookEditor, SendBookShowsPortsOtherThanTheDefault)
{
    frmBook* b =
        open(false, "alias lab 10.0.0.2@1420, 10.0.0.3@0, 10.0.0.4@8000 (Ann), box.lan\r\n");
    EXPECT_FALSE(b->isAddressBook());
    EXPECT_EQ(box(b, 0), "10.0.0.2\n10.0.0.3\n10.0.0.4@8000 (Ann)\nbox.lan\n");
}

TEST_F(BookEditor, ClickingANodeShowsItsBox)
{
    frmBook* b = open(true, "alias a a@x.org\r\nalias b b@x.org\r\nalias c c@x.org\r\n");
    b->treAddress->setCurrentItem(b->treAddress->topLevelItem(2));
    EXPECT_EQ(b->shownAddressBox(), 2);
    EXPECT_EQ(b->txtAddress->toPlainText(), "c@x.org\n");
    // what is typed stays with its alias while another is shown
    b->txtAddress->setPlainText("c2@x.org");
    // Changing the current node must store the text of box 2 before box 1 is loaded into the one
    // shared text box. The stored text is kept as typed, so it has no newline at the end, unlike
    // text filled from the file.
    b->treAddress->setCurrentItem(b->treAddress->topLevelItem(1));
    EXPECT_EQ(b->shownAddressBox(), 1);
    EXPECT_EQ(b->txtAddress->toPlainText(), "b@x.org\n");
    EXPECT_EQ(box(b, 2), "c2@x.org");
    b->treAddress->setCurrentItem(b->treAddress->topLevelItem(2));
    EXPECT_EQ(b->txtAddress->toPlainText(), "c2@x.org");
}

// Nodes read from the book count as well: after three of them the first new alias is New4 and the
// second New5. The new node becomes current, here index 4, with an empty box.
TEST_F(BookEditor, AddNumbersNewAliasesByTheNodesEverAdded)
{
    frmBook* b = open(true, "alias a a@x.org\r\nalias b b@x.org\r\nalias c c@x.org\r\n");
    b->cmdAdd_Click();
    b->cmdAdd_Click();
    EXPECT_EQ(aliases(b), (QStringList{"a", "b", "c", "New4", "New5"}));
    EXPECT_EQ(b->aliasCount(), 5);
    EXPECT_EQ(b->treAddress->currentItem()->text(0), "New5");
    EXPECT_EQ(b->shownAddressBox(), 4);
    EXPECT_EQ(box(b, 4), "");
}

TEST_F(BookEditor, OKWritesOnlyAliasesWithEntries)
{
    frmBook* b = open(true, "");
    b->cmdAdd_Click(); // New1, left empty
    b->cmdAdd_Click(); // New2, left blank
    // Spaces, tabs and newlines alone count as no entry, so New2 is skipped just like the
    // untouched New1.
    b->txtAddress->setPlainText(" \n\t\n");
    b->cmdAdd_Click(); // New3, with entries after the empty ones
    // Newlines and commas both separate entries, outer spaces are trimmed and empty lines vanish.
    // The three entries end up on one row, joined by a comma and a space.
    b->txtAddress->setPlainText("  a@x.org (Ann)\nb@x.org,c@x.org\n\n");
    b->cmdOK_Click();
    QString alias, text;
    bool selected = true;
    EXPECT_TRUE(b->GetBookResult(alias, text, selected));
    EXPECT_FALSE(selected);
    EXPECT_EQ(get(gAddressBookPath), QByteArray("alias New3 a@x.org (Ann), b@x.org, c@x.org\r\n"));
}

// Saving writes the book anew from the editor's contents, so anything the editor does not hold is
// lost: the extra spaces, the default port 1420 and the line that is not an alias row. The port
// 8000 survives.
TEST_F(BookEditor, OKWithoutChangesRewritesInTheEditorsForm)
{
    frmBook* b = open(false, "alias  lab   10.0.0.2@8000 (Ann),box.lan@1420\r\nother line\r\n");
    b->cmdOK_Click();
    QString alias, text;
    bool selected = false;
    EXPECT_TRUE(b->GetBookResult(alias, text, selected));
    EXPECT_EQ(get(gSendBookPath), QByteArray("alias lab 10.0.0.2@8000 (Ann), box.lan\r\n"));
}

TEST_F(BookEditor, OKWithNoAliasLeavesTheBookEmpty)
{
    frmBook* b = open(true, "alias a a@x.org\r\n");
    // The recorder answers the delete question with OK; without that answer the alias would not be
    // removed.
    pf::MsgBox::Recorder boxes({pf::MsgBox::OK});
    b->cmdDelete_Click();
    b->cmdOK_Click();
    QString alias, text;
    bool selected = false;
    EXPECT_TRUE(b->GetBookResult(alias, text, selected));
    // An empty array means the file exists with no bytes in it, since get() returns a marker for a
    // missing file.
    EXPECT_EQ(get(gAddressBookPath), QByteArray());
}

TEST_F(BookEditor, CancelAndTheCloseBoxWriteNothing)
{
    const QByteArray book = "alias a a@x.org\r\n";
    for (bool closeBox : {false, true}) {
        frmBook* b = open(true, book);
        // The form has to be visible first, or the later check that it was hidden would pass
        // without proving anything.
        b->show();
        b->cmdAdd_Click();
        b->txtAddress->setPlainText("n@x.org");
        if (closeBox)
            b->close();
        else
            b->cmdCancel_Click();
        EXPECT_FALSE(b->isVisible());
        QString alias = "x", text = "x";
        bool selected = true;
        EXPECT_TRUE(b->GetBookResult(alias, text, selected));
        EXPECT_FALSE(selected);
        EXPECT_EQ(alias, "");
        EXPECT_EQ(get(gAddressBookPath), book) << closeBox;
        // The second pass needs a fresh form, so the instance is unloaded and its deletion run
        // before open() asks for it again.
        frmBook::unloadInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(BookEditor, SelectHandsBackTheAliasAndSaves)
{
    frmBook* b = open(true, "alias a a@x.org\r\nalias b b@x.org (Bo)\r\n");
    b->show();
    b->treAddress->setCurrentItem(b->treAddress->topLevelItem(1));
    b->txtAddress->setPlainText("b@x.org (Bo)\nc@x.org");
    b->cmdSelect_Click();
    EXPECT_FALSE(b->isVisible());
    QString alias, text;
    bool selected = false;
    EXPECT_TRUE(b->GetBookResult(alias, text, selected));
    EXPECT_TRUE(selected);
    EXPECT_EQ(alias, "b");
    // The caller gets the entries one per line with CR LF between them, while the file holds the
    // same entries on one row with commas.
    EXPECT_EQ(text, "b@x.org (Bo)\r\nc@x.org");
    EXPECT_EQ(get(gAddressBookPath),
              QByteArray("alias a a@x.org\r\nalias b b@x.org (Bo), c@x.org\r\n"));
}

// Refusing leaves the editor open and the result not selected. Three spaces are treated like an
// empty box.
TEST_F(BookEditor, SelectOnABlankBoxIsRefused)
{
    frmBook* b = open(true, "alias a a@x.org\r\n");
    b->show();
    b->cmdAdd_Click();
    b->txtAddress->setPlainText("   ");
    pf::MsgBox::Recorder boxes;
    b->cmdSelect_Click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, "You have no associated address with this alias.");
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    EXPECT_EQ(boxes.shown()[0].icon(), pf::MsgBox::Critical);
    EXPECT_TRUE(b->isVisible());
    QString alias, text;
    bool selected = true;
    b->GetBookResult(alias, text, selected);
    EXPECT_FALSE(selected);
}

TEST_F(BookEditor, RenamingToBlanksGivesNewAndTheIndex)
{
    frmBook* b = open(true, "alias a a@x.org\r\nalias b b@x.org\r\n");
    pf::MsgBox::Recorder boxes;
    QTreeWidgetItem* second = b->treAddress->topLevelItem(1);
    // The node has index 1, so the substitute name is New2, counted from one. False tells the tree
    // not to take the typed text, yet the label has already been changed to the substitute.
    EXPECT_FALSE(b->treAddress_AfterLabelEdit(second, "   "));
    EXPECT_EQ(second->text(0), "New2");
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, "An alias name must not be all spaces");
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    EXPECT_EQ(boxes.shown()[0].icon(), pf::MsgBox::Critical);
    // Editing does not restart inside the handler but in a later round of the event loop, so the
    // rounds must run before the check.
    processEvents();
    EXPECT_TRUE(b->isEditingLabel()) << "editing starts again";
}

TEST_F(BookEditor, RenamingChecksOtherNamesIgnoringCase)
{
    frmBook* b = open(true, "alias team a@x.org\r\nalias solo b@x.org\r\n");
    QTreeWidgetItem* solo = b->treAddress->topLevelItem(1);
    {
        // The inner block ends this recorder before the next one starts, so the second count
        // begins at zero.
        pf::MsgBox::Recorder boxes;
        EXPECT_FALSE(b->treAddress_AfterLabelEdit(solo, "TEAM"));
        EXPECT_EQ(solo->text(0), "solo");
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(
            boxes.shown()[0].prompt,
            "There is already another alias with that name. \nPlease choose a different name. ");
        EXPECT_EQ(boxes.shown()[0].title, "Error");
        processEvents();
        EXPECT_TRUE(b->isEditingLabel());
    }
    pf::MsgBox::Recorder none;
    // The name is trimmed before it is compared, and the node itself is left out of the
    // comparison. Otherwise changing only the case of a name would be refused as a duplicate.
    EXPECT_TRUE(b->treAddress_AfterLabelEdit(solo, "  SOLO  "));
    EXPECT_EQ(solo->text(0), "SOLO") << "own name in other case, trimmed";
    EXPECT_TRUE(b->treAddress_AfterLabelEdit(solo, "friends"));
    EXPECT_EQ(solo->text(0), "friends");
    EXPECT_EQ(none.count(), 0);
}

TEST_F(BookEditor, AliasNamesCannotHoldBlanks)
{
    // The book file would end the alias at the blank and read the rest as entries.
    frmBook* b = open(true, "alias a a@x.org\r\n");
    QTreeWidgetItem* node = b->treAddress->topLevelItem(0);
    pf::MsgBox::Recorder boxes;
    EXPECT_FALSE(b->treAddress_AfterLabelEdit(node, "my friends"));
    EXPECT_EQ(node->text(0), "a");
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    // Saving after the refusal shows that the old name, not the rejected one, reaches the file.
    b->cmdOK_Click();
    QString alias, text;
    bool selected = false;
    b->GetBookResult(alias, text, selected);
    EXPECT_EQ(get(gAddressBookPath), QByteArray("alias a a@x.org\r\n"));
}

// The book file keeps one byte per character: a name that would come back as
// "????" (and two such names as the same alias) is refused before saving.
TEST_F(BookEditor, AliasNamesMustFitTheBookFile)
{
    frmBook* b = open(true, "alias a a@x.org\r\n");
    QTreeWidgetItem* node = b->treAddress->topLevelItem(0);
    pf::MsgBox::Recorder boxes;
    EXPECT_FALSE(b->treAddress_AfterLabelEdit(node, QStringLiteral("\u0418\u0432\u0430\u043d")));
    EXPECT_EQ(node->text(0), "a");
    ASSERT_EQ(boxes.count(), 1);
    // The message quotes only the first character that does not fit, although none of the four
    // letters can be stored.
    EXPECT_EQ(boxes.shown()[0].prompt.toStdString(),
              "An alias name must not contain \"\u0418\"\nThe book can only keep Western European "
              "letters and signs. ");
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    EXPECT_EQ(boxes.shown()[0].icon(), pf::MsgBox::Critical);
    // Western European letters are kept as they are.
    EXPECT_TRUE(b->treAddress_AfterLabelEdit(node, QStringLiteral("Jos\u00e9")));
    b->cmdOK_Click();
    QString alias, text;
    bool selected = false;
    b->GetBookResult(alias, text, selected);
    // The accented letter is the single byte E9 in the file. The space after it ends the hex
    // escape; a hex digit there would be read as part of the escape.
    EXPECT_EQ(get(gAddressBookPath), QByteArray("alias Jos\xe9 a@x.org\r\n"));
}

TEST_F(BookEditor, OKAndSelectRefuseEntriesTheFileCannotKeep)
{
    using Press = void (frmBook::*)();
    // Both buttons run the same check, so the whole scenario is repeated through a pointer to each
    // method.
    const std::pair<const char*, Press> presses[] = {{"OK", &frmBook::cmdOK_Click},
                                                     {"Select", &frmBook::cmdSelect_Click}};
    for (const auto& [name, press] : presses) {
        SCOPED_TRACE(name);
        const QByteArray book = "alias a a@x.org\r\nalias b b@y.org\r\nalias c c@z.org\r\n";
        frmBook* b = open(true, book);
        b->show();
        b->treAddress->setCurrentItem(b->treAddress->topLevelItem(1));
        b->txtAddress->setPlainText(QStringLiteral("b@y.org (\u041f\u0451\u0442\u0440)"));
        // Moving on to the third alias hides the faulty text, so the press must search all boxes
        // and not just the one on display.
        b->treAddress->setCurrentItem(b->treAddress->topLevelItem(2));
        pf::MsgBox::Recorder boxes;
        (b->*press)();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.shown()[0].prompt.toStdString(),
                  "The alias 'b' holds a character that cannot be saved: \"\u041f\"\nPlease use "
                  "only Western European letters and signs. ");
        EXPECT_EQ(boxes.shown()[0].title, "Error");
        EXPECT_EQ(boxes.shown()[0].icon(), pf::MsgBox::Critical);
        EXPECT_TRUE(b->isVisible()) << "the editor stays open";
        // The editor has gone back from index 2 to index 1 by itself, so the user sees the text
        // that needs changing.
        EXPECT_EQ(b->treAddress->currentItem(), b->treAddress->topLevelItem(1))
            << "the alias that holds it is shown";
        EXPECT_EQ(b->shownAddressBox(), 1);
        QString alias, text;
        bool selected = true;
        b->GetBookResult(alias, text, selected);
        EXPECT_FALSE(selected);
        EXPECT_EQ(get(gAddressBookPath), book) << "nothing is saved";
        // Mended, it is saved.
        b->txtAddress->setPlainText(QStringLiteral("b@y.org (Piotr)"));
        (b->*press)();
        // The count is still 1 from the refused press, so the second press raised no message.
        EXPECT_EQ(boxes.count(), 1);
        EXPECT_FALSE(b->isVisible());
        b->GetBookResult(alias, text, selected);
        EXPECT_EQ(get(gAddressBookPath),
                  QByteArray("alias a a@x.org\r\nalias b b@y.org (Piotr)\r\nalias c c@z.org\r\n"));
        frmBook::unloadInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(BookEditor, LabelEditThroughTheTreeEndsInTheCheck)
{
    frmBook* b = open(true, "alias team a@x.org\r\nalias solo b@x.org\r\n");
    b->show();
    QTreeWidgetItem* solo = b->treAddress->topLevelItem(1);
    b->treAddress->setCurrentItem(solo);
    b->treAddress->editItem(solo, 0);
    ASSERT_TRUE(b->isEditingLabel());
    // The tree places its label editor inside the viewport, so that is where the line edit is
    // looked up.
    auto* editor = b->treAddress->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    pf::MsgBox::Recorder boxes;
    editor->setText("Team");
    QTest::keyClick(editor, Qt::Key_Return);
    // Return only commits the text. The check that refuses "Team" as a duplicate of "team", and
    // the new edit after it, run in the following rounds of the loop.
    processEvents();
    EXPECT_EQ(solo->text(0), "solo");
    EXPECT_EQ(boxes.count(), 1);
    ASSERT_TRUE(b->isEditingLabel());

    editor = nullptr;
    // The first editor may still wait for its deletion among the children, so the visible one is
    // taken as the restarted edit.
    for (QLineEdit* e : b->treAddress->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    ASSERT_NE(editor, nullptr);
    editor->setText(" pals ");
    QTest::keyClick(editor, Qt::Key_Return);
    processEvents();
    EXPECT_EQ(solo->text(0), "pals");
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_FALSE(b->isEditingLabel());
}

TEST_F(BookEditor, AddStartsEditingTheNewLabelWhenShown)
{
    frmBook* b = open(true, "");
    // The label edit is expected with the form on screen, so show() comes before Add.
    b->show();
    b->cmdAdd_Click();
    EXPECT_TRUE(b->isEditingLabel());
    EXPECT_EQ(b->treAddress->currentItem()->text(0), "New1");
}

TEST_F(BookEditor, DeletingShiftsTheLaterBoxes)
{
    frmBook* b = open(true, "alias a a@x.org\r\nalias b b@x.org\r\nalias c c@x.org\r\n");
    b->treAddress->setCurrentItem(b->treAddress->topLevelItem(1));
    {
        // The first answer is Cancel, which must leave all three aliases in place; the second
        // recorder further down answers OK.
        pf::MsgBox::Recorder boxes({pf::MsgBox::Cancel});
        b->cmdDelete_Click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.shown()[0].prompt, "Delete alias 'b' ?");
        EXPECT_EQ(boxes.shown()[0].title, "Note Deletion");
        EXPECT_EQ(boxes.shown()[0].buttons(), pf::MsgBox::OKCancel);
        EXPECT_EQ(boxes.shown()[0].icon(), 0);
        EXPECT_EQ(aliases(b).size(), 3);
    }
    pf::MsgBox::Recorder boxes({pf::MsgBox::OK});
    b->cmdDelete_Click();
    EXPECT_EQ(aliases(b), (QStringList{"a", "c"}));
    EXPECT_EQ(b->aliasCount(), 2);
    EXPECT_EQ(box(b, 0), "a@x.org\n");
    // The text of "c" has moved from index 2 to 1 along with its node; box and node are matched by
    // index, so both must shift together. The node before the deleted one becomes current.
    EXPECT_EQ(box(b, 1), "c@x.org\n");
    EXPECT_EQ(b->treAddress->currentItem(), b->treAddress->topLevelItem(0));
    EXPECT_EQ(b->shownAddressBox(), 0);

    b->cmdOK_Click();
    QString alias, text;
    bool selected = false;
    b->GetBookResult(alias, text, selected);
    EXPECT_EQ(get(gAddressBookPath), QByteArray("alias a a@x.org\r\nalias c c@x.org\r\n"));
}

TEST_F(BookEditor, DeletingKeepsWhatWasTypedForTheOthers)
{
    frmBook* b = open(true, "alias a a@x.org\r\nalias b b@x.org\r\nalias c c@x.org\r\n");
    b->txtAddress->setPlainText("a2@x.org");
    b->treAddress->setCurrentItem(b->treAddress->topLevelItem(2));
    b->txtAddress->setPlainText("c2@x.org");
    b->treAddress->setCurrentItem(b->treAddress->topLevelItem(1));
    // This text sits in the shared box at the moment of deletion. It must go with its alias and
    // not be stored under the neighbour that takes over.
    b->txtAddress->setPlainText("typed, then deleted");
    pf::MsgBox::Recorder boxes({pf::MsgBox::OK});
    b->cmdDelete_Click();
    EXPECT_EQ(aliases(b), (QStringList{"a", "c"}));
    EXPECT_EQ(b->shownAddressBox(), 0);
    // After the deletion the box shows the text typed for "a", not what the file held for it.
    EXPECT_EQ(b->txtAddress->toPlainText(), "a2@x.org");
    EXPECT_EQ(box(b, 1), "c2@x.org");
    b->cmdOK_Click();
    QString alias, text;
    bool selected = false;
    b->GetBookResult(alias, text, selected);
    EXPECT_EQ(get(gAddressBookPath), QByteArray("alias a a2@x.org\r\nalias c c2@x.org\r\n"));
}

TEST_F(BookEditor, ABookOfFifteenThousandAliasesOpensWhole)
{
    // One text box per alias once took 23 s and 480 MB for such a book.
    QByteArray book;
    // The rows are built exactly as the editor writes them, with single spaces, no port and CR LF,
    // so the saved file can be compared byte for byte.
    for (int i = 0; i < 15000; ++i)
        book += "alias a" + QByteArray::number(i) + " h" + QByteArray::number(i) + ".lan\r\n";
    frmBook* b = open(false, book);
    EXPECT_EQ(b->aliasCount(), 15000);
    EXPECT_EQ(b->treAddress->topLevelItemCount(), 15000);
    // The texts of hidden aliases live outside the widgets, so the number of text boxes must not
    // grow with the book.
    EXPECT_EQ(b->fraList->findChildren<QPlainTextEdit*>().size(), 1) << "one box for all";
    EXPECT_EQ(b->shownAddressBox(), 0);
    EXPECT_EQ(box(b, 14999), "h14999.lan\n");
    b->cmdOK_Click();
    QString alias, text;
    bool selected = false;
    EXPECT_TRUE(b->GetBookResult(alias, text, selected));
    EXPECT_EQ(get(gSendBookPath), book) << "written back as read";
}

TEST_F(BookEditor, DeletingTheOnlyAliasLeavesAnEmptyBox)
{
    frmBook* b = open(true, "alias a a@x.org\r\n");
    pf::MsgBox::Recorder boxes({pf::MsgBox::OK});
    b->cmdDelete_Click();
    EXPECT_EQ(b->treAddress->topLevelItemCount(), 0);
    EXPECT_EQ(b->txtAddress->toPlainText(), "");
    EXPECT_TRUE(b->txtAddress->isReadOnly());
    // With the last node gone the editor is back in its starting state, the same as when no book
    // has been loaded.
    EXPECT_EQ(b->shownAddressBox(), -1);
    EXPECT_EQ(b->aliasCount(), 0);
    boxes.clear();
    b->cmdDelete_Click(); // nothing left to delete
    b->cmdSelect_Click(); // nothing to select
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(BookEditor, TheBoxAsksForAnAliasFirst)
{
    frmBook* b = open(true, "");
    b->show();
    EXPECT_TRUE(b->txtAddress->isReadOnly());
    pf::MsgBox::Recorder boxes;
    // A plain text edit receives its mouse events through the viewport, so the click is sent
    // there.
    QTest::mouseClick(b->txtAddress->viewport(), Qt::LeftButton);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, "Please add an alias name before proceeding.");
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    EXPECT_EQ(boxes.shown()[0].icon(), pf::MsgBox::Critical);
    // The refused click moves the focus to the Add button, the next step the message asks for.
    EXPECT_EQ(b->focusWidget(), b->cmdAdd);

    b->cmdAdd_Click();
    EXPECT_FALSE(b->txtAddress->isReadOnly());
    boxes.clear();
    b->txtAddress_Click(0);
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(BookEditor, RunModallyAsTheSendWindowDoes)
{
    put(gSendBookPath, "alias lab 10.0.0.2\r\n");
    frmBook* b = frmBook::instance();
    b->setWindowTitle(QStringLiteral("Send Book - Razozodi"));
    b->Initialize(false);
    {
        pf::Modal::ScopedHook hook([](QWidget* w) {
            // A failed ASSERT in the hook returns only from the lambda, so the remaining steps of
            // the hook are skipped while the test goes on.
            auto* book = qobject_cast<frmBook*>(w);
            ASSERT_NE(book, nullptr);
            book->txtAddress->setPlainText("10.0.0.2\n10.0.0.9@8000 (Ann)");
            book->cmdSelect->click();
        });
        pf::Modal::show(b);
    }
    QString alias, text;
    bool selected = false;
    // Select closes the window but keeps the form loaded, so the result can still be fetched after
    // the modal run. The alias is "lab" because the first node is current after loading.
    ASSERT_TRUE(frmBook::ifLoaded());
    EXPECT_TRUE(frmBook::ifLoaded()->GetBookResult(alias, text, selected));
    EXPECT_TRUE(selected);
    EXPECT_EQ(alias, "lab");
    EXPECT_EQ(get(gSendBookPath), QByteArray("alias lab 10.0.0.2, 10.0.0.9@8000 (Ann)\r\n"));
}

TEST_F(BookEditor, FailedSaveIsReported)
{
    // Opening a file does not create missing folders, so the write must fail. Loading from the
    // same path simply gives an empty book.
    gAddressBookPath = dir.filePath("missing/folder/address.txt");
    frmBook* b = frmBook::instance();
    b->Initialize(true);
    b->cmdAdd_Click();
    b->txtAddress->setPlainText("a@x.org");
    b->cmdOK_Click();
    // The recorder starts only after OK was pressed: the message comes from GetBookResult(), which
    // does the saving and returns false when it fails.
    pf::MsgBox::Recorder boxes;
    QString alias, text;
    bool selected = false;
    EXPECT_FALSE(b->GetBookResult(alias, text, selected));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Error");
}

TEST_F(BookEditor, LayoutFollowsTheWindowSize)
{
    frmBook* b = frmBook::instance();
    auto at = [](double l, double t, double w, double h) {
        return pf::Twips::designRect(l, t, w, h);
    };
    // Opened 50 twips taller than designed: the bottom row moves down with it.
    EXPECT_EQ(b->size(), at(0, 0, 5328, 3890).size());
    EXPECT_EQ(b->fraList->geometry(), at(120, 120, 5075, 3110));
    EXPECT_EQ(b->treAddress->geometry(), at(180, 480, 1800, 1910));
    EXPECT_EQ(b->cmdOK->geometry(), at(2560, 3410, 1215, 375));
    EXPECT_EQ(b->cmdCancel->geometry(), at(3950, 3410, 1215, 375));
    EXPECT_EQ(b->cmdSelect->geometry(), at(120, 3410, 1215, 375));
    EXPECT_EQ(b->txtAddress->geometry(), at(2160, 480, 2770, 2460));

    b->show();
    // 488 x 323 pixels: whole pixels of 15 twips.
    b->resize(pf::Twips::toPx(7320), pf::Twips::toPx(4845));
    // The left edge is 7320 + 82 - 2850 = 4552 and the top 4845 + 325 - 805 = 4365. The same sums
    // with the opening size 5328 x 3890 give the 2560 and 3410 checked above.
    EXPECT_EQ(b->cmdOK->geometry(), at(7320 + 82 - 2850, 4845 + 325 - 805, 1215, 375));
    EXPECT_EQ(b->cmdCancel->geometry().left(), pf::Twips::toPx(7320 + 82 - 1460));
    EXPECT_EQ(b->cmdAdd->geometry().top(), pf::Twips::toPx(4845 + 325 - 1654));
    // The text box keeps its top left corner and takes up the extra room: 4762 twips wide and 3415
    // high.
    EXPECT_EQ(b->txtAddress->geometry(), at(2160, 480, 7320 + 82 - 2640, 4845 + 325 - 1755));
    EXPECT_EQ(b->imgResize->geometry().topLeft(), at(7320 - 148, 4845 - 150, 0, 0).topLeft());

    // Below the designed size the controls stay where the smallest window has them.
    b->resize(pf::Twips::toPx(3000), pf::Twips::toPx(2000));
    // The layout counts with at least 5328 x 3840 here, so the top is 3840 + 325 - 805 = 3360
    // although the window is only 2000 high.
    EXPECT_EQ(b->cmdOK->geometry(), at(2560, 3360, 1215, 375));
    EXPECT_EQ(b->fraList->geometry(), at(120, 120, 5075, 3060));
    // The grip is not held back by the smallest size. It follows the real corner, at 3000 - 148 =
    // 2852 and 2000 - 150 = 1850.
    EXPECT_EQ(b->imgResize->geometry().topLeft(), at(3000 - 148, 2000 - 150, 0, 0).topLeft());
}

TEST_F(BookEditor, GripSizesTheWindowWithoutAWindowManager)
{
    frmBook* b = frmBook::instance();
    b->show();
    const QSize before = b->size();
    // The screen position is taken before the drag starts, because the grip moves with the corner
    // while the window grows.
    const QPoint start = b->imgResize->mapToGlobal(QPoint(2, 2));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(b->imgResize, &press);
    // A move reports no button of its own but lists the left one as held. It ends 40 pixels right
    // and 30 down from the press, and the window must grow by just that.
    QMouseEvent move(QEvent::MouseMove, QPointF(42, 32), QPointF(start + QPoint(40, 30)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(b->imgResize, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(42, 32),
                        QPointF(start + QPoint(40, 30)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(b->imgResize, &release);
    EXPECT_EQ(b->size(), before + QSize(40, 30));
    EXPECT_EQ(b->imgResize->cursor().shape(), Qt::SizeFDiagCursor);
    // The grip went along with the corner.
    EXPECT_EQ(b->imgResize->geometry().left(),
              pf::Twips::toPx(pf::Twips::fromPx(b->width()) - 148));
}

TEST_F(BookEditor, NodesShowTheirPictureAndAnotherWhileSelected)
{
    frmBook* b = open(true, "alias a a@x.org\r\n");
    const QIcon icon = b->treAddress->topLevelItem(0)->icon(0);
    // The pixmaps are turned into images because images can be compared by content.
    const QImage normal = icon.pixmap(16, QIcon::Normal).toImage();
    const QImage selected = icon.pixmap(16, QIcon::Selected).toImage();
    // Without a loaded picture the comparison below would say nothing, so a null image stops the
    // test first.
    ASSERT_FALSE(normal.isNull());
    EXPECT_NE(normal, selected);
}

TEST_F(BookEditor, ScaledDisplayScalesControlsAndFonts)
{
    // The scale must be set before instance() builds the form. TearDown puts the old value back.
    gScaleFactor = 1.25f;
    frmBook* b = frmBook::instance();
    EXPECT_EQ(b->treAddress->geometry().topLeft(), pf::Twips::designRect(180, 480, 0, 0).topLeft());
    // 10 points is 8 points times 1.25. The text box is checked once an alias has been added, so
    // its font must keep the scale then too.
    EXPECT_DOUBLE_EQ(b->treAddress->font().pointSizeF(), 10.0);
    b->cmdAdd_Click();
    EXPECT_DOUBLE_EQ(b->txtAddress->font().pointSizeF(), 10.0);
}

} // namespace
