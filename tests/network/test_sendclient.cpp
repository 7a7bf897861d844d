/*
 * Runs the sending side of the note conversation against listeners on the local machine, over real
 * sockets in the test's own thread. SendNote comes back when the conversation has ended, and the
 * event loop keeps turning while it waits; hooks and single-shot timers started beforehand
 * therefore run in the middle of a send. A scripted listener stops at a chosen step, and the
 * client's time-outs are fired by hand instead of being waited for. The fixture records status
 * lines and progress, and a shared check confirms that an ended send has left no flag or timer
 * behind.
 */
#include "network/SendConversation.h"

#include "core/clsprogramoptions.h"
#include "core/modGlobals.h"
#include "network/NoteListener.h"
#include "network/modSend.h"
#include "network/netTestSupport.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Timers.h"
#include "support/core_fakes.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using nettest::settle;
using nettest::waitFor;

namespace
{

// Title of the boxes for a time-out and for a listener that hangs up; the socket-error box carries
// the program's own title instead.
const QString kTitle = QStringLiteral("An error has occured.  Message not sent");

// Port 0 lets the system pick a free port, and the probe closes it again when the function
// returns. The number then serves both as a port that refuses connections and as one a real
// listener can open.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A listener played by hand: greets, echoes what it is told to, says "300"
// once the announced bytes are in.
class FakeListener : public QObject
{
public:
    FakeListener()
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // The socket belongs to server as its parent, so peer is a borrowed pointer that goes
            // away with the fake.
            peer = server.nextPendingConnection();
            connect(peer, &QTcpSocket::readyRead, this, [this] { onData(); });
            connect(peer, &QTcpSocket::disconnected, this, [this] { closed = true; });
            // The hook comes before the greeting, so a script that wants to act after "250" has to
            // queue its action on the event loop.
            if (onConnect)
                onConnect();
            if (greet)
                peer->write("250");
        });
    }
    quint16 port() const { return server.serverPort(); }

    // When false, the connection opens but "250" never comes, which holds the client in its first
    // wait.
    bool greet = true;
    QByteArray echo; // empty: the true length
    std::function<void()> onConnect;
    std::function<void()> onLength; // after the echo went out
    std::function<void()> onDone;   // after "300" went out
    // Everything received so far, the four length bytes included, so it can be compared with the
    // built message as a whole.
    QByteArray got;
    bool closed = false;
    QTcpSocket* peer = nullptr;

private:
    // TCP may deliver the message in pieces, so bytes are gathered until a step is complete. With
    // 3 bytes in, nothing happens; the fourth makes the length readable and sends the echo. Later
    // calls wait until got, still counted from its first byte, reaches that length.
    void onData()
    {
        got += peer->readAll();
        if (!m_echoed && got.size() >= 4) {
            m_echoed = true;
            m_length = modSend::MessageLength(got);
            peer->write(echo.isEmpty() ? QByteArray::number(m_length) : echo);
            if (onLength)
                onLength();
        } else if (m_echoed && !m_done && got.size() >= m_length) {
            // This branch is not reached in the call that sends the echo, so it needs a further
            // readyRead. It gets one because the client holds back the rest of the message until
            // it has seen the echo.
            m_done = true;
            peer->write("300");
            if (onDone)
                onDone();
        }
    }
    // Declared after closed and therefore destroyed before it, so a disconnected signal sent while
    // the sockets are being deleted still finds that flag alive.
    QTcpServer server;
    bool m_echoed = false;
    bool m_done = false;
    qint32 m_length = 0;
};

class SendClient : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The listener test counts created notes from the start of the test, so notes of an
        // earlier test must not be left in the fakes.
        fakes::reset();
        gVersionText = QStringLiteral("v.1.0.0");
        gProgramOptions = std::make_shared<clsprogramoptions>();
        gProgramOptions->NameName = QStringLiteral("Ann");
        gNewNoteProps = newNoteProps();
        gNewNoteProps->FontSize = 9;
        gNewNoteProps->FrmHeight = 1440;
        gNewNoteProps->FrmWidth = 2160;
        // The host text becomes part of the message. A fixed one lets the tests build the expected
        // bytes on whatever machine they run.
        SendConversation::setHostTextOverride(QStringLiteral("10.0.0.7 (annbox)"));
        note.TitleBarTitle = QStringLiteral("Shopping");
        note.Data = QStringLiteral("Milk\r\nEggs");
        note.DateCreated = QStringLiteral("14.03.2026");
        note.FontName = QStringLiteral("Arial");
        note.FontSize = 10;
        note.FrmHeight = 2000;
        note.FrmWidth = 3000;
        // Filled in on purpose: an empty password on the receiving side proves something only if
        // the sent note had one.
        note.Pwd = QStringLiteral("secret-verifier");
        conv.onStatus = [this](const QString& s) { statuses.append(s); };
        conv.onProgressMaximum = [this](int m) { maximum = m; };
        // The value falls back to 0 at the end of a send, so the highest one is kept separately to
        // show how far the progress got.
        conv.onProgressValue = [this](int v) { lastValue = v, peak = qMax(peak, v); };
    }
    void TearDown() override
    {
        // The override, the globals and the clock are shared by the whole process and would
        // otherwise reach into the next test.
        SendConversation::setHostTextOverride(QString());
        gNewNoteProps.reset();
        gProgramOptions.reset();
        pf::Clock::reset();
    }
    // Checks the flags and the timer registry separately: a timer left running behind a cleared
    // flag could still show a time-out box after the send is over.
    void expectEnded()
    {
        EXPECT_FALSE(conv.Sending);
        EXPECT_FALSE(conv.SendTimerOn);
        EXPECT_FALSE(conv.WaitTimerOn);
        EXPECT_FALSE(pf::Timers::isActive(&conv, SendConversation::SendTimerIdValue));
        EXPECT_FALSE(pf::Timers::isActive(&conv, SendConversation::WaitTimerIdValue));
        EXPECT_EQ(lastValue, 0);
    }

    clsNoteProps note;
    SendConversation conv;
    QStringList statuses;
    // No real report is -1, so a progress callback that was never called fails the comparisons
    // with 0 and with the message size.
    int maximum = -1, lastValue = -1, peak = 0;
};

TEST_F(SendClient, ARealListenerShowsTheJotling)
{
    // The recorder takes the place of real boxes, which would stop the run until someone answered
    // them.
    pf::MsgBox::Recorder boxes;
    NoteListener listener;
    const quint16 port = closedPort();
    listener.StartListening(port);
    ASSERT_TRUE(listener.isListening());

    EXPECT_TRUE(conv.SendNote(note, QStringLiteral("127.0.0.1"), port));

    EXPECT_EQ(boxes.count(), 0);
    // The whole list is compared, so an extra, missing or reordered status line fails too.
    EXPECT_EQ(statuses,
              QStringList({"Connecting ... ", "Connected ... ",
                           QStringLiteral("Sending to port %1 ...").arg(port), "Message sent."}));
    const QByteArray msg = modSend::BuildSendMessage(note, "10.0.0.7 (annbox)", "Ann");
    EXPECT_EQ(maximum, msg.size());
    EXPECT_EQ(peak, msg.size());
    expectEnded();
    // The sender is done once it has its answer, while the note on the receiving side may appear a
    // little later. ASSERT guards the index on the next line.
    ASSERT_TRUE(waitFor([] { return fakes::created().size() == 1; }));
    const clsNoteProps& got = *fakes::created()[0].props;
    EXPECT_EQ(got.TitleBarTitle, "Shopping");
    EXPECT_EQ(got.Data, "Milk\r\nEggs");
    // Only the beginning is pinned: the note's own date followed by the sender's name.
    EXPECT_TRUE(got.DateCreated.startsWith("14.03.2026 (Ann, ")) << got.DateCreated.toStdString();
    EXPECT_TRUE(got.Pwd.isEmpty()) << "the password never travels";

    // The listener is free again: a second send works too.
    ASSERT_TRUE(waitFor([&] { return listener.isListening() && !listener.isServing(); }));
    // Without this, last() could be satisfied by the "Message sent." of the first send.
    statuses.clear();
    EXPECT_TRUE(conv.SendNote(note, QStringLiteral("127.0.0.1"), port));
    EXPECT_EQ(statuses.last(), "Message sent.");
    EXPECT_TRUE(waitFor([] { return fakes::created().size() == 2; }));
    listener.StopListening();
}

TEST_F(SendClient, TheMessageOnTheWireIsTheBuiltOne)
{
    pf::MsgBox::Recorder boxes;
    FakeListener fake;
    EXPECT_TRUE(conv.SendNote(note, QStringLiteral("127.0.0.1"), fake.port()));
    // Byte for byte, the length prefix included; a second copy of any part or a stray byte at the
    // end would show here.
    EXPECT_EQ(fake.got, modSend::BuildSendMessage(note, "10.0.0.7 (annbox)", "Ann"));
    EXPECT_TRUE(waitFor([&] { return fake.closed; })) << "the connection is closed at the end";
}

TEST_F(SendClient, WrongEchoWithholdsTheRestUntilTheSendTimer)
{
    pf::MsgBox::Recorder boxes;
    FakeListener fake;
    // "12" is not the announced length. The client gives no error for it but goes on waiting, so
    // the send timer has to end the conversation.
    fake.echo = "12";
    fake.onLength = [this] {
        // The 40 ms leave time for the wrong echo to be read, and for wrongly sent bytes to
        // arrive, before the send is ended. Firing at once would prove little about what was held
        // back.
        QTimer::singleShot(40, &conv,
                           [this] { pf::Timers::fire(&conv, SendConversation::SendTimerIdValue); });
    };
    EXPECT_FALSE(conv.SendNote(note, QStringLiteral("127.0.0.1"), fake.port()));
    EXPECT_EQ(fake.got.size(), 4) << "nothing after the length";
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, "Message not sent (300)");
    EXPECT_EQ(boxes.shown()[0].title, kTitle);
    EXPECT_EQ(boxes.shown()[0].icon(), pf::MsgBox::Critical);
    EXPECT_EQ(statuses.last(), "Send canceled.");
    expectEnded();
}

TEST_F(SendClient, TimeOutsOfTheGreetingWait)
{
    struct Case {
        int timer;
        const char* prompt;
    };
    // The two time-outs differ only in the number in their prompt: 300 for the send timer and 200
    // for the wait timer.
    const Case cases[] = {{SendConversation::SendTimerIdValue, "Message not sent (300)"},
                          {SendConversation::WaitTimerIdValue, "Message not sent (200)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        pf::MsgBox::Recorder boxes;
        FakeListener fake;
        fake.greet = false;
        fake.onConnect = [&] {
            // Queued rather than called directly, so the timer fires from the client's wait and
            // not from inside the listener's connection slot. The captured references hold because
            // SendNote returns before this round of the loop ends.
            QTimer::singleShot(0, &conv, [&] { pf::Timers::fire(&conv, c.timer); });
        };
        statuses.clear();
        EXPECT_FALSE(conv.SendNote(note, QStringLiteral("127.0.0.1"), fake.port()));
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.shown()[0].prompt, c.prompt);
        EXPECT_EQ(boxes.shown()[0].title, kTitle);
        EXPECT_TRUE(fake.got.isEmpty());
        EXPECT_EQ(statuses.last(), "Send canceled.");
        expectEnded();
        // The fake learns of the close through its own event, which may still be pending when
        // SendNote returns.
        EXPECT_TRUE(waitFor([&] { return fake.closed; }));
    }
}

TEST_F(SendClient, StopDuringTheGreetingWait)
{
    pf::MsgBox::Recorder boxes;
    FakeListener fake;
    fake.greet = false;
    fake.onConnect = [this] { QTimer::singleShot(0, &conv, [this] { conv.Stop(); }); };
    EXPECT_FALSE(conv.SendNote(note, QStringLiteral("127.0.0.1"), fake.port()));
    EXPECT_EQ(boxes.count(), 0);
    // The two lines differ in their full stop. The one without it is extra here; the one with it
    // is the line that other failed sends end with as well.
    EXPECT_EQ(statuses.mid(statuses.size() - 2), QStringList({"Send canceled", "Send canceled."}));
    expectEnded();
    EXPECT_TRUE(waitFor([&] { return fake.closed; }));
    // fire answers false when there is no such timer to fire, so nothing is left that could show a
    // box after the user has stopped.
    EXPECT_FALSE(pf::Timers::fire(&conv, SendConversation::SendTimerIdValue));
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(SendClient, RefusedConnectionAndBadPortShowTheSocketError)
{
    // Besides the refused port, 70000 lies above the largest port number 65535 and -5 lies below
    // zero. Neither may be cut down to 16 bits and tried as some other port; they have to end like
    // a refusal.
    const qint32 refused = closedPort();
    for (qint32 port : {refused, qint32(70000), qint32(-5)}) {
        SCOPED_TRACE(port);
        pf::MsgBox::Recorder boxes;
        statuses.clear();
        EXPECT_FALSE(conv.SendNote(note, QStringLiteral("127.0.0.1"), port));
        ASSERT_EQ(boxes.count(), 1);
        const QString p = boxes.shown()[0].prompt;
        // The middle of the text comes from the socket and varies with the system, so only the
        // fixed start and end are compared.
        EXPECT_TRUE(p.startsWith("An error has occured.  Server said: \n")) << p.toStdString();
        EXPECT_TRUE(p.endsWith("\nPlease try again later."));
        EXPECT_EQ(boxes.shown()[0].style, pf::MsgBox::OKOnly);
        EXPECT_EQ(boxes.shown()[0].title, "Razozodi") << "the program's own title";
        EXPECT_EQ(statuses.last(), "Send canceled.");
        expectEnded();
    }
}

// A listener that hangs up before its "300" is told at once; its last reply
// before the close still counts.
TEST_F(SendClient, ListenerHangingUpIsToldAtOnce)
{
    struct Case {
        const char* name;
        std::function<void(FakeListener&)> script;
        int gotBytes; // what the listener got before it hung up
    };
    const Case cases[] = {
        {"right after connecting",
         [](FakeListener& f) {
             // With the greeting off, nothing is written to the socket after it has been told to
             // close.
             f.greet = false;
             f.onConnect = [&f] { f.peer->disconnectFromHost(); };
         },
         0},
        {"after the greeting",
         [](FakeListener& f) {
             f.onConnect = [&f] {
                 // The hook runs before "250" is written, so the close is queued to come after it.
                 QTimer::singleShot(0, &f, [&f] { f.peer->disconnectFromHost(); });
             };
         },
         0},
        {"after the echo",
         [](FakeListener& f) { f.onLength = [&f] { f.peer->disconnectFromHost(); }; }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeListener fake;
        c.script(fake);
        pf::MsgBox::Recorder boxes;
        statuses.clear();
        // Without the close being noticed only the timers end the waits.
        QTimer::singleShot(3000, &conv,
                           [this] { pf::Timers::fire(&conv, SendConversation::WaitTimerIdValue); });
        EXPECT_FALSE(conv.SendNote(note, QStringLiteral("127.0.0.1"), fake.port()));
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.shown()[0].prompt.toStdString(),
                  "The receiving program closed the connection.");
        EXPECT_EQ(boxes.shown()[0].title, kTitle);
        EXPECT_EQ(boxes.shown()[0].icon(), pf::MsgBox::Critical);
        EXPECT_EQ(fake.got.size(), c.gotBytes);
        EXPECT_EQ(statuses.last(), "Send canceled.");
        expectEnded();
        EXPECT_FALSE(pf::Timers::fire(&conv, SendConversation::SendTimerIdValue));
        EXPECT_EQ(boxes.count(), 1) << "no time-out follows";
    }
}

TEST_F(SendClient, ThreeHundredWithTheCloseIsASend)
{
    pf::MsgBox::Recorder boxes;
    FakeListener fake;
    // Runs after "300" was written, so that reply and the close reach the client almost together.
    // The reply has to be read before the close is judged, or a delivered note would be reported
    // as lost.
    fake.onDone = [&fake] { fake.peer->disconnectFromHost(); };
    // Ends the wait if the success goes unnoticed; the test then fails on the box instead of
    // hanging. With conv as context the call is dropped once conv is gone.
    QTimer::singleShot(3000, &conv,
                       [this] { pf::Timers::fire(&conv, SendConversation::WaitTimerIdValue); });
    EXPECT_TRUE(conv.SendNote(note, QStringLiteral("127.0.0.1"), fake.port()));
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(statuses.last(), "Message sent.");
    expectEnded();
}

TEST(SendHostText, AddressAndName)
{
    SendConversation::setHostTextOverride(QString());
    // The text depends on the machine, so only its shape is checked. In the "address (name)" form
    // that the fixture uses, a missing address would show as a leading blank.
    const QString t = SendConversation::LocalHostText();
    EXPECT_FALSE(t.isEmpty());
    EXPECT_FALSE(t.startsWith(' '));
}

} // namespace
