#include "network/SmtpConversation.h"

#include "core/modGlobals.h"
#include "network/ConversationPump.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Timers.h"

#include <QRegularExpression>
#include <QTcpSocket>

const char* const SmtpConversation::MailerAddress = "https://razozodi.example.org";

namespace
{
const QByteArray CRLF("\r\n");

// Every character goes out as one byte.
QByteArray bytesOf(const QString& s)
{
    return s.toLatin1();
}
} // namespace

SmtpConversation::SmtpConversation(QObject* parent) : QObject(parent)
{
    tcpEmail = new QTcpSocket(this);
    connect(tcpEmail, &QTcpSocket::readyRead, this, [this] { tcpEmail_DataArrival(); });
    connect(tcpEmail, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError e) { tcpEmail_Error(int(e)); });
}

SmtpConversation::~SmtpConversation()
{
    pf::KillTimer(this, SendTimerIdValue);
    pf::KillTimer(this, WaitTimerIdValue);
}

bool SmtpConversation::socketClosed() const
{
    return tcpEmail->state() == QAbstractSocket::UnconnectedState;
}

QString SmtpConversation::OneLine(const QString& value)
{
    // A CR or LF from the user or a Jotling would start a header or a command of its own.
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
    QString s = value;
    s.replace(breaks, QStringLiteral(" "));
    return s;
}

QString SmtpConversation::DateLine(const QDateTime& when)
{
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = when.date();
    const QTime t = when.time();
    const int offsetMin = when.offsetFromUtc() / 60;
    const int absMin = offsetMin < 0 ? -offsetMin : offsetMin;
    return QStringLiteral("Date: %1, %2 %3 %4 %5:%6:%7 %8%9%10")
        .arg(QLatin1String(days[d.dayOfWeek() - 1]))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(months[d.month() - 1]))
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'))
        .arg(offsetMin < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(absMin / 60, 2, 10, QLatin1Char('0'))
        .arg(absMin % 60, 2, 10, QLatin1Char('0'));
}

QByteArray SmtpConversation::BuildHeader(const QList<SmtpRecipient>& recipients,
                                         const QString& fromName, const QString& fromAddress,
                                         const QString& subject, const QString& organization,
                                         const QDateTime& when)
{
    QString to = QStringLiteral("To:");
    for (qsizetype i = 0; i < recipients.size(); ++i) {
        const SmtpRecipient& r = recipients[i];
        if (i > 0)
            to += QLatin1Char(',');
        to += QLatin1Char(' ');
        if (r.name.isEmpty())
            to += OneLine(r.address);
        else
            to += OneLine(r.name) + QStringLiteral(" <") + OneLine(r.address) + QLatin1Char('>');
    }
    QByteArray h;
    h += bytesOf(DateLine(when)) + CRLF;
    h += bytesOf(QStringLiteral("X-Mailer:  Razozodi ") + gVersionText + QLatin1Char(' ') +
                 QLatin1String(MailerAddress)) +
         CRLF;
    h += bytesOf(to) + CRLF;
    h += bytesOf(QStringLiteral("From: ") + OneLine(fromName) + QStringLiteral(" <") +
                 OneLine(fromAddress) + QLatin1Char('>')) +
         CRLF;
    h += bytesOf(QStringLiteral("Subject: ") + OneLine(subject)) + CRLF;
    if (!organization.isEmpty())
        h += bytesOf(QStringLiteral("Organization: ") + OneLine(organization)) + CRLF;
    return h;
}

QByteArray SmtpConversation::BuildBody(const QString& text)
{
    // Every line end becomes CR LF, so no lone CR or LF can let a server see the
    // end of the data early; a line that begins with "." gets one more.
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = t.split(QLatin1Char('\n'));
    QByteArray body;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            body += CRLF;
        if (lines[i].startsWith(QLatin1Char('.')))
            body += '.';
        body += bytesOf(lines[i]);
    }
    body += CRLF;
    return body;
}

void SmtpConversation::status(const QString& text)
{
    if (onStatus)
        onStatus(text);
}

void SmtpConversation::sendLine(const QByteArray& bytes)
{
    tcpEmail->write(bytes);
}

void SmtpConversation::SendEmail(const QList<SmtpRecipient>& recipients, const QString& subject,
                                 const QString& body)
{
    if (Sending)
        return;
    if (onProgressValue)
        onProgressValue(0);
    Sending = true;
    SendTimerId =
        pf::SetTimer(this, SendTimerIdValue, SendTimerMs, [this](int) { KillTimerEmailX(); });
    SendTimerOn = SendTimerId != 0;

    const QByteArray mailFrom =
        bytesOf(QStringLiteral("mail from: ") + OneLine(FromAddress)) + CRLF;
    const QByteArray header =
        BuildHeader(recipients, FromName, FromAddress, subject, Organization, pf::Clock::now());
    const QByteArray bodyBytes = BuildBody(body);
    if (onProgressMaximum)
        onProgressMaximum(int(mailFrom.size() + header.size() + bodyBytes.size()));

    // 1: connect and await the greeting.
    if (Sending) {
        ReplyText.clear();
        tcpEmail->connectToHost(ServerName, quint16(ServerPort));
        status(QStringLiteral("Connecting ..."));
        WaitFor(QStringLiteral("220"));
    }
    if (Sending) {
        sendLine("HELO Razozodi" + CRLF);
        status(QStringLiteral("Connected ..."));
        WaitFor(QStringLiteral("250"));
    }
    if (Sending) {
        sendLine(mailFrom);
        status(QStringLiteral("Sending from information ..."));
        WaitFor(QStringLiteral("250"));
        if (Sending && onProgressValue)
            onProgressValue(int(mailFrom.size()));
    }
    for (const SmtpRecipient& r : recipients) {
        if (!Sending)
            break;
        sendLine(bytesOf(QStringLiteral("rcpt to: ") + OneLine(r.address)) + CRLF);
        status(QStringLiteral("Sending to information ..."));
        WaitFor(QStringLiteral("250"));
    }
    if (Sending) {
        sendLine("data" + CRLF);
        status(QStringLiteral("Sending request to send info ..."));
        WaitFor(QStringLiteral("354"));
    }
    if (Sending) {
        sendLine(header + CRLF + bodyBytes + CRLF + "." + CRLF);
        status(QStringLiteral("Sending header and data ..."));
        WaitFor(QStringLiteral("250"));
        if (Sending && onProgressValue)
            onProgressValue(int(mailFrom.size() + header.size() + bodyBytes.size()));
    }
    if (Sending) {
        sendLine("quit" + CRLF);
        status(QStringLiteral("Disconnecting ..."));
        WaitFor(QStringLiteral("221"));
        if (Sending)
            status(QStringLiteral("Message sent."));
    }

    // The end, however it came.
    tcpEmail->flush();
    tcpEmail->abort();
    if (onFinished)
        onFinished();
    if (!Sending)
        status(QStringLiteral("E-mail canceled"));
    Sending = false;
    if (onProgressValue)
        onProgressValue(0);
    if (SendTimerOn)
        KillTimerEmail();
}

void SmtpConversation::WaitFor(const QString& code)
{
    WaitTimerId = pf::SetTimer(this, WaitTimerIdValue, WaitTimerMs,
                               [this](int) { KillWaitForTimerEmailX(); });
    WaitTimerOn = WaitTimerId != 0;
    while (Sending && WaitTimerOn && ReplyText.left(3) != code)
        netwait::pumpOnce();
    // A wait's timer never outlives it, whatever ended the wait.
    KillWaitForTimerEmail();
    ReplyText.clear();
}

void SmtpConversation::KillWaitForTimerEmail()
{
    if (WaitTimerOn)
        pf::KillTimer(this, WaitTimerIdValue);
    WaitTimerOn = false;
}

void SmtpConversation::KillTimerEmail()
{
    if (SendTimerOn) {
        pf::KillTimer(this, SendTimerIdValue);
        SendTimerOn = false;
    }
    Sending = false;
}

void SmtpConversation::KillWaitForTimerEmailX()
{
    KillWaitForTimerEmail();
    if (SendTimerOn)
        KillTimerEmail();
    pf::MsgBox::show(QStringLiteral("No response from mail server"), pf::MsgBox::Critical,
                     QStringLiteral("No Response"));
}

void SmtpConversation::KillTimerEmailX()
{
    KillTimerEmail();
    if (WaitTimerOn)
        KillWaitForTimerEmail();
    pf::MsgBox::show(QStringLiteral("E-mail send timeout"), pf::MsgBox::Critical,
                     QStringLiteral("Timeout"));
}

void SmtpConversation::tcpEmail_DataArrival()
{
    ReplyText = QString::fromLatin1(tcpEmail->readAll());
}

void SmtpConversation::tcpEmail_Error(int error)
{
    // The server closing its end is no error: a wait for a reply that cannot
    // come now ends by its timer.
    if (error == QAbstractSocket::RemoteHostClosedError)
        return;
    const QString description = tcpEmail->errorString();
    KillTimerEmail();
    KillWaitForTimerEmail();
    pf::MsgBox::show(QStringLiteral("Error sending e-mail.\nServer response: ") + description,
                     pf::MsgBox::Critical, QStringLiteral("Error"));
}
