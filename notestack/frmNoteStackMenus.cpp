// The note stack's two popup menus, editing the text and the title, printing
// and the clipboard.
#include "notestack/frmNoteStack.h"

#include "core/modGlobals.h"
#include "notestack/StackTabStrip.h"
#include "notestack/frmNoteStackControls.h"
#include "notewindow/modForms.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "platformgui/Clipboard.h"
#include "platformgui/PopupMenu.h"
#include "platformgui/Printer.h"

#include <QAction>
#include <QCursor>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTextCursor>

namespace
{

// Serves as the left edge, the starting height and the extra gap between title, text and date.
constexpr double kPrintMargin = 720;
// In twips. A printed line may run past it by the rest of the word that crosses it.
constexpr double kPrintLineWidth = 8600;

// A Jotling's text keeps CR LF line ends; the edit box works with LF. An edit
// left as it was keeps the stored text exactly.
QString editorToData(const QString& plain, const QString& data)
{
    // Both sides are compared with LF ends. Stored "a", LF, "b" stays untouched if nobody edits
    // it; once a "c" is typed at the end, it is stored with CR LF between the lines.
    QString asShown = data;
    asShown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    asShown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (plain == asShown)
        return data;
    QString stored = plain;
    stored.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return stored;
}

} // namespace

using stackControls::editorText;

// Blocks until the menu closes. Handlers can remove the Jotling or the window meanwhile, so
// callers must check both before going on.
void frmNoteStack::showPopup(QMenu* menu, const QPoint& globalPos)
{
    // The chosen item's handler has run when this returns.
    pf::PopupMenu::exec(menu, globalPos);
}

// ---------------------------------------------------------------------------
// Building the menus

void frmNoteStack::buildMenus()
{
    auto item = [this](QMenu* menu, const char* name, const char* caption,
                       void (frmNoteStack::*handler)(), bool checkable = false) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(checkable);
        // Every item runs through this connection. For a checkable one, Qt has already flipped the
        // mark when the signal arrives, so it is flipped back first.
        connect(a, &QAction::triggered, this, [this, a, handler, checkable] {
            // The handler decides by the mark as it was shown, not as Qt toggled it.
            if (checkable)
                a->setChecked(!a->isChecked());
            (this->*handler)();
        });
        return a;
    };
    auto separator = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    // Both menus are children of the window and are deleted with it.
    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mnuDesktop0 = item(mnuPopup, "mnuDesktop0", "To DeskTop", &frmNoteStack::mnuDesktop0_Click);
    mnuPrint0 = item(mnuPopup, "mnuPrint0", "Print", &frmNoteStack::mnuPrint0_Click);
    separator(mnuPopup, "mnuDash4");
    mnuCopy = item(mnuPopup, "mnuCopy", "Copy", &frmNoteStack::mnuCopy_Click);
    mnuPaste = item(mnuPopup, "mnuPaste", "Paste", &frmNoteStack::mnuPaste_Click);

    mnuPopup2 = new QMenu(this);
    mnuPopup2->setObjectName(QStringLiteral("mnuPopup2"));
    mnuDesktop1 = item(mnuPopup2, "mnuDesktop1", "To DeskTop", &frmNoteStack::mnuDesktop1_Click);
    mnuPrint1 = item(mnuPopup2, "mnuPrint1", "Print", &frmNoteStack::mnuPrint1_Click);
    separator(mnuPopup2, "mnuDash0");
    mnuTitle = item(mnuPopup2, "mnuTitle", "Title", &frmNoteStack::mnuTitle_Click);
    separator(mnuPopup2, "mnuDash1");
    mnuProps = mnuPopup2->addMenu(QStringLiteral("Properties"));
    mnuProps->setObjectName(QStringLiteral("mnuProps"));
    mnuPassword = item(mnuProps, "mnuPassword", "Password", &frmNoteStack::mnuPassword_Click, true);
    mnuAlarm = item(mnuProps, "mnuAlarm", "Alarm", &frmNoteStack::mnuAlarm_Click, true);
    mnuLocked = item(mnuProps, "mnuLocked", "Locked", &frmNoteStack::mnuLocked_Click, true);
    separator(mnuPopup2, "mnuDash2");
    mnuActions = mnuPopup2->addMenu(QStringLiteral("Actions"));
    mnuActions->setObjectName(QStringLiteral("mnuActions"));
    mnuSettings = item(mnuActions, "mnuSettings", "Settings", &frmNoteStack::mnuSettings_Click);
    mnuSend = item(mnuActions, "mnuSend", "Send", &frmNoteStack::mnuSend_Click);
    mnuEmail = item(mnuActions, "mnuEmail", "E-mail", &frmNoteStack::mnuEmail_Click);
    separator(mnuPopup2, "mnuDash3");
    mnuDelete = item(mnuPopup2, "mnuDelete", "Delete", &frmNoteStack::mnuDelete_Click);
    mnuHelp = item(mnuPopup2, "mnuHelp", "Help", &frmNoteStack::mnuHelp_Click);
}

// ---------------------------------------------------------------------------
// Showing them

void frmNoteStack::imgMenu_MouseDown(int)
{
    if (StackEmpty)
        return;
    ClearMenuShown();
    const int s = selectedIndex();
    const NotePropsPtr p = notePropsAt(s);
    if (!holds(s) || !p)
        return;
    // Locked is left out because each branch below sets it by its own rule. The Properties submenu
    // isn't listed either: disabling it would make Locked unreachable.
    QAction* const actions[] = {mnuTitle, mnuSettings, mnuSend,   mnuPassword, mnuDesktop1,
                                mnuHelp,  mnuEmail,    mnuDelete, mnuAlarm,    mnuPrint1};
    if (NoteLocked[s]) {
        for (QAction* a : actions)
            a->setEnabled(false);
        // The one way out of the lock from this menu, whatever an earlier opening left.
        mnuLocked->setEnabled(true);
        mnuLocked->setChecked(true);
    } else {
        // An open edit is stored before the menu appears, so that Print, Send and the other items
        // work with the text just typed.
        if (NoteEditing[s]) {
            fraText[s]->hide();
            txtText[s]->hide();
            // Hiding takes the focus away only from an active window.
            if (indexOfNote(p) == s && NoteEditing[s])
                commitText(s);
        }
        for (QAction* a : actions)
            a->setEnabled(true);
        // The marks are set afresh from the properties at each opening, since the alarm or
        // password may have changed elsewhere.
        mnuAlarm->setChecked(p->AlarmOn == vbTrue);
        mnuPassword->setChecked(p->PwdOn == vbTrue);
        // Only a Jotling with a password can be locked; without one the item is greyed.
        if (p->PwdOn == vbTrue) {
            mnuLocked->setChecked(false);
            mnuLocked->setEnabled(true);
        } else {
            mnuLocked->setEnabled(false);
        }
    }
    const QRectF at = geometryTwips(imgMenu);
    // The chosen handler may close the window, after which no member may be touched.
    QPointer<frmNoteStack> self(this);
    showPopup(mnuPopup2, mapToGlobal(QPoint(pf::Twips::toPx(at.left()),
                                            pf::Twips::toPx(at.top() + MenuOffsetY))));
    if (!self)
        return;
    // Looked up again by its object, because the handler may have moved or deleted the Jotling and
    // the old index could now belong to another one or to none.
    if (const int i = indexOfNote(p); i >= 0)
        MenuShown[i] = true;
}

// ---------------------------------------------------------------------------
// Menu items: each runs a toolbar handler or another member

void frmNoteStack::mnuDesktop0_Click()
{
    imgToDesktop_Click();
}
void frmNoteStack::mnuDesktop1_Click()
{
    mnuDesktop0_Click();
}
void frmNoteStack::mnuPrint1_Click()
{
    mnuPrint0_Click();
}
void frmNoteStack::mnuPassword_Click()
{
    // The toolbar handlers expect a mouse button, so the menu items pass a left press.
    imgPassword_MouseDown(Qt::LeftButton);
}
void frmNoteStack::mnuAlarm_Click()
{
    imgAlarm_MouseDown(Qt::LeftButton);
}
void frmNoteStack::mnuLocked_Click()
{
    // The mark still shows the state before the click: marked means locked now, so the click goes
    // the way of the password label; unmarked means the Jotling is to be locked.
    if (mnuLocked->isChecked())
        lblPassword_Click();
    else
        SetLocked(true, -1);
}
void frmNoteStack::mnuSettings_Click()
{
    imgSettings_MouseDown(Qt::LeftButton);
}
void frmNoteStack::mnuSend_Click()
{
    imgSend_MouseDown(Qt::LeftButton);
}
void frmNoteStack::mnuEmail_Click()
{
    imgEmail_MouseDown(Qt::LeftButton);
}
void frmNoteStack::mnuDelete_Click()
{
    imgDelete_Click();
}
void frmNoteStack::mnuHelp_Click()
{
    imgHelp_MouseDown(Qt::LeftButton);
}

// ---------------------------------------------------------------------------
// Editing the text

void frmNoteStack::imgDisplay_MouseDown(int index, int button)
{
    lblDisplay_MouseDown(index, button);
}

void frmNoteStack::lblDisplay_MouseDown(int index, int button)
{
    if (!holds(index))
        return;
    const NotePropsPtr p = NoteProps[index];
    // Any button but the left opens the text menu, also on a locked Jotling. Paste is greyed for a
    // read-only one, and mnuPaste_Click checks the same condition again.
    if (button != Qt::LeftButton) {
        mnuPaste->setEnabled(!(p->PwdOn == vbTrue && p->PwdReadonlyOn == vbTrue));
        showPopup(mnuPopup, QCursor::pos());
        return;
    }
    if (NoteLocked[index])
        return;
    // A read-only Jotling asks for its password on each attempt to edit; a correct answer is not
    // remembered here.
    if (p->PwdOn == vbTrue && p->PwdReadonlyOn == vbTrue) {
        QPointer<frmNoteStack> self(this);
        const bool ok = AskNotePassword(QStringLiteral("This Jotling is Read-only."), p);
        if (!self)
            return;
        if (!ok) {
            // The failure is reported only while the Jotling is still in the stack.
            if (indexOfNote(p) >= 0)
                pf::MsgBox::show(QStringLiteral("Editing failed."), pf::MsgBox::OKOnly,
                                 QStringLiteral("Editing failed"));
            return;
        }
        // The index may have changed while the prompt was open: if an earlier Jotling left, number
        // 3 is now 2. The object finds the right one.
        index = indexOfNote(p);
        // Only the Jotling on show can open its box.
        if (index < 0 || index != selectedIndex() || NoteLocked[index])
            return;
    }
    EnterEditMode(index);
}

void frmNoteStack::txtText_GotFocus(int index)
{
    // A hidden box can get the focus back when a menu closes; that is no edit.
    if (StackEmpty || index != selectedIndex() || !holds(index) || !txtText[index]->isVisible())
        return;
    lblEdit->setText(QStringLiteral("Editing ..."));
    // From here on commitText takes the box's text as the newer one and writes it over Data.
    NoteEditing[index] = true;
}

// Also runs when code hides a box that has the focus, so a commit can start from within another
// method's hide() call.
void frmNoteStack::txtText_LostFocus(int index)
{
    commitText(index);
}

void frmNoteStack::lblEdit_Click()
{
    ClearMenuShown();
}

void frmNoteStack::lblTitle_MouseDown(int)
{
    ClearMenuShown();
    const int i = selectedIndex();
    if (!holds(i))
        return;
    // In an active window, hiding the box takes its focus and thereby commits. The check below
    // commits only if that did not happen.
    fraText[i]->hide();
    txtText[i]->hide();
    if (holds(i) && NoteEditing[i])
        commitText(i);
}

void frmNoteStack::EnterEditMode(int index)
{
    if (!holds(index) || NoteLocked[index])
        return;
    // Filled before NoteEditing is set, so a stale box can never be taken for an edit.
    txtText[index]->setPlainText(NoteProps[index]->Data);
    fraDisplay[index]->hide();
    fraText[index]->show();
    lblDisplay[index]->hide();
    imgDisplay[index]->hide();
    txtText[index]->show();
    lblEdit->setText(QStringLiteral("Editing ..."));
    // Set here as well as in txtText_GotFocus, because the focus event doesn't arrive while the
    // window is inactive.
    NoteEditing[index] = true;
    txtText[index]->setFocus();
    txtText[index]->moveCursor(QTextCursor::End);
}

// Ends an edit: stores the box's text if it was open, brings the label up to date and swaps the
// box for the display. On a closed box it only refreshes both from Data, so calling it twice does
// no harm to the text.
void frmNoteStack::commitText(int index)
{
    if (!holds(index))
        return;
    const NotePropsPtr p = NoteProps[index];
    // Only an open box holds newer text than the Jotling; a closed one may be
    // stale (a paste or a dialog changed the text since it was filled).
    if (NoteEditing[index])
        p->Data = editorToData(editorText(txtText[index]), p->Data);
    else
        txtText[index]->setPlainText(p->Data);
    // Cleared before the focus is given up and the box hidden, since both can call this method
    // again through txtText_LostFocus. The inner call then finds a closed box and merely refills
    // it from the Data just stored.
    NoteEditing[index] = false;
    lblDisplay[index]->setText(p->Data);
    // An inactive window keeps the focus on a hidden box and hands it back later.
    txtText[index]->clearFocus();
    txtText[index]->hide();
    fraText[index]->hide();
    // Another tab may be shown by now: only the selected one's display returns.
    if (index == selectedIndex() && !NoteLocked[index]) {
        // A locked Jotling's display stays hidden, so a commit can't reveal its text.
        fraDisplay[index]->show();
        lblDisplay[index]->show();
        imgDisplay[index]->show();
    }
    // Replaces "Editing ..." in the status line.
    lblEdit->setText(p->DateCreated);
    p->SaveTag = 1;
}

void frmNoteStack::commitOpenEdits()
{
    // Goes through every Jotling, not just the selected one, because an edit can still be open on
    // a tab that is no longer shown.
    for (int i = 0; i < NoteCount && i < NoteEditing.size(); ++i)
        if (NoteEditing[i])
            commitText(i);
}

void frmNoteStack::TextLostFocus()
{
    // The empty stack's placeholder is no Jotling: nothing to commit.
    if (StackEmpty)
        return;
    // The selected index may be out of range; commitText checks that itself, and MenuShown is
    // guarded separately below.
    const int i = selectedIndex();
    commitText(i);
    if (i >= 0 && i < MenuShown.size())
        MenuShown[i] = false;
}

void frmNoteStack::ClearMenuShown()
{
    const int i = selectedIndex();
    if (i >= 0 && i < MenuShown.size())
        MenuShown[i] = false;
}

// ---------------------------------------------------------------------------
// Editing the title

void frmNoteStack::mnuTitle_Click()
{
    if (StackEmpty)
        return;
    const int i = selectedIndex();
    const NotePropsPtr p = notePropsAt(i);
    if (!holds(i) || !p)
        return;
    // A read-only Jotling's title is protected like its text.
    if (p->PwdOn == vbTrue && p->PwdReadonlyOn == vbTrue) {
        QPointer<frmNoteStack> self(this);
        const bool ok = askTitledPassword(p);
        if (!self)
            return;
        // A correct password is not enough: if another tab was selected during the prompt, the
        // title box would open over the wrong Jotling.
        if (!ok || indexOfNote(p) != selectedIndex()) {
            // A box left open by a refused title stays as it was stored.
            if (m_titleProps) {
                // Dropped before the box is hidden, so the loss of focus finds no Jotling and
                // stores nothing.
                m_titleProps = nullptr;
                txtTitle->hide();
                lblTitle->show();
            }
            if (!ok)
                pf::MsgBox::show(QStringLiteral("Invalid password.  Access to note failed."),
                                 pf::MsgBox::OKOnly, QStringLiteral("Access failed"));
            return;
        }
    }
    // Must be set before the box is shown and focused: the focus handlers and the commit find
    // their Jotling through it, not through the selected tab.
    m_titleProps = p;
    // TempTitle stands in until the Jotling has a title of its own.
    txtTitle->setText(p->TitleBarTitle.isEmpty() ? p->TempTitle : p->TitleBarTitle);
    txtTitle->setCursorPosition(int(txtTitle->text().size()));
    lblTitle->hide();
    txtTitle->show();
    txtTitle->setFocus();
    // The focus arrives only in an active window; typing must replace the title anyway.
    txtTitle_GotFocus();
}

void frmNoteStack::txtTitle_GotFocus()
{
    const NotePropsPtr p = m_titleProps;
    if (!p)
        return;
    // Starts from the stored title each time, with everything selected so that typing replaces it.
    txtTitle->setText(p->TitleBarTitle.isEmpty() ? p->TempTitle : p->TitleBarTitle);
    txtTitle->selectAll();
}

bool frmNoteStack::txtTitle_KeyPress(int keyAscii)
{
    // 13 is the Enter key; any other key is left to the box.
    if (keyAscii != 13)
        return false;
    txtTitle->hide();
    // Hiding commits through the loss of focus when the window is active.
    if (m_titleProps)
        txtTitle_LostFocus();
    return true;
}

void frmNoteStack::txtTitle_LostFocus()
{
    const NotePropsPtr p = m_titleProps;
    // Does nothing when no title is open or when a commit is already running. The message box and
    // the hiding below can both take the focus and lead back here.
    if (!p || m_titleCommitting)
        return;
    // The title goes to the Jotling it was opened for, even if another tab has been selected
    // since.
    const int i = indexOfNote(p);
    if (StackEmpty || i < 0) {
        // Its Jotling left the stack while the box was open.
        m_titleProps = nullptr;
        txtTitle->hide();
        lblTitle->show();
        return;
    }
    QScopedValueRollback<bool> guard(m_titleCommitting, true);
    QString text = txtTitle->text();
    // A title of blanks alone is refused. In a visible window the user is told and the box opens
    // again; in a hidden one the old title is put back without a message.
    if (text.trimmed().isEmpty()) {
        if (isVisible()) {
            QPointer<frmNoteStack> self(this);
            pf::MsgBox::show(QStringLiteral("You cannot have a zero-length title."),
                             pf::MsgBox::OKOnly | pf::MsgBox::Critical, QStringLiteral("Error"));
            if (!self)
                return;
            if (indexOfNote(p) == selectedIndex()) {
                // Goes through the full opening, so a read-only Jotling asks for its password once
                // more.
                mnuTitle_Click();
            } else {
                m_titleProps = nullptr;
                txtTitle->hide();
                lblTitle->show();
            }
            return;
        }
        text = p->TitleBarTitle.isEmpty() ? p->TempTitle : p->TitleBarTitle;
        txtTitle->setText(text);
    }
    // Cleared before the box is hidden, so the loss of focus that follows has nothing left to
    // commit.
    m_titleProps = nullptr;
    // The title exists in three lengths: in full in the Jotling and the tooltip, fitted to the
    // label's width in the title bar, and shortened again to the tab's room as its caption.
    const QString fitted =
        ShortenString(text, float(geometryTwips(lblTitle).width()), txtTitle->font().family(),
                      float(txtTitle->font().pointSizeF()));
    const bool selected = i == selectedIndex();
    // The title bar belongs to the selected Jotling; for another one only its tab changes.
    if (selected)
        lblTitle->setText(fitted);
    p->TitleBarTitle = text;
    // Tab positions count from 1, so the Jotling of index 2 has the tab at position 3.
    tabNotes->setCaption(i + 1, fitTabCaption(fitted));
    txtTitle->hide();
    lblTitle->show();
    tabNotes->setToolTip(i + 1, text);
    p->SaveTag = 1;
}

// ---------------------------------------------------------------------------
// Printing and the clipboard

void frmNoteStack::mnuPrint0_Click()
{
    if (StackEmpty)
        return;
    const NotePropsPtr p = notePropsAt(selectedIndex());
    if (!p)
        return;
    pf::Printer& printer = pf::Printer::instance();
    const QString titleFont = lblTitle->font().family();
    // The title is printed two points larger than the text and the date two points smaller: a font
    // size of 10 gives 12, 10 and 8.
    const double size = p->FontSize;
    printer.CurrentX = kPrintMargin;
    printer.CurrentY = kPrintMargin;
    printer.FontName = titleFont;
    printer.FontSize = size + 2;
    printer.FontBold = true;
    printer.FontItalic = false;
    // Prints the title as the label shows it, which may be the shortened form.
    printer.Print(lblTitle->text());

    printer.CurrentX = kPrintMargin;
    printer.CurrentY += kPrintMargin;
    printer.FontName = p->FontName;
    printer.FontSize = size;
    printer.FontBold = p->FontBoldOn == vbTrue;
    printer.FontItalic = p->FontItalicOn == vbTrue;
    PrintNoteText(p);

    printer.CurrentX = kPrintMargin;
    printer.CurrentY += kPrintMargin;
    printer.FontName = titleFont;
    printer.FontSize = size - 2;
    printer.FontBold = true;
    printer.FontItalic = false;
    printer.Print(p->DateCreated);
    modForms::EndPrintedDocument();
}

void frmNoteStack::PrintNoteText(const NotePropsPtr& p)
{
    QFont f = lblTest->font();
    // An empty name or a size of 0 leaves lblTest's own value in place, as Qt accepts no point
    // size of 0 or less.
    if (!p->FontName.isEmpty())
        f.setFamily(p->FontName);
    if (p->FontSize > 0)
        f.setPointSizeF(p->FontSize);
    f.setBold(p->FontBoldOn == vbTrue);
    f.setItalic(p->FontItalicOn == vbTrue);
    lblTest->setFont(f);
    const QFontMetricsF metrics(f);
    auto widthOf = [&](const QString& line) {
        // Pixels become twips here, the unit of kPrintLineWidth.
        return metrics.horizontalAdvance(line) * pf::Twips::perPixel();
    };

    pf::Printer& printer = pf::Printer::instance();
    const QString& text = p->Data;
    qsizetype pos = 0;
    // Each round collects and prints one line. CR ends a line and LF is skipped: in "ab", CR, LF,
    // "cd" the first round stops at position 2, the next starts at 3, passes over the LF and
    // collects "cd". A text that ends in CR LF gives one empty line last, and an empty text prints
    // nothing.
    while (pos < text.size()) {
        QString line;
        for (; pos < text.size(); ++pos) {
            const QChar c = text.at(pos);
            if (c == QLatin1Char('\r'))
                break;
            if (c == QLatin1Char('\n'))
                continue;
            // The blank is added before the width is tested, so it stays at the end of the line it
            // breaks.
            line.append(c);
            // Break only at a blank or tab past the line width: long words stay whole.
            if ((c == QLatin1Char(' ') || c == QLatin1Char('\t')) &&
                widthOf(line) > kPrintLineWidth)
                break;
        }
        printer.CurrentX = kPrintMargin;
        printer.Print(line);
        ++pos; // past the character that ended the line
    }
    // ShortenString takes over lblTest's bold and italic; left on, they would make later captions
    // measure too wide and be cut too short.
    f.setBold(false);
    f.setItalic(false);
    lblTest->setFont(f);
}

void frmNoteStack::mnuCopy_Click()
{
    if (StackEmpty)
        return;
    const NotePropsPtr p = notePropsAt(selectedIndex());
    if (!p)
        return;
    pf::Clipboard::clear();
    // Copies the stored text; what is being typed in an open box gets there only with commitText.
    pf::Clipboard::setText(p->Data);
}

void frmNoteStack::mnuPaste_Click()
{
    if (StackEmpty)
        return;
    const int s = selectedIndex();
    const NotePropsPtr p = notePropsAt(s);
    if (!holds(s) || !p)
        return;
    // A read-only Jotling's text is changed only through its password.
    if (p->PwdOn == vbTrue && p->PwdReadonlyOn == vbTrue)
        return;
    const QString text = pf::Clipboard::textCrLf();
    // A clipboard without text would only wipe the Jotling.
    if (text.isEmpty())
        return;
    // The clipboard replaces the whole text; nothing is inserted at the cursor.
    p->Data = text;
    // The box must be refilled too: if it is open, the next commit reads it and would otherwise
    // write the old text over the pasted one. As the box then equals Data apart from line ends,
    // editorToData keeps the CR LF text as it is.
    txtText[s]->setPlainText(p->Data);
    lblDisplay[s]->setText(p->Data);
    p->SaveTag = 1;
}
