#pragma once
// What the e-mail and the send windows share: the To box, an editable combo
// box whose first item opens the book editor and whose other items are the
// recent list; the status line, Send, a Cancel that waits for a running
// conversation, and the progress frame with its Stop, which show what the
// conversation reports. `isSend` picks the send window's recent list and book,
// else the e-mail ones. The window makes the box and the rest where they come
// in its focus order.
#include "platformgui/Form.h"

#include <QString>

class Conversation;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

class RecipientWindow : public pf::Form
{
    Q_OBJECT
public:
    QLabel* lblTo = nullptr;
    QComboBox* comTo = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblProgress = nullptr;
    QPushButton* cmdSend = nullptr;
    QPushButton* CancelButton = nullptr;
    QGroupBox* fraProgress = nullptr;
    QProgressBar* proProgress = nullptr;
    QPushButton* cmdStop = nullptr;

    // Handlers, public so tests can press the buttons.
    // Index 0, the book item, runs the book editor and takes the alias picked.
    void comTo_Click(int index);
    // The alias picked in the book becomes the edit text, once.
    void comTo_GotFocus();
    // Hides the window unless a conversation is running.
    void CancelButton_Click();
    // Ends the conversation under way.
    void cmdStop_Click();

    // The items of the To box: the book item and the recent list.
    int ComboCount = 0;
    // The room between the buttons and the progress frame, in twips.
    int ProgressGap = 0;

protected:
    // The progress frame's design height.
    static constexpr double ProgressFrameHeight = 1212;

    RecipientWindow(const QString& formName, bool isSend);

    void makeToBox();
    // The status line, Send, Cancel and the progress frame with its bar and
    // Stop, placed in the frame; the window places the rest.
    void makeSendControls();
    // The conversation's status goes to the status line, its progress to the
    // bar; Stop and Cancel ask it.
    void showConversation(Conversation* conversation);
    // Scales the window to the screen, then takes the hidden frame's room off.
    void scaleWithFrameHidden();
    // The height the progress frame adds, in pixels.
    int frameDelta() const;
    // The book item, then the saved recent list; the edit text starts empty.
    void fillToBox();
    // Moves `text` to the head of the recent list; when that changes the list
    // it is saved and the items are rebuilt, the edit text kept.
    void AddToRecentList(const QString& text);
    // A To text that the recent list cannot keep (see modTextFile::unstorable)
    // is refused with a message under `title`, before anything is saved: true then.
    bool refuseUnstorable(const QString& text, const QString& title);

    bool eventFilter(QObject* watched, QEvent* event) override;

    QString ToText;
    bool BookSelected = false;
    QString BookAlias;
    // False once the book editor may have changed the book: read it again.
    bool BookLoaded = false;

private:
    // Whether the conversation's timers run, so that Cancel must wait.
    bool conversationRuns() const;

    bool mIsSend;
    Conversation* mConversation = nullptr;
};
