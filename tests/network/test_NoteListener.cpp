/*
 * Tests the note listener over real loopback connections, with a hand-driven peer as the sender. A
 * conversation runs in fixed steps: the listener greets with 250, the sender gives four length
 * bytes, the listener echoes that length in decimal, the sender gives the rest, and the listener
 * answers 300 and hangs up. The tests bend one step at a time and check the replies, the notes
 * that reached the fake factory, the message boxes and whether the listener takes the next sender.
 * Timers are paused in the main fixture, so there the time-out happens only where a test fires it.
 */
#include "network/NoteListener.h"

#include "core/modGlobals.h"
#include "network/modSend.h"
#include "network/netTestSupport.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Timers.h"
#include "support/core_fakes.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using nettest::RecordFields;
using nettest::settle;
using nettest::waitFor;

namespace
{

// Listening on port 0 makes the system pick an unused number. The probe closes on return, so
// nothing holds the port afterwards and the caller should open it straight away.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::Any, 0);
    return probe.serverPort();
}

// A sender driven by hand, byte by byte if need be.
class Peer
{
public:
    // The handlers capture this, so a Peer must stay at one address while its socket lives. A
    // remote close is recorded in error but does not set failed, because it is the normal end of a
    // conversation.
    Peer()
    {
        QObject::connect(&sock, &QTcpSocket::readyRead, [this] { got += sock.readAll(); });
        QObject::connect(&sock, &QTcpSocket::disconnected, [this] { closed = true; });
        QObject::connect(&sock, &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError e) {
            error = e;
            if (e != QAbstractSocket::RemoteHostClosedError)
                failed = true;
        });
    }
    // Waiting for failed as well ends a refused attempt at once instead of after the full waiting
    // time.
    bool connectTo(quint16 port)
    {
        sock.connectToHost(QHostAddress::LocalHost, port);
        waitFor([this] { return sock.state() == QAbstractSocket::ConnectedState || failed; });
        return sock.state() == QAbstractSocket::ConnectedState;
    }
    // Flushing hands the bytes to the system now, but TCP may still join two sends into one
    // arrival. Tests that need separate arrivals wait with hasRead between them.
    void send(const QByteArray& bytes)
    {
        sock.write(bytes);
        sock.flush();
    }
    // True once exactly `want` has come; false when more, a close or the time ends it.
    // Anything that comes after it shows in the next reply or before the close.
    bool receives(const QByteArray& want)
    {
        waitFor([&] { return got.size() >= want.size() || closed || failed; });
        return got == want;
    }
    // The socket state is checked too, so a peer that never got a connection also counts as
    // dropped.
    bool dropped()
    {
        return waitFor(
            [this] { return closed || sock.state() == QAbstractSocket::UnconnectedState; });
    }

    QTcpSocket sock;
    // Collects everything since the connection began, so the expected text grows: "250", then
    // "250142", then "250142300" for a message of 142 bytes.
    QByteArray got;
    bool closed = false;
    bool failed = false;
    QAbstractSocket::SocketError error = QAbstractSocket::UnknownSocketError;
};

// The expected echo is the announced length as decimal digits, not the four binary bytes that were
// sent.
QByteArray echoOf(const QByteArray& msg)
{
    return QByteArray::number(modSend::MessageLength(msg));
}

// Gives each test a listener on a fresh port, a known template for new notes, a set clock and an
// empty list of created notes.
class Listener : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fakes::reset();
        pf::Timers::setPaused(true); // the time-out fires only when a test fires it
        gVersionText = QStringLiteral("v.1.0.0");
        gNewNoteProps = newNoteProps();
        gNewNoteProps->ToolBarOn = vbTrue;
        gNewNoteProps->FlashOn = vbTrue;
        gNewNoteProps->SoundFileOn = vbTrue;
        gNewNoteProps->SoundFile = QStringLiteral("/snd/ring.wav");
        gNewNoteProps->PwdReadonlyOn = vbFalse;
        // The template's sizes differ from the RecordFields defaults (9 against 12, 1440 against
        // 2000, 2160 against 3000), so a check on a finished note shows whether a value came from
        // the message or from here.
        gNewNoteProps->FontSize = 9;
        gNewNoteProps->FrmHeight = 1440;
        gNewNoteProps->FrmWidth = 2160;
        gNewNoteProps->ForeColor = 0x000000;
        gNewNoteProps->BackColor = 0x80FFFF;
        pf::Clock::setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 20, 30)));
        port = freePort();
        listener.StartListening(port);
        ASSERT_TRUE(listener.isListening());
        ASSERT_EQ(listener.serverPort(), port);
    }
    void TearDown() override
    {
        // The listener stops first and the event loop then runs briefly, so that pending socket
        // events are handled while the timers are still paused and the template still exists.
        listener.StopListening();
        settle(10);
        pf::Timers::setPaused(false);
        pf::Clock::reset();
        gNewNoteProps.reset();
    }

    // The whole conversation as a sender that follows the protocol.
    void converse(Peer& peer, const QByteArray& msg)
    {
        // A failed ASSERT leaves only this function, not the test that called it; the calling test
        // goes on to its own checks.
        ASSERT_TRUE(peer.connectTo(port));
        ASSERT_TRUE(peer.receives("250"));
        // The length must go alone and its echo be awaited: a message sent in one go is echoed but
        // gets no 300.
        peer.send(msg.left(4));
        ASSERT_TRUE(peer.receives("250" + echoOf(msg)));
        peer.send(msg.mid(4));
        ASSERT_TRUE(peer.receives("250" + echoOf(msg) + "300"));
        // the listener hangs up after the third reply: nothing comes behind it
        ASSERT_TRUE(peer.dropped());
        ASSERT_EQ(peer.got, "250" + echoOf(msg) + "300");
    }

    // The listener has taken in `count` bytes of the connection it serves.
    bool hasRead(qint32 count)
    {
        // The count includes the four length bytes and must match exactly, so an overshoot ends in
        // false after the waiting time.
        return waitFor([&] { return listener.bytesReceived() == count; });
    }

    // Needed before the next peer connects, since a connection tried while another sender is
    // served is refused.
    bool backToListening()
    {
        return waitFor([this] { return listener.isListening() && !listener.isServing(); });
    }

    // Declared before the listener and so destroyed after it: the recorder is still in place while
    // the listener is torn down.
    pf::MsgBox::Recorder boxes;
    NoteListener listener;
    quint16 port = 0;
};

// Follows one note through the whole path, with the length split into single bytes and the body
// into three pieces. The checks after it compare the note's fields with the record sent, the clock
// and the template.
TEST_F(Listener, ByteByByteLengthOneEchoThenTheJotling)
{
    RecordFields r;
    const QByteArray msg = nettest::message("10.1.2.3 (box)", "  Alice ", r);
    Peer peer;
    ASSERT_TRUE(peer.connectTo(port));
    ASSERT_TRUE(peer.receives("250"));
    EXPECT_TRUE(listener.serverTimerOn());
    EXPECT_EQ(pf::Timers::intervalOf(&listener, listener.serverTimerId()), 30000);
    // one arrival per byte; an early echo would stand before the real one
    for (int i = 0; i < 3; ++i) {
        // Waiting for the count after each byte keeps TCP from merging them, so the listener
        // really sees a length of one, two and three bytes.
        peer.send(msg.mid(i, 1));
        ASSERT_TRUE(hasRead(i + 1));
    }
    peer.send(msg.mid(3, 1));
    ASSERT_TRUE(peer.receives("250" + echoOf(msg))) << "one echo, after the 4th byte";
    // the rest in three pieces: only the last completes it
    const QByteArray rest = msg.mid(4);
    peer.send(rest.left(10));
    // 14 is the 4 length bytes plus the first 10 of the body; the next piece of 20 brings it to
    // 34.
    ASSERT_TRUE(hasRead(14));
    peer.send(rest.mid(10, 20));
    ASSERT_TRUE(hasRead(34));
    EXPECT_TRUE(fakes::created().isEmpty());
    peer.send(rest.mid(30));
    ASSERT_TRUE(peer.receives("250" + echoOf(msg) + "300")) << "no 300 before the last piece";

    ASSERT_EQ(fakes::created().size(), 1);
    const auto& made = fakes::created().first();
    EXPECT_EQ(made.toStack, vbFalse);
    EXPECT_EQ(made.mode, 2);
    const clsNoteProps& p = *made.props;
    // The message carries bold as -1 and italic as 0, which must come out as vbTrue and vbFalse.
    EXPECT_EQ(p.FontBoldOn, vbTrue);
    EXPECT_EQ(p.FontItalicOn, vbFalse);
    EXPECT_EQ(p.ForeColor, r.fore);
    EXPECT_EQ(p.BackColor, r.back);
    EXPECT_EQ(p.FontSize, r.fontSize);
    EXPECT_EQ(p.FrmHeight, r.height);
    EXPECT_EQ(p.FrmWidth, r.width);
    EXPECT_EQ(p.TitleBarTitle, r.title);
    EXPECT_EQ(p.FontName, r.font);
    EXPECT_EQ(p.Data, r.data);
    // the real peer first, the claim after it; the name trimmed
    EXPECT_EQ(p.DateCreated, QStringLiteral("17.12.2026 (Alice, 127.0.0.1 (10.1.2.3 (box)))"));
    // due on arrival, the rest from the template
    EXPECT_EQ(p.AlarmOn, vbTrue);
    EXPECT_EQ(p.AlarmDateYear, 2026);
    EXPECT_EQ(p.AlarmDateMonth, 3);
    EXPECT_EQ(p.AlarmDateDay, 14);
    EXPECT_EQ(p.AlarmTimeHour, 10);
    EXPECT_EQ(p.AlarmTimeMinute, 20);
    // The clock was set to second 30, so a drift of two seconds passes here and cannot spill into
    // the minute, which is compared exactly.
    EXPECT_NEAR(p.AlarmTimeSecond, 30, 2);
    EXPECT_EQ(p.ToolBarOn, vbTrue);
    EXPECT_EQ(p.FlashOn, vbTrue);
    EXPECT_EQ(p.SoundFile, QStringLiteral("/snd/ring.wav"));
    EXPECT_EQ(p.NoteStackOn, vbFalse);

    // the third reply out: the listener takes the next sender
    EXPECT_TRUE(peer.dropped());
    EXPECT_TRUE(backToListening());
    EXPECT_FALSE(listener.serverTimerOn());
    EXPECT_FALSE(pf::Timers::isActive(&listener, listener.serverTimerId()));
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(Listener, CreationDateNamesSenderAndRealHost)
{
    struct Case {
        QString name, claimedHost, want;
    } cases[] = {
        {"Bob", "127.0.0.1 (desk)", "1.1.2026 (Bob, 127.0.0.1 (desk))"},
        {"", "127.0.0.1", "1.1.2026 (127.0.0.1)"},
        {"   ", "", "1.1.2026 (127.0.0.1)"},
        {"Carol", "", "1.1.2026 (Carol, 127.0.0.1)"},
        // a name is one line, like the host text
        {"Ann\r\nEvil\t", "", "1.1.2026 (Ann  Evil, 127.0.0.1)"},
        {QString(300, QLatin1Char('n')), "",
         "1.1.2026 (" + QString(255, QLatin1Char('n')) + ", 127.0.0.1)"},
    };
    for (const auto& c : cases) {
        // Empties the list of created notes, so that a size of one holds for each case.
        fakes::reset();
        RecordFields r;
        r.date = QStringLiteral("1.1.2026");
        Peer peer;
        converse(peer, nettest::message(c.claimedHost, c.name, r));
        ASSERT_EQ(fakes::created().size(), 1) << c.want.toStdString();
        EXPECT_EQ(fakes::created().first().props->DateCreated, c.want);
        ASSERT_TRUE(backToListening());
    }
}

TEST_F(Listener, EmptyTitleAndTextAndTheSmallestMessage)
{
    RecordFields r;
    r.title.clear();
    r.data.clear();
    Peer first;
    converse(first, nettest::message("", "", r));
    ASSERT_EQ(fakes::created().size(), 1);
    EXPECT_TRUE(fakes::created().first().props->TitleBarTitle.isEmpty());
    EXPECT_TRUE(fakes::created().first().props->Data.isEmpty());
    ASSERT_TRUE(backToListening());

    // Title and text are still empty from the first half. With version, host, name, date and font
    // empty as well, only fixed parts remain: 4 bytes of length, 7 text counts of 4 bytes and 24
    // bytes of numbers, 56 in all.
    r.date.clear();
    r.font.clear();
    nettest::Bytes b = nettest::header("", "", "");
    const QByteArray smallest = nettest::record(b, r).finished();
    ASSERT_EQ(smallest.size(), modSend::MinMessageLength);
    Peer second;
    converse(second, smallest);
    EXPECT_EQ(fakes::created().size(), 2);
}

// One listener object serves three senders in turn, so state left over from one conversation would
// show in the next.
TEST_F(Listener, SendersOneAfterTheOther)
{
    for (int i = 0; i < 3; ++i) {
        RecordFields r;
        r.title = QStringLiteral("note %1").arg(i);
        Peer peer;
        converse(peer, nettest::message("", "X", r));
        ASSERT_TRUE(backToListening());
    }
    ASSERT_EQ(fakes::created().size(), 3);
    EXPECT_EQ(fakes::created()[2].props->TitleBarTitle, QStringLiteral("note 2"));
}

// The length alone must decide: the peer sends nothing after it, gets no echo and is dropped. The
// values lie just outside the allowed range and at both ends of qint32, where careless arithmetic
// would overflow.
TEST_F(Listener, LengthOutsideWhatAMessageCanBeIsRefusedWithoutEcho)
{
    const qint32 lengths[] = {std::numeric_limits<qint32>::min(),
                              -1,
                              0,
                              3,
                              4,
                              modSend::MinMessageLength - 1,
                              modSend::MaxMessageLength + 1,
                              std::numeric_limits<qint32>::max()};
    for (qint32 t : lengths) {
        Peer peer;
        ASSERT_TRUE(peer.connectTo(port));
        ASSERT_TRUE(peer.receives("250"));
        // Only the four length bytes leave here; left(4) cuts off the filling behind them.
        peer.send(nettest::Bytes().i32(t).raw(QByteArray(60, 'z')).withLength(t).left(4));
        EXPECT_TRUE(peer.dropped()) << t;
        EXPECT_EQ(peer.got, QByteArray("250")) << t;
        EXPECT_TRUE(backToListening()) << t;
    }
    EXPECT_TRUE(fakes::created().isEmpty());
    EXPECT_EQ(boxes.count(), 0);
}

// The counterpart of the refused lengths: the upper limit itself is still allowed. No body
// follows, and the fixture's StopListening ends the open connection.
TEST_F(Listener, LargestAllowedLengthIsEchoed)
{
    Peer peer;
    ASSERT_TRUE(peer.connectTo(port));
    ASSERT_TRUE(peer.receives("250"));
    peer.send(
        nettest::Bytes().i32(modSend::MaxMessageLength).withLength(modSend::MaxMessageLength));
    EXPECT_TRUE(peer.receives("250" + QByteArray::number(modSend::MaxMessageLength)));
}

// The message is 142 bytes long. After 4 and 20 bytes the last piece brings 118 more plus the 7 of
// "overrun", 149 in all, so the count jumps past the announced length without ever equalling it.
// The sender gets its 300 all the same, which means that a 300 does not prove a note was made.
TEST_F(Listener, MoreBytesThanAnnouncedGet300AndAnImmediateDrop)
{
    const QByteArray msg = nettest::message("", "Eve");
    Peer peer;
    ASSERT_TRUE(peer.connectTo(port));
    ASSERT_TRUE(peer.receives("250"));
    peer.send(msg.left(4));
    ASSERT_TRUE(peer.receives("250" + echoOf(msg)));
    peer.send(msg.mid(4, 20));
    ASSERT_TRUE(hasRead(24));
    peer.send(msg.mid(24) + "overrun");
    EXPECT_TRUE(peer.dropped());
    EXPECT_EQ(peer.got, "250" + echoOf(msg) + "300");
    EXPECT_TRUE(backToListening());
    EXPECT_TRUE(fakes::created().isEmpty());
}

// The listener takes in all the bytes and echoes the length, but without a further arrival after
// the echo it does not look at the body. The connection stays served until the time-out, fired by
// hand here, ends it.
TEST_F(Listener, WholeMessageAtOnceIsNeverExaminedAndTimesOut)
{
    const QByteArray msg = nettest::message("", "Impatient");
    Peer peer;
    ASSERT_TRUE(peer.connectTo(port));
    ASSERT_TRUE(peer.receives("250"));
    peer.send(msg);
    ASSERT_TRUE(peer.receives("250" + echoOf(msg)));
    ASSERT_TRUE(hasRead(qint32(msg.size())));
    EXPECT_TRUE(listener.isServing());
    ASSERT_TRUE(pf::Timers::fire(&listener, listener.serverTimerId()));
    EXPECT_TRUE(peer.dropped());
    EXPECT_EQ(peer.got, "250" + echoOf(msg)) << "no 300 before the drop";
    EXPECT_TRUE(backToListening());
    EXPECT_TRUE(fakes::created().isEmpty());
}

TEST_F(Listener, TimeOutDropsASilentSenderAndLetsTheNextIn)
{
    Peer silent;
    ASSERT_TRUE(silent.connectTo(port));
    ASSERT_TRUE(silent.receives("250"));
    // The size is given because the second byte is zero; without it the text would end after the
    // first byte.
    silent.send(QByteArray("\x40\x00", 2)); // half a length
    ASSERT_TRUE(hasRead(2));

    Peer next;
    // The attempt may fail at the connect or by getting no greeting; either counts as not being
    // served.
    EXPECT_FALSE(next.connectTo(port) && next.receives("250"))
        << "nobody listens while one is served";
    EXPECT_FALSE(listener.isListening());

    ASSERT_TRUE(pf::Timers::fire(&listener, listener.serverTimerId()));
    EXPECT_FALSE(pf::Timers::isActive(&listener, listener.serverTimerId()))
        << "the callback kills its own timer";
    EXPECT_FALSE(listener.serverTimerOn());
    EXPECT_TRUE(silent.dropped());
    EXPECT_TRUE(backToListening());
    EXPECT_EQ(boxes.count(), 0);

    // The next sender's complete conversation shows that the two bytes of the dropped one are not
    // counted towards its length.
    Peer later;
    converse(later, nettest::message("", "Later"));
    EXPECT_EQ(fakes::created().size(), 1);
}

// The second sender arrives between the first one's echo and its body, when the listener holds a
// half-finished message. The first must then finish normally and its note carry its own name.
TEST_F(Listener, SecondSenderIsRefusedWithoutDisturbingTheFirst)
{
    const QByteArray msg = nettest::message("", "First");
    Peer first;
    ASSERT_TRUE(first.connectTo(port));
    ASSERT_TRUE(first.receives("250"));
    first.send(msg.left(4));
    ASSERT_TRUE(first.receives("250" + echoOf(msg)));

    // nobody listens while one is served: the second is refused outright
    Peer second;
    EXPECT_FALSE(second.connectTo(port));
    EXPECT_TRUE(waitFor([&] { return second.failed || second.closed; }));
    EXPECT_TRUE(second.got.isEmpty());

    first.send(msg.mid(4));
    ASSERT_TRUE(first.receives("250" + echoOf(msg) + "300"));
    ASSERT_EQ(fakes::created().size(), 1);
    EXPECT_EQ(fakes::created().first().props->DateCreated,
              QStringLiteral("17.12.2026 (First, 127.0.0.1)"));
    ASSERT_TRUE(backToListening());

    Peer third;
    converse(third, nettest::message("", "Third"));
    EXPECT_EQ(fakes::created().size(), 2);
}

TEST_F(Listener, EarlyCloseListensAgainAtOnce)
{
    const QByteArray msg = nettest::message("", "Gone");
    {
        Peer peer;
        ASSERT_TRUE(peer.connectTo(port));
        ASSERT_TRUE(peer.receives("250"));
        peer.send(msg.left(4));
        ASSERT_TRUE(peer.receives("250" + echoOf(msg)));
        peer.send(msg.mid(4, 30));
        // Makes sure the listener is in the middle of the body before the peer closes, with 4 + 30
        // bytes taken in.
        ASSERT_TRUE(hasRead(34));
        peer.sock.close();
    }
    EXPECT_TRUE(backToListening());
    EXPECT_FALSE(listener.serverTimerOn());
    EXPECT_TRUE(fakes::created().isEmpty());
    EXPECT_EQ(boxes.count(), 0) << "a sender closing is no error";

    // The same message is sent again in full; bytes kept from the broken attempt would spoil its
    // length or its content.
    Peer next;
    converse(next, msg);
    EXPECT_EQ(fakes::created().size(), 1);
}

// The overall length of these messages is true, so they pass the length check and fail only when
// their fields are taken apart. The sender cannot tell: it gets the same replies as for a good
// message, while no note and no box appear.
TEST_F(Listener, MalformedMessagesGet300AndNothingElse)
{
    const RecordFields r;
    const auto withRecord = [&](nettest::Bytes b) { return nettest::record(b, r).finished(); };
    using nettest::Bytes;
    // In order: a host count that is odd (5 bytes cannot be whole 2-byte characters), a negative
    // name count, a name count of 1000 with only 66 bytes behind it, an odd title count, and a
    // count of 4000 for a last text of 4 bytes.
    const QByteArray cases[] = {
        withRecord(Bytes().i32(0).text("v").countedText(5, "abc").text("n")),
        withRecord(Bytes().i32(0).text("v").text("h").countedText(-2, "")),
        Bytes()
            .i32(0)
            .text("v")
            .text("h")
            .countedText(1000, "abc")
            .raw(QByteArray(60, 0))
            .finished(),
        Bytes()
            .i32(0)
            .text("v")
            .text("h")
            .text("n")
            .i16(0)
            .i16(0)
            .i32(0)
            .i32(0)
            .f32(1)
            .f32(1)
            .f32(1)
            .countedText(7, "abcd")
            .text("d")
            .text("f")
            .text("x")
            .finished(),
        Bytes()
            .i32(0)
            .text("v")
            .text("h")
            .text("n")
            .i16(0)
            .i16(0)
            .i32(0)
            .i32(0)
            .f32(1)
            .f32(1)
            .f32(1)
            .text("t")
            .text("d")
            .text("f")
            .countedText(4000, "xy")
            .finished(),
    };
    for (const QByteArray& msg : cases) {
        Peer peer;
        converse(peer, msg);
        EXPECT_TRUE(backToListening());
    }
    EXPECT_TRUE(fakes::created().isEmpty());
    EXPECT_EQ(boxes.count(), 0);
}

// Numbers the sender chose freely are corrected, not refused, so the note is still made. A height
// of -5000 rises to the smallest form size and a width of 1e12 falls to the largest. The fore
// colour 0x12345678 comes out as 0, the template's value, while 0x80000012 passes unchanged.
TEST_F(Listener, ReceivedNumbersAreMadeSaneBeforeTheFactory)
{
    RecordFields r;
    r.fontSize = std::numeric_limits<float>::quiet_NaN();
    r.height = -5000;
    r.width = 1e12f;
    r.fore = 0x12345678;
    r.back = qint32(0x80000012u);
    Peer peer;
    converse(peer, nettest::message("", "Odd", r));
    ASSERT_EQ(fakes::created().size(), 1);
    const clsNoteProps& p = *fakes::created().first().props;
    EXPECT_EQ(p.FontSize, 9.0f) << "the template's size replaces no number";
    EXPECT_EQ(p.FrmHeight, modSend::MinFormSize);
    EXPECT_EQ(p.FrmWidth, modSend::MaxFormSize);
    EXPECT_EQ(p.ForeColor, 0x000000);
    EXPECT_EQ(p.BackColor, qint32(0x80000012u));
}

// The factory turns the note down, yet the sender sees the usual conversation up to the 300 and
// the listener goes on to the next one.
TEST_F(Listener, RefusedByTheFactoryStillListens)
{
    fakes::refuseAfter() = 0;
    Peer peer;
    converse(peer, nettest::message("", "Full"));
    EXPECT_TRUE(fakes::created().isEmpty());
    EXPECT_TRUE(backToListening());
}

// Stops in the middle of a conversation: the connected peer must be dropped along with the
// listening socket and the timer.
TEST_F(Listener, StopListeningClosesEverything)
{
    Peer peer;
    ASSERT_TRUE(peer.connectTo(port));
    ASSERT_TRUE(peer.receives("250"));
    listener.StopListening();
    EXPECT_FALSE(listener.isListening());
    EXPECT_FALSE(listener.serverTimerOn());
    EXPECT_TRUE(peer.dropped());
    listener.KillServerTimer(); // the menu window's closing: stays off
    EXPECT_FALSE(listener.isListening());
}

// Calls the slot by its name, so name and argument type must match the listener's declaration or
// invokeMethod returns false. The direct connection runs it before returning, so a box it shows is
// already recorded when the caller checks.
bool raiseSocketError(NoteListener& l, QAbstractSocket::SocketError e)
{
    return QMetaObject::invokeMethod(&l, "tcpSendServer_Error", Qt::DirectConnection,
                                     Q_ARG(QAbstractSocket::SocketError, e));
}

// Raises the error by hand while a real peer is connected. The box count stays at 1 through the
// second half, because a remote close frees the listener without telling the user.
TEST_F(Listener, SocketErrorIsShownAndTheListenerListensAgain)
{
    Peer peer;
    ASSERT_TRUE(peer.connectTo(port));
    ASSERT_TRUE(peer.receives("250"));
    ASSERT_TRUE(raiseSocketError(listener, QAbstractSocket::NetworkError));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.shown()[0].prompt.startsWith(QStringLiteral("Server Error. Server says: ")));
    EXPECT_EQ(boxes.shown()[0].style, int(pf::MsgBox::OKOnly)) << "OK only, no icon";
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Razozodi"));
    EXPECT_TRUE(peer.dropped());
    EXPECT_TRUE(backToListening());
    EXPECT_FALSE(listener.serverTimerOn());

    // a peer that has closed is not an error worth a box
    Peer closing;
    ASSERT_TRUE(closing.connectTo(port));
    ASSERT_TRUE(closing.receives("250"));
    ASSERT_TRUE(raiseSocketError(listener, QAbstractSocket::RemoteHostClosedError));
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_TRUE(backToListening());
}

TEST_F(Listener, ErrorBoxOpenWhileTheTimeOutLetsTheNextSenderIn)
{
    Peer first;
    ASSERT_TRUE(first.connectTo(port));
    ASSERT_TRUE(first.receives("250"));
    // Lives outside the handler because the next sender's conversation goes on after the box has
    // closed.
    std::unique_ptr<Peer> next;
    const auto previous = pf::MsgBox::handler();
    // the box is modal: events, the time-out and the next sender run while it is open
    pf::MsgBox::setHandler([&](const pf::MsgBox::Shown&) {
        // Firing the time-out inside the box drops the first sender and reopens the port; only
        // then can the next peer connect.
        pf::Timers::fire(&listener, listener.serverTimerId());
        next = std::make_unique<Peer>();
        next->connectTo(port);
        next->receives("250");
        return int(pf::MsgBox::OK);
    });
    raiseSocketError(listener, QAbstractSocket::NetworkError);
    // The replaced handler holds references to locals of this test, so it must be gone before they
    // are.
    pf::MsgBox::setHandler(previous);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->got, QByteArray("250"));
    EXPECT_TRUE(listener.isServing()) << "the next sender is not dropped for the first one's error";
    // its next reply shows it is still served
    const QByteArray msg = nettest::message("", "Next");
    next->send(msg.left(4));
    ASSERT_TRUE(next->receives("250" + echoOf(msg)));
    next->send(msg.mid(4));
    ASSERT_TRUE(next->receives("250" + echoOf(msg) + "300"));
    EXPECT_EQ(fakes::created().size(), 1);
}

// Goes one step further than the test before: the sender that got in while the box was open has an
// error itself. That second error must drop its own sender without putting a box on top of the
// first.
TEST_F(Listener, ErrorWhileAnErrorBoxIsOpenDropsWithoutAnotherBox)
{
    Peer first;
    ASSERT_TRUE(first.connectTo(port));
    ASSERT_TRUE(first.receives("250"));
    std::unique_ptr<Peer> next;
    int shown = 0, depth = 0, deepest = 0;
    const auto previous = pf::MsgBox::handler();
    pf::MsgBox::setHandler([&](const pf::MsgBox::Shown&) {
        ++shown;
        // Keeps the greatest number of boxes open at the same time, so nested boxes show even
        // after they have closed again.
        deepest = std::max(deepest, ++depth);
        // Only the first box raises the second error; otherwise a listener that did show another
        // box would recurse here without end.
        if (shown == 1) {
            pf::Timers::fire(&listener, listener.serverTimerId());
            next = std::make_unique<Peer>();
            next->connectTo(port);
            next->receives("250");
            raiseSocketError(listener, QAbstractSocket::NetworkError);
        }
        --depth;
        return int(pf::MsgBox::OK);
    });
    raiseSocketError(listener, QAbstractSocket::NetworkError);
    pf::MsgBox::setHandler(previous);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(deepest, 1);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->dropped()) << "the second error still drops its sender";
    EXPECT_TRUE(backToListening());
}

// For start-up behaviour: the tests build their own listener, so the port can differ and no
// template or clock is needed.
class ListenerStart : public ::testing::Test
{
protected:
    pf::MsgBox::Recorder boxes;
};

// Zero means that receiving is switched off, which is no error, so unlike an unusable port it
// brings no box.
TEST_F(ListenerStart, PortZeroIsOffWithoutAWord)
{
    NoteListener l;
    l.StartListening(0);
    EXPECT_FALSE(l.isListening());
    EXPECT_EQ(boxes.count(), 0);
    l.KillServerTimer();
    EXPECT_FALSE(l.isListening()) << "a reset never turns an off listener on";
}

// The port arrives as 32 bits and must be checked before it is narrowed to 16: 65536 would turn
// into 0 and 99999 into 34463, a port that might well open. The last value is valid but already
// held by the other server, which stays alive for the whole loop.
TEST_F(ListenerStart, PortThatCannotBeOpenedDisablesNetworking)
{
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::Any, 0));
    const qint32 ports[] = {-1, 65536, 99999, -9999, qint32(taken.serverPort())};
    for (qint32 p : ports) {
        boxes.clear();
        NoteListener l;
        l.StartListening(p);
        EXPECT_FALSE(l.isListening()) << p;
        ASSERT_EQ(boxes.count(), 1) << p;
        EXPECT_EQ(boxes.shown()[0].prompt, QStringLiteral("Port is in use.  Networking disabled."));
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Error"));
        EXPECT_EQ(boxes.shown()[0].icon(), int(pf::MsgBox::Critical));
        EXPECT_EQ(boxes.shown()[0].buttons(), int(pf::MsgBox::OKOnly));
        l.KillServerTimer();
        EXPECT_FALSE(l.isListening()) << p;
    }
}

// A sender that follows the protocol, as the send window does, against any server.
struct SendOutcome {
    // Holds only what came in answer to the length; the greeting and the 300 are left out.
    QByteArray replies;
    bool restSent = false;
    bool got300 = false;
};

// Clears what has arrived before each step, so a reply is looked at on its own and not as part of
// a growing text. When the echo does not match, it returns before the body is sent, and the peer
// going out of scope closes the connection.
SendOutcome sendAsClient(quint16 port, const QByteArray& msg)
{
    SendOutcome out;
    Peer peer;
    if (!peer.connectTo(port))
        return out;
    waitFor([&] { return peer.got.startsWith("250") || peer.closed; });
    peer.got.clear();
    peer.send(msg.left(4));
    waitFor([&] { return !peer.got.isEmpty() || peer.closed; });
    const QByteArray echo = peer.got;
    out.replies += echo;
    peer.got.clear();
    if (!modSend::EchoMatches(echo, modSend::MessageLength(msg)))
        return out; // the client hangs up here
    peer.send(msg.mid(4));
    out.restSent = true;
    waitFor([&] { return peer.got.startsWith("300") || peer.closed; });
    out.got300 = peer.got.startsWith("300");
    return out;
}

TEST(SendConversation, ClientSendsTheRestOnlyAfterTheRightEcho)
{
    gVersionText = QStringLiteral("v.1.0.0");
    clsNoteProps note;
    note.TitleBarTitle = QStringLiteral("Hi");
    note.FontName = QStringLiteral("Arial");
    note.FontSize = 10;
    note.FrmHeight = 1440;
    note.FrmWidth = 2160;
    const QByteArray msg = modSend::BuildSendMessage(note, "127.0.0.1", "Dan");

    // a server that echoes a wrong length and counts what comes after
    QTcpServer wrong;
    ASSERT_TRUE(wrong.listen(QHostAddress::LocalHost, 0));
    QByteArray atServer;
    bool hungUp = false;
    QObject::connect(&wrong, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = wrong.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::disconnected, [&] { hungUp = true; });
        s->write("250");
        // The socket pointer is captured by value because it is a local of the outer handler and
        // gone by the time data arrives; the shared state stays by reference.
        QObject::connect(s, &QTcpSocket::readyRead, [&, s] {
            // Taken before the new bytes are added, so the wrong echo goes out once, on the
            // arrival that completes the four bytes.
            const bool first = atServer.size() < 4;
            atServer += s->readAll();
            if (first && atServer.size() >= 4)
                s->write("12");
        });
    });
    const SendOutcome bad = sendAsClient(wrong.serverPort(), msg);
    // all the client sent is in once it has hung up
    ASSERT_TRUE(waitFor([&] { return hungUp; }));
    EXPECT_EQ(bad.replies, QByteArray("12"));
    EXPECT_FALSE(bad.restSent);
    EXPECT_FALSE(bad.got300);
    // Had the client sent the body regardless of the echo, it would stand here behind the length.
    EXPECT_EQ(atServer, msg.left(4));

    // the real listener
    fakes::reset();
    pf::MsgBox::Recorder boxes;
    NoteListener l;
    const quint16 port = freePort();
    l.StartListening(port);
    const SendOutcome good = sendAsClient(port, msg);
    EXPECT_EQ(good.replies, echoOf(msg));
    EXPECT_TRUE(good.restSent);
    EXPECT_TRUE(good.got300);
    ASSERT_EQ(fakes::created().size(), 1);
    EXPECT_EQ(fakes::created().first().props->TitleBarTitle, QStringLiteral("Hi"));
    // The note built above has no creation date, so the text begins with the blank that would
    // follow it. The claimed host equals the real one and is named once.
    EXPECT_EQ(fakes::created().first().props->DateCreated, QStringLiteral(" (Dan, 127.0.0.1)"));
    l.StopListening();
    // This test runs without the fixture that pauses timers, so it removes the listener's timer
    // itself before the listener goes out of scope.
    pf::KillTimer(&l, l.serverTimerId());
}

} // namespace
