#pragma once
// The client side of the note-send conversation with one host: greeting, the
// length and its echo, the rest, "300". The whole send runs under a 50 s send
// timer and every wait for a reply under its own 50 s reply timer. Window-free:
// the window shows what the callbacks report.
#include "core/clsNoteProps.h"
#include "network/Conversation.h"

#include <QByteArray>
#include <QString>

class SendConversation : public Conversation
{
    Q_OBJECT
public:
    explicit SendConversation(QObject* parent = nullptr);

    static constexpr int SendTimerMs = 50000;
    static constexpr int WaitTimerMs = 50000;

    // Sends the Jotling to one host; returns when that send has ended, however.
    // True when the listener answered "300".
    bool SendNote(const clsNoteProps& props, const QString& host, qint32 port);
    void WaitFor(const QString& code);

    void Stop() override;
    void KillWaitForTimerSend();
    void KillTimerSend();
    // For the timer callbacks: stop, then say why.
    void KillWaitForTimerSendX();
    void KillTimerSendX();

    // The sender's host text for the message: this machine's address, and its
    // name when it has one.
    static QString LocalHostText();
    // Tests: the host text to send instead (empty: the real one).
    static void setHostTextOverride(const QString& text);
    // Tests: connections to port `from` go to port `to` instead, so the default
    // port can be tested while another program holds it (0, 0 ends it).
    static void redirectPortForTests(quint16 from, quint16 to);

protected:
    void sendTimedOut() override { KillTimerSendX(); }
    void waitTimedOut() override { KillWaitForTimerSendX(); }
    void socketFailed(const QString& description) override;

private:
    // Ends a wait that no reply can end any more: false when the listener hung up.
    bool stillOpen();
    void sendBytes(const QByteArray& message, qint32 from, qint32 to);
};
