#include "network/Conversation.h"

#include "network/ConversationPump.h"
#include "platform/Timers.h"

#include <QTcpSocket>

Conversation::Conversation(QObject* parent, ReplyEncoding encoding, int sendTimerMs,
                           int waitTimerMs)
    : QObject(parent), mEncoding(encoding), mSendTimerMs(sendTimerMs), mWaitTimerMs(waitTimerMs)
{
    tcpClient = new QTcpSocket(this);
    connect(tcpClient, &QTcpSocket::readyRead, this, [this] { tcpClient_DataArrival(); });
    connect(tcpClient, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError e) { tcpClient_Error(int(e)); });
    connect(tcpClient, &QTcpSocket::disconnected, this, [this] { tcpClient_Closed(); });
}

Conversation::~Conversation()
{
    pf::KillTimer(this, SendTimerIdValue);
    pf::KillTimer(this, WaitTimerIdValue);
}

bool Conversation::socketClosed() const
{
    return tcpClient->state() == QAbstractSocket::UnconnectedState;
}

void Conversation::begin()
{
    Sending = true;
    PeerClosed = false;
    SendTimerId =
        pf::SetTimer(this, SendTimerIdValue, mSendTimerMs, [this](int) { sendTimedOut(); });
    SendTimerOn = SendTimerId != 0;
}

void Conversation::await(const std::function<bool()>& replied, const std::function<bool()>& goOn)
{
    WaitTimerId =
        pf::SetTimer(this, WaitTimerIdValue, mWaitTimerMs, [this](int) { waitTimedOut(); });
    WaitTimerOn = WaitTimerId != 0;
    while (Sending && WaitTimerOn && !replied() && goOn())
        netwait::pumpOnce();
    // A wait's timer never outlives it, whatever ended the wait.
    killWaitTimer();
}

void Conversation::stop(const QString& canceled)
{
    killWaitTimer();
    if (SendTimerOn)
        killSendTimer();
    Sending = false;
    status(canceled);
}

void Conversation::finish(const QString& canceled)
{
    tcpClient->flush();
    tcpClient->abort();
    if (onFinished)
        onFinished();
    if (!Sending)
        status(canceled);
    Sending = false;
    progressValue(0);
    if (SendTimerOn)
        killSendTimer();
}

void Conversation::killWaitTimer()
{
    if (WaitTimerOn)
        pf::KillTimer(this, WaitTimerIdValue);
    WaitTimerOn = false;
}

void Conversation::killSendTimer()
{
    // A send timer runs exactly while SendTimerOn: killing none is harmless.
    pf::KillTimer(this, SendTimerIdValue);
    SendTimerOn = false;
    Sending = false;
}

void Conversation::status(const QString& text)
{
    if (onStatus)
        onStatus(text);
}

void Conversation::progressMaximum(int maximum)
{
    if (onProgressMaximum)
        onProgressMaximum(maximum);
}

void Conversation::progressValue(int value)
{
    if (onProgressValue)
        onProgressValue(value);
}

void Conversation::tcpClient_DataArrival()
{
    const QByteArray bytes = tcpClient->readAll();
    ReplyText =
        mEncoding == ReplyEncoding::Utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

void Conversation::tcpClient_Closed()
{
    // What came with the close is the last reply; the wait judges it first.
    if (tcpClient->bytesAvailable() > 0)
        tcpClient_DataArrival();
    PeerClosed = true;
}

void Conversation::tcpClient_Error(int error)
{
    // The peer closing its end is no socket error: the wait under way tells it,
    // once it has taken the reply that came before the close.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        tcpClient_Closed();
        return;
    }
    const QString description = tcpClient->errorString();
    // The conversation ends before the box opens, so no time-out fires behind it.
    killSendTimer();
    killWaitTimer();
    socketFailed(description);
}
