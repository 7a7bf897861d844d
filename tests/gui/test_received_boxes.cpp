// Received Jotlings keep coming while a box about an earlier one is open: the
// box is modal and lets the listener serve the next sender. One box of a kind
// is open at a time, every sender still gets its "300", and the event loops
// never nest without bound.
#include "jotling_env.h"

#include "core/modGlobals.h"
#include "network/NoteListener.h"
#include "network/modSend.h"
#include "network/netTestSupport.h"
#include "notewindow/modCreateNote.h"
#include "platform/MsgBox.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

namespace
{

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// One whole conversation as a sender; true when it ended with "300".
bool sendOne(quint16 port, const QString& title)
{
    nettest::RecordFields r;
    r.title = title;
    const QByteArray msg = nettest::message(QString(), QStringLiteral("Peer"), r);
    QTcpSocket sock;
    QByteArray got;
    QObject::connect(&sock, &QTcpSocket::readyRead, [&] { got += sock.readAll(); });
    sock.connectToHost(QHostAddress::LocalHost, port);
    if (!nettest::waitFor([&] { return got.startsWith("250"); }))
        return false;
    sock.write(msg.left(4));
    const QByteArray echo = QByteArray::number(msg.size());
    if (!nettest::waitFor([&] { return got == "250" + echo; }))
        return false;
    sock.write(msg.mid(4));
    return nettest::waitFor([&] { return got == "250" + echo + "300"; });
}

class ReceivedBoxes : public JotlingEnv
{
protected:
    void SetUp() override
    {
        JotlingEnv::SetUp();
        port = freePort();
        listener.StartListening(port);
        ASSERT_TRUE(listener.isListening());
    }
    void TearDown() override
    {
        pf::MsgBox::setHandler(previous);
        listener.StopListening();
        JotlingEnv::TearDown();
    }
    // Every box is recorded; while the first is open, `whileOpen` runs as the
    // box's own event loop would let it.
    void onFirstBox(std::function<void()> whileOpen)
    {
        pf::MsgBox::setHandler([this, whileOpen](const pf::MsgBox::Shown& box) {
            shown.append(box.prompt);
            ++depth;
            maxDepth = std::max(maxDepth, depth);
            if (shown.size() == 1)
                whileOpen();
            --depth;
            return int(pf::MsgBox::OK);
        });
    }

    NoteListener listener;
    quint16 port = 0;
    QStringList shown;
    int depth = 0;
    int maxDepth = 0;
    pf::MsgBox::Handler previous = pf::MsgBox::handler();
};

TEST_F(ReceivedBoxes, AReceivedJotlingIsOnDiskWhenTheSenderHasItsAnswer)
{
    // The window is shown before the record is written, the answer only after it.
    const QString title = QStringLiteral("kept at once");
    ASSERT_TRUE(sendOne(port, title));
    QFile f(gDatPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray utf16(reinterpret_cast<const char*>(title.utf16()), title.size() * 2);
    EXPECT_TRUE(f.readAll().contains(utf16));
    EXPECT_EQ(gNoteCount, 1);
}

TEST_F(ReceivedBoxes, AtTheLimitOneMessageWhateverArrivesWhileItIsOpen)
{
    gNoteCount = 100;
    int answered = 0;
    onFirstBox([&] {
        for (int i = 0; i < 5; ++i)
            answered += sendOne(port, QStringLiteral("more %1").arg(i)) ? 1 : 0;
    });
    EXPECT_TRUE(sendOne(port, QStringLiteral("first")));
    EXPECT_EQ(answered, 5) << "each sender still gets its reply";
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0],
              QStringLiteral("You cannot have more than 100 Razozodi.\nJotling not created."));
    EXPECT_EQ(maxDepth, 1);
    EXPECT_EQ(gNoteCount, 100);

    // Once it is closed, the next refusal says so again.
    EXPECT_TRUE(sendOne(port, QStringLiteral("later")));
    EXPECT_EQ(shown.size(), 2);
}

TEST_F(ReceivedBoxes, MissingTemplateFileOneMessageAndEveryJotlingMade)
{
    gNewNoteProps->SoundFileOn = vbTrue;
    gNewNoteProps->SoundFile = dir.filePath(QStringLiteral("gone.wav"));
    onFirstBox([&] {
        for (int i = 0; i < 4; ++i)
            sendOne(port, QStringLiteral("more %1").arg(i));
    });
    EXPECT_TRUE(sendOne(port, QStringLiteral("first")));
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("The sound ")));
    EXPECT_EQ(maxDepth, 1);
    EXPECT_EQ(gNoteCount, 5) << "no Jotling is lost for the box";
}

TEST_F(ReceivedBoxes, FactoryAskedAgainWhileItsLimitBoxIsOpen)
{
    gNoteCount = 100;
    QList<bool> nested;
    onFirstBox([&] {
        for (int i = 0; i < 50; ++i)
            nested.append(
                modCreateNote::CreateNote(newProps(), vbFalse, modCreateNote::LoadedNote));
    });
    EXPECT_FALSE(modCreateNote::CreateNote(newProps(), vbFalse, modCreateNote::NewNote));
    EXPECT_EQ(nested, QList<bool>(50, false));
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(maxDepth, 1);
}

TEST_F(ReceivedBoxes, ALongReceivedTitleDoesNotHoldUpTheListener)
{
    // Fitting a 20,000-character title once took minutes inside the listener.
    pf::MsgBox::Recorder boxes;
    const QString title(20000, QLatin1Char('T'));
    EXPECT_TRUE(sendOne(port, title));
    EXPECT_TRUE(sendOne(port, QStringLiteral("next")));
    EXPECT_EQ(gNoteCount, 2);
    EXPECT_EQ(boxes.count(), 0);
}

} // namespace
