// Printing against a real print service: a CUPS scheduler of the test's own,
// on a socket in a temporary folder, with queues made by lpadmin.
#include "platformgui/Printer.h"
#include "support/LoopWatch.h"
#include "support/PrintCapture.h"
#include "support/SilentServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

// Runs a private cupsd in a temporary folder, sends it jobs through pf::Printer, and compares what
// the printer reports with what the scheduler holds. The order matters: SetUp fixes the socket
// path, startCups() brings up the scheduler and points the spooler at that socket, addQueue()
// makes queues there, and printOneLine() sends a job to the default one. Tests that need a dead or
// silent service skip startCups() and point the spooler at the socket themselves. TearDown takes
// that setting back, since it would outlast the test, and ends the scheduler.
class CupsPrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Checked up front, so that a missing tool fails the test by name and not later as a
        // scheduler or queue that did not come up.
        for (const char* tool : {"cupsd", "lpadmin", "cupsreject", "cupsdisable", "lpstat"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool),
                                                        {"/usr/sbin", "/usr/bin", "/sbin"})
                             .isEmpty())
                << tool << " is missing (scripts/install-deps.sh installs it)";
        m_socket = m_dir.filePath(QStringLiteral("cups.sock"));
        // CUPS clients take the default printer from these variables before they ask the server.
        // One left over from the user's session would name a queue the scheduler here does not
        // have.
        qunsetenv("LPDEST");
        qunsetenv("PRINTER");
    }
    void TearDown() override
    {
        pf::PrintSpooler::useServer(QString());
        // Tests that started no scheduler have nothing to stop. Otherwise it gets five seconds to
        // end by itself before it is killed, and the last wait collects the killed process before
        // its folder is removed.
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(5000))
                m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }

    // Starts the scheduler; it serves only the socket in the test's folder.
    // Starts the scheduler with these lines added to its configuration.
    void startCups(const QByteArray& extraConfig = QByteArray())
    {
        const QString d = m_dir.path();
        for (const char* sub : {"spool", "cache", "state", "tmp", "log"})
            QDir(d).mkdir(QLatin1String(sub));
        // Access without a password, also to /admin, lets lpadmin and the other tools change
        // queues. PreserveJobFiles keeps each document after its job is done, which spooledFiles()
        // depends on. The extra lines come last, outside the Location blocks.
        write(QStringLiteral("cupsd.conf"),
              "Listen " + m_socket.toUtf8() +
                  "\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "PreserveJobFiles Yes\n" +
                  extraConfig);
        // Everything the scheduler writes goes to the test's folder. FileDevice lets a queue print
        // to a file: address, which addQueue() uses.
        write(QStringLiteral("cups-files.conf"),
              "ServerRoot " + d.toUtf8() + "\nRequestRoot " + d.toUtf8() + "/spool\nCacheDir " +
                  d.toUtf8() + "/cache\nStateDir " + d.toUtf8() + "/state\nTempDir " + d.toUtf8() +
                  "/tmp\nErrorLog " + d.toUtf8() + "/log/error_log\nAccessLog " + d.toUtf8() +
                  "/log/access_log\nPageLog " + d.toUtf8() + "/log/page_log\nFileDevice Yes\n");
        // A QTemporaryDir is open to its owner alone, so that other user could not even enter it.
        // The folder becomes readable for everyone, and the subfolders writable for the group lp.
        if (geteuid() == 0) {
            // As root the scheduler works as its own unprivileged user.
            QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                         QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                         QFileDevice::ExeOther);
            for (const char* sub : {"spool", "cache", "state", "tmp", "log"}) {
                const QString path = d + QLatin1Char('/') + QLatin1String(sub);
                QProcess::execute(QStringLiteral("chgrp"), {QStringLiteral("lp"), path});
                // Qt uses one hex digit each for owner, current user, group and others, so the
                // last digit, 5, is read and enter without write.
                QFile::setPermissions(path, QFileDevice::Permissions(0x7775)); // rwxrwxr-x
            }
        }
        m_cupsd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // With -f the scheduler stays in the foreground, so m_cupsd is the scheduler itself and
        // TearDown can end it. Both configuration files are named, so the machine's own are not
        // read.
        m_cupsd.start(QStringLiteral("cupsd"),
                      {QStringLiteral("-f"), QStringLiteral("-c"),
                       d + QStringLiteral("/cupsd.conf"), QStringLiteral("-s"),
                       d + QStringLiteral("/cups-files.conf")});
        ASSERT_TRUE(m_cupsd.waitForStarted(5000));
        // A started process is not yet listening: the socket appears a little later. This waits up
        // to 200 x 25 ms = 5 seconds for it.
        for (int i = 0; i < 200 && !QFileInfo(m_socket).exists(); ++i)
            QThread::msleep(25);
        ASSERT_TRUE(QFileInfo(m_socket).exists()) << "the scheduler did not start";
        ASSERT_EQ(tool(QStringLiteral("lpstat"), {QStringLiteral("-r")}), 0);
        pf::PrintSpooler::useServer(m_socket);
    }

    // Runs a CUPS command against the test's socket, named in the child's environment only.
    // Returns its exit code, or -1 with `out` untouched if it did not start or finish within 15
    // seconds.
    int tool(const QString& name, const QStringList& args, QString* out = nullptr)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), m_socket);
        p.setProcessEnvironment(env);
        p.start(name, args);
        if (!p.waitForFinished(15000))
            return -1;
        if (out)
            *out = QString::fromLocal8Bit(p.readAllStandardOutput());
        return p.exitCode();
    }

    // A queue without a driver, or with the PPD file `ppd` (its paper and printable area).
    void addQueue(const QString& name, bool makeDefault, const QString& ppd = QString())
    {
        // The -E must follow -p: there it enables the queue and lets it accept jobs, while before
        // it would ask for encryption. What is printed goes to /dev/null.
        QStringList args = {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                            QStringLiteral("file:///dev/null")};
        args << (ppd.isEmpty() ? QStringList{QStringLiteral("-m"), QStringLiteral("raw")}
                               : QStringList{QStringLiteral("-P"), ppd});
        ASSERT_EQ(tool(QStringLiteral("lpadmin"), args), 0);
        if (makeDefault)
            ASSERT_EQ(tool(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name}), 0);
    }

    // The queue's jobs: all it was given, or those `which` names ("not-completed").
    int jobsOf(const QString& queue, const char* which = "all")
    {
        // lpstat prints one line for each job, so the lines are counted. "all" includes finished
        // jobs, which matters because a job to /dev/null may be done before this asks.
        QString out;
        tool(QStringLiteral("lpstat"),
             {QStringLiteral("-W"), QLatin1String(which), QStringLiteral("-o"), queue}, &out);
        return int(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
    }

    // The documents the scheduler was handed, as it keeps them.
    QStringList spooledFiles()
    {
        // In its spool folder CUPS starts the names of documents with d and those of job control
        // files with c.
        QStringList out;
        const QDir spool(m_dir.filePath(QStringLiteral("spool")));
        for (const QString& f : spool.entryList({QStringLiteral("d*")}, QDir::Files, QDir::Name))
            out << spool.filePath(f);
        return out;
    }

    // Prints to the default queue and returns what EndDoc says; failureReason() or heldReason()
    // then tells more. The 720 twips are the 36 points that the test of the paper adds to the
    // margins.
    bool printOneLine()
    {
        pf::Printer& pr = pf::Printer::instance();
        pr.CurrentX = 720;
        pr.CurrentY = 720;
        pr.Print(QStringLiteral("A Jotling"));
        return pr.EndDoc();
    }

    // The file is closed when f goes out of scope, so its bytes are written out before a scheduler
    // or tool is told to read it.
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(m_dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Declared before m_cupsd and so destroyed after it: the folder outlives the process that
    // works in it.
    QTemporaryDir m_dir;
    QString m_socket;
    QProcess m_cupsd;
};

} // namespace

TEST_F(CupsPrint, AQueueRefusingJobsIsReportedAndGetsNoJob)
{
    startCups();
    addQueue(QStringLiteral("Office"), true);
    ASSERT_EQ(tool(QStringLiteral("cupsreject"),
                   {QStringLiteral("-r"), QStringLiteral("paper jam"), QStringLiteral("Office")}),
              0);
    EXPECT_FALSE(printOneLine());
    EXPECT_EQ(pf::Printer::instance().failureReason(),
              QStringLiteral("The printer \"Office\" is not accepting jobs.\npaper jam"));
    // The refusal must be noticed before sending, so not even a cancelled job may be listed.
    EXPECT_EQ(jobsOf(QStringLiteral("Office")), 0);
}

TEST_F(CupsPrint, AnAcceptingQueueTakesTheJob)
{
    startCups();
    addQueue(QStringLiteral("Office"), true);
    EXPECT_TRUE(printOneLine()) << pf::Printer::instance().failureReason().toStdString();
    EXPECT_EQ(jobsOf(QStringLiteral("Office")), 1);
}

TEST_F(CupsPrint, WithoutQueuesOrADefaultTheReasonIsSaid)
{
    startCups();
    EXPECT_FALSE(printOneLine());
    EXPECT_EQ(pf::Printer::instance().failureReason(), QStringLiteral("No printer is set up."));
    // A queue now exists but is not the default. It must not be chosen just because it is the only
    // one, and the reason changes accordingly.
    addQueue(QStringLiteral("Office"), false);
    EXPECT_FALSE(printOneLine());
    EXPECT_EQ(pf::Printer::instance().failureReason(),
              QStringLiteral("No default printer is chosen."));
}

TEST_F(CupsPrint, WithoutTheSchedulerThePrintServiceIsNotRunning)
{
    // startCups() would have set the socket; without it the test must do so, or the spooler would
    // not be asking at this path.
    pf::PrintSpooler::useServer(m_socket); // nothing listens there
    EXPECT_FALSE(printOneLine());
    EXPECT_EQ(pf::Printer::instance().failureReason(),
              QStringLiteral("The print service is not running."));
}

TEST_F(CupsPrint, AStoppedQueueTakesTheJobAndSaysItWaits)
{
    startCups();
    addQueue(QStringLiteral("Office"), true);
    // cupsdisable stops the printing but not the accepting of jobs, unlike cupsreject. So EndDoc
    // succeeds, and the wait is told by heldReason() instead of failureReason().
    ASSERT_EQ(
        tool(QStringLiteral("cupsdisable"),
             {QStringLiteral("-r"), QStringLiteral("out of toner"), QStringLiteral("Office")}),
        0);
    EXPECT_TRUE(printOneLine()) << pf::Printer::instance().failureReason().toStdString();
    EXPECT_EQ(jobsOf(QStringLiteral("Office")), 1);
    EXPECT_EQ(pf::Printer::instance().heldReason(),
              QStringLiteral("The printer \"Office\" is stopped: the job waits in its queue until "
                             "the printer is started again.\nout of toner"));
    // A queue at work says nothing of the kind.
    addQueue(QStringLiteral("Hall"), true);
    // Hall is the default now, so this job goes there, and what was said about Office must not
    // remain.
    EXPECT_TRUE(printOneLine());
    EXPECT_EQ(pf::Printer::instance().heldReason(), QString());
}

TEST_F(CupsPrint, AJobTheSchedulerRefusesIsReported)
{
    // Any document of ours is larger than the scheduler takes.
    startCups("LimitRequestBody 2000\n");
    addQueue(QStringLiteral("Office"), true);
    EXPECT_FALSE(printOneLine());
    // Only the beginning is compared, because the scheduler's own words may follow.
    EXPECT_TRUE(pf::Printer::instance().failureReason().startsWith(
        QStringLiteral("The printer \"Office\" did not take the job.")))
        << pf::Printer::instance().failureReason().toStdString();
    // The job the scheduler made before it refused the document is cancelled.
    EXPECT_EQ(jobsOf(QStringLiteral("Office"), "not-completed"), 0);
}

// The text starts 720 twips (36 points) from the corner of the area the queue
// can print on, on the queue's own paper.
TEST_F(CupsPrint, ThePageIsTheQueuesPaperAndPrintableArea)
{
    startCups();
    // A5 (420 x 595 points) printable from 50 points left and 60 points from the top.
    write(QStringLiteral("a5.ppd"),
          "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
          "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"A5.PPD\"\n"
          "*Manufacturer: \"Test\"\n*Product: \"(A5)\"\n*ModelName: \"A5 test\"\n"
          "*ShortNickName: \"A5 test\"\n*NickName: \"A5 test\"\n*PSVersion: \"(3010) 0\"\n"
          "*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n"
          "*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
          "*TTRasterizer: Type42\n*cupsFilter: \"application/pdf 0 -\"\n"
          "*OpenUI *PageSize/Page Size: PickOne\n*DefaultPageSize: A5\n"
          "*PageSize A5/A5: \"<</PageSize[420 595]>>setpagedevice\"\n*CloseUI: *PageSize\n"
          "*OpenUI *PageRegion: PickOne\n*DefaultPageRegion: A5\n"
          "*PageRegion A5/A5: \"<</PageSize[420 595]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
          "*DefaultImageableArea: A5\n*ImageableArea A5/A5: \"50 40 390 535\"\n"
          "*DefaultPaperDimension: A5\n*PaperDimension A5/A5: \"420 595\"\n");
    // The ImageableArea is left, bottom, right, top, measured from the lower left corner. Its 535
    // is therefore 595 - 535 = 60 points from the top, while the 50 is the left margin as it
    // stands.
    addQueue(QStringLiteral("Office"), true, m_dir.filePath(QStringLiteral("a5.ppd")));
    ASSERT_TRUE(printOneLine()) << pf::Printer::instance().failureReason().toStdString();
    QStringList files;
    // The document may reach the spool folder a little after the job is taken, so this looks again
    // for up to five seconds and keeps the last list found.
    for (int i = 0; i < 200 && (files = spooledFiles()).isEmpty(); ++i)
        QThread::msleep(25);
    ASSERT_EQ(files.size(), 1);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {files[0]});
    ASSERT_TRUE(info.waitForFinished(15000));
    const QByteArray infoOut = info.readAllStandardOutput();
    EXPECT_TRUE(infoOut.contains("420 x 595 pts")) << infoOut.toStdString();
    const QList<PdfLine> lines = pdfLines(files[0]);
    ASSERT_EQ(lines.size(), 1);
    // The margin and the 720 twips add up: 50 + 36 = 86 points across and 60 + 36 = 96 down.
    EXPECT_NEAR(lines[0].x, 50 + 36, 1.0);
    EXPECT_NEAR(lines[0].y, 60 + 36, 1.0);
}

// A service that takes the connection and never answers is told within
// seconds, and this thread's events go on meanwhile.
TEST_F(CupsPrint, AServiceThatNeverAnswersIsToldWithinSecondsAndHoldsNothing)
{
    // Takes the scheduler's place on the same socket path, so startCups() must not be called here.
    // A connection succeeds, and only the missing answer can reveal the fault.
    SilentServer server(m_socket);
    ASSERT_TRUE(server.ok());
    pf::PrintSpooler::useServer(m_socket);
    // Must exist before printing starts, so that it sees the whole wait. A wait that blocked this
    // thread for seconds would show as one gap of that length, far over the 500 ms allowed below.
    LoopWatch watch;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(printOneLine());
    // Read at once, so that the checks that follow do not count towards the time.
    const qint64 took = clock.elapsed();
    EXPECT_EQ(pf::Printer::instance().failureReason(),
              QStringLiteral("The print service is not running."));
    EXPECT_LT(took, 2 * pf::PrintSpooler::kAnswerTimeoutMs) << took << " ms";
    EXPECT_LT(watch.longestGapMs(), 500);
}
