#include "network/SendConversation.h"

#include "core/modGlobals.h"
#include "network/ConversationPump.h"
#include "network/modSend.h"
#include "platform/MsgBox.h"
#include "platform/Timers.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QTcpSocket>

namespace
{
QString& hostTextOverride()
{
    static QString s;
    return s;
}
struct PortRedirect {
    quint16 from = 0;
    quint16 to = 0;
};
PortRedirect& portRedirect()
{
    static PortRedirect r;
    return r;
}
const QString kTimeoutTitle = QStringLiteral("An error has occured.  Message not sent");
} // namespace

SendConversation::SendConversation(QObject* parent) : QObject(parent)
{
    tcpSendClient = new QTcpSocket(this);
    connect(tcpSendClient, &QTcpSocket::readyRead, this, [this] { tcpSendClient_DataArrival(); });
    connect(tcpSendClient, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError e) { tcpSendClient_Error(int(e)); });
    connect(tcpSendClient, &QTcpSocket::disconnected, this, [this] { tcpSendClient_Closed(); });
}

SendConversation::~SendConversation()
{
    pf::KillTimer(this, SendTimerIdValue);
    pf::KillTimer(this, WaitTimerIdValue);
}

void SendConversation::redirectPortForTests(quint16 from, quint16 to)
{
    portRedirect() = {from, to};
}

void SendConversation::setHostTextOverride(const QString& text)
{
    hostTextOverride() = text;
}

QString SendConversation::LocalHostText()
{
    if (!hostTextOverride().isEmpty())
        return hostTextOverride();
    QString ip = QStringLiteral("127.0.0.1");
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
            ip = a.toString();
            break;
        }
    }
    return modSend::SenderHostText(ip, QHostInfo::localHostName());
}

void SendConversation::status(const QString& text)
{
    if (onStatus)
        onStatus(text);
}

void SendConversation::progress(int value)
{
    if (onProgressValue)
        onProgressValue(value);
}

bool SendConversation::SendNote(const clsNoteProps& props, const QString& host, qint32 port)
{
    if (Sending)
        return false;
    const QByteArray message = modSend::BuildSendMessage(
        props, LocalHostText(), gProgramOptions ? gProgramOptions->NameName : QString());
    const qint32 total = qint32(message.size());
    bool sent = false;

    Sending = true;
    PeerClosed = false;
    SendTimerId =
        pf::SetTimer(this, SendTimerIdValue, SendTimerMs, [this](int) { KillTimerSendX(); });
    SendTimerOn = SendTimerId != 0;
    ReplyText.clear();
    if (onProgressMaximum)
        onProgressMaximum(total);
    progress(0);
    status(QStringLiteral("Connecting ... "));
    if (port < 1 || port > 65535) {
        // A book or To text may name any number; the socket would wrap it.
        KillTimerSend();
        pf::MsgBox::show(QStringLiteral("An error has occured.  Server said: \n") +
                             QStringLiteral("The port number is not valid") +
                             QStringLiteral("\nPlease try again later."),
                         pf::MsgBox::OKOnly);
    } else {
        const PortRedirect& r = portRedirect();
        const quint16 to = r.from != 0 && port == r.from ? r.to : quint16(port);
        tcpSendClient->connectToHost(host, to);
    }

    if (Sending) {
        WaitFor(QStringLiteral("250"));
        if (Sending)
            status(QStringLiteral("Connected ... "));
    }
    if (Sending)
        sendBytes(message, 0, 4);
    if (Sending) {
        // The echo: any reply, judged below.
        WaitTimerId = pf::SetTimer(this, WaitTimerIdValue, WaitTimerMs,
                                   [this](int) { KillWaitForTimerSendX(); });
        WaitTimerOn = WaitTimerId != 0;
        while (Sending && WaitTimerOn && ReplyText.isEmpty() && stillOpen())
            netwait::pumpOnce();
        KillWaitForTimerSend();
    }
    if (Sending && modSend::EchoMatches(ReplyText.toLatin1(), total)) {
        status(QStringLiteral("Sending to port ") + QString::number(port) + QStringLiteral(" ..."));
        sendBytes(message, 4, total);
    }
    ReplyText.clear();
    if (Sending) {
        WaitFor(QStringLiteral("300"));
        if (Sending) {
            status(QStringLiteral("Message sent."));
            sent = true;
        }
    }
    tcpSendClient->flush();
    tcpSendClient->abort();
    if (!Sending)
        status(QStringLiteral("Send canceled."));
    Sending = false;
    progress(0);
    if (SendTimerOn)
        KillTimerSend();
    return sent;
}

void SendConversation::WaitFor(const QString& code)
{
    WaitTimerId =
        pf::SetTimer(this, WaitTimerIdValue, WaitTimerMs, [this](int) { KillWaitForTimerSendX(); });
    WaitTimerOn = WaitTimerId != 0;
    while (Sending && WaitTimerOn && ReplyText.left(3) != code && stillOpen())
        netwait::pumpOnce();
    KillWaitForTimerSend();
    ReplyText.clear();
}

void SendConversation::sendBytes(const QByteArray& message, qint32 from, qint32 to)
{
    for (qint32 i = from; i < to; ++i) {
        // Bytes for a listener that has hung up would go nowhere.
        if (tcpSendClient->state() != QAbstractSocket::ConnectedState)
            return;
        tcpSendClient->write(message.constData() + i, 1);
        progress(i + 1);
    }
}

bool SendConversation::stillOpen()
{
    // Checked after the reply: the listener closes right after its "300".
    if (!PeerClosed)
        return true;
    KillTimerSend();
    KillWaitForTimerSend();
    pf::MsgBox::show(QStringLiteral("The receiving program closed the connection."),
                     pf::MsgBox::Critical, kTimeoutTitle);
    return false;
}

void SendConversation::Stop()
{
    KillWaitForTimerSend();
    if (SendTimerOn)
        KillTimerSend();
    Sending = false;
    status(QStringLiteral("Send canceled"));
}

void SendConversation::KillWaitForTimerSend()
{
    if (WaitTimerOn)
        pf::KillTimer(this, WaitTimerIdValue);
    WaitTimerOn = false;
}

void SendConversation::KillTimerSend()
{
    pf::KillTimer(this, SendTimerIdValue);
    SendTimerOn = false;
    Sending = false;
}

void SendConversation::KillWaitForTimerSendX()
{
    KillWaitForTimerSend();
    if (SendTimerOn)
        KillTimerSend();
    pf::MsgBox::show(QStringLiteral("Message not sent (200)"), pf::MsgBox::Critical, kTimeoutTitle);
}

void SendConversation::KillTimerSendX()
{
    KillTimerSend();
    pf::MsgBox::show(QStringLiteral("Message not sent (300)"), pf::MsgBox::Critical, kTimeoutTitle);
}

void SendConversation::tcpSendClient_DataArrival()
{
    ReplyText = QString::fromLatin1(tcpSendClient->readAll());
}

void SendConversation::tcpSendClient_Closed()
{
    // What came with the close is the last reply; the wait judges it first.
    if (tcpSendClient->bytesAvailable() > 0)
        tcpSendClient_DataArrival();
    PeerClosed = true;
}

void SendConversation::tcpSendClient_Error(int error)
{
    // The listener closes its end after "300": no socket error. The wait under
    // way tells a close that came too early, once it has taken the reply.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        tcpSendClient_Closed();
        return;
    }
    const QString description = tcpSendClient->errorString();
    // The send ends before the box opens, so no time-out fires behind it.
    KillTimerSend();
    KillWaitForTimerSend();
    pf::MsgBox::show(QStringLiteral("An error has occured.  Server said: \n") + description +
                         QStringLiteral("\nPlease try again later."),
                     pf::MsgBox::OKOnly);
}
