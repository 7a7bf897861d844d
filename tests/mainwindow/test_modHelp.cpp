#include "core/modGlobals.h"
#include "mainwindow/modHelp.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"

#include <QStringList>
#include <gtest/gtest.h>

class HelpTest : public ::testing::Test
{
protected:
    void SetUp() override { gHelpIndexPath = QStringLiteral("/opt/my programs/help/index.html"); }
    void TearDown() override { pf::Shell::setHook(nullptr); }
};

TEST_F(HelpTest, OpensTheHelpPageEachTimeWithoutAMessage)
{
    QStringList opened;
    pf::Shell::setHook([&](const QString& path) {
        opened << path;
        return pf::Shell::Opened;
    });
    pf::MsgBox::Recorder boxes;
    modHelp::ShowHelp();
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
