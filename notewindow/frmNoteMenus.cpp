// frmNote's two popup menus and their items, the clipboard and printing.
#include "notewindow/frmNote.h"

#include "notewindow/frmNotePrivate.h"
#include "notewindow/modForms.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "platformgui/Clipboard.h"
#include "platformgui/PopupMenu.h"
#include "platformgui/Printer.h"

#include <QAction>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QPointer>

using frmNotePrivate::saneFontSize;

namespace
{

// Printed lines break at a blank once they pass this width (twips, not scaled).
constexpr double kPrintLineWidth = 8600;
// Serves three purposes: the left edge of the printed text, the starting height on the page, and
// the gap put before the body and before the date.
constexpr double kPrintMargin = 720;

} // namespace

// ---------------------------------------------------------------- menus

void frmNote::ensureMenus()
{
    // mnuPopup doubles as the sign that both menus exist, because they are built together here.
    // The handlers that read a check mark call this function first, so the item pointers are set
    // even if no menu has been opened yet.
    if (mnuPopup)
        return;
    mnuPopup = new QMenu(QStringLiteral("Popup"), this);
    mnuNoteStack0 = mnuPopup->addAction(QStringLiteral("To NoteStack"));
    mnuPrint0 = mnuPopup->addAction(QStringLiteral("Print"));
    mnuPopup->addSeparator();
    mnuCopy = mnuPopup->addAction(QStringLiteral("Copy"));
    mnuPaste = mnuPopup->addAction(QStringLiteral("Paste"));

    mnuPopupIco = new QMenu(QStringLiteral("Popup2"), this);
    // To NoteStack and Print stand in both menus as separate actions with handlers of their own.
    // Disabling the pair here, as imgMenu_MouseUp does for a locked Jotling, leaves the pair in
    // the first menu untouched.
    mnuNoteStack1 = mnuPopupIco->addAction(QStringLiteral("To NoteStack"));
    mnuPrint1 = mnuPopupIco->addAction(QStringLiteral("Print"));
    mnuPopupIco->addSeparator();
    mnuTitle = mnuPopupIco->addAction(QStringLiteral("Title"));
    mnuPopupIco->addSeparator();
    mnuProps = mnuPopupIco->addMenu(QStringLiteral("Properties"));
    mnuPassword = mnuProps->addAction(QStringLiteral("Password"));
    mnuAlarm = mnuProps->addAction(QStringLiteral("Alarm"));
    mnuToolBarOn = mnuProps->addAction(QStringLiteral("Toolbar"));
    mnuScrolled = mnuProps->addAction(QStringLiteral("Scrolled"));
    mnuOnTop = mnuProps->addAction(QStringLiteral("On Top"));
    mnuLocked = mnuProps->addAction(QStringLiteral("Locked"));
    for (QAction* a : {mnuPassword, mnuAlarm, mnuToolBarOn, mnuScrolled, mnuOnTop, mnuLocked}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    mnuPopupIco->addSeparator();
    mnuActions = mnuPopupIco->addMenu(QStringLiteral("Actions"));
    mnuSettings = mnuActions->addAction(QStringLiteral("Settings"));
    mnuSend = mnuActions->addAction(QStringLiteral("Send"));
    mnuEmail = mnuActions->addAction(QStringLiteral("E-mail"));
    mnuPopupIco->addSeparator();
    mnuDelete = mnuPopupIco->addAction(QStringLiteral("Delete"));
    mnuHelp = mnuPopupIco->addAction(QStringLiteral("Help"));

    // A chosen item's handler runs after the menu has closed. A check item keeps
    // the mark it was shown with: the handlers read it as the state shown.
    auto on = [this](QAction* a, void (frmNote::*handler)()) {
        // Qt flips a check item before it emits triggered, so this connection flips it back at
        // once. With Alarm shown checked, a click gives triggered(false), the mark returns to
        // checked, and the queued mnuAlarm_Click then reads true. setChecked does not emit
        // triggered, so this cannot loop.
        if (a->isCheckable())
            connect(a, &QAction::triggered, a, [a](bool checked) { a->setChecked(!checked); });
        connect(a, &QAction::triggered, this, handler, Qt::QueuedConnection);
    };
    on(mnuNoteStack0, &frmNote::mnuNoteStack0_Click);
    on(mnuNoteStack1, &frmNote::mnuNoteStack1_Click);
    on(mnuPrint0, &frmNote::mnuPrint0_Click);
    on(mnuPrint1, &frmNote::mnuPrint1_Click);
    on(mnuCopy, &frmNote::mnuCopy_Click);
    on(mnuPaste, &frmNote::mnuPaste_Click);
    on(mnuTitle, &frmNote::mnuTitle_Click);
    on(mnuPassword, &frmNote::mnuPassword_Click);
    on(mnuAlarm, &frmNote::mnuAlarm_Click);
    on(mnuScrolled, &frmNote::mnuScrolled_Click);
    on(mnuToolBarOn, &frmNote::mnuToolBarOn_Click);
    on(mnuOnTop, &frmNote::mnuOnTop_Click);
    on(mnuLocked, &frmNote::mnuLocked_Click);
    on(mnuSettings, &frmNote::mnuSettings_Click);
    on(mnuSend, &frmNote::mnuSend_Click);
    on(mnuEmail, &frmNote::mnuEmail_Click);
    on(mnuDelete, &frmNote::mnuDelete_Click);
    on(mnuHelp, &frmNote::mnuHelp_Click);
}

void frmNote::imgMenu_MouseUp(int, int, float, float)
{
    StopFlashingIfOn();
    fraText->hide();
    // An edit in progress is ended through the text box's own lost-focus handler before the menu
    // appears. A locked Jotling skips this step.
    if (IsEditing == vbTrue && IsLocked != vbTrue)
        txtText_LostFocus();
    // The flag is set when the last menu closed without a choice. This click then merely clears
    // it, and the following click opens the menu again. The item handlers clear it too.
    if (MenuShown == vbTrue) {
        MenuShown = vbFalse;
        return;
    }
    if (!ThisNoteProps)
        return;
    const clsNoteProps& p = *ThisNoteProps;
    const bool locked = IsLocked == vbTrue;
    ensureMenus();
    for (QAction* a :
         {mnuTitle, mnuSettings, mnuSend, mnuNoteStack1, mnuHelp, mnuEmail, mnuDelete, mnuPrint1})
        a->setEnabled(!locked);
    // The marks are taken from the record at each opening, since a click on an item leaves its
    // mark as it was shown.
    if (!locked) {
        mnuPassword->setEnabled(true);
        mnuPassword->setChecked(p.PwdOn == vbTrue);
        mnuAlarm->setEnabled(true);
        mnuAlarm->setChecked(p.AlarmOn == vbTrue);
        mnuToolBarOn->setEnabled(true);
        mnuToolBarOn->setChecked(p.ToolBarOn == vbTrue);
        mnuOnTop->setEnabled(true);
        mnuOnTop->setChecked(p.OnTopOn == vbTrue);
        // Locking is offered only while a password is on.
        mnuLocked->setEnabled(p.PwdOn == vbTrue);
        if (p.PwdOn == vbTrue)
            mnuLocked->setChecked(false);
    } else {
        mnuPassword->setEnabled(false);
        mnuAlarm->setEnabled(false);
        mnuToolBarOn->setEnabled(false);
        mnuOnTop->setEnabled(p.OnTopOn == vbTrue);
        mnuLocked->setChecked(true);
    }
    mnuScrolled->setChecked(p.FrmScrolledOn == vbTrue);
    // The offsets are in twips and the menu needs pixels. On a locked Jotling the drop is counted
    // from the window's top edge, otherwise from the top of imgMenu.
    const int y = pf::Twips::toPx(locked ? MenuDropOffset : tw(imgMenu).Top + MenuDropOffset);
    // The window may be destroyed while the menu is open. The guarded pointer then turns null, and
    // no member may be touched after exec returns.
    QPointer<frmNote> self(this);
    QAction* chosen = pf::PopupMenu::exec(mnuPopupIco, mapToGlobal(QPoint(0, y)));
    if (self && !chosen)
        MenuShown = vbTrue;
}

void frmNote::imgMenu_MouseMove(int, int, float, float)
{
    imgMenu->setCursor(Qt::ArrowCursor);
}

// ---------------------------------------------------------------- menu items

void frmNote::mnuToolBarOn_Click()
{
    MenuShown = vbFalse;
    if (!ThisNoteProps)
        return;
    // The mark is the state shown; the switch goes to the other one.
    ensureMenus();
    ThisNoteProps->ToolBarOn = toVB(mnuToolBarOn->isChecked());
    ToggleToolBar();
}

void frmNote::mnuOnTop_Click()
{
    MenuShown = vbFalse;
    if (!ThisNoteProps)
        return;
    ensureMenus();
    // Unlike the toolbar item, this one stores the new state directly, because SetOnTop is handed
    // the final value. An item shown checked stores vbFalse.
    ThisNoteProps->OnTopOn = toVB(!mnuOnTop->isChecked());
    modForms::SetOnTop(ThisNoteProps->OnTopOn, this);
    ThisNoteProps->SaveTag = 1;
}

void frmNote::mnuCopy_Click()
{
    MenuShown = vbFalse;
    if (!ThisNoteProps)
        return;
    pf::Clipboard::clear();
    // The record's whole text is copied, not a selection.
    pf::Clipboard::setText(ThisNoteProps->Data);
}

void frmNote::mnuPaste_Click()
{
    MenuShown = vbFalse;
    // The item is disabled on a read-only Jotling; the handler refuses as well.
    if (!ThisNoteProps || isReadOnly())
        return;
    // An empty clipboard empties the Jotling.
    ThisNoteProps->Data = pf::Clipboard::textCrLf();
    ShowData(ThisNoteProps->Data);
    // A pasted text is kept by the next save even if nothing else marks the Jotling.
    ThisNoteProps->SaveTag = 1;
}

void frmNote::mnuPassword_Click()
{
    MenuShown = vbFalse;
    if (!ThisNoteProps)
        return;
    ensureMenus();
    // The record gets the state the menu showed, not the opposite one, before the click is passed
    // on to the handler of imgPassword. mnuAlarm_Click works the same way.
    ThisNoteProps->PwdOn = toVB(mnuPassword->isChecked());
    imgPassword_MouseDown(1, 0, 0, 0);
}

void frmNote::mnuAlarm_Click()
{
    MenuShown = vbFalse;
    if (!ThisNoteProps)
        return;
    ensureMenus();
    ThisNoteProps->AlarmOn = toVB(mnuAlarm->isChecked());
    imgAlarm_MouseDown(1, 0, 0, 0);
}

void frmNote::mnuLocked_Click()
{
    MenuShown = vbFalse;
    ensureMenus();
    // An unmarked item means the Jotling was shown unlocked, so the lock panel comes up. A marked
    // one takes the same path as a click on lblPassword.
    if (!mnuLocked->isChecked())
        ShowLockedPanel(true);
    else
        lblPassword_Click();
}

void frmNote::mnuSettings_Click()
{
    MenuShown = vbFalse;
    imgSettings_MouseDown(1, 0, 0, 0);
}

void frmNote::mnuSend_Click()
{
    MenuShown = vbFalse;
    imgSend_MouseDown(1, 0, 0, 0);
}

void frmNote::mnuEmail_Click()
{
    MenuShown = vbFalse;
    imgEmail_MouseDown(1, 0, 0, 0);
}

void frmNote::mnuHelp_Click()
{
    MenuShown = vbFalse;
    imgHelp_MouseDown(1, 0, 0, 0);
}

void frmNote::mnuDelete_Click()
{
    MenuShown = vbFalse;
    // Delete shares its handler with imgMinimize, so a change there alters this item as well.
    imgMinimize_Click();
}

// ---------------------------------------------------------------- printing

void frmNote::mnuPrint0_Click()
{
    MenuShown = vbFalse;
    if (!ThisNoteProps)
        return;
    const clsNoteProps& p = *ThisNoteProps;
    // The printer is one shared object that keeps its position and font between calls. Each block
    // therefore sets its font before printing, and SpliceStringToPrint relies on the body font set
    // here.
    pf::Printer& printer = pf::Printer::instance();
    const QString titleFont = lblTitle->font().family();
    printer.CurrentX = kPrintMargin;
    printer.CurrentY = kPrintMargin;
    printer.FontBold = true;
    printer.FontItalic = false;
    printer.FontName = titleFont;
    // The title is two points larger than the body and the date two smaller: a body of 10 gives
    // 12, 10 and 8.
    printer.FontSize = p.FontSize + 2;
    printer.Print(lblTitle->text());
    printer.CurrentX = kPrintMargin;
    printer.CurrentY += kPrintMargin;
    printer.FontBold = p.FontBoldOn == vbTrue;
    printer.FontItalic = p.FontItalicOn == vbTrue;
    printer.FontName = p.FontName;
    printer.FontSize = p.FontSize;
    SpliceStringToPrint();
    printer.CurrentX = kPrintMargin;
    printer.CurrentY += kPrintMargin;
    printer.FontBold = true;
    printer.FontItalic = false;
    printer.FontName = titleFont;
    printer.FontSize = p.FontSize - 2;
    printer.Print(p.DateCreated);
    modForms::EndPrintedDocument();
}

void frmNote::SpliceStringToPrint()
{
    if (!ThisNoteProps)
        return;
    const clsNoteProps& p = *ThisNoteProps;
    pf::Printer& printer = pf::Printer::instance();
    // The label used for measuring gets the body's font before any line is measured. Its size goes
    // through saneFontSize because a damaged record may hold one Qt cannot use.
    QFont f = lblTest->font();
    f.setFamily(p.FontName);
    f.setPointSizeF(saneFontSize(p.FontSize));
    f.setBold(p.FontBoldOn == vbTrue);
    f.setItalic(p.FontItalicOn == vbTrue);
    lblTest->setFont(f);

    const QString& data = p.Data;
    const qsizetype n = data.size();
    qsizetype i = 0;
    // Each pass prints one line. For "ab\r\ncd" the first pass stops at \r and prints "ab", the
    // second skips \n and prints "cd". Text ending in \r\n gives a last empty line, and empty text
    // prints nothing.
    while (i < n) {
        QString line;
        while (i < n) {
            const QChar c = data.at(i++);
            if (c == QLatin1Char('\r'))
                break;
            if (c == QLatin1Char('\n'))
                continue;
            // The character is added before the width test, so the blank stays on the line it
            // ends. If a line measures 8500 at one blank and 8700 at the next, it breaks after the
            // second. A long word without blanks is not split.
            line += c;
            // Only a blank can end a long line, so only then is it measured.
            if ((c == QLatin1Char(' ') || c == QLatin1Char('\t')) &&
                measureTw(line) > kPrintLineWidth)
                break;
        }
        printer.CurrentX = kPrintMargin;
        printer.Print(line);
    }

    // Bold and italic are taken off the label again, while the family and size stay as set.
    f.setBold(false);
    f.setItalic(false);
    lblTest->setFont(f);
}
