/*
 * Runs one send as a lock-step exchange inside a single blocking call, in which each part of the
 * message goes out only after the listener's answer to the part before. The inherited Sending flag
 * ties the pieces together: time-outs, socket errors, a hang-up and Stop clear it while a wait
 * pumps events, and SendNote tests it before each step. Once past the re-entry check, every path
 * ends in finish, which leaves the socket ready for the next host.
 */
#include "network/SendConversation.h"

#include "core/modGlobals.h"
#include "network/modSend.h"
#include "platform/MsgBox.h"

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

SendConversation::SendConversation(QObject* parent)
    : Conversation(parent, ReplyEncoding::Latin1, SendTimerMs, WaitTimerMs)
{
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
    // The first non-loopback IPv4 address in the system's order wins; with none, the loopback text
    // stays.
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
            ip = a.toString();
            break;
        }
    }
    return modSend::SenderHostText(ip, QHostInfo::localHostName());
}

bool SendConversation::SendNote(const clsNoteProps& props, const QString& host, qint32 port)
{
    // The waits below run events, so a second click can get here mid-send; it must not disturb the
    // shared state.
    if (Sending)
        return false;
    const QByteArray message = modSend::BuildSendMessage(
        props, LocalHostText(), gProgramOptions ? gProgramOptions->NameName : QString());
    const qint32 total = qint32(message.size());
    bool sent = false;

    begin();
    ReplyText.clear();
    progressMaximum(total);
    progressValue(0);
    status(QStringLiteral("Connecting ... "));
    // For example, 65537 would become port 1 as a quint16. Ending the timer also clears Sending,
    // so the steps below are skipped and only finish runs.
    if (port < 1 || port > 65535) {
        // A book or To text may name any number; the socket would wrap it.
        KillTimerSend();
        socketFailed(QStringLiteral("The port number is not valid"));
    } else {
        const PortRedirect& r = portRedirect();
        const quint16 to = r.from != 0 && port == r.from ? r.to : quint16(port);
        tcpClient->connectToHost(host, to);
    }

    if (Sending) {
        WaitFor(QStringLiteral("250"));
        if (Sending)
            status(QStringLiteral("Connected ... "));
    }
    // The listener reads the total length from these four bytes and counts them in it: a 300-byte
    // message goes as bytes 0-3, then 4-299.
    if (Sending)
        sendBytes(message, 0, 4);
    if (Sending) {
        // The echo: any reply, judged below.
        await([this] { return !ReplyText.isEmpty(); }, [this] { return stillOpen(); });
    }
    if (Sending && modSend::EchoMatches(ReplyText.toLatin1(), total)) {
        status(QStringLiteral("Sending to port ") + QString::number(port) + QStringLiteral(" ..."));
        sendBytes(message, 4, total);
    }
    // An echo left here that began with "300" would end the next wait at once.
    ReplyText.clear();
    if (Sending) {
        WaitFor(QStringLiteral("300"));
        if (Sending) {
            status(QStringLiteral("Message sent."));
            sent = true;
        }
    }
    finish(QStringLiteral("Send canceled."));
    return sent;
}

// Returns after failure too, so callers must test Sending. Each arrival replaces ReplyText, so the
// code has to begin an arrival.
void SendConversation::WaitFor(const QString& code)
{
    await([this, &code] { return ReplyText.left(3) == code; }, [this] { return stillOpen(); });
    ReplyText.clear();
}

// Writes the half-open range from..to; progress counts from the start of the message, so the
// second call carries on at 5.
void SendConversation::sendBytes(const QByteArray& message, qint32 from, qint32 to)
{
    for (qint32 i = from; i < to; ++i) {
        // Bytes for a listener that has hung up would go nowhere.
        if (tcpClient->state() != QAbstractSocket::ConnectedState)
            return;
        tcpClient->write(message.constData() + i, 1);
        progressValue(i + 1);
    }
}

bool SendConversation::stillOpen()
{
    // Checked after the reply: the listener closes right after its "300".
    if (!PeerClosed)
        return true;
    // Both timers stop before the modal box, whose event loop could otherwise let a time-out open
    // another.
    KillTimerSend();
    KillWaitForTimerSend();
    pf::MsgBox::show(QStringLiteral("The receiving program closed the connection."),
                     pf::MsgBox::Critical, kTimeoutTitle);
    return false;
}

// The socket is hung up later, by finish, once SendNote's wait returns.
void SendConversation::Stop()
{
    stop(QStringLiteral("Send canceled"));
}

void SendConversation::KillWaitForTimerSend()
{
    killWaitTimer();
}

void SendConversation::KillTimerSend()
{
    killSendTimer();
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

// Callers end the timers first, since this only shows the box.
void SendConversation::socketFailed(const QString& description)
{
    pf::MsgBox::show(QStringLiteral("An error has occured.  Server said: \n") + description +
                         QStringLiteral("\nPlease try again later."),
                     pf::MsgBox::OKOnly);
}
