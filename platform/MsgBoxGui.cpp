/*
 * Draws the boxes with QMessageBox once installWidgetHandler() has made showWidget() the current
 * handler. The style value is taken apart into icon, button set and default button, and the click
 * is turned back into a Result.
 */
#include "platform/MsgBoxGui.h"

#include "platform/MsgBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace pf::MsgBox {

namespace {
int showWidget(const Shown& box)
{
    QMessageBox mb;
    mb.setWindowTitle(box.title);
    // Prompts can hold a Jotling's title: never read them as markup.
    mb.setTextFormat(Qt::PlainText);
    mb.setText(box.prompt);
    // Compared as a whole value, not bit by bit: Exclamation, 48, is Critical and Question
    // together. A style of 308 splits into 48, Yes/No (4) and DefaultButton2 (256).
    switch (box.icon()) {
    case Critical:
        mb.setIcon(QMessageBox::Critical);
        break;
    case Question:
        mb.setIcon(QMessageBox::Question);
        break;
    case Exclamation:
        mb.setIcon(QMessageBox::Warning);
        break;
    case Information:
        mb.setIcon(QMessageBox::Information);
        break;
    default:
        mb.setIcon(QMessageBox::NoIcon);
    }
    struct B {
        const char* text;
        int result;
    };
    QList<B> buttons;
    switch (box.buttons()) {
    case OKCancel:
        buttons = {{"OK", OK}, {"Cancel", Cancel}};
        break;
    case AbortRetryIgnore:
        buttons = {{"&Abort", Abort}, {"&Retry", Retry}, {"&Ignore", Ignore}};
        break;
    case YesNoCancel:
        buttons = {{"&Yes", Yes}, {"&No", No}, {"Cancel", Cancel}};
        break;
    case YesNo:
        buttons = {{"&Yes", Yes}, {"&No", No}};
        break;
    case RetryCancel:
        buttons = {{"&Retry", Retry}, {"Cancel", Cancel}};
        break;
    default:
        buttons = {{"OK", OK}};
    }
    const int def = (box.style & DefaultButton3) ? 2 : (box.style & DefaultButton2) ? 1 : 0;
    // Runs parallel to `buttons`: the position of the clicked button picks the result, so both
    // must keep the same order. The role plays no part in the answer.
    QList<QPushButton*> made;
    for (const auto& b : buttons)
        made.append(mb.addButton(QString::fromLatin1(b.text), QMessageBox::AcceptRole));
    // An OK-only box with DefaultButton2 asks for index 1 of one button; Qt's own choice of
    // default then stands.
    if (def < made.size())
        mb.setDefaultButton(made[def]);
    mb.exec();
    const int i = int(made.indexOf(qobject_cast<QPushButton*>(mb.clickedButton())));
    // Without a click the pointer is null and the index -1. A lone OK then still answers OK, and
    // Yes/No, having no Cancel, answers No.
    if (i < 0) // closed with Escape or the close box
        return buttons.size() == 1 ? buttons[0].result : (box.buttons() == YesNo ? No : Cancel);
    return buttons[i].result;
}
} // namespace

void installWidgetHandler() { setHandler(showWidget); }

} // namespace pf::MsgBox
