/*
 * Drives the e-mail window through whole conversations with an SMTP server living in the same
 * thread, and checks the settings test separately. The fixture prepares options, files and a note,
 * which a test may change before it opens the window and calls the click handlers directly.
 * Sending has to run the event loop while it waits, since the server answers only from that loop;
 * this is what lets a server callback act on the window in mid-send. The results are read from the
 * recorded commands, the message as a mail reader decodes it, the recent list on disk and the
 * recorded message boxes.
 */
#include "netgui/frmEmail.h"

#include "core/clsprogramoptions.h"
#include "core/modGlobals.h"
#include "netgui/frmBook.h"
#include "network/MailReader.h"
#include "network/SmtpConversation.h"
#include "network/modEmail.h"
#include "platform/MsgBox.h"
#include "platform/Timers.h"
#include "platform/Twips.h"
#include "platformgui/Modal.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// A file that cannot be opened reads as empty, so callers cannot tell a missing file from an empty
// one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Replaces the whole file, which lets a test overwrite what SetUp wrote. The bytes are on disk on
// return because the QFile is closed when it goes out of scope. A failed ASSERT leaves only this
// helper; the caller is marked as failed but runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// An SMTP server that accepts everything; `onCommand` sees each command line.
class TinySmtp : public QObject
{
public:
    TinySmtp()
    {
        // Port 0 lets the system pick a free port, so parallel runs do not collide; port() tells
        // which one it was.
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // Only the latest connection is kept, and buf, pos and inData are not reset for a new
            // one, so one server object serves one conversation.
            peer = server.nextPendingConnection();
            connect(peer, &QTcpSocket::readyRead, this, [this] { onData(); });
            // In SMTP the server speaks first: the client waits for this greeting before it sends
            // a command.
            peer->write("220 hi\r\n");
        });
    }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return server.serverPort(); }
    // Runs after the line is recorded and before the reply is written, so a test acts while the
    // client is still waiting for its answer. May be left empty.
    std::function<void(const QByteArray&)> onCommand;
    QList<QByteArray> commands;
    QByteArray data; // between "data" and ".", dot-stuffing left in

private:
    void onData()
    {
        // TCP may deliver half a line or several at once, so the bytes are collected and pos marks
        // the first one not yet handled. With "HELO a\r\nmail" in the buffer, the line end is
        // found at 6, pos moves to 8, and "mail" waits for the next read.
        buf += peer->readAll();
        qsizetype end;
        while ((end = buf.indexOf("\r\n", pos)) >= 0) {
            const QByteArray line = buf.mid(pos, end - pos);
            pos = end + 2;
            // Between "data" and the lone dot, lines are message text: they are not recorded as
            // commands, do not reach onCommand and get no reply. A body line holding just a dot
            // does not end the text, because the client sends it doubled.
            if (inData) {
                if (line == ".") {
                    inData = false;
                    peer->write("250 queued\r\n");
                } else {
                    data += line + "\r\n";
                }
                continue;
            }
            commands.append(line);
            if (onCommand)
                onCommand(line);
            // The match is exact and in lower case, as the client writes these two commands. Other
            // lines, such as the HELO, sender and recipient lines, get a plain 250, so no address
            // is ever refused here.
            if (line == "data") {
                inData = true;
                peer->write("354 go\r\n");
            } else if (line == "quit") {
                peer->write("221 bye\r\n");
            } else {
                peer->write("250 ok\r\n");
            }
        }
    }
    QTcpServer server;
    QTcpSocket* peer = nullptr;
    QByteArray buf;
    qsizetype pos = 0;
    bool inData = false;
};

// Gives each test its own directory, note and server, while the window and the options are global
// and must be put back in TearDown. The server is a member, so it outlives the window that talks
// to it.
class EmailWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A fixed scale makes the pixel positions in the resizing test independent of the screen.
        gScaleFactor = 1.25f;
        gVersionText = QStringLiteral("v.1.0.0");
        gMiscSetPath = dir.filePath("misc.set");
        gAddressBookPath = dir.filePath("address.txt");
        gSendBookPath = dir.filePath("host.txt");
        // The first line is the recent e-mail list, newest first and separated by semicolons; the
        // second line belongs to the send window and stays empty here.
        writeFile(gMiscSetPath, "old@x.org;older@x.org\r\n\r\n");
        // One alias with two addresses, one bare and one with a name, so a single word in the To
        // box must become two recipients.
        writeFile(gAddressBookPath, "alias friends a@x.org, Bob <b@y.org>\r\n");
        gProgramOptions = std::make_shared<clsprogramoptions>();
        gProgramOptions->SMTPServer = QStringLiteral("127.0.0.1");
        gProgramOptions->EmailAddress = QStringLiteral("me@z.org");
        // An empty name makes the window fall back to its default sender name; tests that need a
        // name set it before open().
        gProgramOptions->NameName.clear();
        gProgramOptions->Org.clear();
        note.TitleBarTitle = QStringLiteral("Plans");
        // The middle line is a lone dot, which would end the SMTP message early if it were sent
        // unchanged.
        note.Data = QStringLiteral("Line 1\r\n.\r\nLine 3");
    }
    void TearDown() override
    {
        // The window goes first and pending events run next, so whatever they still trigger finds
        // the options in place; only then are these released.
        frmEmail::unloadInstance();
        QCoreApplication::processEvents();
        gProgramOptions.reset();
    }
    // Initialize loads the note, options and files, so a test must change those before calling
    // this. The port must be set before the first send, as the test server does not listen on a
    // fixed one.
    frmEmail* open()
    {
        frmEmail* w = frmEmail::instance();
        w->Initialize(note);
        w->conversation()->ServerPort = smtp.port();
        w->show();
        return w;
    }

    QTemporaryDir dir;
    clsNoteProps note;
    TinySmtp smtp;
};

// Calls the check directly, without a window. With both options missing, one combined message is
// expected and not two boxes in a row.
TEST(EmailSettings, EachMissingOptionHasItsMessage)
{
    struct Case {
        const char* server;
        const char* address;
        bool missing;
        const char* prompt;
        const char* title;
    };
    const Case cases[] = {
        {"", "", true, "You need to enter your e-mail address and\nmail server name under Options",
         "Need E-mail Address or Server Name"},
        {"", "me@z.org", true, "You need to enter your smtp (mail) server address under Options",
         "No Server Name"},
        {"mail.z.org", "", true, "You need to enter your e-mail address under Options",
         "No E-mail Address"},
        {"mail.z.org", "me@z.org", false, nullptr, nullptr},
        // compared untrimmed: blanks count as set
        {" ", " ", false, nullptr, nullptr},
    };
    gProgramOptions = std::make_shared<clsprogramoptions>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        gProgramOptions->SMTPServer = QString::fromLatin1(c.server);
        gProgramOptions->EmailAddress = QString::fromLatin1(c.address);
        // A new recorder for each case, so count() covers this one call.
        pf::MsgBox::Recorder boxes;
        EXPECT_EQ(modEmail::EmailSettingsMissing(), c.missing);
        if (!c.missing) {
            EXPECT_EQ(boxes.count(), 0);
            continue;
        }
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.shown()[0].prompt, c.prompt);
        EXPECT_EQ(boxes.shown()[0].title, c.title);
        EXPECT_EQ(boxes.shown()[0].icon(), pf::MsgBox::Critical);
    }
    gProgramOptions.reset();
}

TEST_F(EmailWindow, LoadsTheRecentListAndTheJotling)
{
    gProgramOptions->Org = QStringLiteral("Acme");
    frmEmail* w = open();
    ASSERT_EQ(w->comTo->count(), 3);
    EXPECT_EQ(w->comTo->itemText(0), "* View address book *");
    EXPECT_EQ(w->comTo->itemText(1), "old@x.org");
    EXPECT_EQ(w->comTo->itemText(2), "older@x.org");
    // The fixed address book row counts too: 1 + 2 entries = 3.
    EXPECT_EQ(w->ComboCount, 3);
    EXPECT_TRUE(w->comTo->currentText().isEmpty());
    EXPECT_EQ(w->txtSubject->text(), "Plans");
    // The edit box turns each CR LF of the note into a single line feed.
    EXPECT_EQ(w->txtBody->toPlainText(), "Line 1\n.\nLine 3");
    EXPECT_TRUE(w->lblProgress->text().isEmpty());
    // isVisibleTo asks about the frame's own hidden state, whether or not the window itself is on
    // screen.
    EXPECT_FALSE(w->fraProgress->isVisibleTo(w));
    // NameName is empty in the fixture, so this is the default name.
    EXPECT_EQ(w->conversation()->FromName, "Razozodi User");
    EXPECT_EQ(w->conversation()->FromAddress, "me@z.org");
    EXPECT_EQ(w->conversation()->ServerName, "127.0.0.1");
    EXPECT_EQ(w->conversation()->Organization, "Acme");
}

TEST_F(EmailWindow, UntitledJotlingStartsWithAnEmptySubject)
{
    note.TitleBarTitle.clear();
    gProgramOptions->NameName = QStringLiteral("Ann");
    frmEmail* w = open();
    EXPECT_TRUE(w->txtSubject->text().isEmpty());
    EXPECT_EQ(w->conversation()->FromName, "Ann");
}

// Each refused text must raise exactly one critical box and leave the list, the file and the
// server untouched. For unsavable characters the message quotes the first one: the Cyrillic name
// has four, and just its first letter is shown. The last case lies outside the 16-bit range and
// takes two QChars, yet must be quoted whole.
TEST_F(EmailWindow, RefusedSendsChangeNothing)
{
    struct Case {
        const char* to;
        const char* prompt;
        const char* title;
    };
    const Case cases[] = {
        {"   ", "Please enter a valid e-mail address", "E-mail address error"},
        {"nobody",
         "There has been an error retreiving your e-mail address(es).\nPlease be sure "
         "your alias (nickname) definitions are correct. ",
         "E-mail Address Resolution Error"},
        // only spaces are blanks: a TAB is an alias that no row defines
        {" \t ",
         "There has been an error retreiving your e-mail address(es).\nPlease be sure "
         "your alias (nickname) definitions are correct. ",
         "E-mail Address Resolution Error"},
        // the recent list would keep "????" for the name
        {"ivan@x.org (\u0418\u0432\u0430\u043d)",
         "The To box holds a character that cannot be saved: \"\u0418\"\nPlease use only "
         "Western European letters and signs. ",
         "E-mail address error"},
        {"a@x.org, \xf0\x9f\x93\x8e@x.org",
         "The To box holds a character that cannot be saved: \"\xf0\x9f\x93\x8e\"\nPlease use "
         "only Western European letters and signs. ",
         "E-mail address error"},
    };
    frmEmail* w = open();
    const QByteArray before = readFile(gMiscSetPath);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        pf::MsgBox::Recorder boxes;
        w->comTo->setEditText(QString::fromUtf8(c.to));
        w->cmdSend_Click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.shown()[0].prompt.toStdString(), c.prompt);
        EXPECT_EQ(boxes.shown()[0].title, c.title);
        EXPECT_EQ(boxes.shown()[0].icon(), pf::MsgBox::Critical);
        EXPECT_EQ(w->comTo->count(), 3);
        EXPECT_EQ(readFile(gMiscSetPath), before);
        // The command list is not cleared between cases, so a single command sent by any of them
        // would show here.
        EXPECT_TRUE(smtp.commands.isEmpty());
    }
}

TEST_F(EmailWindow, SendResolvesTheAliasRecordsTheTextAndShowsProgress)
{
    frmEmail* w = open();
    // The idle height is the base for two checks: the window grows while the progress frame is
    // shown and returns to exactly this height.
    const int idleHeight = w->height();
    bool frameShown = false, taller = false, cancelIgnored = false;
    // Runs inside cmdSend_Click, so the state in mid-conversation is stored in flags and checked
    // after the call returns.
    smtp.onCommand = [&](const QByteArray& line) {
        if (line == "data") {
            frameShown = w->fraProgress->isVisible();
            taller = w->height() > idleHeight;
            w->CancelButton_Click();
            cancelIgnored = w->isVisible();
        }
    };
    pf::MsgBox::Recorder boxes;
    w->comTo->setEditText(QStringLiteral("  friends "));
    w->cmdSend_Click();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(smtp.commands.contains("rcpt to: a@x.org"));
    EXPECT_TRUE(smtp.commands.contains("rcpt to: b@y.org"));
    EXPECT_EQ(w->lblProgress->text(), "Message sent.");
    EXPECT_TRUE(frameShown);
    EXPECT_TRUE(taller);
    EXPECT_TRUE(cancelIgnored) << "Cancel does nothing during a conversation";
    EXPECT_FALSE(w->fraProgress->isVisibleTo(w));
    EXPECT_EQ(w->height(), idleHeight);
    // The trimmed To text is the newest recent entry, in the window and the file.
    EXPECT_EQ(w->comTo->itemText(1), "friends");
    // The typed alias is stored, not the addresses it stands for, and goes in front of the older
    // entries.
    EXPECT_TRUE(readFile(gMiscSetPath).startsWith("friends;old@x.org;older@x.org\r\n"));
    // What the recipients' mail program shows.
    const mailreader::ReadMail mail = mailreader::read(smtp.data);
    ASSERT_TRUE(mail.error.isEmpty()) << mail.error.toStdString();
    EXPECT_EQ(mail.from, QList<mailreader::Mailbox>({{{}, "Razozodi User", "me@z.org"}}));
    // The address without a name keeps an empty one, while Bob's name survives the way from the
    // address book to the header.
    EXPECT_EQ(mail.to, QList<mailreader::Mailbox>({{{}, {}, "a@x.org"}, {{}, "Bob", "b@y.org"}}));
    EXPECT_EQ(mail.subject.toStdString(), "Plans");
    // The server left the doubled dot in its data; the reader gives back the single dot of the
    // note.
    EXPECT_EQ(mail.body.toStdString(), "Line 1\n.\nLine 3\n\n");
    EXPECT_TRUE(mail.defects.isEmpty()) << mail.defects.join(", ").toStdString();
    // Idle again: Cancel now closes.
    w->CancelButton_Click();
    EXPECT_FALSE(w->isVisible());
}

// An editable combo box normally completes typed text from its list. Here that would turn one
// address into the stored entry of four and mail three people who were not asked for.
TEST_F(EmailWindow, TypedToTextIsSentAsTypedWithoutCompletion)
{
    // A recent list entry that begins with what is typed.
    writeFile(gMiscSetPath, "ann@x.org, bob@x.org, cy@x.org, dee@x.org;ann@x.org.uk\r\n\r\n");
    frmEmail* w = open();
    // Completion works only in the focused box, as on a desktop.
    QApplication::setActiveWindow(w);
    w->comTo->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->comTo->lineEdit()->hasFocus(); }));
    // Real key presses are needed, since setEditText would not start a completion.
    QTest::keyClicks(w->comTo->lineEdit(), QStringLiteral("ann@x.org"));
    EXPECT_EQ(w->comTo->currentText(), "ann@x.org");
    pf::MsgBox::Recorder boxes;
    w->cmdSend_Click();
    EXPECT_EQ(boxes.count(), 0);
    // The whole list is compared, so an extra recipient fails as surely as a missing one.
    const QList<QByteArray> rcpts = {"rcpt to: ann@x.org"};
    QList<QByteArray> sent;
    for (const QByteArray& c : smtp.commands)
        if (c.startsWith("rcpt"))
            sent << c;
    EXPECT_EQ(sent, rcpts);
    EXPECT_TRUE(smtp.data.contains("\r\nTo: ann@x.org\r\n")) << smtp.data.constData();
    EXPECT_EQ(w->lblProgress->text(), "Message sent.");
    EXPECT_EQ(mailreader::read(smtp.data).to, QList<mailreader::Mailbox>({{{}, {}, "ann@x.org"}}));
}

// A user name with a comma and a book entry whose name holds a colon: the
// reader sees one sender and one recipient, each named as written.
TEST_F(EmailWindow, NamesWithCommasAndColonsReachTheReaderWhole)
{
    writeFile(gAddressBookPath, "alias sales dan@example.test (Dan: Sales)\r\n");
    // In a mail header a bare comma separates mailboxes and a bare colon opens a group, so either
    // name would be torn apart if written without quoting or encoding.
    gProgramOptions->NameName = QStringLiteral("Doe, John");
    frmEmail* w = open();
    pf::MsgBox::Recorder boxes;
    w->comTo->setEditText(QStringLiteral("sales"));
    w->cmdSend_Click();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(smtp.commands.contains("rcpt to: dan@example.test"));
    const mailreader::ReadMail mail = mailreader::read(smtp.data);
    ASSERT_TRUE(mail.error.isEmpty()) << mail.error.toStdString();
    EXPECT_EQ(mail.from, QList<mailreader::Mailbox>({{{}, "Doe, John", "me@z.org"}}));
    EXPECT_EQ(mail.to, QList<mailreader::Mailbox>({{{}, "Dan: Sales", "dan@example.test"}}));
    EXPECT_TRUE(mail.defects.isEmpty()) << mail.defects.join(", ").toStdString();
}

// Stop is pressed while the client waits for the reply to its sender line. The server still
// answers 250, but the client must not go on to "data".
TEST_F(EmailWindow, StopEndsTheConversation)
{
    frmEmail* w = open();
    smtp.onCommand = [&](const QByteArray& line) {
        if (line.startsWith("mail from"))
            w->cmdStop_Click();
    };
    pf::MsgBox::Recorder boxes;
    w->comTo->setEditText(QStringLiteral("a@x.org"));
    w->cmdSend_Click();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(w->lblProgress->text(), "E-mail canceled");
    EXPECT_FALSE(smtp.commands.contains("data"));
    EXPECT_FALSE(w->conversation()->Sending);
    // Holds when no timer runs at all, and also when others run but the send timer of this
    // conversation does not.
    EXPECT_EQ(pf::Timers::activeCount() > 0 &&
                  pf::Timers::isActive(w->conversation(), SmtpConversation::SendTimerIdValue),
              false);
}

// Closes the window from within its own send call. The object stays alive until TearDown unloads
// it, so its label and timers can still be read afterwards.
TEST_F(EmailWindow, ClosingDuringTheConversationEndsIt)
{
    frmEmail* w = open();
    smtp.onCommand = [&](const QByteArray& line) {
        if (line.startsWith("HELO"))
            w->close();
    };
    pf::MsgBox::Recorder boxes;
    w->comTo->setEditText(QStringLiteral("a@x.org"));
    w->cmdSend_Click();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->lblProgress->text(), "E-mail canceled");
    EXPECT_FALSE(w->conversation()->SendTimerOn);
    EXPECT_FALSE(w->conversation()->WaitTimerOn);
}

// Opens the address book from row 0 of the To box, once choosing an alias and once cancelling. The
// choice is not written at once: the box is empty after the click, and the next focus event fills
// it in.
TEST_F(EmailWindow, AddressBookChoice)
{
    for (bool select : {true, false}) {
        SCOPED_TRACE(select);
        frmEmail* w = open();
        QString caption;
        // Plays the user: it is handed the modal book window and must end it by one of its
        // buttons.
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
        w->comTo->setEditText(QStringLiteral("typed"));
        w->comTo_Click(0);
        EXPECT_EQ(caption, "Address Book - Razozodi");
        EXPECT_TRUE(w->comTo->currentText().isEmpty());
        w->comTo_GotFocus();
        EXPECT_EQ(w->comTo->currentText(), select ? "friends" : "");
        // Only the next focus puts it there.
        w->comTo->setEditText(QString());
        // A second focus event leaves the box empty, so the choice is used up by the first.
        w->comTo_GotFocus();
        EXPECT_TRUE(w->comTo->currentText().isEmpty());
        // Unloads the window so that the second round starts with a new one and no choice left
        // over.
        frmEmail::unloadInstance();
        QCoreApplication::processEvents();
    }
}

TEST_F(EmailWindow, ResizingMovesAndStretchesTheControls)
{
    frmEmail* w = open();
    // The size at load is also the smallest size the window accepts.
    const QSize minimum = w->size();
    const QRect body = w->txtBody->geometry(), send = w->cmdSend->geometry(),
                status = w->lblProgress->geometry(), grip = w->imgResize->geometry();
    // At the minimum every control sits at its scaled design place.
    EXPECT_EQ(body, pf::Twips::designRect(840, 840, 3600, 1452));
    EXPECT_EQ(send, pf::Twips::designRect(1200, 2856, 1212, 372));
    EXPECT_EQ(grip.topLeft(), pf::Twips::designRect(4450, 3250, 144, 144).topLeft());

    w->resize(minimum.width() + 200, minimum.height() + 100);
    QCoreApplication::processEvents();
    // With 200 more pixels across and 100 down, the text boxes stretch by the full amount, the
    // status line and grip move by it, and the Send button moves 200 / 2 = 100 sideways to keep
    // its place about the middle. One pixel of tolerance covers rounding.
    EXPECT_NEAR(w->txtBody->width(), body.width() + 200, 1);
    EXPECT_NEAR(w->txtBody->height(), body.height() + 100, 1);
    EXPECT_NEAR(w->comTo->width(), body.width() + 200, 1);
    EXPECT_NEAR(w->lblProgress->y(), status.y() + 100, 1);
    EXPECT_NEAR(w->cmdSend->x(), send.x() + 100, 1);
    EXPECT_NEAR(w->cmdSend->y(), send.y() + 100, 1);
    EXPECT_NEAR(w->imgResize->x(), grip.x() + 200, 1);

    w->resize(minimum.width() - 100, minimum.height() - 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->size(), minimum) << "never smaller than at load";
    // Exact this time: growing and shrinking again must not leave a rounding error behind.
    EXPECT_EQ(w->txtBody->geometry(), body);
}

} // namespace
