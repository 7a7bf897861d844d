// A stacked alarm on the system's own clock, faked by libfaketime
// (tests/faketime.sh): the night the clocks go forward. Run only under that
// script.
#include "StackActionsFixture.h"

#include "platform/Timers.h"

#include <QElapsedTimer>

namespace
{

class SystemClockStack : public StackActions
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("RZ_FAKETIME_FILE"))
            GTEST_SKIP() << "runs under tests/faketime.sh";
        StackActions::SetUp();
        pf::Timers::setPaused(false);
    }
};

// Started at 01:59:58 on the night the clocks go forward: an alarm at 03:00:02
// is 4 s away.
TEST_F(SystemClockStack, SpringChangeMovesTheJotlingAtTheRealTimeLeft)
{
    ASSERT_EQ(QDateTime::currentDateTime().time().hour(), 1);
    auto p = makeNote(1, "spring");
    p->AlarmOn = vbTrue;
    p->AlarmDateYear = 2026;
    p->AlarmDateMonth = 3;
    p->AlarmDateDay = 29;
    p->AlarmTimeHour = 3;
    p->AlarmTimeSecond = 2;
    add(p);
    QElapsedTimer t;
    t.start();
    while (!st->isStackEmpty() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(st->isStackEmpty());
    EXPECT_GT(t.elapsed(), 2000);
    EXPECT_LT(t.elapsed(), 6000);
    EXPECT_EQ(desktopNotes().size(), 1);
}

} // namespace
