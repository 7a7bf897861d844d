/*
 * Checks that asking for help opens the index page and that each kind of failure gets its own
 * message box. Some tests replace the opening step with a hook and return a chosen result; others
 * run a small shell script as the opener program, so that starting a process, passing the argument
 * and reading the exit status are covered too. Recorder collects the message boxes, which lets the
 * tests count and read them. The hook and the opener are global settings, so the fixture resets
 * them after each test.
 */
#include "core/modGlobals.h"
#include "mainwindow/modHelp.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

class HelpTest : public ::testing::Test
{
protected:
    // The blank in the path is deliberate: it would split the path if it were ever passed on as
    // loose words.
    void SetUp() override { gHelpIndexPath = QStringLiteral("/opt/my programs/help/index.html"); }
    void TearDown() override
    {
        pf::Shell::setHook(nullptr);
        pf::Shell::setOpenerProgram(QString());
    }
};

// A stand-in for xdg-open: notes its arguments, then exits with `code`.
class FakeOpener : public HelpTest
{
protected:
    // Writes a script that stores the number of its arguments, then each argument on a line of its
    // own, and returns its path. The exit code is part of the file name, so scripts for several
    // codes can stand side by side.
    QString make(int code)
    {
        const QString script = dir.filePath(QStringLiteral("opener%1").arg(code));
        QFile f(script);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + args().toUtf8() + "\"\nexit " +
                QByteArray::number(code) + "\n");
        // Closing writes out the buffered text, which has to be complete before the script is
        // started.
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return script;
    }
    QString args() const { return dir.filePath(QStringLiteral("args")); }
    // Gives an empty list until the script has written its file, which showHelpAndWait() uses as
    // the sign that it hasn't run yet. Skipping empty parts drops the one after the last line
    // break.
    QStringList argsSeen() const
    {
        QFile f(args());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Runs the help opener and lets the opener program end.
    void showHelpAndWait(pf::MsgBox::Recorder& boxes, bool expectBox)
    {
        // Returns before the opener has ended; its result arrives through events, so the loop
        // below has to process them. After ten seconds it gives up and leaves the failure to the
        // caller's checks.
        modHelp::ShowHelp();
        QElapsedTimer t;
        t.start();
        // Without a box to wait for, the opener's argument file says it has run.
        while (t.elapsed() < 10000 && (expectBox ? boxes.count() == 0 : argsSeen().isEmpty()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The opener ends and its process object goes before the next test.
        QTest::qWait(100);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QTemporaryDir dir;
};

TEST_F(FakeOpener, HandlerThatFailsIsReportedAsUrlFailed)
{
    // The argument file of an earlier pass is still there in the next one. That does no harm,
    // because these passes wait for a box and not for the file.
    for (int code : {4, 1, 2}) {
        SCOPED_TRACE(code);
        pf::Shell::setOpenerProgram(make(code));
        pf::MsgBox::Recorder boxes;
        showHelpAndWait(boxes, true);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.shown()[0].prompt, "Web Page not Opened");
        EXPECT_EQ(boxes.shown()[0].title, "URL Failed");
        EXPECT_EQ(boxes.shown()[0].icon(), pf::MsgBox::Exclamation);
    }
}

TEST_F(FakeOpener, HandlerThatSucceedsGetsThePageAsOneArgument)
{
    // Blanks and shell characters in the path reach the opener as one argument.
    gHelpIndexPath = dir.filePath(QStringLiteral("my help; $(touch bad)/index.html"));
    pf::Shell::setOpenerProgram(make(0));
    pf::MsgBox::Recorder boxes;
    showHelpAndWait(boxes, false);
    EXPECT_EQ(boxes.count(), 0);
    const QStringList seen = argsSeen();
    // Two lines mean the count and one argument. A path split at its blanks would give a higher
    // count and more lines.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], "1");
    // The opener receives a URL, so it is turned back into a file path before comparing.
    EXPECT_EQ(QUrl(seen[1]).toLocalFile(), gHelpIndexPath);
    // Had a shell interpreted the path, its touch command would have left this file in the current
    // directory.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("bad"))));
}

TEST_F(FakeOpener, XdgOpenOnThePathIsTheOpener)
{
    // No opener program is set here, so it has to be found by name. Exit code 4 produces a message
    // box, which shows that this script was the one started.
    ASSERT_TRUE(QFile::rename(make(4), dir.filePath(QStringLiteral("xdg-open"))));
    const QByteArray path = qgetenv("PATH");
    // The test's directory goes first, so its script is found ahead of an installed xdg-open.
    qputenv("PATH", dir.path().toUtf8() + ":" + path);
    pf::MsgBox::Recorder boxes;
    showHelpAndWait(boxes, true);
    // Put back before the assertions, because a failing ASSERT leaves the test at once and later
    // tests would inherit the changed PATH.
    qputenv("PATH", path);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "URL Failed");
}

// No opener at all, and xdg-open's exit status 3: it found no browser to start.
TEST_F(FakeOpener, MissingHandlerIsReportedAsNoBrowser)
{
    for (const QString& opener : {dir.filePath(QStringLiteral("no-such-opener")), make(3)}) {
        SCOPED_TRACE(opener.toStdString());
        pf::Shell::setOpenerProgram(opener);
        pf::MsgBox::Recorder boxes;
        showHelpAndWait(boxes, true);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.shown()[0].prompt, "Could not find associated Browser");
        EXPECT_EQ(boxes.shown()[0].title, "Browser Not Found");
        EXPECT_EQ(boxes.shown()[0].icon(), pf::MsgBox::Exclamation);
    }
}

TEST_F(HelpTest, OpensTheHelpPageEachTimeWithoutAMessage)
{
    QStringList opened;
    // Takes the place of the real opening, so no browser starts.
    pf::Shell::setHook([&](const QString& path) {
        opened << path;
        return pf::Shell::Opened;
    });
    pf::MsgBox::Recorder boxes;
    modHelp::ShowHelp();
    // The second call must open the page again, as nothing remembers that it was opened before.
    modHelp::ShowHelp();
    // The path goes over whole, blanks and all.
    EXPECT_EQ(opened, (QStringList{gHelpIndexPath, gHelpIndexPath}));
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(HelpTest, ReportsEachFailureWithItsOwnMessage)
{
    struct Case {
        pf::Shell::Result result;
        const char* prompt;
        const char* title;
    };
    const Case cases[] = {
        {pf::Shell::NoHandler, "Could not find associated Browser", "Browser Not Found"},
        {pf::Shell::Failed, "Web Page not Opened", "URL Failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        // Replaced on each pass, so it refers to the current case. The new Recorder likewise
        // starts from zero, so the count of 1 belongs to this case alone.
        pf::Shell::setHook([&](const QString&) { return c.result; });
        pf::MsgBox::Recorder boxes;
        modHelp::ShowHelp();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.shown()[0].prompt, c.prompt);
        EXPECT_EQ(boxes.shown()[0].title, c.title);
        EXPECT_EQ(boxes.shown()[0].icon(), pf::MsgBox::Exclamation);
        EXPECT_EQ(boxes.shown()[0].buttons(), pf::MsgBox::OKOnly);
    }
}
