/*
 * Builds and runs the controls that a derived sending window places and completes. The derived
 * window calls the make functions, then hands over its Conversation, whose callbacks drive the
 * status line and the bar. The recent list lives in the combo's own items from index 1 on and is
 * read back from there when it changes. An alias picked in the book waits in BookAlias and
 * BookSelected until the To box gets the focus.
 */
#include "netgui/RecipientWindow.h"

#include "core/modGlobals.h"
#include "core/modTextFile.h"
#include "mainwindow/modDialogs.h"
#include "netgui/frmBook.h"
#include "network/Conversation.h"
#include "network/modFileIOBooks.h"
#include "notewindow/modForms.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "platformgui/Modal.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>

RecipientWindow::RecipientWindow(const QString& formName, bool isSend)
    : pf::Form(formName, nullptr,
               Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint),
      mIsSend(isSend)
{
    modDialogs::useDesignFont(this);
}

// Focus is watched on the combo and on its line edit. Should one focus change reach both, the
// second call finds BookSelected already cleared and does nothing.
void RecipientWindow::makeToBox()
{
    lblTo = modForms::MakePlainLabel(this, "lblTo", QStringLiteral("To:"));
    comTo = new QComboBox(this);
    comTo->setObjectName(QStringLiteral("comTo"));
    comTo->setEditable(true);
    comTo->setInsertPolicy(QComboBox::NoInsert);
    // What is typed is sent as typed: no completion from the recent list.
    comTo->setCompleter(nullptr);
    comTo->installEventFilter(this);
    if (comTo->lineEdit())
        comTo->lineEdit()->installEventFilter(this);
    // Qt emits activated for a choice by the user only, so the setCurrentIndex calls in this class
    // do not start comTo_Click again.
    connect(comTo, &QComboBox::activated, this, [this](int i) { comTo_Click(i); });
}

// cmdSend gets no handler here; connecting it is left to the derived window.
void RecipientWindow::makeSendControls()
{
    lblStatus = modForms::MakePlainLabel(this, "lblStatus", QStringLiteral("Status:"));
    lblProgress = modForms::MakePlainLabel(this, "lblProgress", QStringLiteral("Sending ..."));
    cmdSend = new QPushButton(QStringLiteral("Send"), this);
    cmdSend->setObjectName(QStringLiteral("cmdSend"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    fraProgress = new QGroupBox(QStringLiteral("Note Transmission Progress "), this);
    fraProgress->setObjectName(QStringLiteral("fraProgress"));
    proProgress = new QProgressBar(fraProgress);
    proProgress->setObjectName(QStringLiteral("proProgress"));
    proProgress->setTextVisible(false);
    cmdStop = new QPushButton(QStringLiteral("Stop"), fraProgress);
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    // These places are relative to fraProgress, the parent of both controls.
    modForms::SetDesign(proProgress, 120, 350, 3012, 168);
    modForms::SetDesign(cmdStop, 960, 700, 1215, 372);
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
}

// Must run before Cancel or Stop can be pressed, since both use mConversation without a null
// check. The callbacks hold this window's pointer, so the conversation must not call them after
// the window is gone.
void RecipientWindow::showConversation(Conversation* conversation)
{
    mConversation = conversation;
    conversation->onStatus = [this](const QString& t) { lblProgress->setText(t); };
    // A maximum of 0 or less gives the range 0 to 0, which Qt draws as a busy bar.
    conversation->onProgressMaximum = [this](int m) { proProgress->setRange(0, qMax(0, m)); };
    conversation->onProgressValue = [this](int v) {
        proProgress->setValue(v);
        // Draws the bar at once instead of waiting for the event loop.
        proProgress->repaint();
    };
}

void RecipientWindow::scaleWithFrameHidden()
{
    // The gap is stored already scaled, so frameDelta adds it as it is. At a scale of 1.25, 312.5
    // rounds to the even 312, and the frame takes 1212 * 1.25 + 312 = 1827 twips.
    ProgressGap = int(std::nearbyint(250 * gScaleFactor));
    modForms::ScaleForm(this);
    lblProgress->clear();
    fraProgress->hide();
    // Comes after ScaleForm because frameDelta is a scaled height and must come off the scaled
    // window.
    resize(width(), height() - frameDelta());
}

int RecipientWindow::frameDelta() const
{
    return pf::Twips::toPx(ProgressFrameHeight * gScaleFactor + ProgressGap);
}

void RecipientWindow::fillToBox()
{
    comTo->addItem(mIsSend ? QStringLiteral("* View send book *")
                           : QStringLiteral("* View address book *"));
    for (const QString& entry : modFileIO::LoadRecentList(mIsSend))
        comTo->addItem(entry);
    // The first item added to an empty combo becomes current and shows its caption as edit text,
    // so both are cleared.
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
    // Each removal moves the rest down, so index 1 is removed until the book item alone is left.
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
    // A recent entry needs no work here: the combo puts its text into the edit field itself.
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
    // Unloading comes after GetBookResult, which reads the form's fields and also writes the book.
    frmBook::unloadInstance();
    BookLoaded = false;
    // Choosing the book item left its caption in the edit field, where it would pass for a
    // recipient.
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

bool RecipientWindow::conversationRuns() const
{
    return mConversation->SendTimerOn || mConversation->WaitTimerOn;
}

void RecipientWindow::CancelButton_Click()
{
    // While a timer runs the click does nothing; the conversation has to end first, for example
    // through Stop.
    if (conversationRuns())
        return;
    hide();
}

void RecipientWindow::cmdStop_Click()
{
    mConversation->Stop();
}

bool RecipientWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The test of comTo covers events that arrive before makeToBox has run.
    if ((watched == comTo || (comTo && watched == comTo->lineEdit())) &&
        event->type() == QEvent::FocusIn)
        comTo_GotFocus();
    return pf::Form::eventFilter(watched, event);
}
