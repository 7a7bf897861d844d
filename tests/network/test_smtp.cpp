#include "network/SmtpConversation.h"

#include "core/modGlobals.h"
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
    QByteArray received;
    QList<QByteArray> commands; // command lines, data excluded
    QByteArray data;            // the bytes between "data" and "."
    int connections = 0;
    bool closed = false;

private:
    void onData()
    {
        received += peer->readAll();
        qsizetype end;
        while ((end = received.indexOf("\r\n", m_pos)) >= 0) {
            const QByteArray line = received.mid(m_pos, end - m_pos);
            m_pos = end + 2;
            if (m_inData && line != ".") {
                data += line + "\r\n";
                continue;
            }
            if (m_inData)
                m_inData = false;
            else
                commands.append(line);
            if (line.toLower() == "data")
                m_inData = true;
            if (onLine)
                onLine(line);
            const QByteArray r = reply(line);
            if (!r.isEmpty() && peer)
                peer->write(r);
        }
    }

    QTcpServer server;

public:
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
        conv.ServerPort = fake.port();
        conv.FromAddress = QStringLiteral("me@example.org");
        conv.FromName = QStringLiteral("Ann Example");
        conv.onStatus = [this](const QString& s) { statuses.append(s); };
        conv.onProgressMaximum = [this](int m) { maximum = m; };
        conv.onProgressValue = [this](int v) { values.append(v); };
        conv.onFinished = [this] { ++finished; };
    }
    void TearDown() override { pf::Clock::reset(); }

    void send(const QList<SmtpRecipient>& to = {{QStringLiteral("you@example.org"), {}}},
              const QString& subject = QStringLiteral("Hello"),
              const QString& body = QStringLiteral("Line one\r\nLine two"))
    {
        conv.SendEmail(to, subject, body);
    }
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
    EXPECT_EQ(fake.commands, want);
    EXPECT_EQ(statuses,
              QStringList({"Connecting ...", "Connected ...", "Sending from information ...",
                           "Sending to information ...", "Sending to information ...",
                           "Sending request to send info ...", "Sending header and data ...",
                           "Disconnecting ...", "Message sent."}));
    // Header, blank line, body with its CR LF, one more CR LF.
    EXPECT_TRUE(fake.data.contains("\r\nTo: a@x.org, Bea <b@y.org>\r\n")) << fake.data.constData();
    EXPECT_TRUE(fake.data.contains("\r\nFrom: Ann Example <me@example.org>\r\n"));
    EXPECT_TRUE(fake.data.contains("\r\nSubject: Hello\r\n\r\nLine one\r\nLine two\r\n\r\n"));
    EXPECT_TRUE(fake.data.startsWith("Date: "));
    EXPECT_TRUE(fake.data.contains("\r\nX-Mailer:  Razozodi v.1.0.0 "));
    EXPECT_FALSE(fake.data.contains("Organization:"));
    // Progress: the mail-from line, then everything; back to 0 at the end.
    const int mailFrom = int(QByteArray("mail from: me@example.org\r\n").size());
    EXPECT_EQ(maximum, mailFrom + fake.data.size() - 4); // data minus the extra blank lines
    ASSERT_GE(values.size(), 4);
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[1], mailFrom);
    EXPECT_EQ(values[2], maximum);
    EXPECT_EQ(values.last(), 0);
    expectIdle();
}

TEST_F(SmtpTest, ConversationCanRunAgainOnTheSameSocket)
{
    pf::MsgBox::Recorder boxes;
    send();
    fake.closed = false;
    send();
    EXPECT_EQ(fake.connections, 2);
    EXPECT_EQ(statuses.last(), "Message sent.");
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(SmtpTest, RefusalDoesNotEndTheWaitOnlyTheReplyTimerDoes)
{
    pf::MsgBox::Recorder boxes;
    fake.reply = [this](const QByteArray& line) -> QByteArray {
        if (line.startsWith("HELO"))
            return "250 hi\r\n";
        if (line.startsWith("mail from")) {
            // A refusal, then silence: the wait goes on until its timer runs out.
            QTimer::singleShot(30, &conv, [this] {
                EXPECT_TRUE(conv.Sending);
                pf::Timers::fire(&conv, SmtpConversation::WaitTimerIdValue);
            });
            return "550 no such sender\r\n";
        }
        return {};
    };
    send();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, "No response from mail server");
    EXPECT_EQ(boxes.shown()[0].title, "No Response");
    EXPECT_EQ(boxes.shown()[0].icon(), pf::MsgBox::Critical);
    EXPECT_EQ(fake.commands, QList<QByteArray>({"HELO Razozodi", "mail from: me@example.org"}));
    EXPECT_EQ(statuses.last(), "E-mail canceled");
    expectIdle();
}

TEST_F(SmtpTest, GreetingButNoAnswerToHelo)
{
    pf::MsgBox::Recorder boxes;
    fake.reply = [](const QByteArray&) { return QByteArray(); };
    fake.onLine = [this](const QByteArray&) {
        QTimer::singleShot(0, &conv,
                           [this] { pf::Timers::fire(&conv, SmtpConversation::WaitTimerIdValue); });
    };
    send();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, "No response from mail server");
    EXPECT_EQ(fake.commands, QList<QByteArray>({"HELO Razozodi"}));
    EXPECT_EQ(statuses.last(), "E-mail canceled");
    expectIdle();
}

TEST_F(SmtpTest, SendTimerEndsASlowConversationWithOneBox)
{
    pf::MsgBox::Recorder boxes;
    fake.onLine = [this](const QByteArray& line) {
        if (line.startsWith("rcpt"))
            QTimer::singleShot(
                0, &conv, [this] { pf::Timers::fire(&conv, SmtpConversation::SendTimerIdValue); });
    };
    fake.reply = [](const QByteArray& line) -> QByteArray {
        return line.startsWith("rcpt") ? QByteArray() : QByteArray("250 ok\r\n");
    };
    send();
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
    fake.greeting.clear();
    fake.onConnect = [this] {
        QTimer::singleShot(0, &conv, [this] {
            // What the window's Stop does.
            conv.KillWaitForTimerEmail();
            conv.KillTimerEmail();
        });
    };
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
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    conv.ServerPort = closedPort;
    send();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.shown()[0].prompt.startsWith("Error sending e-mail.\nServer response: "));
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
            QTimer::singleShot(
                50, &conv, [this] { pf::Timers::fire(&conv, SmtpConversation::WaitTimerIdValue); });
            QTimer::singleShot(0, &fake, [this] { fake.peer->disconnectFromHost(); });
            return "421 closing\r\n";
        }
        return {};
    };
    fake.onLine = [](const QByteArray&) {};
    send();
    EXPECT_TRUE(fake.closed);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, "No response from mail server");
    EXPECT_EQ(statuses.last(), "E-mail canceled");
    EXPECT_FALSE(statuses.contains("Message sent."));
    EXPECT_FALSE(conv.Sending);
}

TEST_F(SmtpTest, TimersStartWithTheirIntervals)
{
    pf::MsgBox::Recorder boxes;
    fake.greeting.clear();
    int sendInterval = 0, waitInterval = 0;
    fake.onConnect = [&] {
        QTimer::singleShot(0, &conv, [&] {
            sendInterval = pf::Timers::intervalOf(&conv, SmtpConversation::SendTimerIdValue);
            waitInterval = pf::Timers::intervalOf(&conv, SmtpConversation::WaitTimerIdValue);
            conv.KillWaitForTimerEmail();
            conv.KillTimerEmail();
        });
    };
    send();
    EXPECT_EQ(sendInterval, 90000);
    EXPECT_EQ(waitInterval, 50000);
}

// --- the message ---

TEST(SmtpMessage, HeaderLines)
{
    gVersionText = QStringLiteral("v.1.0.0");
    const QDateTime when(QDate(2026, 3, 5), QTime(7, 8, 9), QTimeZone(-(4 * 3600 + 30 * 60)));
    const QByteArray h = SmtpConversation::BuildHeader(
        {{QStringLiteral("a@x.org"), {}}, {QStringLiteral("b@y.org"), QStringLiteral("Bea B")}},
        QStringLiteral("Razozodi User"), QStringLiteral("me@z.org"), QString(),
        QStringLiteral("Acme"), when);
    const QList<QByteArray> lines = h.split('\n');
    ASSERT_EQ(lines.size(), 7) << h.constData();
    EXPECT_EQ(lines[0], "Date: Thu, 05 Mar 2026 07:08:09 -0430\r");
    EXPECT_EQ(lines[1],
              QByteArray("X-Mailer:  Razozodi v.1.0.0 ") + SmtpConversation::MailerAddress + "\r");
    EXPECT_EQ(lines[2], "To: a@x.org, Bea B <b@y.org>\r");
    EXPECT_EQ(lines[3], "From: Razozodi User <me@z.org>\r");
    EXPECT_EQ(lines[4], "Subject: \r");
    EXPECT_EQ(lines[5], "Organization: Acme\r");
    EXPECT_TRUE(lines[6].isEmpty());
}

TEST(SmtpMessage, DateUsesEnglishNamesAndPositiveOffsets)
{
    const QDateTime when(QDate(2025, 12, 28), QTime(23, 59, 0), QTimeZone(3600));
    EXPECT_EQ(SmtpConversation::DateLine(when), "Date: Sun, 28 Dec 2025 23:59:00 +0100");
    const QDateTime utc(QDate(2024, 2, 29), QTime(0, 0, 1), QTimeZone::utc());
    EXPECT_EQ(SmtpConversation::DateLine(utc), "Date: Thu, 29 Feb 2024 00:00:01 +0000");
}

TEST(SmtpMessage, NoValueCanAddAHeaderLineOrACommand)
{
    const QDateTime when(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QByteArray h = SmtpConversation::BuildHeader(
        {{QStringLiteral("a@x.org\r\nrcpt to: evil@x.org"), QStringLiteral("Eve\nBcc: all@x.org")}},
        QStringLiteral("Me\r"), QStringLiteral("me@z.org\n"),
        QStringLiteral("Hi\r\nBcc: spam@x.org"), QStringLiteral("Org\r\n\r\n.\r\nquit"), when);
    // Six lines, each a header of its own.
    EXPECT_EQ(h.count("\r\n"), 6) << h.constData();
    EXPECT_EQ(h.count('\n'), 6);
    EXPECT_EQ(h.count('\r'), 6);
    EXPECT_FALSE(h.contains("\r\nBcc:"));
    EXPECT_TRUE(h.contains("Subject: Hi Bcc: spam@x.org\r\n"));
    EXPECT_EQ(SmtpConversation::OneLine(QStringLiteral("a\r\n\nb\rc")), "a b c");
}

TEST(SmtpMessage, BodyLineEndsAndDotStuffing)
{
    struct Case {
        const char* text;
        const char* wire;
    };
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
    };
    for (const Case& c : cases)
        EXPECT_EQ(SmtpConversation::BuildBody(QString::fromLatin1(c.text)), QByteArray(c.wire))
            << "text: " << c.text;
}

TEST_F(SmtpTest, BodyOfASingleDotDoesNotEndTheMessage)
{
    pf::MsgBox::Recorder boxes;
    send({{QStringLiteral("you@example.org"), {}}}, QStringLiteral("S"),
         QStringLiteral(".\r\nafter"));
    EXPECT_TRUE(fake.data.endsWith("\r\n..\r\nafter\r\n\r\n")) << fake.data.constData();
    EXPECT_EQ(fake.commands.last(), "quit");
    EXPECT_EQ(statuses.last(), "Message sent.");
}

TEST_F(SmtpTest, CharactersGoOutAsOneByteEach)
{
    pf::MsgBox::Recorder boxes;
    send({{QStringLiteral("you@example.org"), {}}}, QStringLiteral("Gr\u00fc\u00dfe"),
         QStringLiteral("caf\u00e9"));
    EXPECT_TRUE(fake.data.contains("Subject: Gr\xfc\xdf"
                                   "e\r\n"));
    EXPECT_TRUE(fake.data.contains("\r\ncaf\xe9\r\n"));
}

} // namespace
