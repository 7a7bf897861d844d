// Printing against a real print service: a CUPS scheduler of the test's own,
// on a socket in a temporary folder, with queues made by lpadmin.
#include "platformgui/Printer.h"

#include <QDir>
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

class CupsPrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* tool : {"cupsd", "lpadmin", "cupsreject", "lpstat"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool),
                                                        {"/usr/sbin", "/usr/bin", "/sbin"})
                             .isEmpty())
                << tool << " is missing (scripts/install-deps.sh installs it)";
        m_socket = m_dir.filePath(QStringLiteral("cups.sock"));
        qunsetenv("LPDEST");
        qunsetenv("PRINTER");
    }
    void TearDown() override
    {
        pf::PrintSpooler::useServer(QString());
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(5000))
                m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }

    // Starts the scheduler; it serves only the socket in the test's folder.
    void startCups()
    {
        const QString d = m_dir.path();
        for (const char* sub : {"spool", "cache", "state", "tmp", "log"})
            QDir(d).mkdir(QLatin1String(sub));
        write(QStringLiteral("cupsd.conf"),
              "Listen " + m_socket.toUtf8() +
                  "\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n");
        write(QStringLiteral("cups-files.conf"),
              "ServerRoot " + d.toUtf8() + "\nRequestRoot " + d.toUtf8() + "/spool\nCacheDir " +
                  d.toUtf8() + "/cache\nStateDir " + d.toUtf8() + "/state\nTempDir " + d.toUtf8() +
                  "/tmp\nErrorLog " + d.toUtf8() + "/log/error_log\nAccessLog " + d.toUtf8() +
                  "/log/access_log\nPageLog " + d.toUtf8() + "/log/page_log\nFileDevice Yes\n");
        if (geteuid() == 0) {
            // As root the scheduler works as its own unprivileged user.
            QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                         QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                         QFileDevice::ExeOther);
            for (const char* sub : {"spool", "cache", "state", "tmp", "log"}) {
                const QString path = d + QLatin1Char('/') + QLatin1String(sub);
                QProcess::execute(QStringLiteral("chgrp"), {QStringLiteral("lp"), path});
                QFile::setPermissions(path, QFileDevice::Permissions(0x7775)); // rwxrwxr-x
            }
        }
        m_cupsd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_cupsd.start(QStringLiteral("cupsd"),
                      {QStringLiteral("-f"), QStringLiteral("-c"),
                       d + QStringLiteral("/cupsd.conf"), QStringLiteral("-s"),
                       d + QStringLiteral("/cups-files.conf")});
        ASSERT_TRUE(m_cupsd.waitForStarted(5000));
        for (int i = 0; i < 200 && !QFileInfo(m_socket).exists(); ++i)
            QThread::msleep(25);
        ASSERT_TRUE(QFileInfo(m_socket).exists()) << "the scheduler did not start";
        ASSERT_EQ(tool(QStringLiteral("lpstat"), {QStringLiteral("-r")}), 0);
        pf::PrintSpooler::useServer(m_socket);
    }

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

    void addQueue(const QString& name, bool makeDefault)
    {
        ASSERT_EQ(
            tool(QStringLiteral("lpadmin"),
                 {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                  QStringLiteral("file:///dev/null"), QStringLiteral("-m"), QStringLiteral("raw")}),
            0);
        if (makeDefault)
            ASSERT_EQ(tool(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name}), 0);
    }

    int jobsOf(const QString& queue)
    {
        QString out;
        tool(QStringLiteral("lpstat"),
             {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), queue}, &out);
        return int(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
    }

    bool printOneLine()
    {
        pf::Printer& pr = pf::Printer::instance();
        pr.CurrentX = 720;
        pr.CurrentY = 720;
        pr.Print(QStringLiteral("A Jotling"));
        return pr.EndDoc();
    }

    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(m_dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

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
    addQueue(QStringLiteral("Office"), false);
    EXPECT_FALSE(printOneLine());
    EXPECT_EQ(pf::Printer::instance().failureReason(),
              QStringLiteral("No default printer is chosen."));
}

TEST_F(CupsPrint, WithoutTheSchedulerThePrintServiceIsNotRunning)
{
    pf::PrintSpooler::useServer(m_socket); // nothing listens there
    EXPECT_FALSE(printOneLine());
    EXPECT_EQ(pf::Printer::instance().failureReason(),
              QStringLiteral("The print service is not running."));
}
