/*
 * Drives a note window's alarm without waiting in real time. The tests write an alarm date into a
 * Jotling's properties, open its window, move pf::Clock by hand and fire the window's timer
 * themselves. Because the base fixture pauses the timers, moving the clock rings nothing: after an
 * advance a test has to call fire with the window's current TimerId. That id is shared by the
 * alarm and the flash and changes when a timer is armed anew, so tests copy it before a step that
 * may replace it.
 */
#include "NoteFixture.h"

#include "notewindow/modAlarm.h"
#include "platformgui/Color.h"
#include "platformgui/WindowSystem.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimeZone>

namespace
{

class NoteAlarm : public NoteFixture
{
protected:
    // The base SetUp comes first, as it pauses the timers and sets the scale and hooks. The clock
    // then stands at noon on 10 May 2024 until a test moves it, and ids count from 0 again so that
    // runningTimers has a short range to search.
    void SetUp() override
    {
        NoteFixture::SetUp();
        pf::Clock::setNow(QDateTime(QDate(2024, 5, 10), QTime(12, 0, 0)));
        gTimerIdCounter = 0;
    }

    // Copies the date and time as they read; the zone of `when` is dropped, so an alarm is a local
    // reading and not an instant.
    static void setAlarm(clsNoteProps& p, const QDateTime& when)
    {
        p.AlarmOn = vbTrue;
        p.AlarmDateYear = qint16(when.date().year());
        p.AlarmDateMonth = qint16(when.date().month());
        p.AlarmDateDay = qint16(when.date().day());
        p.AlarmTimeHour = qint16(when.time().hour());
        p.AlarmTimeMinute = qint16(when.time().minute());
        p.AlarmTimeSecond = qint16(when.time().second());
    }

    // The Jotling rings by sound alone, from a file that is there.
    void ringsBySound(clsNoteProps& p)
    {
        // With flashing off, a ring leaves IsFlashing alone and shows up only in `sounds`, where
        // the fixture's hook puts the path. The file made here is empty, as nothing plays it.
        p.FlashOn = vbFalse;
        p.SoundFileOn = vbTrue;
        p.SoundFile = m_dir.filePath(QStringLiteral("ring.wav"));
        QFile f(p.SoundFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // Tries each id handed out since SetUp against this one window, so timers of other windows
    // don't count. It relies on gTimerIdCounter not having wrapped during the test.
    static int runningTimers(frmNote* w)
    {
        int n = 0;
        for (int id = 1; id <= gTimerIdCounter; ++id)
            n += pf::Timers::isActive(w, id) ? 1 : 0;
        return n;
    }
};

TEST_F(NoteAlarm, AlarmAheadArmsTimerAndRingsWhenDue)
{
    auto p = jotling();
    setAlarm(*p, pf::Clock::now().addSecs(90));
    ringsBySound(*p);
    frmNote* w = window(p);
    EXPECT_EQ(w->AlarmTimerOn, vbTrue);
    // 90 seconds ahead becomes an interval of 90000 ms.
    EXPECT_EQ(pf::Timers::intervalOf(w, w->TimerId), 90000);
    EXPECT_EQ(frmNote::pictureOf(w->imgAlarm), QStringLiteral("alarmdownsmall.gif"));

    pf::Clock::advance(90000);
    // Ringing sets TimerId back to 0, so the id is kept here to ask afterwards whether that timer
    // has ended.
    const int id = w->TimerId;
    ASSERT_TRUE(pf::Timers::fire(w, id));
    EXPECT_EQ(p->AlarmOn, vbFalse);
    EXPECT_EQ(w->AlarmTimerOn, vbFalse);
    EXPECT_EQ(w->TimerId, 0);
    EXPECT_FALSE(pf::Timers::isActive(w, id));
    EXPECT_EQ(frmNote::pictureOf(w->imgAlarm), QStringLiteral("alarmupsmall.gif"));
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0], p->SoundFile);
    EXPECT_EQ(w->IsFlashing, vbFalse);
}

TEST_F(NoteAlarm, AlarmDaysAheadReArmsWithANewId)
{
    auto p = jotling();
    setAlarm(*p, pf::Clock::now().addDays(2));
    frmNote* w = window(p);
    const int first = w->TimerId;
    // Two days are 172800000 ms, but one timer waits a day at most: 86400000 ms. The rest is
    // covered by arming again.
    EXPECT_EQ(pf::Timers::intervalOf(w, first), 86400000);
    pf::Clock::advance(86400000LL);
    // One of the two days has passed, so this firing must not ring. It ends the old timer and
    // starts another for the remaining day, and exactly one may be left running.
    ASSERT_TRUE(pf::Timers::fire(w, first));
    EXPECT_EQ(p->AlarmOn, vbTrue);
    EXPECT_NE(w->TimerId, first);
    EXPECT_FALSE(pf::Timers::isActive(w, first));
    EXPECT_EQ(pf::Timers::intervalOf(w, w->TimerId), 86400000);
    EXPECT_EQ(runningTimers(w), 1);
    EXPECT_EQ(frmNote::pictureOf(w->imgAlarm), QStringLiteral("alarmdownsmall.gif"));
}

TEST_F(NoteAlarm, DueAlarmRingsRightAfterTheWindowIsMade)
{
    auto p = jotling();
    setAlarm(*p, pf::Clock::now());
    frmNote* w = window(p);
    // An alarm equal to the present time counts as due and gets an interval of 0. It rings when
    // that timer fires, not while the window is still being made.
    EXPECT_EQ(pf::Timers::intervalOf(w, w->TimerId), 0);
    ASSERT_TRUE(pf::Timers::fire(w, w->TimerId));
    EXPECT_EQ(w->IsFlashing, vbTrue);
    EXPECT_EQ(p->AlarmOn, vbFalse);
}

TEST_F(NoteAlarm, FlashingSwapsColoursUntilAPress)
{
    auto p = jotling();
    setAlarm(*p, pf::Clock::now());
    frmNote* w = window(p);
    ASSERT_TRUE(pf::Timers::fire(w, w->TimerId));
    // The fixture's Jotling is yellow, 0x0000FFFF; taken from 0x00FFFFFF that leaves 0x00FF0000,
    // the blue it flashes in.
    const qint32 blue = 0x00FF0000, yellow = 0x0000FFFF;
    QWidget* seven[] = {w,          w->fraButtons, w->fraTitleBar, w->fraDisplay, w->lockedPanel(),
                        w->fraText, w->editBox()};
    for (QWidget* c : seven)
        EXPECT_EQ(w->backColorOf(c), blue);
    // The flash has taken over TimerId. Its timer repeats under the same id, which is why flashId
    // can be fired twice below: the first firing brings yellow back, the second blue.
    const int flashId = w->TimerId;
    EXPECT_EQ(pf::Timers::intervalOf(w, flashId), 2000);
    ASSERT_TRUE(pf::Timers::fire(w, flashId));
    EXPECT_EQ(w->backColorOf(w), yellow);
    ASSERT_TRUE(pf::Timers::fire(w, flashId));
    EXPECT_EQ(w->backColorOf(w->editBox()), blue);
    // The text label and the title keep their colours.
    EXPECT_EQ(w->foreColorOf(w->lblTitle), 0);

    // The press comes while the window is blue, so ending the flash has to restore the Jotling's
    // own colour as well as stop the timer.
    w->lblDisplay_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(w->IsFlashing, vbFalse);
    EXPECT_FALSE(pf::Timers::isActive(w, flashId));
    for (QWidget* c : seven)
        EXPECT_EQ(w->backColorOf(c), yellow);
}

TEST_F(NoteAlarm, FlashingRaisesOnlyWindowsNotOnTop)
{
    for (VBBool onTop : {vbFalse, vbTrue}) {
        auto p = jotling();
        p->OnTopOn = onTop;
        setAlarm(*p, pf::Clock::now());
        frmNote* w = window(p);
        ASSERT_TRUE(pf::Timers::fire(w, w->TimerId));
        // Being raised by a flash must not turn an ordinary window into one that stays on top, nor
        // take that state from a window that has it.
        EXPECT_EQ(pf::WindowSystem::isOnTop(w), onTop == vbTrue);
        EXPECT_EQ(w->IsFlashing, vbTrue);
    }
}

TEST_F(NoteAlarm, RingWithNeitherFlashNorSoundOnlyTurnsTheAlarmOff)
{
    auto p = jotling();
    p->FlashOn = vbFalse;
    setAlarm(*p, pf::Clock::now());
    frmNote* w = window(p);
    ASSERT_TRUE(pf::Timers::fire(w, w->TimerId));
    EXPECT_EQ(p->AlarmOn, vbFalse);
    EXPECT_EQ(w->IsFlashing, vbFalse);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(frmNote::pictureOf(w->imgAlarm), QStringLiteral("alarmupsmall.gif"));
}

TEST_F(NoteAlarm, AlarmSetKillsARunningTimerAndUpdateLeavesExactlyOne)
{
    auto p = jotling();
    setAlarm(*p, pf::Clock::now().addSecs(600));
    frmNote* w = window(p);
    qint32 seconds = 5;
    // The argument is passed by reference and comes back in milliseconds, 5 as 5000. The call ends
    // the running timer and starts none, hence the count of 0 after it.
    w->AlarmSet(seconds);
    EXPECT_EQ(seconds, 5000);
    EXPECT_EQ(w->AlarmTimerOn, vbFalse);
    EXPECT_EQ(runningTimers(w), 0);
    // Each update has to replace the timer of the one before; otherwise three would run and the
    // alarm could ring more than once. The interval is worked out again from the alarm date, 600
    // seconds, not from the 5 above.
    for (int i = 0; i < 3; ++i)
        modForms::UpdateNoteAlarm(*p, w);
    EXPECT_EQ(runningTimers(w), 1);
    EXPECT_EQ(pf::Timers::intervalOf(w, w->TimerId), 600000);
}

TEST_F(NoteAlarm, SystemColourFlashesWithoutEndingTheProgram)
{
    auto p = jotling();
    // A system colour refers to a desktop colour instead of holding red, green and blue, so it
    // must be resolved before the flash colour can be worked out. The window then shows a plain
    // colour.
    p->BackColor = pf::Color::system(pf::Color::Window);
    setAlarm(*p, pf::Clock::now());
    frmNote* w = window(p);
    ASSERT_TRUE(pf::Timers::fire(w, w->TimerId));
    EXPECT_EQ(w->IsFlashing, vbTrue);
    EXPECT_FALSE(pf::Color::isSystem(w->backColorOf(w)));
}

TEST_F(NoteAlarm, DestroyStopsTimersAndKeepsTheAlarm)
{
    auto p = jotling();
    setAlarm(*p, pf::Clock::now().addSecs(600));
    frmNote* w = window(p);
    const int id = w->TimerId;
    w->Destroy();
    EXPECT_FALSE(pf::Timers::isActive(w, id));
    // The alarm belongs to the properties and outlives the window, so a window made later can arm
    // it again.
    EXPECT_EQ(p->AlarmOn, vbTrue);
    EXPECT_FALSE(modForms::IsHooked(w));
}

TEST_F(NoteAlarm, TimerIdsWrapBeforeTheLimit)
{
    // 32767 is the largest signed 16-bit value. The next id has to start low again, and at 1 or
    // more, because a TimerId of 0 means no timer.
    gTimerIdCounter = 32767;
    auto p = jotling();
    setAlarm(*p, pf::Clock::now().addSecs(60));
    frmNote* w = window(p);
    EXPECT_GE(w->TimerId, 1);
    EXPECT_TRUE(pf::Timers::isActive(w, w->TimerId));
}

TEST_F(NoteAlarm, ClockChangeReArmsFromTheNewTime)
{
    auto p = jotling();
    setAlarm(*p, pf::Clock::now().addSecs(3600));
    frmNote* w = window(p);
    const int before = w->TimerId;
    // 3000 of the 3600 seconds are skipped, so 600 remain and the new interval is 600000 ms.
    pf::Clock::setNow(pf::Clock::now().addSecs(3000));
    pf::WindowSystem::simulateClockChange();
    EXPECT_NE(w->TimerId, before);
    EXPECT_EQ(pf::Timers::intervalOf(w, w->TimerId), 600000);
    EXPECT_EQ(runningTimers(w), 1);
    // A WM_TIMECHANGE with parameters re-arms nothing.
    const int now = w->TimerId;
    modForms::WindowProc(w, modForms::WM_TIMECHANGE, 1, 0);
    EXPECT_EQ(w->TimerId, now);
}

// The machine sleeps past the alarm: the monotonic timer stood still, and the
// clock either was announced as set on waking or was not.
TEST_F(NoteAlarm, AlarmThatCameDueInSleepRingsOnceOnWaking)
{
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "with the clock-set signal" : "without it");
        auto p = jotling();
        setAlarm(*p, pf::Clock::now().addSecs(3600));
        ringsBySound(*p);
        frmNote* w = window(p);
        const int slept = w->TimerId;
        ASSERT_TRUE(modAlarm::isLookingAtClock());
        pf::Clock::advance(2 * 3600 * 1000LL);
        // `sounds` lives as long as the fixture, so the ring of the first pass would otherwise be
        // counted in the second.
        sounds.clear();
        if (announced)
            pf::WindowSystem::simulateClockChange();
        // In the announced pass this look follows a change already dealt with, and must not lead
        // to a second ring. In the other pass it alone finds the jump.
        modAlarm::lookAtClock();
        ASSERT_NE(w->TimerId, slept);
        // The alarm was an hour away and two have gone by, so the wait is cut to 0 rather than
        // going negative.
        EXPECT_EQ(pf::Timers::intervalOf(w, w->TimerId), 0);
        ASSERT_TRUE(pf::Timers::fire(w, w->TimerId));
        EXPECT_EQ(sounds.size(), 1u);
        EXPECT_EQ(p->AlarmOn, vbFalse);
        // Later looks and clock changes ring nothing more; no alarm is left to
        // look at the clock for.
        pf::WindowSystem::simulateClockChange();
        modAlarm::lookAtClock();
        EXPECT_EQ(runningTimers(w), 0);
        EXPECT_EQ(sounds.size(), 1u);
        EXPECT_FALSE(modAlarm::isLookingAtClock());
    }
}

// The night the clocks go back, 02:30 comes twice: the alarm rings the first
// time only, and the clock change that follows rings nothing more.
TEST_F(NoteAlarm, RepeatedReadingOfTheAutumnChangeRingsOnce)
{
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    pf::Clock::setZone(berlin);
    // 00:29:50 UTC is 02:29:50 in Berlin, still on summer time at UTC+2, ten seconds before the
    // first 02:30.
    pf::Clock::setNow(QDateTime(QDate(2026, 10, 25), QTime(0, 29, 50), QTimeZone::utc()));
    auto p = jotling();
    setAlarm(*p, QDateTime(QDate(2026, 10, 25), QTime(2, 30, 0)));
    ringsBySound(*p);
    frmNote* w = window(p);
    EXPECT_EQ(pf::Timers::intervalOf(w, w->TimerId), 10000);
    pf::Clock::advance(10000);
    ASSERT_TRUE(pf::Timers::fire(w, w->TimerId));
    EXPECT_EQ(sounds.size(), 1u);
    // An hour later the clock reads 02:30 again.
    pf::Clock::advance(3600 * 1000LL);
    // It is now 01:30:00 UTC, which reads 02:30:00 at UTC+1. The first ring switched the alarm
    // off, so the matching reading arms nothing.
    pf::WindowSystem::simulateClockChange();
    modAlarm::lookAtClock();
    EXPECT_EQ(runningTimers(w), 0);
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(NoteAlarm, SteadyClockIsNoJump)
{
    auto p = jotling();
    setAlarm(*p, pf::Clock::now().addSecs(3600));
    frmNote* w = window(p);
    // Arming again would bring a new id, so an unchanged one shows that a look took the clock as
    // steady.
    const int id = w->TimerId;
    modAlarm::lookAtClock();
    EXPECT_EQ(w->TimerId, id);
    pf::Clock::advance(1500); // timers run late and clocks are slewed a little
    modAlarm::lookAtClock();
    EXPECT_EQ(w->TimerId, id);
}

TEST_F(NoteAlarm, ChangeOfTheZonesOffsetReArms)
{
    auto p = jotling();
    setAlarm(*p, pf::Clock::now().addSecs(3600));
    frmNote* w = window(p);
    const int id = w->TimerId;
    pf::Clock::setZone(QTimeZone(3 * 3600));
    // The look has to notice the new offset, three hours east of UTC, by itself, as no clock
    // change is announced.
    modAlarm::lookAtClock();
    EXPECT_NE(w->TimerId, id);
    EXPECT_EQ(runningTimers(w), 1);
}

} // namespace
