/*
 * Answers message box requests with a real Qt box: installWidgetHandler() registers showWidget(),
 * which builds the box, waits in exec() and returns the result code of the button pressed. Buttons
 * come from a table picked by the requested style, and the same table turns the pressed button
 * back into its code. Box and the Modal helpers around exec() bring the focus back to the owner.
 */
#include "platformgui/MsgBoxGui.h"

#include "platform/MsgBox.h"
#include "platformgui/Modal.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace pf::MsgBox
{

namespace
{
// Activates its owner before it goes (see Modal::handBack).
class Box : public QMessageBox
{
public:
    void setVisible(bool visible) override
    {
        // Must come before the base call: handBack does nothing for a window that is already
        // hidden.
        if (!visible)
            Modal::handBack(this);
        QMessageBox::setVisible(visible);
    }
};

int showWidget(const Shown& box)
{
    Box mb;
    mb.setWindowTitle(box.title);
    // Prompts can hold a Jotling's title: never read them as markup.
    mb.setTextFormat(Qt::PlainText);
    mb.setText(box.prompt);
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
        QMessageBox::ButtonRole role;
    };
    const auto accept = QMessageBox::AcceptRole;
    // made, filled below, keeps the same order, so one index serves both lists.
    QList<B> buttons;
    switch (box.buttons()) {
    case OKCancel:
        buttons = {{"OK", OK, accept}, {"Cancel", Cancel, QMessageBox::RejectRole}};
        break;
    case AbortRetryIgnore:
        // No way out but a button, as on the system this program comes from.
        buttons = {
            {"&Abort", Abort, accept}, {"&Retry", Retry, accept}, {"&Ignore", Ignore, accept}};
        break;
    case YesNoCancel:
        buttons = {{"&Yes", Yes, QMessageBox::YesRole},
                   {"&No", No, QMessageBox::NoRole},
                   {"Cancel", Cancel, QMessageBox::RejectRole}};
        break;
    case YesNo:
        buttons = {{"&Yes", Yes, QMessageBox::YesRole}, {"&No", No, QMessageBox::NoRole}};
        break;
    case RetryCancel:
        buttons = {{"&Retry", Retry, accept}, {"Cancel", Cancel, QMessageBox::RejectRole}};
        break;
    default:
        buttons = {{"OK", OK, accept}};
    }
    // An index into the row. One past its end, such as 2 for a Yes/No box, sets no default and
    // leaves that to Qt.
    const int def = (box.style & DefaultButton3) ? 2 : (box.style & DefaultButton2) ? 1 : 0;
    QList<QPushButton*> made;
    for (const auto& b : buttons)
        made.append(mb.addButton(QString::fromLatin1(b.text), b.role));
    if (def < made.size())
        mb.setDefaultButton(made[def]);
    // Escape and the close box answer Cancel, else No, else the only button.
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i].result == Cancel || (buttons[i].result == No && !mb.escapeButton()) ||
            buttons.size() == 1)
            mb.setEscapeButton(made[i]);
    // Made before the box shows, while the owner can still be told. Locals go in reverse order:
    // the ownership ends first, then the keeper activates the owner, and the box is destroyed
    // last.
    const Modal::ActivationKeeper keeper;
    const Modal::Owned owned(&mb, keeper.window());
    mb.exec();
    // -1 when the box closed without a button of the table; the escape button then answers.
    const int i = int(made.indexOf(qobject_cast<QPushButton*>(mb.clickedButton())));
    if (i >= 0)
        return buttons[i].result;
    if (QAbstractButton* esc = mb.escapeButton())
        return buttons[made.indexOf(qobject_cast<QPushButton*>(esc))].result;
    // Abort/Retry/Ignore sets no escape button, so a box closed by other means answers Abort.
    return buttons.front().result;
}
} // namespace

void installWidgetHandler()
{
    setHandler(showWidget);
}

} // namespace pf::MsgBox
