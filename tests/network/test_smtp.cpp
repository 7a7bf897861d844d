/*
 * Tests the sending of e-mail in two ways: whole conversations with a scripted SMTP server on the
 * local machine, and the functions that build header, body and date lines, called directly.
 * SendEmail returns when the conversation is over, so scripts act from the server's hooks and from
 * timers that run while it waits. The server cuts the stream into lines, keeps commands and
 * message data apart and asks the script for a reply to each command. What arrives is then read
 * back, by small decoders written here and by a separate mail reader. Time-outs are fired by hand,
 * and the fixture checks that an ended conversation leaves no flag, timer or connection behind.
 */
#include "network/SmtpConversation.h"

#include "core/modGlobals.h"
#include "network/MailReader.h"
#include "network/netTestSupport.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Timers.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>

using nettest::waitFor;

namespace
{

// Decoders written here by hand, so the tests do not trust the code they test.
int hexValue(char c)
{
    // Accepts upper-case digits only, as quoted-printable prescribes them. 'C' gives 12; anything
    // else gives -1, and bodyOf then keeps the "=" as plain text.
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// The body of the message as the server got it, dot-stuffing and
// quoted-printable undone.
QByteArray bodyOf(const QByteArray& data)
{
    // The first blank line ends the header, so the body begins four bytes further on.
    const qsizetype split = data.indexOf("\r\n\r\n");
    QByteArray wire;
    // Dot-stuffing works on lines as they were sent, so it is undone before soft line breaks are
    // joined. Splitting at LF leaves the CR in place, and a line "..two" becomes ".two".
    for (const QByteArray& line : data.mid(split + 4).split('\n'))
        wire += (line.startsWith("..") ? line.mid(1) : line) + '\n';
    // The loop puts an LF after the last piece too, where the data had none.
    wire.chop(1);
    // Soft breaks go before the hex codes are decoded. The other way round, "=3D" at a line end
    // would turn into "=" before CR LF and be taken for a soft break.
    wire.replace("=\r\n", "");
    QByteArray out;
    for (qsizetype i = 0; i < wire.size(); ++i) {
        if (wire[i] == '=' && i + 2 < wire.size() && hexValue(wire[i + 1]) >= 0 &&
            hexValue(wire[i + 2]) >= 0) {
            // "=C3" gives 12 * 16 + 3 = 195, a single byte. Characters of several bytes are put
            // together by the caller, which reads the result as UTF-8.
            out += char(hexValue(wire[i + 1]) * 16 + hexValue(wire[i + 2]));
            i += 2;
        } else {
            out += wire[i];
        }
    }
    return out;
}

// A header's value, unfolded, its encoded words decoded.
QString headerOf(const QByteArray& data, const char* name)
{
    // The CR LF of the last header line is kept, so a line end can be found after every header.
    const QByteArray head = data.left(data.indexOf("\r\n\r\n") + 2);
    const QByteArray start = "\r\n" + QByteArray(name) + ": ";
    // The first header has no CR LF in front of it and is looked for separately. Asking for the
    // line break elsewhere keeps a name inside some other header's value from matching.
    qsizetype at = head.startsWith(QByteArray(name) + ": ") ? 0 : head.indexOf(start);
    if (at < 0)
        return QStringLiteral("<missing>");
    // Moves to the value. For "To" that is 2 + 2 = 4 bytes at the very start, and 6 elsewhere
    // because the CR LF in front is part of the match.
    at += at == 0 ? qsizetype(qstrlen(name)) + 2 : start.size();
    QByteArray value;
    for (;;) {
        const qsizetype end = head.indexOf("\r\n", at);
        value += head.mid(at, end - at);
        // A next line that begins with a blank continues this value; any other line, or the end of
        // the header, finishes it.
        if (end + 2 >= head.size() || head[end + 2] != ' ')
            break;
        at = end + 2; // a folded line goes on after its blank
    }
    QByteArray out;
    qsizetype pos = 0;
    bool lastWasWord = false;
    while (pos < value.size()) {
        // The marker is ten characters long, which is where the 10 in the positions below comes
        // from.
        const qsizetype w = value.indexOf("=?UTF-8?B?", pos);
        if (w < 0) {
            out += value.mid(pos);
            break;
        }
        const QByteArray between = value.mid(pos, w - pos);
        // Blanks between two encoded words exist only for folding and are dropped, as mail readers
        // do. Between a word and plain text they belong to the value and stay.
        if (!(lastWasWord && between.trimmed().isEmpty()))
            out += between;
        const qsizetype e = value.indexOf("?=", w + 10);
        // The bytes of all words are joined first and read as UTF-8 at the end, so a character
        // divided between two words would still come out whole here. The separate mail reader is
        // the stricter check on that.
        out += QByteArray::fromBase64(value.mid(w + 10, e - w - 10));
        pos = e + 2;
        lastWasWord = true;
    }
    return QString::fromUtf8(out);
}

// A scripted SMTP server on 127.0.0.1: it answers each command line (and the
// end of the data) with the reply the script gives, or not at all.
class FakeSmtp : public QObject
{
public:
    FakeSmtp()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            peer = server.nextPendingConnection();
            ++connections;
            QObject::connect(peer, &QTcpSocket::readyRead, this, [this] { onData(); });
            QObject::connect(peer, &QTcpSocket::disconnected, this, [this] { closed = true; });
            if (onConnect)
                onConnect();
            // The hook has already run, so a script can clear the greeting there, or beforehand,
            // and write its own or none.
            if (!greeting.isEmpty())
                peer->write(greeting);
        });
    }
    quint16 port() const { return server.serverPort(); }

    // The reply to a command (its first word, lower case) or to "." ending the data;
    // an empty reply sends nothing.
    std::function<QByteArray(const QByteArray& line)> reply = [](const QByteArray& line) {
        const QByteArray w = line.split(' ').first().toLower();
        if (w == "helo" || w == "mail" || w == "rcpt" || line == ".")
            return QByteArray("250 ok\r\n");
        if (w == "data")
            return QByteArray("354 go ahead\r\n");
        if (w == "quit")
            return QByteArray("221 bye\r\n");
        return QByteArray("500 what\r\n");
    };
    std::function<void()> onConnect;
    // Runs on each complete line before the reply is sent.
    std::function<void(const QByteArray& line)> onLine;

    QByteArray greeting = "220 fake ready\r\n";
    // Never shortened; m_pos marks where the first unread line begins.
    QByteArray received;
    QList<QByteArray> commands; // command lines, data excluded
    QByteArray data;            // the bytes between "data" and "."
    // Counts over the life of the server, so a test can tell a second connection from a reused
    // one.
    int connections = 0;
    bool closed = false;
    bool longLine = false;     // a data line of more than 998 octets came
    bool hangUpInData = false; // closes at the first line of the data

private:
    // Handles every complete line that has come in and leaves a partial one for the next call. The
    // line "data" is listed as a command and switches to data mode; lines are then gathered until
    // a lone "." switches back. That "." is not listed but does get a reply, and a following
    // "quit" is a command again.
    void onData()
    {
        received += peer->readAll();
        qsizetype end;
        while ((end = received.indexOf("\r\n", m_pos)) >= 0) {
            const QByteArray line = received.mid(m_pos, end - m_pos);
            m_pos = end + 2;
            if (m_inData && line != ".") {
                // The line that triggers the close is not stored, and the rest of what came in is
                // left unread.
                if (hangUpInData) {
                    peer->disconnectFromHost();
                    return;
                }
                // Stored as sent, with doubled dots and quoted-printable codes, so tests can look
                // at the exact wire form.
                data += line + "\r\n";
                if (line.size() > 998)
                    longLine = true;
                // Data lines get no reply and do not reach onLine, so scripts see commands and the
                // final "." only.
                continue;
            }
            if (m_inData)
                m_inData = false;
            else
                commands.append(line);
            // The switch does not look at the reply, so data mode begins even if the script
            // refuses "data" or stays silent.
            if (line.toLower() == "data")
                m_inData = true;
            if (onLine)
                onLine(line);
            // As a standards-checking server does with a line past the limit.
            const QByteArray r =
                line == "." && longLine ? QByteArray("500 Line too long\r\n") : reply(line);
            // An empty reply leaves the client waiting, which is how scripts bring a time-out
            // about, or take over the writing themselves.
            if (!r.isEmpty() && peer)
                peer->write(r);
        }
    }

    QTcpServer server;

public:
    // Points to the latest connection and is owned by server. It stays unset until a client
    // connects, so scripts may use it from onConnect onwards.
    QTcpSocket* peer = nullptr;

private:
    qsizetype m_pos = 0;
    bool m_inData = false;
};

class SmtpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gVersionText = QStringLiteral("v.1.0.0");
        conv.ServerName = QStringLiteral("127.0.0.1");
        // Each test has its own server on a port chosen by the system, so tests do not get in each
        // other's way.
        conv.ServerPort = fake.port();
        conv.FromAddress = QStringLiteral("me@example.org");
        conv.FromName = QStringLiteral("Ann Example");
        conv.onStatus = [this](const QString& s) { statuses.append(s); };
        conv.onProgressMaximum = [this](int m) { maximum = m; };
        // Every report is kept in order, because both the steps on the way and the final 0 are
        // checked.
        conv.onProgressValue = [this](int v) { values.append(v); };
        // Counted rather than flagged, so that a conversation reporting its end twice is noticed.
        conv.onFinished = [this] { ++finished; };
    }
    void TearDown() override { pf::Clock::reset(); }

    void send(const QList<SmtpRecipient>& to = {{QStringLiteral("you@example.org"), {}}},
              const QString& subject = QStringLiteral("Hello"),
              const QString& body = QStringLiteral("Line one\r\nLine two"))
    {
        conv.SendEmail(to, subject, body);
    }
    // For tests with one send, since it expects exactly one finish. The server notices the close
    // through its own event, hence the wait; a server that was never reached has no close to wait
    // for.
    void expectIdle()
    {
        EXPECT_FALSE(conv.Sending);
        EXPECT_FALSE(conv.SendTimerOn);
        EXPECT_FALSE(conv.WaitTimerOn);
        EXPECT_FALSE(pf::Timers::isActive(&conv, SmtpConversation::SendTimerIdValue));
        EXPECT_FALSE(pf::Timers::isActive(&conv, SmtpConversation::WaitTimerIdValue));
        EXPECT_TRUE(conv.socketClosed());
        EXPECT_EQ(finished, 1);
        EXPECT_TRUE(waitFor([this] { return fake.closed || fake.connections == 0; }))
            << "the connection stays open";
    }

    FakeSmtp fake;
    SmtpConversation conv;
    QStringList statuses;
    QList<int> values;
    int maximum = -1;
    int finished = 0;
};

TEST_F(SmtpTest, WholeDialogueInOrderEndsWithMessageSent)
{
    pf::MsgBox::Recorder boxes;
    send({{QStringLiteral("a@x.org"), {}}, {QStringLiteral("b@y.org"), QStringLiteral("Bea")}});

    EXPECT_EQ(boxes.count(), 0);
    const QList<QByteArray> want = {"HELO Razozodi",
                                    "mail from: me@example.org",
                                    "rcpt to: a@x.org",
                                    "rcpt to: b@y.org",
                                    "data",
                                    "quit"};
    // The order and the exact text matter: one "rcpt to" for each recipient, with the bare address
    // even where a name was given.
    EXPECT_EQ(fake.commands, want);
    EXPECT_EQ(statuses,
              QStringList({"Connecting ...", "Connected ...", "Sending from information ...",
                           "Sending to information ...", "Sending to information ...",
                           "Sending request to send info ...", "Sending header and data ...",
                           "Disconnecting ...", "Message sent."}));
    // Header, blank line, body with its CR LF, one more CR LF.
    EXPECT_TRUE(fake.data.contains("\r\nTo: a@x.org, Bea <b@y.org>\r\n")) << fake.data.constData();
    EXPECT_TRUE(fake.data.contains("\r\nFrom: Ann Example <me@example.org>\r\n"));
    // The first CR LF after "Line two" ends the body's last line; the second is the extra one sent
    // before the final ".".
    EXPECT_TRUE(fake.data.contains("\r\nSubject: Hello\r\nMIME-Version: 1.0\r\n"
                                   "Content-Type: text/plain; charset=UTF-8\r\n"
                                   "Content-Transfer-Encoding: quoted-printable\r\n"
                                   "\r\nLine one\r\nLine two\r\n\r\n"))
        << fake.data.constData();
    EXPECT_TRUE(fake.data.startsWith("Date: "));
    EXPECT_TRUE(fake.data.contains("\r\nX-Mailer:  Razozodi v.1.0.0 "));
    // The fixture sets no organization, and an empty one must leave the header line out
    // altogether.
    EXPECT_FALSE(fake.data.contains("Organization:"));
    // Progress: the mail-from line, then everything; back to 0 at the end.
    const int mailFrom = int(QByteArray("mail from: me@example.org\r\n").size());
    // The 4 bytes taken off are two CR LF pairs that reach the server but are not counted in the
    // maximum.
    EXPECT_EQ(maximum, mailFrom + fake.data.size() - 4); // data minus the extra blank lines
    // Guards the indexes below; a shorter list would otherwise be read past its end.
    ASSERT_GE(values.size(), 4);
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[1], mailFrom);
    EXPECT_EQ(values[2], maximum);
    EXPECT_EQ(values.last(), 0);
    expectIdle();
    // What the recipient's mail program shows.
    const mailreader::ReadMail mail = mailreader::read(fake.data);
    // Stops here if the message could not be read, since the fields compared below would then mean
    // nothing.
    ASSERT_TRUE(mail.error.isEmpty()) << mail.error.toStdString();
    EXPECT_EQ(mail.from, QList<mailreader::Mailbox>({{{}, "Ann Example", "me@example.org"}}));
    EXPECT_EQ(mail.to, QList<mailreader::Mailbox>({{{}, {}, "a@x.org"}, {{}, "Bea", "b@y.org"}}));
    EXPECT_EQ(mail.subject, "Hello");
    // The text, its line end and the blank line sent before the final ".".
    EXPECT_EQ(mail.body.toStdString(), "Line one\nLine two\n\n");
    EXPECT_TRUE(mail.defects.isEmpty()) << mail.defects.join(", ").toStdString();
}

// Names with a comma or a colon reach the reader as one mailbox each; the
// envelope names the bare addresses.
TEST_F(SmtpTest, NamesReachTheReaderWholeAndTheEnvelopeBare)
{
    pf::MsgBox::Recorder boxes;
    // Unprotected, the comma would split this name into two mailboxes, and the colon in "Dan:
    // Sales" would open a group. The last recipient's name even holds an address in angle
    // brackets, which must not end up in the envelope.
    conv.FromName = QStringLiteral("Doe, John");
    send({{QStringLiteral("dan@example.test"), QStringLiteral("Dan: Sales")},
          {QStringLiteral("eve@example.test"), QStringLiteral("Eve \"E\" <boss@x.org>")}});
    EXPECT_EQ(boxes.count(), 0);
    // Skips HELO and takes the sender and both recipients.
    EXPECT_EQ(fake.commands.mid(1, 3),
              QList<QByteArray>({"mail from: me@example.org", "rcpt to: dan@example.test",
                                 "rcpt to: eve@example.test"}));
    const mailreader::ReadMail mail = mailreader::read(fake.data);
    ASSERT_TRUE(mail.error.isEmpty()) << mail.error.toStdString();
    EXPECT_EQ(mail.from, QList<mailreader::Mailbox>({{{}, "Doe, John", "me@example.org"}}));
    EXPECT_EQ(mail.to,
              QList<mailreader::Mailbox>({{{}, "Dan: Sales", "dan@example.test"},
                                          {{}, "Eve \"E\" <boss@x.org>", "eve@example.test"}}));
    EXPECT_TRUE(mail.defects.isEmpty()) << mail.defects.join(", ").toStdString();
}

TEST_F(SmtpTest, ConversationCanRunAgainOnTheSameSocket)
{
    pf::MsgBox::Recorder boxes;
    send();
    fake.closed = false;
    send();
    // Two connections for two sends: the conversation object is used again, the connection is not.
    // expectIdle would not fit here, as it expects a single finish.
    EXPECT_EQ(fake.connections, 2);
    EXPECT_EQ(statuses.last(), "Message sent.");
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(SmtpTest, RefusalEndsTheConversationWithTheServersReply)
{
    pf::MsgBox::Recorder boxes;
    // Answers HELO and "quit", refuses the sender and is silent otherwise, so the conversation can
    // get past "mail from" only by treating the 550 as its end.
    fake.reply = [this](const QByteArray& line) -> QByteArray {
        if (line.startsWith("HELO"))
            return "250 hi\r\n";
        if (line.startsWith("mail from")) {
            // Without the refusal ending the wait, only the reply timer would.
            QTimer::singleShot(3000, &conv, [this] {
                pf::Timers::fire(&conv, SmtpConversation::WaitTimerIdValue);
            });
            return "550 no such sender\r\n";
        }
        return line == "quit" ? "221 bye\r\n" : QByteArray();
    };
    send();
    ASSERT_EQ(boxes.count(), 1);
    // The reply is shown without the CR LF it ended with.
    EXPECT_EQ(boxes.shown()[0].prompt,
              "Error sending e-mail.\nServer response: 550 no such sender");
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    EXPECT_EQ(boxes.shown()[0].icon(), pf::MsgBox::Critical);
    // The conversation is ended politely rather than cut.
    EXPECT_EQ(fake.commands,
              QList<QByteArray>({"HELO Razozodi", "mail from: me@example.org", "quit"}));
    // Neither "rcpt to" nor "data" was sent in between; a refusal goes straight to "quit".
    EXPECT_EQ(statuses.last(), "E-mail canceled");
    expectIdle();
}

TEST(SmtpReplies, OnlyFourAndFiveHundredsRefuse)
{
    // A refusal needs a full code: three digits beginning with 4 or 5. "5" is too short and "4xx"
    // is not a number, so neither counts, while the multi-line form "554-" does.
    const std::pair<const char*, bool> cases[] = {
        {"500 Line too long", true},
        {"421 closing", true},
        {"554-no\r\n554 never", true},
        {"250 ok", false},
        {"354 go", false},
        {"221 bye", false},
        {"5", false},
        {"4xx odd", false},
        {"", false},
    };
    for (const auto& [reply, refuses] : cases)
        EXPECT_EQ(SmtpConversation::IsRefusal(QString::fromLatin1(reply)), refuses) << reply;
}

TEST_F(SmtpTest, GreetingButNoAnswerToHelo)
{
    pf::MsgBox::Recorder boxes;
    fake.reply = [](const QByteArray&) { return QByteArray(); };
    // Fires the reply timer after each line the server gets. HELO is the only one, because the
    // client does not go on without an answer.
    fake.onLine = [this](const QByteArray&) {
        QTimer::singleShot(0, &conv,
                           [this] { pf::Timers::fire(&conv, SmtpConversation::WaitTimerIdValue); });
    };
    send();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, "No response from mail server");
    // No "quit" follows: a server that has gone silent is not spoken to again, unlike one that has
    // refused.
    EXPECT_EQ(fake.commands, QList<QByteArray>({"HELO Razozodi"}));
    EXPECT_EQ(statuses.last(), "E-mail canceled");
    expectIdle();
}

TEST_F(SmtpTest, SendTimerEndsASlowConversationWithOneBox)
{
    pf::MsgBox::Recorder boxes;
    // The conversation runs normally up to the recipient, which stays unanswered; the limit for
    // the whole send then strikes in the middle of a wait for a reply.
    fake.onLine = [this](const QByteArray& line) {
        if (line.startsWith("rcpt"))
            QTimer::singleShot(
                0, &conv, [this] { pf::Timers::fire(&conv, SmtpConversation::SendTimerIdValue); });
    };
    fake.reply = [](const QByteArray& line) -> QByteArray {
        return line.startsWith("rcpt") ? QByteArray() : QByteArray("250 ok\r\n");
    };
    send();
    // Both timers are running at that moment, but just one box may come, and it is the one of the
    // timer that fired.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, "E-mail send timeout");
    EXPECT_EQ(boxes.shown()[0].title, "Timeout");
    EXPECT_EQ(fake.commands.last(), "rcpt to: you@example.org");
    EXPECT_EQ(statuses.last(), "E-mail canceled");
    expectIdle();
}

TEST_F(SmtpTest, StopDuringTheGreetingWaitShowsNothing)
{
    pf::MsgBox::Recorder boxes;
    // Without a greeting the client stays in its first wait, before it has sent a single command.
    fake.greeting.clear();
    fake.onConnect = [this] {
        QTimer::singleShot(0, &conv, [this] {
            // What the window's Stop does.
            conv.KillWaitForTimerEmail();
            conv.KillTimerEmail();
        });
    };
    // Returns because the timers were killed: the wait ends with them, and the send is reported as
    // canceled without a box.
    send();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(fake.commands.isEmpty());
    EXPECT_EQ(statuses.last(), "E-mail canceled");
    expectIdle();
    // No timer is left to show a time-out later.
    EXPECT_FALSE(pf::Timers::fire(&conv, SmtpConversation::WaitTimerIdValue));
    EXPECT_FALSE(pf::Timers::fire(&conv, SmtpConversation::SendTimerIdValue));
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(SmtpTest, RefusedConnectionShowsTheSocketError)
{
    pf::MsgBox::Recorder boxes;
    quint16 closedPort;
    {
        // The inner block destroys the probe, which frees the port, so the connection attempt
        // below is refused.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    conv.ServerPort = closedPort;
    send();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.shown()[0].prompt.startsWith("Error sending e-mail.\nServer response: "));
    // The socket's own text differs between systems, so the test only asks that something follows
    // the fixed words.
    EXPECT_GT(boxes.shown()[0].prompt.size(),
              QString("Error sending e-mail.\nServer response: ").size());
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    EXPECT_EQ(boxes.shown()[0].icon(), pf::MsgBox::Critical);
    EXPECT_EQ(statuses.last(), "E-mail canceled");
    EXPECT_FALSE(conv.Sending);
    EXPECT_FALSE(conv.SendTimerOn);
    EXPECT_FALSE(conv.WaitTimerOn);
}

TEST_F(SmtpTest, ServerClosingEarlyNeitherCrashesNorReportsSuccess)
{
    pf::MsgBox::Recorder boxes;
    fake.reply = [this](const QByteArray& line) -> QByteArray {
        if (line.startsWith("HELO")) {
            // Fallback in case neither the reply nor the close ends the wait: after 50 ms the
            // time-out box would appear, and the prompt check would fail.
            QTimer::singleShot(
                50, &conv, [this] { pf::Timers::fire(&conv, SmtpConversation::WaitTimerIdValue); });
            // Queued, so that the 421 returned below is written before the connection closes.
            QTimer::singleShot(0, &fake, [this] { fake.peer->disconnectFromHost(); });
            return "421 closing\r\n";
        }
        return {};
    };
    fake.onLine = [](const QByteArray&) {};
    send();
    EXPECT_TRUE(waitFor([this] { return fake.closed; }));
    ASSERT_EQ(boxes.count(), 1);
    // The reply that came before the close is shown, which tells the user more than the bare fact
    // that the connection was closed.
    EXPECT_EQ(boxes.shown()[0].prompt, "Error sending e-mail.\nServer response: 421 closing");
    EXPECT_EQ(statuses.last(), "E-mail canceled");
    EXPECT_FALSE(statuses.contains("Message sent."));
    EXPECT_FALSE(conv.Sending);
}

// A server that hangs up is told at once, in words that say so; a reply that
// came before the close still counts.
TEST_F(SmtpTest, ServerHangingUpIsToldAtOnce)
{
    // Used when the server left no refusing reply to quote, so there is no "Server response" part.
    const QString closedText =
        QStringLiteral("Error sending e-mail.\nThe mail server closed the connection.");
    struct Case {
        const char* name;
        std::function<void(FakeSmtp&)> script;
        QList<QByteArray> commands;
    };
    const Case cases[] = {
        {"right after connecting",
         [](FakeSmtp& f) {
             // Without the greeting nothing is written after the close. The next script keeps it
             // and queues the close instead, because the hook runs before the greeting goes out.
             f.greeting.clear();
             f.onConnect = [&f] { f.peer->disconnectFromHost(); };
         },
         {}},
        {"after the greeting",
         [](FakeSmtp& f) {
             f.onConnect = [&f] {
                 QTimer::singleShot(0, &f, [&f] { f.peer->disconnectFromHost(); });
             };
         },
         {}},
        {"after answering HELO",
         [](FakeSmtp& f) {
             // onLine runs before the reply is sent. The queued close therefore comes after the
             // "250" to HELO, and the client loses the server between two commands.
             f.onLine = [&f](const QByteArray& line) {
                 if (line.startsWith("HELO"))
                     QTimer::singleShot(0, &f, [&f] { f.peer->disconnectFromHost(); });
             };
         },
         {"HELO Razozodi"}},
        {"in the middle of the data",
         [](FakeSmtp& f) { f.hangUpInData = true; },
         {"HELO Razozodi", "mail from: me@example.org", "rcpt to: you@example.org", "data"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a server of its own, so the port has to be set anew. The fixture's fake
        // stays without a connection, which is why the end state is checked here piece by piece.
        FakeSmtp server;
        conv.ServerPort = server.port();
        c.script(server);
        pf::MsgBox::Recorder boxes;
        statuses.clear();
        // The fixture's counters and lists run on through the loop, so they are cleared before
        // each case.
        finished = 0;
        // Without the close being noticed only the reply timer ends the wait.
        QTimer::singleShot(3000, &conv,
                           [this] { pf::Timers::fire(&conv, SmtpConversation::WaitTimerIdValue); });
        send();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.shown()[0].prompt.toStdString(), closedText.toStdString());
        EXPECT_EQ(boxes.shown()[0].title, "Error");
        EXPECT_EQ(boxes.shown()[0].icon(), pf::MsgBox::Critical);
        EXPECT_EQ(server.commands, c.commands);
        EXPECT_EQ(statuses.last(), "E-mail canceled");
        EXPECT_FALSE(conv.Sending);
        EXPECT_FALSE(conv.SendTimerOn);
        EXPECT_FALSE(conv.WaitTimerOn);
        EXPECT_TRUE(conv.socketClosed());
        // Both timers must be gone; fire answers false when there is nothing to fire.
        EXPECT_FALSE(pf::Timers::fire(&conv, SmtpConversation::WaitTimerIdValue));
        EXPECT_FALSE(pf::Timers::fire(&conv, SmtpConversation::SendTimerIdValue));
        EXPECT_EQ(boxes.count(), 1) << "no time-out follows";
    }
}

TEST_F(SmtpTest, ReplyThatCameWithTheCloseIsTaken)
{
    struct Case {
        const char* name;
        std::function<void(FakeSmtp&)> script;
        const char* prompt; // empty: no box
        const char* status;
    };
    const Case cases[] = {
        {"bye and hang up",
         [](FakeSmtp& f) {
             // A copy of the standard replies, taken before they are replaced. Calling f.reply
             // from inside the new function would call itself without end.
             auto plain = f.reply;
             f.reply = [plain, &f](const QByteArray& line) {
                 if (line != "quit")
                     return plain(line);
                 // Written by hand so that the close can follow directly: disconnectFromHost
                 // delivers pending bytes first. The empty return value keeps the server from
                 // writing to a socket that is closing.
                 f.peer->write("221 bye\r\n");
                 f.peer->disconnectFromHost();
                 return QByteArray();
             };
         },
         "", "Message sent."},
        {"a refusing greeting and hang up",
         [](FakeSmtp& f) {
             f.greeting.clear();
             // The refusal takes the place of the greeting and arrives together with the close.
             // The client must quote the 554 and not merely say that the connection was closed.
             f.onConnect = [&f] {
                 f.peer->write("554 go away\r\n");
                 f.peer->disconnectFromHost();
             };
         },
         "Error sending e-mail.\nServer response: 554 go away", "E-mail canceled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSmtp server;
        conv.ServerPort = server.port();
        c.script(server);
        pf::MsgBox::Recorder boxes;
        statuses.clear();
        QTimer::singleShot(3000, &conv,
                           [this] { pf::Timers::fire(&conv, SmtpConversation::WaitTimerIdValue); });
        send();
        // An empty prompt in the table means that the send succeeded and no box may appear.
        if (*c.prompt) {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.shown()[0].prompt.toStdString(), c.prompt);
        } else {
            EXPECT_EQ(boxes.count(), 0);
        }
        EXPECT_EQ(statuses.last(), c.status);
        EXPECT_FALSE(conv.Sending);
    }
}

// A refusal of any length shows a box of a readable size, and the server is
// still told "quit" before the line is closed.
TEST_F(SmtpTest, HugeRefusalIsCutAndEndedWithQuit)
{
    pf::MsgBox::Recorder boxes;
    // About 200,000 characters in a single line, which arrive in many pieces; the reply has to be
    // gathered until its line end is there.
    const QByteArray huge = "550 " + QByteArray(200000, 'x') + "\r\n";
    fake.reply = [huge](const QByteArray& line) -> QByteArray {
        if (line.startsWith("HELO"))
            return huge;
        return line == "quit" ? "221 bye\r\n" : QByteArray();
    };
    QTimer::singleShot(3000, &conv,
                       [this] { pf::Timers::fire(&conv, SmtpConversation::WaitTimerIdValue); });
    send();
    ASSERT_EQ(boxes.count(), 1);
    const QString prompt = boxes.shown()[0].prompt;
    EXPECT_TRUE(prompt.startsWith("Error sending e-mail.\nServer response: 550 xxx"));
    // 39 characters of fixed text, 100 of the reply and "..." make 142. The longest line has 17 +
    // 103 = 120, which is below the 140 checked next.
    EXPECT_LE(prompt.size(), 200) << "a readable length";
    for (const QString& line : prompt.split(QLatin1Char('\n')))
        EXPECT_LE(line.size(), 140);
    // SendEmail may return before the server has read "quit", so the test gives it time to arrive.
    EXPECT_TRUE(waitFor([this] { return fake.commands.size() == 2; }));
    EXPECT_EQ(fake.commands, QList<QByteArray>({"HELO Razozodi", "quit"}));
    EXPECT_EQ(statuses.last(), "E-mail canceled");
    expectIdle();
}

TEST(SmtpReplies, ShownReplyKeepsTheFirstLinesShort)
{
    const QString longLine = QStringLiteral("550 ") + QString(300, QLatin1Char('y'));
    struct Case {
        QString reply;
        QString shown;
    };
    // Line ends become a single LF and the last one is dropped. A line is cut after 100 characters
    // and marked with "...": the 304 of longLine become 103. Of seven lines the first five stay,
    // and one "..." stands for the rest.
    const Case cases[] = {
        {QStringLiteral("550 no such user\r\n"), QStringLiteral("550 no such user")},
        {QStringLiteral("554-one\r\n554 two\r\n"), QStringLiteral("554-one\n554 two")},
        {longLine, longLine.left(100) + QStringLiteral("...")},
        {QStringLiteral("5-a\r\n5-b\r\n5-c\r\n5-d\r\n5-e\r\n5-f\r\n5 g\r\n"),
         QStringLiteral("5-a\n5-b\n5-c\n5-d\n5-e\n...")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SmtpConversation::ShownReply(c.reply).toStdString(), c.shown.toStdString());
}

TEST_F(SmtpTest, TimersStartWithTheirIntervals)
{
    pf::MsgBox::Recorder boxes;
    fake.greeting.clear();
    int sendInterval = 0, waitInterval = 0;
    fake.onConnect = [&] {
        QTimer::singleShot(0, &conv, [&] {
            // Read before the timers are killed, as they would have no interval to report
            // afterwards.
            sendInterval = pf::Timers::intervalOf(&conv, SmtpConversation::SendTimerIdValue);
            waitInterval = pf::Timers::intervalOf(&conv, SmtpConversation::WaitTimerIdValue);
            conv.KillWaitForTimerEmail();
            conv.KillTimerEmail();
        });
    };
    send();
    // The limit for the whole send is longer than the one for a single reply, so a server that is
    // silent from the start is reported as not responding and not as a send time-out.
    EXPECT_EQ(sendInterval, 90000);
    EXPECT_EQ(waitInterval, 50000);
}

// --- the message ---

TEST(SmtpMessage, HeaderLines)
{
    gVersionText = QStringLiteral("v.1.0.0");
    // An offset of -16200 seconds, four and a half hours west, must come out as "-0430". The
    // one-digit day, hour, minute and second show that they are padded with zeros.
    const QDateTime when(QDate(2026, 3, 5), QTime(7, 8, 9), QTimeZone(-(4 * 3600 + 30 * 60)));
    const QByteArray h = SmtpConversation::BuildHeader(
        {{QStringLiteral("a@x.org"), {}}, {QStringLiteral("b@y.org"), QStringLiteral("Bea B")}},
        QStringLiteral("Razozodi User"), QStringLiteral("me@z.org"), QString(),
        QStringLiteral("Acme"), when);
    // Splitting at LF leaves the CR on each line, which proves that the lines end in CR LF, and
    // gives an empty tenth piece after the last one.
    const QList<QByteArray> lines = h.split('\n');
    ASSERT_EQ(lines.size(), 10) << h.constData();
    EXPECT_EQ(lines[0], "Date: Thu, 05 Mar 2026 07:08:09 -0430\r");
    EXPECT_EQ(lines[1],
              QByteArray("X-Mailer:  Razozodi v.1.0.0 ") + SmtpConversation::MailerAddress + "\r");
    EXPECT_EQ(lines[2], "To: a@x.org, Bea B <b@y.org>\r");
    EXPECT_EQ(lines[3], "From: Razozodi User <me@z.org>\r");
    // An empty subject keeps its line, whereas an empty organization has none.
    EXPECT_EQ(lines[4], "Subject: \r");
    EXPECT_EQ(lines[5], "Organization: Acme\r");
    EXPECT_EQ(lines[6], "MIME-Version: 1.0\r");
    EXPECT_EQ(lines[7], "Content-Type: text/plain; charset=UTF-8\r");
    EXPECT_EQ(lines[8], "Content-Transfer-Encoding: quoted-printable\r");
    EXPECT_TRUE(lines[9].isEmpty());
}

// Every display name comes out of a mail reader as it was written: one mailbox
// each, never split at a comma or read as a group at a colon.
TEST(SmtpMessage, ReceiverReadsEachNameWhole)
{
    const QDateTime when(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
    // Each name holds something that means more than text in an address header: commas, colons,
    // quotes, a backslash, comment brackets, angle brackets or an "@". Others need encoding, look
    // like an encoded word already and must not be decoded, or are too long for a short line.
    const QString names[] = {
        QStringLiteral("Ann Example"),
        QStringLiteral("Doe, John"),
        QStringLiteral("Dan: Sales"),
        QStringLiteral("Ann \"The Pen\" O\\Hara"),
        QStringLiteral("Bob (IT); Ops"),
        QStringLiteral("J. R. Smith"),
        QStringLiteral("Eve <evil@x.org>"),
        QStringLiteral("@home [lab]"),
        QStringLiteral("J\u00fcrgen, M\u00fcller"),
        QStringLiteral("\u0418\u0432\u0430\u043d: \u043e\u0442\u0434\u0435\u043b"),
        QStringLiteral("=?UTF-8?B?RXZl?="),
        QStringLiteral("Long, ") + QString(300, QLatin1Char('n')),
    };
    QList<QByteArray> messages;
    // The name is used for sender and recipient alike. The second recipient without a name shows
    // whether the first one ran on into its neighbour.
    for (const QString& name : names)
        messages.append(SmtpConversation::BuildHeader(
                            {{QStringLiteral("a@x.org"), name}, {QStringLiteral("b@y.org"), {}}},
                            name, QStringLiteral("me@z.org"), QStringLiteral("S"), {}, when) +
                        "\r\n" + SmtpConversation::BuildBody(QStringLiteral("hi")));
    // The messages are read in one call, and the results are matched with them by position.
    const QList<mailreader::ReadMail> mails = mailreader::readMany(messages);
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const QString& name = names[i];
        const mailreader::ReadMail& mail = mails[i];
        SCOPED_TRACE(name.left(40).toStdString());
        ASSERT_TRUE(mail.error.isEmpty()) << mail.error.toStdString();
        EXPECT_EQ(mail.from, QList<mailreader::Mailbox>({{{}, name, QStringLiteral("me@z.org")}}));
        EXPECT_EQ(mail.to, QList<mailreader::Mailbox>({{{}, name, QStringLiteral("a@x.org")},
                                                       {{}, {}, QStringLiteral("b@y.org")}}));
        EXPECT_TRUE(mail.defects.isEmpty()) << mail.defects.join(", ").toStdString();
        EXPECT_EQ(mail.body, "hi\n");
        // A mail line may have 998 characters before its CR LF; the one added is the CR left by
        // splitting at LF.
        for (const QByteArray& line : messages[i].split('\n'))
            EXPECT_LE(line.size(), 998 + 1);
    }
    // A name of plain words goes as it is.
    const QByteArray plain = SmtpConversation::BuildHeader(
        {{QStringLiteral("a@x.org"), QStringLiteral("Bea B")}}, QStringLiteral("Ann Example"),
        QStringLiteral("me@z.org"), QStringLiteral("S"), {}, when);
    // Plain words need neither quotes nor encoding, and the header should show them as typed.
    EXPECT_TRUE(plain.contains("\r\nTo: Bea B <a@x.org>\r\nFrom: Ann Example <me@z.org>\r\n"));
}

TEST(SmtpMessage, DateUsesEnglishNamesAndPositiveOffsets)
{
    // 3600 seconds east gives "+0100", and UTC below gives "+0000" with an explicit sign. The day
    // and month names must stay English whatever language the system uses.
    const QDateTime when(QDate(2025, 12, 28), QTime(23, 59, 0), QTimeZone(3600));
    EXPECT_EQ(SmtpConversation::DateLine(when), "Date: Sun, 28 Dec 2025 23:59:00 +0100");
    const QDateTime utc(QDate(2024, 2, 29), QTime(0, 0, 1), QTimeZone::utc());
    EXPECT_EQ(SmtpConversation::DateLine(utc), "Date: Thu, 29 Feb 2024 00:00:01 +0000");
}

TEST(SmtpMessage, NoValueCanAddAHeaderLineOrACommand)
{
    const QDateTime when(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
    // Every text field carries a line break followed by what would be a header or a command of its
    // own. The recipient's address matters twice, since it is also used in the envelope.
    const QByteArray h = SmtpConversation::BuildHeader(
        {{QStringLiteral("a@x.org\r\nrcpt to: evil@x.org"), QStringLiteral("Eve\nBcc: all@x.org")}},
        QStringLiteral("Me\r"), QStringLiteral("me@z.org\n"),
        QStringLiteral("Hi\r\nBcc: spam@x.org"), QStringLiteral("Org\r\n\r\n.\r\nquit"), when);
    // Nine lines, each a header of its own.
    EXPECT_EQ(h.count("\r\n"), 9) << h.constData();
    // As many single LF and CR characters as CR LF pairs, so no lone one is left that a server
    // might take for a line end.
    EXPECT_EQ(h.count('\n'), 9);
    EXPECT_EQ(h.count('\r'), 9);
    EXPECT_FALSE(h.contains("\r\nBcc:"));
    // The injected words remain, but as part of the subject: a run of line breaks becomes one
    // blank.
    EXPECT_TRUE(h.contains("Subject: Hi Bcc: spam@x.org\r\n"));
    // CR LF LF counts as one run and gives one blank, as does the lone CR further on.
    EXPECT_EQ(SmtpConversation::OneLine(QStringLiteral("a\r\n\nb\rc")), "a b c");
}

TEST(SmtpMessage, BodyLineEndsAndDotStuffing)
{
    struct Case {
        const char* text;
        const char* wire;
    };
    // Each line that begins with "." gets a second one, so no line of the text can be the lone dot
    // that ends the data. A dot inside a line stays single. One CR LF is always added, even if the
    // text already ends with one. At a line end only the last blank is encoded: "two" and two
    // blanks give one blank and "=20".
    const Case cases[] = {
        {"plain", "plain\r\n"},
        {"", "\r\n"},
        {".", "..\r\n"},
        {"one\r\n.\r\ntwo", "one\r\n..\r\ntwo\r\n"},
        {".start\r\n..two", "..start\r\n...two\r\n"},
        {"mid.dle .x", "mid.dle .x\r\n"},
        // lone line ends become CR LF, so "\n.\n" cannot end the data early
        {"a\n.\nb", "a\r\n..\r\nb\r\n"},
        {"a\r.\rb", "a\r\n..\r\nb\r\n"},
        {"end\r\n", "end\r\n\r\n"},
        // quoted-printable: "=" and blanks at a line end are encoded
        {"a=b", "a=3Db\r\n"},
        {"two  \r\ntab\t", "two =20\r\ntab=09\r\n"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf=C3=A9 =E2=82=AC\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SmtpConversation::BuildBody(QString::fromUtf8(c.text)), QByteArray(c.wire))
            << "text: " << c.text;
}

TEST_F(SmtpTest, BodyOfASingleDotDoesNotEndTheMessage)
{
    pf::MsgBox::Recorder boxes;
    send({{QStringLiteral("you@example.org"), {}}}, QStringLiteral("S"),
         QStringLiteral(".\r\nafter"));
    EXPECT_TRUE(fake.data.endsWith("\r\n..\r\nafter\r\n\r\n")) << fake.data.constData();
    // Had the lone dot ended the data early, "after" would have been taken for a command.
    EXPECT_EQ(fake.commands.last(), "quit");
    EXPECT_EQ(statuses.last(), "Message sent.");
    // The reader gives back a single dot, so the doubling is undone on the receiving side.
    EXPECT_EQ(mailreader::read(fake.data).body.toStdString(), ".\nafter\n\n");
}

TEST_F(SmtpTest, LongParagraphArrivesWholeAtAStandardsCheckingServer)
{
    pf::MsgBox::Recorder boxes;
    QString paragraph;
    // Each round adds six characters, a word with one digit and a blank, so the loop ends at
    // exactly 1200. Cutting to 1199 removes the last blank and the full stop takes its place: one
    // line of 1200 characters, beyond the 998 allowed.
    while (paragraph.size() < 1200)
        paragraph += QStringLiteral("word%1 ").arg(paragraph.size() % 7);
    paragraph.truncate(1199);
    paragraph += QLatin1Char('.');
    // Before the mend the server's refusal leaves the wait to its timer.
    QTimer::singleShot(3000, &conv,
                       [this] { pf::Timers::fire(&conv, SmtpConversation::WaitTimerIdValue); });
    send({{QStringLiteral("you@example.org"), {}}}, QStringLiteral("Long"),
         QStringLiteral("Short line\r\n") + paragraph + QStringLiteral("\r\n.dot"));
    EXPECT_EQ(boxes.count(), 0);
    // The server would have answered a longer line with "500 Line too long", so the text must have
    // been divided by soft breaks.
    EXPECT_FALSE(fake.longLine);
    EXPECT_EQ(statuses.last(), "Message sent.");
    for (const QByteArray& line : fake.data.split('\n'))
        EXPECT_LE(line.size(), 998 + 1);
    // The soft breaks vanish in decoding and the paragraph is one line again; the line ".dot"
    // after it shows that dot-stuffing still works beside them.
    EXPECT_EQ(bodyOf(fake.data), "Short line\r\n" + paragraph.toUtf8() + "\r\n.dot\r\n\r\n");
    EXPECT_EQ(mailreader::read(fake.data).body.toStdString(),
              ("Short line\n" + paragraph + "\n.dot\n\n").toStdString());
}

TEST_F(SmtpTest, RefusedLongLineShowsTheServersReplyAtOnce)
{
    pf::MsgBox::Recorder boxes;
    // Refuses at the final ".", when the whole message has already been sent. The client is then
    // waiting for the verdict on the data and must treat this 500 as the end.
    fake.reply = [](const QByteArray& line) -> QByteArray {
        if (line == ".")
            return "500 Line too long\r\n";
        const QByteArray w = line.split(' ').first().toLower();
        return w == "data" ? "354 go ahead\r\n" : "250 ok\r\n";
    };
    QTimer::singleShot(3000, &conv,
                       [this] { pf::Timers::fire(&conv, SmtpConversation::WaitTimerIdValue); });
    send();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, "Error sending e-mail.\nServer response: 500 Line too long");
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    EXPECT_EQ(fake.commands.last(), "quit") << "a refusal ends with quit";
    EXPECT_EQ(statuses.last(), "E-mail canceled");
    expectIdle();
}

TEST_F(SmtpTest, TextOutsideLatin1ArrivesAsWritten)
{
    pf::MsgBox::Recorder boxes;
    const QString text = QStringLiteral("\u20ac \u00fc \u6f22\u5b57");
    conv.Organization = QStringLiteral("Caf\u00e9 \u6f22");
    send({{QStringLiteral("you@example.org"), QStringLiteral("J\u00fcrgen")}}, text,
         text + QStringLiteral("\r\nzwei"));
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(statuses.last(), "Message sent.");
    // Covers header and body together. ASSERT stops at the first byte that fails instead of
    // reporting hundreds.
    for (char c : fake.data)
        ASSERT_EQ(c & 0x80, 0) << "the message goes in 7-bit ASCII";
    EXPECT_EQ(headerOf(fake.data, "Subject"), text);
    EXPECT_EQ(headerOf(fake.data, "Organization"), conv.Organization);
    // The name is encoded while the address beside it stays readable, since a server or reader has
    // to find the address without decoding.
    EXPECT_EQ(headerOf(fake.data, "To"), QStringLiteral("J\u00fcrgen <you@example.org>"));
    EXPECT_EQ(headerOf(fake.data, "Content-Type"), "text/plain; charset=UTF-8");
    EXPECT_EQ(QString::fromUtf8(bodyOf(fake.data)), text + QStringLiteral("\r\nzwei\r\n\r\n"));
    const mailreader::ReadMail mail = mailreader::read(fake.data);
    ASSERT_TRUE(mail.error.isEmpty()) << mail.error.toStdString();
    EXPECT_EQ(mail.subject, text);
    EXPECT_EQ(mail.organization, conv.Organization);
    EXPECT_EQ(mail.to,
              QList<mailreader::Mailbox>(
                  {{{}, QStringLiteral("J\u00fcrgen"), QStringLiteral("you@example.org")}}));
    EXPECT_EQ(mail.body.toStdString(), (text + "\nzwei\n\n").toStdString());
    EXPECT_TRUE(mail.defects.isEmpty()) << mail.defects.join(", ").toStdString();
}

TEST(SmtpMessage, LongOrForeignSubjectFoldsIntoShortEncodedWords)
{
    const QDateTime when(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
    // 180 characters that take 420 bytes in UTF-8, with lengths of one and three bytes mixed, so
    // cuts made at a fixed number of bytes would often fall inside a character.
    QString subject;
    for (int i = 0; i < 120; ++i)
        subject += i % 2 ? QStringLiteral("\u6f22") : QStringLiteral("a\u20ac");
    // The second subject is plain ASCII but has 1100 characters and no blank to fold at, so it
    // needs encoded words as well.
    for (const QString& s : {subject, QString(1100, QLatin1Char('x'))}) {
        const QByteArray h =
            SmtpConversation::BuildHeader({{QStringLiteral("a@x.org"), {}}}, QStringLiteral("Me"),
                                          QStringLiteral("me@z.org"), s, {}, when);
        // Lines with encoded words are held to 76 characters, far below the general limit of 998.
        for (const QByteArray& line : h.split('\n'))
            EXPECT_LE(line.size(), 76 + 1) << line.constData(); // and its CR
        // The header is built without the blank line that ends it; headerOf needs one to know
        // where the header stops.
        EXPECT_EQ(headerOf(h + "\r\n", "Subject"), s);
        const mailreader::ReadMail mail = mailreader::read(h + "\r\nbody\r\n");
        EXPECT_EQ(mail.subject.toStdString(), s.toStdString());
        EXPECT_TRUE(mail.defects.isEmpty()) << mail.defects.join(", ").toStdString();
    }
    // A long recipient list goes on over folded lines.
    QList<SmtpRecipient> many;
    QStringList names;
    // The 80 addresses with their separators come to 1748 characters, too many for a single line,
    // so the list has to be folded.
    for (int i = 0; i < 80; ++i) {
        many.append({QStringLiteral("person%1@example.org").arg(i), {}});
        names << many.last().address;
    }
    const QByteArray list = SmtpConversation::BuildHeader(
        many, QStringLiteral("Me"), QStringLiteral("me@z.org"), QStringLiteral("S"), {}, when);
    for (const QByteArray& line : list.split('\n'))
        EXPECT_LE(line.size(), 998 + 1);
    // Folding may add line breaks only next to the blanks already in the list; unfolded, it must
    // equal the addresses joined with a comma and one blank.
    EXPECT_EQ(headerOf(list + "\r\n", "To"), names.join(QStringLiteral(", ")));
    QList<mailreader::Mailbox> mailboxes;
    for (const QString& address : names)
        mailboxes.append({{}, {}, address});
    EXPECT_EQ(mailreader::read(list + "\r\nbody\r\n").to, mailboxes);
    // A short ASCII subject stays as it is.
    const QByteArray plain = SmtpConversation::BuildHeader(
        {{QStringLiteral("a@x.org"), {}}}, QStringLiteral("Me"), QStringLiteral("me@z.org"),
        QStringLiteral("Plain =?words?="), {}, when);
    // The text has the marks of an encoded word but not its parts. It goes out unchanged, and the
    // reader must not try to decode it.
    EXPECT_TRUE(plain.contains("\r\nSubject: Plain =?words?=\r\n"));
    EXPECT_EQ(mailreader::read(plain + "\r\nbody\r\n").subject.toStdString(), "Plain =?words?=");
}

} // namespace
