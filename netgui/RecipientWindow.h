#pragma once
// What the e-mail and the send windows share: the To box, an editable combo
// box whose first item opens the book editor and whose other items are the
// recent list, and a Cancel that waits for a running conversation. `isSend`
// picks the send window's recent list and book, else the e-mail ones. The
// window makes the box and Cancel where they come in its focus order.
#include "platformgui/Form.h"

#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

class RecipientWindow : public pf::Form
{
    Q_OBJECT
public:
    QLabel* lblTo = nullptr;
    QComboBox* comTo = nullptr;
    QPushButton* CancelButton = nullptr;

    // Handlers, public so tests can press the buttons.
    // Index 0, the book item, runs the book editor and takes the alias picked.
    void comTo_Click(int index);
    // The alias picked in the book becomes the edit text, once.
    void comTo_GotFocus();
    // Hides the window unless a conversation is running.
    void CancelButton_Click();

    // The items of the To box: the book item and the recent list.
    int ComboCount = 0;

protected:
    RecipientWindow(const QString& formName, bool isSend);

    void makeToBox();
    void makeCancelButton();
    // The book item, then the saved recent list; the edit text starts empty.
    void fillToBox();
    // Moves `text` to the head of the recent list; when that changes the list
    // it is saved and the items are rebuilt, the edit text kept.
    void AddToRecentList(const QString& text);
    // A To text that the recent list cannot keep (see modTextFile::unstorable)
    // is refused with a message under `title`, before anything is saved: true then.
    bool refuseUnstorable(const QString& text, const QString& title);
    // Whether the conversation's timers run, so that Cancel must wait.
    virtual bool conversationRuns() const = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

    QString ToText;
    bool BookSelected = false;
    QString BookAlias;
    // False once the book editor may have changed the book: read it again.
    bool BookLoaded = false;

private:
    bool mIsSend;
};
