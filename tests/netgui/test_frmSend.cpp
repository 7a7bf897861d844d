/*
 * Tests the window that sends a note straight to other machines, using a local listener that plays
 * the receiving side of the protocol. The listener and the window share one thread, so sending
 * must run the event loop, and the listener's callback can press buttons or close the window in
 * mid-send. Tests fill the To box with one or more hosts, call the click handlers and then compare
 * the number of whole messages received, the recorded boxes and the recent list in the window and
 * on disk.
 */
#include "netgui/frmSend.h"

#include "core/clsprogramoptions.h"
#include "core/modGlobals.h"
#include "netgui/frmBook.h"
#include "network/SendConversation.h"
#include "network/modSend.h"
#include "platform/MsgBox.h"
#include "platformgui/Modal.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// Opened without text translation, so the bytes are compared as they are on disk, carriage returns
// included.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Must run before the window is opened for the new content to be seen, as the lists are loaded by
// then.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A listener that follows the protocol and counts the whole messages it got.
class PlayedListener : public QObject
{
public:
    // Port 0 asks the system for a free port; ask port() for the result.
    explicit PlayedListener(quint16 port = 0)
    {
        listening = server.listen(QHostAddress::LocalHost, port);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* peer = server.nextPendingConnection();
            // Each connection has its own buffer and flag, shared with its lambda, because a list
            // of hosts makes one connection after another to the same listener.
            auto got = std::make_shared<QByteArray>();
            auto echoed = std::make_shared<bool>(false);
            connect(peer, &QTcpSocket::readyRead, this, [this, peer, got, echoed] {
                *got += peer->readAll();
                // The first four bytes are enough to work out the length of the whole message,
                // which is sent back as decimal text. The full size is tested only on a later
                // read, so this relies on the sender holding back the rest until it has seen the
                // length.
                if (!*echoed && got->size() >= 4) {
                    *echoed = true;
                    peer->write(QByteArray::number(modSend::MessageLength(*got)));
                    // Called once per connection, with the message announced but not yet counted.
                    if (onLength)
                        onLength();
                } else if (*echoed && got->size() == modSend::MessageLength(*got)) {
                    ++messages;
                    peer->write("300");
                }
            });
            peer->write("250");
        });
    }
    quint16 port() const { return server.serverPort(); }
    // Whether the port could be opened; port() gives 0 if not.
    bool listening = false;
    int messages = 0;
    std::function<void()> onLength;

private:
    QTcpServer server;
};

// Gives a port on which nothing listens: the system picks a free one, and the probe closes it
// again when it goes out of scope on return. A connection to it is then refused.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Sets up files, options and a note for each test. The window, the options and the host text
// override are global, so TearDown must undo them or they would reach the next test.
class SendWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        gScaleFactor = 1.25f;
        gVersionText = QStringLiteral("v.1.0.0");
        gMiscSetPath = dir.filePath("misc.set");
        gAddressBookPath = dir.filePath("address.txt");
        gSendBookPath = dir.filePath("host.txt");
        // The first line belongs to the e-mail window; the second is the recent list for this one.
        writeFile(gMiscSetPath, "a@x.org\r\nhost1.lan;host2.lan\r\n");
        gProgramOptions = std::make_shared<clsprogramoptions>();
        gProgramOptions->NameName = QStringLiteral("Ann");
        // Replaces the machine's own host text with a fixed one, so it does not depend on where
        // the test runs.
        SendConversation::setHostTextOverride(QStringLiteral("10.0.0.7"));
        note.TitleBarTitle = QStringLiteral("Plans");
        note.Data = QStringLiteral("text");
        note.FontName = QStringLiteral("Arial");
    }
    void TearDown() override
    {
        frmSend::unloadInstance();
        QCoreApplication::processEvents();
        SendConversation::setHostTextOverride(QString());
        gProgramOptions.reset();
    }
    // Loads the note and the files, so a test that needs other contents writes them first.
    frmSend* open()
    {
        frmSend* w = frmSend::instance();
        w->Initialize(note);
        w->show();
        return w;
    }
    QStringList recentItems(frmSend* w)
    {
        QStringList l;
        // Starts at 1 to skip the fixed send book row.
        for (int i = 1; i < w->comTo->count(); ++i)
            l.append(w->comTo->itemText(i));
        return l;
    }

    QTemporaryDir dir;
    clsNoteProps note;
};

TEST_F(SendWindow, LoadsTheSendLineOfTheRecentList)
{
    frmSend* w = open();
    EXPECT_EQ(w->comTo->itemText(0), "* View send book *");
    EXPECT_EQ(recentItems(w), QStringList({"host1.lan", "host2.lan"}));
    EXPECT_EQ(w->ComboCount, 3);
    EXPECT_TRUE(w->lblProgress->text().isEmpty());
    EXPECT_FALSE(w->fraProgress->isVisibleTo(w));
}

// Each refusal must show one critical box, leave the file unchanged byte for byte and keep the
// progress frame hidden.
TEST_F(SendWindow, RefusedSendsRecordNothing)
{
    const QString resolution =
        QStringLiteral("There has been an error retreiving your host address(es).\n"
                       "Please be sure your alias (nickname) definitions are correct. ");
    struct Case {
        QString to, prompt, title;
    };
    const Case cases[] = {
        {"  ", "Please enter a remote host address", "No Remote Host Specified"},
        {"", "Please enter a remote host address", "No Remote Host Specified"},
        {"desk", resolution, "Host Address Resolution Error"},
        // only spaces are blanks: a TAB is a machine name that no row defines
        {" \t ", resolution, "Host Address Resolution Error"},
        // the recent list would keep "????" for the name
        {QStringLiteral("127.0.0.1@1 (\u041e\u0444\u0438\u0441)"),
         QStringLiteral("The To box holds a character that cannot be saved: \"\u041e\"\nPlease use "
                        "only Western European letters and signs. "),
         "Host Address Resolution Error"},
    };
    // The book has a row, so "desk" fails because no alias matches and not because the book is
    // empty.
    writeFile(gSendBookPath, "alias office 10.0.0.9\r\n");
    frmSend* w = open();
    const QByteArray before = readFile(gMiscSetPath);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        pf::MsgBox::Recorder boxes;
        w->comTo->setEditText(c.to);
        w->cmdSend_Click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.shown()[0].prompt.toStdString(), c.prompt.toStdString());
        EXPECT_EQ(boxes.shown()[0].title, c.title);
        EXPECT_EQ(boxes.shown()[0].icon(), pf::MsgBox::Critical);
        EXPECT_EQ(readFile(gMiscSetPath), before);
        EXPECT_EQ(recentItems(w), QStringList({"host1.lan", "host2.lan"}));
        EXPECT_FALSE(w->fraProgress->isVisibleTo(w));
    }
}

TEST_F(SendWindow, ThreeHostsTheSecondRefusing)
{
    PlayedListener listener;
    frmSend* w = open();
    // The first and third host both use %1 and share the listener's port; %2 is the closed port
    // between them.
    const QString to = QStringLiteral("127.0.0.1@%1, 127.0.0.1@%2, 127.0.0.1@%1")
                           .arg(listener.port())
                           .arg(closedPort());
    pf::MsgBox::Recorder boxes;
    w->comTo->setEditText(to);
    const int idleHeight = w->height();
    bool taller = false, cancelIgnored = false;
    // Runs for both hosts that answer, so the flags keep what the last run saw.
    listener.onLength = [&] {
        taller = w->height() > idleHeight && w->fraProgress->isVisible();
        w->CancelButton_Click();
        cancelIgnored = w->isVisible();
    };
    w->cmdSend_Click();
    EXPECT_EQ(listener.messages, 2) << "the third host is still sent";
    // The single box comes from the refused second host. It does not stop the list, and the final
    // text is that of the third.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.shown()[0].prompt.startsWith("An error has occured.  Server said: \n"));
    EXPECT_EQ(w->lblProgress->text(), "Message sent.");
    EXPECT_TRUE(taller);
    EXPECT_TRUE(cancelIgnored);
    EXPECT_EQ(w->height(), idleHeight);
    EXPECT_FALSE(w->fraProgress->isVisibleTo(w));
    // The untrimmed text is recorded first.
    EXPECT_EQ(recentItems(w).first(), to);
    // Entries are separated by semicolons, so a list of hosts with commas stays one entry.
    EXPECT_TRUE(readFile(gMiscSetPath).contains(to.toLatin1() + ";host1.lan;host2.lan"));
    w->CancelButton_Click();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(SendWindow, AHostWithoutAPortGoesTo1420)
{
    // 1420 may be taken by another run: connections meant for it go to our own
    // listener, and only those, so a send to any other port fails.
    PlayedListener listener;
    // If the listener had no port, the redirect below would point to port 0.
    ASSERT_TRUE(listener.listening);
    SendConversation::redirectPortForTests(1420, listener.port());
    // Serves as a scope guard: a shared_ptr runs its deleter even for a null pointer, so the
    // redirect is removed however the test ends.
    const std::shared_ptr<void> undo(nullptr,
                                     [](void*) { SendConversation::redirectPortForTests(0, 0); });
    frmSend* w = open();
    pf::MsgBox::Recorder boxes;
    w->comTo->setEditText(QStringLiteral("127.0.0.1"));
    w->cmdSend_Click();
    EXPECT_EQ(listener.messages, 1);
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(SendWindow, RecentListRules)
{
    PlayedListener listener;
    frmSend* w = open();
    // Takes whatever boxes these sends raise. They are not checked, since an entry is recorded
    // even when its host cannot be reached.
    pf::MsgBox::Recorder boxes;
    auto sendTo = [&](const QString& text) {
        w->comTo->setEditText(text);
        w->cmdSend_Click();
    };
    // The same text, same case: nothing moves.
    sendTo(QStringLiteral("host2.lan"));
    EXPECT_EQ(recentItems(w), QStringList({"host1.lan", "host2.lan"}));
    // Another case is another text.
    sendTo(QStringLiteral("HOST2.lan"));
    EXPECT_EQ(recentItems(w), QStringList({"HOST2.lan", "host1.lan", "host2.lan"}));
    // Three entries plus seven new ones make ten, the limit, with host2.lan still last. The next
    // new entry pushes it out.
    for (int i = 0; i < 7; ++i)
        sendTo(QStringLiteral("h%1.lan").arg(i));
    EXPECT_EQ(recentItems(w).size(), 10);
    EXPECT_EQ(recentItems(w).last(), "host2.lan");
    sendTo(QStringLiteral("eleventh.lan"));
    EXPECT_EQ(recentItems(w).size(), 10);
    EXPECT_EQ(recentItems(w).first(), "eleventh.lan");
    EXPECT_FALSE(recentItems(w).contains("host2.lan")) << "the oldest goes";
    // Splitting at the line feed leaves a carriage return at the end of each line, which trimmed()
    // removes.
    const QList<QByteArray> lines = readFile(gMiscSetPath).split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[1].trimmed().split(';').size(), 10);
    EXPECT_EQ(lines[0].trimmed(), "a@x.org") << "the e-mail line stays";
}

TEST_F(SendWindow, TypedHostIsSentAsTypedWithoutCompletion)
{
    PlayedListener listener;
    // If the box completed the typed host to the stored entry, the listener would get two messages
    // instead of one.
    const QString host = QStringLiteral("127.0.0.1@%1").arg(listener.port());
    // A recent entry that begins with the typed host and names it twice.
    writeFile(gMiscSetPath, "a@x.org\r\n" + (host + ", " + host).toLatin1() + "\r\n");
    frmSend* w = open();
    // Completion works only in the focused box, as on a desktop.
    QApplication::setActiveWindow(w);
    w->comTo->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->comTo->lineEdit()->hasFocus(); }));
    QTest::keyClicks(w->comTo->lineEdit(), host);
    EXPECT_EQ(w->comTo->currentText(), host);
    pf::MsgBox::Recorder boxes;
    w->cmdSend_Click();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(listener.messages, 1);
}

// Stop is pressed for the first connection only. That host gets no whole message and raises no
// box, and the list goes on to the second.
TEST_F(SendWindow, StopEndsOnlyTheRunningHost)
{
    PlayedListener listener;
    frmSend* w = open();
    int lengths = 0;
    listener.onLength = [&] {
        if (++lengths == 1)
            w->cmdStop_Click();
    };
    pf::MsgBox::Recorder boxes;
    w->comTo->setEditText(QStringLiteral("127.0.0.1@%1, 127.0.0.1@%1").arg(listener.port()));
    w->cmdSend_Click();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(listener.messages, 1) << "the second host is still sent";
    EXPECT_FALSE(w->conversation()->Sending);
}

// Unlike Stop, closing drops the rest of the list too: the first host is cut off after its length
// and the second gets nothing, so no message is counted.
TEST_F(SendWindow, ClosingDuringASendEndsTheList)
{
    PlayedListener listener;
    frmSend* w = open();
    listener.onLength = [&] { w->close(); };
    pf::MsgBox::Recorder boxes;
    w->comTo->setEditText(QStringLiteral("127.0.0.1@%1, 127.0.0.1@%1").arg(listener.port()));
    w->cmdSend_Click();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(listener.messages, 0);
    EXPECT_EQ(w->lblProgress->text(), "Send canceled.");
    EXPECT_FALSE(w->conversation()->SendTimerOn);
}

// Row 0 opens the send book. A chosen row puts its alias in the box, not the address behind it,
// and only at the next focus event; cancelling leaves the box empty.
TEST_F(SendWindow, SendBookChoice)
{
    writeFile(gSendBookPath, "alias office 10.0.0.2@8000 (Ann)\r\n");
    for (bool select : {true, false}) {
        SCOPED_TRACE(select);
        frmSend* w = open();
        QString caption;
        // Acts in place of the user on the modal book window, which has to be ended for
        // comTo_Click to return.
        pf::Modal::ScopedHook hook([&](QWidget* win) {
            auto* book = qobject_cast<frmBook*>(win);
            ASSERT_NE(book, nullptr);
            caption = book->windowTitle();
            if (select) {
                book->treAddress->setCurrentItem(book->treAddress->topLevelItem(0));
                book->cmdSelect_Click();
            } else {
                book->cmdCancel_Click();
            }
        });
        w->comTo_Click(0);
        EXPECT_EQ(caption, "Send Book - Razozodi");
        EXPECT_TRUE(w->comTo->currentText().isEmpty());
        w->comTo_GotFocus();
        EXPECT_EQ(w->comTo->currentText(), select ? "office" : "");
        // A new window for the second round, so the choice of the first cannot affect it.
        frmSend::unloadInstance();
        QCoreApplication::processEvents();
    }
}

} // namespace
