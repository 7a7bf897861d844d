#pragma once
// What the note-send and the SMTP conversations share: the state a window reads
// (the reply, the flags, the send and reply timers), the callbacks it shows
// through, and one client socket whose close and errors end a wait the same
// way. Each kind says what its time-outs and socket errors tell the user.
#include <QObject>
#include <QString>
#include <functional>

class QTcpSocket;

class Conversation : public QObject
{
    Q_OBJECT
public:
    ~Conversation() override;

    // Timers of this object under these ids.
    enum TimerIds { SendTimerIdValue = 1, WaitTimerIdValue = 2 };

    QString ReplyText;
    bool Sending = false;
    int SendTimerId = 0;
    bool SendTimerOn = false;
    int WaitTimerId = 0;
    bool WaitTimerOn = false;
    // The peer has closed its end; what it sent before still counts.
    bool PeerClosed = false;

    // What the window shows.
    std::function<void(const QString&)> onStatus;
    std::function<void(int maximum)> onProgressMaximum;
    std::function<void(int value)> onProgressValue;
    std::function<void()> onFinished; // the conversation has hung up

    // The socket is closed (no connection and none being made).
    bool socketClosed() const;
    // The Stop button: ends the conversation under way.
    virtual void Stop() = 0;

protected:
    // How the peer's replies are read.
    enum class ReplyEncoding { Latin1, Utf8 };
    Conversation(QObject* parent, ReplyEncoding encoding, int sendTimerMs, int waitTimerMs);

    // What the timers run when they fire, and what a socket error tells.
    virtual void sendTimedOut() = 0;
    virtual void waitTimedOut() = 0;
    virtual void socketFailed(const QString& description) = 0;

    // The conversation starts: no close seen yet, the send timer running.
    void begin();
    // Waits under the reply timer until `replied`, until the conversation ends,
    // or until `goOn` says no reply can come any more.
    void await(const std::function<bool()>& replied, const std::function<bool()>& goOn);
    // Ends the conversation under way, `canceled` shown.
    void stop(const QString& canceled);
    // Hangs up however the conversation went; `canceled` is shown when it was
    // ended before its end.
    void finish(const QString& canceled);

    void killWaitTimer();
    // Also ends the conversation.
    void killSendTimer();

    void status(const QString& text);
    void progressMaximum(int maximum);
    void progressValue(int value);

    QTcpSocket* tcpClient = nullptr;

private:
    void tcpClient_DataArrival();
    void tcpClient_Closed();
    void tcpClient_Error(int error);

    const ReplyEncoding mEncoding;
    const int mSendTimerMs;
    const int mWaitTimerMs;
};
