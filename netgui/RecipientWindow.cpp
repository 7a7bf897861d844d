#include "netgui/RecipientWindow.h"

#include "core/modTextFile.h"
#include "netgui/frmBook.h"
#include "network/modFileIOBooks.h"
#include "platform/MsgBox.h"
#include "platformgui/Modal.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

RecipientWindow::RecipientWindow(const QString& formName, bool isSend)
    : pf::Form(formName, nullptr,
               Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint),
      mIsSend(isSend)
{
}

void RecipientWindow::makeToBox()
{
    lblTo = new QLabel(QStringLiteral("To:"), this);
    lblTo->setObjectName(QStringLiteral("lblTo"));
    lblTo->setTextFormat(Qt::PlainText);
    comTo = new QComboBox(this);
    comTo->setObjectName(QStringLiteral("comTo"));
    comTo->setEditable(true);
    comTo->setInsertPolicy(QComboBox::NoInsert);
    // What is typed is sent as typed: no completion from the recent list.
    comTo->setCompleter(nullptr);
    comTo->installEventFilter(this);
    if (comTo->lineEdit())
        comTo->lineEdit()->installEventFilter(this);
    connect(comTo, &QComboBox::activated, this, [this](int i) { comTo_Click(i); });
}

void RecipientWindow::makeCancelButton()
{
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

void RecipientWindow::fillToBox()
{
    comTo->addItem(mIsSend ? QStringLiteral("* View send book *")
                           : QStringLiteral("* View address book *"));
    for (const QString& entry : modFileIO::LoadRecentList(mIsSend))
        comTo->addItem(entry);
    comTo->setCurrentIndex(-1);
    comTo->setEditText(QString());
    ComboCount = comTo->count();
}

void RecipientWindow::AddToRecentList(const QString& text)
{
    QStringList recent;
    for (int i = 1; i < comTo->count(); ++i)
        recent.append(comTo->itemText(i));
    if (!modFileIO::AddToRecentList(recent, text))
        return;
    modFileIO::SaveRecentList(mIsSend, recent);
    const QString edit = comTo->currentText();
    while (comTo->count() > 1)
        comTo->removeItem(1);
    for (const QString& r : recent)
        comTo->addItem(r);
    comTo->setCurrentIndex(-1);
    comTo->setEditText(edit);
    ComboCount = comTo->count();
}

bool RecipientWindow::refuseUnstorable(const QString& text, const QString& title)
{
    const QString c = modTextFile::unstorable(text);
    if (c.isEmpty())
        return false;
    pf::MsgBox::show(QStringLiteral("The To box holds a character that cannot be saved: \"") + c +
                         QStringLiteral("\"\nPlease use only Western European letters and signs. "),
                     pf::MsgBox::Critical, title);
    return true;
}

void RecipientWindow::comTo_Click(int index)
{
    if (index != 0)
        return;
    frmBook* book = frmBook::instance();
    book->setWindowTitle(mIsSend ? QStringLiteral("Send Book - Razozodi")
                                 : QStringLiteral("Address Book - Razozodi"));
    book->Initialize(!mIsSend);
    pf::Modal::show(book);
    QString entryText;
    BookAlias.clear();
    BookSelected = false;
    if (frmBook* b = frmBook::ifLoaded())
        b->GetBookResult(BookAlias, entryText, BookSelected);
    frmBook::unloadInstance();
    BookLoaded = false;
    comTo->setCurrentIndex(-1);
    comTo->setEditText(QString());
}

void RecipientWindow::comTo_GotFocus()
{
    if (BookSelected) {
        comTo->setEditText(BookAlias);
        if (comTo->lineEdit())
            comTo->lineEdit()->setCursorPosition(int(BookAlias.size()));
    }
    BookSelected = false;
}

void RecipientWindow::CancelButton_Click()
{
    if (conversationRuns())
        return;
    hide();
}

bool RecipientWindow::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == comTo || (comTo && watched == comTo->lineEdit())) &&
        event->type() == QEvent::FocusIn)
        comTo_GotFocus();
    return pf::Form::eventFilter(watched, event);
}
