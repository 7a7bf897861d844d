/*
 * Fills and rebuilds a To box and carries an alias from the book editor into it, for windows that
 * keep their own state and pass it in by reference. pickFromBook leaves the alias and the selected
 * flag with the caller, and showPicked uses them up when the box next gets the focus.
 */
#include "netgui/RecipientBox.h"

#include "core/modTextFile.h"
#include "netgui/frmBook.h"
#include "network/modFileIOBooks.h"
#include "platform/MsgBox.h"
#include "platformgui/Modal.h"

#include <QComboBox>
#include <QLineEdit>

namespace recipientBox
{

int fill(QComboBox* box, const QString& viewBookText, bool isSend)
{
    box->addItem(viewBookText);
    int count = 1;
    for (const QString& entry : modFileIO::LoadRecentList(isSend)) {
        box->addItem(entry);
        ++count;
    }
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    return count;
}

bool addToRecent(QComboBox* box, bool isSend, const QString& text)
{
    // Item 0 is the book item and never belongs to the saved list, so reading starts at 1.
    QStringList recent;
    for (int i = 1; i < box->count(); ++i)
        recent.append(box->itemText(i));
    if (!modFileIO::AddToRecentList(recent, text))
        return false;
    modFileIO::SaveRecentList(isSend, recent);
    // Removing items can change the edit text, so it is taken first and put back once the list is
    // rebuilt.
    const QString edit = box->currentText();
    while (box->count() > 1)
        box->removeItem(1);
    for (const QString& r : recent)
        box->addItem(r);
    box->setCurrentIndex(-1);
    box->setEditText(edit);
    return true;
}

void pickFromBook(QComboBox* box, bool isSend, const QString& title, QString& alias, bool& selected,
                  bool& bookLoaded)
{
    frmBook* book = frmBook::instance();
    book->setWindowTitle(title);
    book->Initialize(!isSend);
    pf::Modal::show(book);
    QString entryText;
    alias.clear();
    selected = false;
    // The result lives in the form, so it must be read before unloadInstance. If the form is
    // already gone, selected stays false.
    if (frmBook* b = frmBook::ifLoaded())
        b->GetBookResult(alias, entryText, selected);
    frmBook::unloadInstance();
    bookLoaded = false;
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

bool refuseUnstorable(const QString& text, const QString& title)
{
    const QString c = modTextFile::unstorable(text);
    if (c.isEmpty())
        return false;
    pf::MsgBox::show(QStringLiteral("The To box holds a character that cannot be saved: \"") + c +
                         QStringLiteral("\"\nPlease use only Western European letters and signs. "),
                     pf::MsgBox::Critical, title);
    return true;
}

void showPicked(QComboBox* box, const QString& alias, bool& selected)
{
    if (selected) {
        box->setEditText(alias);
        if (box->lineEdit())
            box->lineEdit()->setCursorPosition(int(alias.size()));
    }
    // Cleared so that a later focus does not overwrite what was typed since.
    selected = false;
}

} // namespace recipientBox
