#include "network/SmtpConversation.h"

#include "core/modGlobals.h"
#include "network/ConversationPump.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <cstring>

const char* const SmtpConversation::MailerAddress = "https://razozodi.example.org";

namespace
{
const QByteArray CRLF("\r\n");
// The longest line a server must take, without its CR LF.
constexpr int MaxLineOctets = 998;
// The longest quoted-printable line, its soft break included.
constexpr int MaxEncodedLine = 76;

QByteArray bytesOf(const QString& s)
{
    return s.toUtf8();
}

bool isPlainAscii(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// RFC 2047 encoded words of UTF-8, short enough for 76-character lines, never
// splitting a character, folded onto lines of their own.
QByteArray encodedWords(const QString& text)
{
    // 48 characters of base64: a word stays within 76 after "Organization: ".
    constexpr int MaxBytesPerWord = 36;
    QList<QByteArray> words;
    QByteArray chunk;
    const QList<uint> codePoints = text.toUcs4();
    for (uint cp : codePoints) {
        const QByteArray one =
            QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1).toUtf8();
        if (chunk.size() + one.size() > MaxBytesPerWord) {
            words << chunk;
            chunk.clear();
        }
        chunk += one;
    }
    if (!chunk.isEmpty())
        words << chunk;
    QByteArray out;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i > 0)
            out += CRLF + ' ';
        out += "=?UTF-8?B?" + words[i].toBase64() + "?=";
    }
    return out;
}

// Header text as it goes out: plain when it is short ASCII, else encoded words.
QByteArray headerText(const QString& text, qsizetype lineSoFar)
{
    if (isPlainAscii(text) && lineSoFar + text.size() <= MaxLineOctets)
        return text.toLatin1();
    return encodedWords(text);
}

// Characters a name may hold bare: RFC 5322 atext and the blanks between words.
bool isAtomText(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ')
        return true;
    return u < 0x80 && std::strchr("!#$%&'*+-/=?^_`{|}~", char(u)) != nullptr;
}

// A display name as a mail reader takes it whole: bare words when that is all
// it is, else a quoted string, else (other scripts, or too long) encoded words.
// A comma, colon or bracket left bare would split it into mailboxes or a group.
QByteArray displayName(const QString& name)
{
    if (!isPlainAscii(name) || name.contains(QLatin1String("=?")))
        return encodedWords(name);
    bool bare = name.trimmed() == name;
    for (QChar c : name)
        bare = bare && isAtomText(c);
    if (bare && name.size() <= MaxLineOctets / 2)
        return name.toLatin1();
    QByteArray quoted("\"");
    for (QChar c : name) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += '\\';
        quoted += char(c.unicode());
    }
    quoted += '"';
    // A quoted string cannot be folded: a long one goes as encoded words.
    return quoted.size() <= MaxLineOctets / 2 ? quoted : encodedWords(name);
}

// One line of the body in quoted-printable, broken by soft line breaks.
void appendQuotedPrintable(QByteArray& out, const QByteArray& line)
{
    static const char hex[] = "0123456789ABCDEF";
    qsizetype lineLength = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const auto b = static_cast<unsigned char>(line[i]);
        const bool last = i == line.size() - 1;
        const bool literal =
            (b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && !last);
        const int width = literal ? 1 : 3;
        if (lineLength + width > MaxEncodedLine - 1) {
            out += "=" + CRLF;
            lineLength = 0;
        }
        if (literal) {
            out += char(b);
        } else {
            out += '=';
            out += hex[b >> 4];
            out += hex[b & 0x0F];
        }
        lineLength += width;
    }
}
} // namespace

SmtpConversation::SmtpConversation(QObject* parent)
    : Conversation(parent, ReplyEncoding::Utf8, SendTimerMs, WaitTimerMs)
{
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
    QByteArray to("To:");
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < recipients.size(); ++i) {
        const SmtpRecipient& r = recipients[i];
        QByteArray entry;
        if (r.name.isEmpty())
            entry = bytesOf(OneLine(r.address));
        else
            entry = displayName(OneLine(r.name)) + " <" + bytesOf(OneLine(r.address)) + '>';
        if (i > 0)
            to += ',';
        // A long list goes on over folded lines rather than past the line limit.
        if (i > 0 && to.size() - lineStart + 1 + entry.size() > MaxLineOctets) {
            to += CRLF;
            lineStart = to.size();
        }
        to += ' ' + entry;
    }
    QByteArray h;
    h += bytesOf(DateLine(when)) + CRLF;
    h += bytesOf(QStringLiteral("X-Mailer:  Razozodi ") + gVersionText + QLatin1Char(' ') +
                 QLatin1String(MailerAddress)) +
         CRLF;
    h += to + CRLF;
    h += "From: " + displayName(OneLine(fromName)) + " <" + bytesOf(OneLine(fromAddress)) + '>' +
         CRLF;
    h += "Subject: " + headerText(OneLine(subject), 9) + CRLF;
    if (!organization.isEmpty())
        h += "Organization: " + headerText(OneLine(organization), 14) + CRLF;
    // The text goes as UTF-8 in quoted-printable: every character arrives as
    // written, and no line of the body passes the line limit.
    h += "MIME-Version: 1.0" + CRLF;
    h += "Content-Type: text/plain; charset=UTF-8" + CRLF;
    h += "Content-Transfer-Encoding: quoted-printable" + CRLF;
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
    QByteArray encoded;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            encoded += CRLF;
        appendQuotedPrintable(encoded, bytesOf(lines[i]));
    }
    QByteArray body;
    for (const QByteArray& line : encoded.split('\n')) {
        const QByteArray bare = line.endsWith('\r') ? line.chopped(1) : line;
        if (bare.startsWith('.'))
            body += '.';
        body += bare + CRLF;
    }
    return body;
}

void SmtpConversation::sendLine(const QByteArray& bytes)
{
    if (tcpClient->state() == QAbstractSocket::ConnectedState)
        tcpClient->write(bytes);
}

void SmtpConversation::SendEmail(const QList<SmtpRecipient>& recipients, const QString& subject,
                                 const QString& body)
{
    if (Sending)
        return;
    progressValue(0);
    begin();

    const QByteArray mailFrom =
        bytesOf(QStringLiteral("mail from: ") + OneLine(FromAddress)) + CRLF;
    const QByteArray header =
        BuildHeader(recipients, FromName, FromAddress, subject, Organization, pf::Clock::now());
    const QByteArray bodyBytes = BuildBody(body);
    progressMaximum(int(mailFrom.size() + header.size() + bodyBytes.size()));

    // 1: connect and await the greeting.
    if (Sending) {
        ReplyText.clear();
        tcpClient->connectToHost(ServerName, quint16(ServerPort));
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
        if (Sending)
            progressValue(int(mailFrom.size()));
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
        if (Sending)
            progressValue(int(mailFrom.size() + header.size() + bodyBytes.size()));
    }
    if (Sending) {
        sendLine("quit" + CRLF);
        status(QStringLiteral("Disconnecting ..."));
        WaitFor(QStringLiteral("221"));
        if (Sending)
            status(QStringLiteral("Message sent."));
    }

    // The end, however it came.
    finish(QStringLiteral("E-mail canceled"));
}

void SmtpConversation::WaitFor(const QString& code)
{
    // The reply comes first: a server may answer and then hang up.
    await([this, &code] { return ReplyText.left(3) == code; },
          [this] {
              if (IsRefusal(ReplyText)) {
                  refused(ReplyText);
                  return false;
              }
              if (PeerClosed) {
                  closedByServer();
                  return false;
              }
              return true;
          });
    ReplyText.clear();
}

bool SmtpConversation::IsRefusal(const QString& reply)
{
    // 4xx and 5xx replies: the server will not go on, however long we wait.
    return reply.size() >= 3 && (reply[0] == QLatin1Char('4') || reply[0] == QLatin1Char('5')) &&
           reply[1].isDigit() && reply[2].isDigit();
}

QString SmtpConversation::ShownReply(const QString& reply)
{
    static const QRegularExpression lineEnds(QStringLiteral("[\\r\\n]+"));
    const QStringList lines = reply.trimmed().split(lineEnds, Qt::SkipEmptyParts);
    QStringList shown;
    for (const QString& line : lines) {
        if (shown.size() == MaxShownLines) {
            shown << QStringLiteral("...");
            break;
        }
        shown << (line.size() > MaxShownLineLength
                      ? line.left(MaxShownLineLength) + QStringLiteral("...")
                      : line);
    }
    return shown.join(QLatin1Char('\n'));
}

void SmtpConversation::refused(const QString& replyText)
{
    const QString reply = replyText; // the goodbye below replaces ReplyText
    KillTimerEmail();
    KillWaitForTimerEmail();
    sayGoodbye();
    pf::MsgBox::show(QStringLiteral("Error sending e-mail.\nServer response: ") + ShownReply(reply),
                     pf::MsgBox::Critical, QStringLiteral("Error"));
}

void SmtpConversation::sayGoodbye()
{
    // A refusal is an answer, not a broken line: the server is told we are
    // done, and its answer is waited for briefly so the "quit" is not lost in
    // the closing.
    if (PeerClosed || tcpClient->state() != QAbstractSocket::ConnectedState)
        return;
    ReplyText.clear();
    sendLine("quit" + CRLF);
    QElapsedTimer waited;
    waited.start();
    while (ReplyText.isEmpty() && !PeerClosed && waited.elapsed() < QuitGraceMs)
        netwait::pumpOnce();
    ReplyText.clear();
}

void SmtpConversation::closedByServer()
{
    KillTimerEmail();
    KillWaitForTimerEmail();
    pf::MsgBox::show(
        QStringLiteral("Error sending e-mail.\nThe mail server closed the connection."),
        pf::MsgBox::Critical, QStringLiteral("Error"));
}

void SmtpConversation::Stop()
{
    stop(QStringLiteral("E-mail canceled"));
}

void SmtpConversation::KillWaitForTimerEmail()
{
    killWaitTimer();
}

void SmtpConversation::KillTimerEmail()
{
    killSendTimer();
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

void SmtpConversation::socketFailed(const QString& description)
{
    pf::MsgBox::show(QStringLiteral("Error sending e-mail.\nServer response: ") + description,
                     pf::MsgBox::Critical, QStringLiteral("Error"));
}
