/*
 * Checks number rounding and check-box conversion, then a blocking wait and a repeating auto-save
 * timer. The wait tests replace the passing of time with a Qt timer that pushes the program clock
 * forward, so that timer only runs if the wait handles messages. The auto-save tests hold timers
 * paused and fire them by hand, following the timer through the id in gAutoSaveTimerId. Clock,
 * timers and that id are shared by the whole process, so each fixture puts back what it changed.
 */
#include "core/modGlobals.h"
#include "core/modNumerics.h"
#include "core/modTimers.h"
#include "platform/Clock.h"
#include "platform/Timers.h"
#include "support/core_fakes.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

TEST(Numerics, RoundSingleRoundsAnExactHalfDown)
{
    // An exact half goes toward minus infinity: 11.5 gives 11 and -2.5 gives -3. Half-to-even
    // would give 12 for 11.5, and half away from zero would give 3 for 2.5.
    struct Case {
        float x, expected;
    } cases[] = {
        {2.4f, 2},   {2.5f, 2},   {2.6f, 3},   {7.8f, 8},   {8.25f, 8},
        {9.75f, 10}, {10.5f, 10}, {11.5f, 11}, {-2.4f, -2}, {-2.5f, -3},
        {-2.6f, -3}, {0, 0},      {12, 12},    {0.5f, 0},   {-0.5f, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modNumerics::RoundSingle(c.x), c.expected) << c.x;
}

TEST(Numerics, BoolToCheckCountsOnlyMinusOneAsTrue)
{
    EXPECT_EQ(modNumerics::BoolToCheck(vbTrue), 1);
    EXPECT_EQ(modNumerics::BoolToCheck(vbFalse), 0);
    // vbTrue is -1, so a C++ style true of 1 counts as unchecked here.
    EXPECT_EQ(modNumerics::BoolToCheck(1), 0);
    EXPECT_EQ(modNumerics::BoolToCheck(5), 0);
}

namespace
{
// A ticker moves the clock on by `stepMs` while a pause waits.
class PauseTest : public ::testing::Test
{
protected:
    void TearDown() override { pf::Clock::reset(); }
    void startTicking(int stepMs)
    {
        ticker.setInterval(5);
        // The slot runs only when an event loop handles messages, so `ticks` also shows whether
        // Pause did so.
        QObject::connect(&ticker, &QTimer::timeout, [this, stepMs] {
            ++ticks;
            pf::Clock::advance(stepMs);
        });
        ticker.start();
    }
    QTimer ticker;
    int ticks = 0;
};
} // namespace

TEST_F(PauseTest, ZeroOrLessReturnsWithoutProcessingMessages)
{
    // The ticker is due after 5 ms but can't fire unless Pause handles messages, so zero ticks
    // means both calls returned at once.
    startTicking(10);
    modTimers::Pause(0);
    modTimers::Pause(-1);
    EXPECT_EQ(ticks, 0);
}

TEST_F(PauseTest, WaitsAtLeastTheTimeAndHandlesMessagesMeanwhile)
{
    // Noon is far from midnight, so the plain subtractions below can't go negative.
    pf::Clock::setNow(QDateTime(QDate(2024, 5, 1), QTime(12, 0)));
    startTicking(20);
    const double start = pf::Clock::secondsSinceMidnight();
    modTimers::Pause(0.1f);
    EXPECT_GE(pf::Clock::secondsSinceMidnight() - start, 0.1);
    EXPECT_GT(ticks, 0);
    // One pass of the loop may run the ticker many times, but never for a day.
    EXPECT_LT(pf::Clock::secondsSinceMidnight() - start, 3600.0);
}

TEST_F(PauseTest, WaitSleepsBetweenMessagesInsteadOfSpinning)
{
    // No ticker here: its own timeouts would add to the wake-ups being counted.
    auto* dispatcher = QAbstractEventDispatcher::instance();
    ASSERT_NE(dispatcher, nullptr);
    int wakeUps = 0;
    const auto c =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&] { ++wakeUps; });
    // Measures real time, apart from pf::Clock, so 0.1 s has to pass as at least 100 ms.
    QElapsedTimer waited;
    waited.start();
    modTimers::Pause(0.1f);
    // The slot holds a reference to the local `wakeUps`, so it must be gone before the function
    // ends.
    QObject::disconnect(c);
    EXPECT_GE(waited.elapsed(), 100);
    // A spinning wait wakes thousands of times in 0.1 s; a timer wakes it a few.
    EXPECT_LT(wakeUps, 20);
}

TEST_F(PauseTest, PauseOverMidnightEndsAfterItsTime)
{
    // The wait starts 50 ms before midnight and lasts 100 ms, so it should end near 00:00:00.050.
    // Seconds since midnight fall from 86399.95 to about 0 on the way, and a plain "now minus
    // start" would turn negative and not reach 0.1 that day.
    pf::Clock::setNow(QDateTime(QDate(2024, 5, 1), QTime(23, 59, 59, 950)));
    startTicking(20);
    modTimers::Pause(0.1f);
    // The clock has wrapped: now in the first seconds of the next day.
    EXPECT_EQ(pf::Clock::today(), QDate(2024, 5, 2));
    EXPECT_LT(pf::Clock::secondsSinceMidnight(), 3600.0);
}

namespace
{
class AutoSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fakes::reset();
        gAutoSaveTimerId = 0;
        pf::Timers::setPaused(true);
    }
    void TearDown() override
    {
        // Stops the timer while timers are still paused, so none left by a test can go off once
        // they run again.
        modTimers::SetAutoSaveTimer(vbFalse);
        pf::Timers::setPaused(false);
    }
};
} // namespace

TEST_F(AutoSaveTest, TimerOfThirtyMinutesSavesQuietlyEachTimeItFires)
{
    // Counts are compared with this starting value, so timers that already exist don't matter.
    const int before = pf::Timers::activeCount();
    modTimers::SetAutoSaveTimer(vbTrue);
    ASSERT_NE(gAutoSaveTimerId, 0);
    EXPECT_EQ(pf::Timers::activeCount(), before + 1);
    // 30 min * 60 s * 1000 ms = 1800000.
    EXPECT_EQ(pf::Timers::intervalOf(nullptr, gAutoSaveTimerId), 1800000);
    EXPECT_EQ(fakes::quietSaves(), 0);
    ASSERT_TRUE(pf::Timers::fire(nullptr, gAutoSaveTimerId));
    EXPECT_EQ(fakes::quietSaves(), 1);
    // It keeps running after firing.
    ASSERT_TRUE(pf::Timers::fire(nullptr, gAutoSaveTimerId));
    EXPECT_EQ(fakes::quietSaves(), 2);
}

TEST_F(AutoSaveTest, StoppingEndsTheTimer)
{
    modTimers::SetAutoSaveTimer(vbTrue);
    // Copied before the stop, so the checks ask about the old timer whatever the global holds
    // afterwards.
    const int id = gAutoSaveTimerId;
    modTimers::SetAutoSaveTimer(vbFalse);
    EXPECT_FALSE(pf::Timers::isActive(nullptr, id));
    EXPECT_FALSE(pf::Timers::fire(nullptr, id));
    EXPECT_EQ(fakes::quietSaves(), 0);
}

TEST_F(AutoSaveTest, AnyValueButTrueStops)
{
    modTimers::SetAutoSaveTimer(vbTrue);
    const int id = gAutoSaveTimerId;
    // 1 is non-zero but not vbTrue (-1), so it stops the running timer.
    modTimers::SetAutoSaveTimer(1);
    EXPECT_FALSE(pf::Timers::isActive(nullptr, id));
}

TEST_F(AutoSaveTest, StartingTwiceLeavesOneTimerThatCanBeStopped)
{
    const int before = pf::Timers::activeCount();
    modTimers::SetAutoSaveTimer(vbTrue);
    const int first = gAutoSaveTimerId;
    // A second start replaces the first timer. The global must then name the new one, or the stop
    // below couldn't bring the count back to `before`.
    modTimers::SetAutoSaveTimer(vbTrue);
    EXPECT_FALSE(pf::Timers::isActive(nullptr, first));
    EXPECT_EQ(pf::Timers::activeCount(), before + 1);
    modTimers::SetAutoSaveTimer(vbFalse);
    EXPECT_EQ(pf::Timers::activeCount(), before);
}
