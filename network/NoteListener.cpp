#include "network/NoteListener.h"

#include "core/modGlobals.h"
#include "core/modStreams.h"
#include "network/modSend.h"
#include "platform/MsgBox.h"
#include "platform/Timers.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>
#include <exception>

namespace
{
// Qt's own buffer for one connection: one arrival holds at most this much.
constexpr qint64 ArrivalBytes = 64 * 1024;
// A closed connection whose peer will not take our last reply goes after this.
constexpr int LingerMs = 5000;
} // namespace

NoteListener::NoteListener(QObject* parent) : QObject(parent), m_server(new QTcpServer(this))
{
    // Qt must not accept a second connection behind the one being served.
    m_server->setMaxPendingConnections(1);
    connect(m_server, &QTcpServer::newConnection, this,
            &NoteListener::tcpSendServer_ConnectionRequest);
    connect(m_server, &QTcpServer::acceptError, this, &NoteListener::tcpSendServer_AcceptError);
}

NoteListener::~NoteListener()
{
    pf::KillTimer(this, ServerTimerId);
}

void NoteListener::StartListening(qint32 port)
{
    if (port == 0)
        return;
    StopListening();
    bool ok = port > 0 && port <= 65535;
    if (ok) {
        m_port = quint16(port);
        m_listenAddress = QHostAddress::Any;
        ok = m_server->listen(m_listenAddress, m_port);
    }
    if (!ok) {
        m_off = true;
        pf::MsgBox::show(QStringLiteral("Port is in use.  Networking disabled."),
                         pf::MsgBox::Critical, QStringLiteral("Error"));
        return;
    }
    m_off = false;
}

void NoteListener::KillServerTimer()
{
    pf::KillTimer(this, ServerTimerId);
    ServerTimerOn = false;
    dropConnection();
    if (!m_off && !m_server->isListening())
        m_server->listen(m_listenAddress, m_port);
}

void NoteListener::StopListening()
{
    pf::KillTimer(this, ServerTimerId);
    ServerTimerOn = false;
    dropConnection();
    m_server->close();
    m_off = true;
}

bool NoteListener::isListening() const
{
    return m_server->isListening();
}

quint16 NoteListener::serverPort() const
{
    return m_server->isListening() ? m_server->serverPort() : m_port;
}

void NoteListener::tcpSendServer_ConnectionRequest()
{
    QTcpSocket* incoming = m_server->nextPendingConnection();
    if (!incoming)
        return;
    if (m_connection) {
        // one connection at a time: the one being served is left alone
        incoming->abort();
        incoming->deleteLater();
        return;
    }
    // while a connection is open nothing listens, so other senders fail at once
    m_server->close();

    SendCount = 0;
    ExpectedLength = 0;
    BytesReceived = 0;
    HeaderReceived = false;
    ReceiveBuffer.clear();
    m_replySizes.clear();

    incoming->setParent(this);
    incoming->setReadBufferSize(ArrivalBytes);
    m_connection = incoming;
    m_peerAddress = incoming->peerAddress();
    connect(incoming, &QTcpSocket::readyRead, this, &NoteListener::tcpSendServer_DataArrival);
    connect(incoming, &QTcpSocket::bytesWritten, this, &NoteListener::tcpSendServer_SendComplete);
    connect(incoming, &QTcpSocket::errorOccurred, this, &NoteListener::tcpSendServer_Error);
    connect(incoming, &QTcpSocket::disconnected, this, &NoteListener::tcpSendServer_Close);

    sendReply("250");

    if (ServerTimerOn)
        pf::KillTimer(this, ServerTimerId);
    ServerTimerOn = pf::SetTimer(this, ServerTimerId, modSend::ReceiveTimeoutMs,
                                 [this](int id) { modSend::ServerTimerProc(this, id); }) != 0;
}

void NoteListener::tcpSendServer_DataArrival()
{
    QTcpSocket* sock = m_connection;
    if (!sock || sender() != sock)
        return;
    const Busy busy(this);
    const qint64 available = sock->bytesAvailable();
    if (available <= 0)
        return;

    // never hold more than the whole message and the byte that shows an overrun
    const qint64 limit =
        HeaderReceived ? qint64(ExpectedLength) : qint64(modSend::MaxMessageLength);
    const qint64 room = limit + 1 - BytesReceived;
    if (room <= 0) {
        KillServerTimer();
        return;
    }
    const QByteArray arrived = sock->read(qMin(available, room));
    ReceiveBuffer.append(arrived);
    BytesReceived += qint32(arrived.size());

    if (!HeaderReceived) {
        ExpectedLength = BytesReceived;
        if (ExpectedLength >= 4) {
            ExpectedLength = qFromLittleEndian<qint32>(ReceiveBuffer.constData());
            HeaderReceived = true;
            if (ExpectedLength < modSend::MinMessageLength ||
                ExpectedLength > modSend::MaxMessageLength) {
                // no message is this short or this long: no echo, the peer is dropped
                KillServerTimer();
                return;
            }
            sendReply(modSend::LengthEcho(ExpectedLength));
        }
        return;
    }

    if (BytesReceived == ExpectedLength) {
        sendReply("300");
        ProcessReceivedData();
    } else if (BytesReceived > ExpectedLength) {
        sendReply("300");
        KillServerTimer();
    }
}

void NoteListener::tcpSendServer_SendComplete(qint64 bytes)
{
    if (sender() != m_connection)
        return;
    while (bytes > 0 && !m_replySizes.isEmpty()) {
        const qint64 taken = qMin(bytes, m_replySizes.first());
        m_replySizes.first() -= taken;
        bytes -= taken;
        if (m_replySizes.first() == 0) {
            m_replySizes.removeFirst();
            ++SendCount;
        }
    }
    // the third reply ("250", the length, "300") is out
    if (SendCount > 2)
        KillServerTimer();
}

void NoteListener::tcpSendServer_Error(QAbstractSocket::SocketError error)
{
    QTcpSocket* sock = m_connection;
    if (!sock || (sender() && sender() != sock))
        return;
    if (error == QAbstractSocket::RemoteHostClosedError) {
        tcpSendServer_Close();
        return;
    }
    serverError(sock->errorString());
}

void NoteListener::tcpSendServer_Close()
{
    // a sender that has gone sends nothing more: listen for the next one now
    if (sender() && sender() != m_connection)
        return;
    if (m_connection)
        KillServerTimer();
}

void NoteListener::tcpSendServer_AcceptError()
{
    serverError(m_server->errorString());
}

void NoteListener::serverError(const QString& description)
{
    const Busy busy(this);
    QPointer<QTcpSocket> served = m_connection;
    // the box is modal and lets other events run: stop taking this peer's bytes first
    if (served)
        served->disconnect(this);
    // while it is open the next sender may fail too: that one is only dropped
    pf::MsgBox::showAlone("server error",
                          QStringLiteral("Server Error. ") + QStringLiteral("Server says: ") +
                              description,
                          pf::MsgBox::OKOnly);
    // unless the time-out has already let the next sender in
    if (served && served == m_connection)
        KillServerTimer();
}

void NoteListener::ProcessReceivedData()
{
    // the factory may open a box and let events run: work on a copy
    QByteArray message = ReceiveBuffer.left(ExpectedLength);
    modSend::ReceivedHeader header;
    if (!modSend::ExamineMessage(message, ExpectedLength, header))
        return;
    modSend::SanitizeRecord(message, header.recordPos, gNewNoteProps.get());
    qint32 pos = header.recordPos;
    QString hostText = modSend::ReceivedHostText(m_peerAddress, header.hostText);
    QString name = modSend::ReceivedLine(header.senderName);
    try {
        modStreams::ReadReceivedNote(message, pos, hostText, name, ExpectedLength);
    } catch (const std::exception&) {
        // a record that does not read is dropped like any malformed message
    }
}

void NoteListener::sendReply(const QByteArray& reply)
{
    if (!m_connection)
        return;
    m_replySizes.append(reply.size());
    m_connection->write(reply);
}

void NoteListener::dropConnection()
{
    QTcpSocket* sock = m_connection;
    m_connection = nullptr;
    if (!sock)
        return;
    sock->disconnect(this);
    // let the last reply out, then close; a peer that holds it up is cut off
    sock->disconnectFromHost();
    m_retired.append(sock);
    connect(sock, &QTcpSocket::disconnected, this, &NoteListener::purgeRetired);
    QTimer::singleShot(LingerMs, this, [this, p = QPointer<QTcpSocket>(sock)] {
        if (p)
            p->abort();
        purgeRetired();
    });
    purgeRetired();
}

void NoteListener::purgeRetired()
{
    // a socket whose handler is still on the stack below a modal box must live on
    if (m_busy > 0)
        return;
    for (auto it = m_retired.begin(); it != m_retired.end();) {
        if (!*it) {
            it = m_retired.erase(it);
        } else if ((*it)->state() == QAbstractSocket::UnconnectedState) {
            (*it)->deleteLater();
            it = m_retired.erase(it);
        } else {
            ++it;
        }
    }
}

NoteListener::Busy::Busy(NoteListener* l) : listener(l)
{
    ++l->m_busy;
}

NoteListener::Busy::~Busy()
{
    if (listener && --listener->m_busy == 0)
        listener->purgeRetired();
}
