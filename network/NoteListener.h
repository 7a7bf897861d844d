#pragma once
// The receiving end of the note-send conversation: one connection at a time on
// the listening port, each complete and well-formed message becoming a new
// desktop Jotling. Hosted by the menu window for the whole run.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpSocket>

class QTcpServer;

class NoteListener : public QObject
{
    Q_OBJECT
public:
    explicit NoteListener(QObject* parent = nullptr);
    ~NoteListener() override;

    // 0: off for the run. A port that cannot be opened, or one outside 1-65535,
    // shows "Port is in use.  Networking disabled." and leaves the listener off.
    void StartListening(qint32 port);
    // Drops the connection being served and listens again on the same port.
    void KillServerTimer();
    // Closes everything for good (the menu window closing).
    void StopListening();

    bool isListening() const;
    quint16 serverPort() const;

    // The receive time-out: a timer of this object under ServerTimerId.
    bool serverTimerOn() const { return ServerTimerOn; }
    int serverTimerId() const { return ServerTimerId; }
    bool isServing() const { return !m_connection.isNull(); }
    // Bytes of the current connection taken in so far.
    qint32 bytesReceived() const { return BytesReceived; }

private slots:
    void tcpSendServer_ConnectionRequest();
    void tcpSendServer_DataArrival();
    void tcpSendServer_SendComplete(qint64 bytes);
    void tcpSendServer_Error(QAbstractSocket::SocketError error);
    void tcpSendServer_Close();
    void tcpSendServer_AcceptError();

private:
    void ProcessReceivedData();
    void sendReply(const QByteArray& reply);
    void dropConnection();
    void serverError(const QString& description);
    void purgeRetired();

    // Marks a handler that may run a modal box: sockets are not deleted under it.
    struct Busy {
        explicit Busy(NoteListener* l);
        ~Busy();
        QPointer<NoteListener> listener;
    };

    QTcpServer* m_server = nullptr;
    QPointer<QTcpSocket> m_connection;
    QList<QPointer<QTcpSocket>> m_retired; // closing, deleted once closed
    int m_busy = 0;
    QHostAddress m_listenAddress;
    QHostAddress m_peerAddress;
    quint16 m_port = 0;
    bool m_off = true; // port 0, or the port could not be opened at start

    QByteArray ReceiveBuffer;
    qint32 BytesReceived = 0;
    qint32 ExpectedLength = 0;
    bool HeaderReceived = false;
    qint16 SendCount = 0;
    QList<qint64> m_replySizes; // replies written but not yet handed on, oldest first
    bool ServerTimerOn = false;
    int ServerTimerId = 1;
};
