#pragma once
// The client side of the note-send conversation with one host: greeting, the
// length and its echo, the rest, "300". The whole send runs under a 50 s send
// timer and every wait for a reply under its own 50 s reply timer. Window-free:
// the window shows what the callbacks report.
#include "core/clsNoteProps.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QTcpSocket;

class SendConversation : public QObject
{
    Q_OBJECT
public:
    explicit SendConversation(QObject* parent = nullptr);
    ~SendConversation() override;

    // Timers of this object under these ids.
    enum TimerIds { SendTimerIdValue = 1, WaitTimerIdValue = 2 };
    static constexpr int SendTimerMs = 50000;
    static constexpr int WaitTimerMs = 50000;

    QString ReplyText;
    bool Sending = false;
    int SendTimerId = 0;
    bool SendTimerOn = false;
    int WaitTimerId = 0;
    bool WaitTimerOn = false;
    // The listener has closed its end; what it sent before still counts.
    bool PeerClosed = false;

    // What the window shows.
    std::function<void(const QString&)> onStatus;
    std::function<void(int maximum)> onProgressMaximum;
    std::function<void(int value)> onProgressValue;

    // Sends the Jotling to one host; returns when that send has ended, however.
    // True when the listener answered "300".
    bool SendNote(const clsNoteProps& props, const QString& host, qint32 port);
    void WaitFor(const QString& code);

    // Stop: ends the send under way.
    void Stop();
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

private:
    void tcpSendClient_DataArrival();
    void tcpSendClient_Error(int error);
    void tcpSendClient_Closed();
    // Ends a wait that no reply can end any more: false when the listener hung up.
    bool stillOpen();
    void sendBytes(const QByteArray& message, qint32 from, qint32 to);
    void status(const QString& text);
    void progress(int value);

    QTcpSocket* tcpSendClient = nullptr;
};
