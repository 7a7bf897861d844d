// Alarms on the system's own clock, faked by libfaketime (tests/faketime.sh):
// the daylight-saving change and a jump of the wall clock that no clock-set
// signal announces. Run only under that script.
#include "NoteFixture.h"

#include <QElapsedTimer>
#include <QFile>

namespace
{

class SystemClockAlarm : public NoteFixture
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("RZ_FAKETIME_FILE"))
            GTEST_SKIP() << "runs under tests/faketime.sh";
        NoteFixture::SetUp();
        pf::Timers::setPaused(false);
        pf::Clock::reset();
    }

    // A desktop Jotling whose alarm is at this local reading, and its window.
    frmNote* withAlarmAt(const QDateTime& local)
    {
        m_p = jotling();
        m_p->AlarmOn = vbTrue;
        m_p->FlashOn = vbFalse;
        m_p->AlarmDateYear = qint16(local.date().year());
        m_p->AlarmDateMonth = qint16(local.date().month());
        m_p->AlarmDateDay = qint16(local.date().day());
        m_p->AlarmTimeHour = qint16(local.time().hour());
        m_p->AlarmTimeMinute = qint16(local.time().minute());
        m_p->AlarmTimeSecond = qint16(local.time().second());
        return window(m_p);
    }

    // Real seconds until the alarm rang, or -1 when it did not within the limit.
    double secondsToRing(double limit)
    {
        QElapsedTimer t;
        t.start();
        while (m_p->AlarmOn == vbTrue && t.elapsed() < limit * 1000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return m_p->AlarmOn == vbTrue ? -1 : t.elapsed() / 1000.0;
    }

    // Moves the faked wall clock on, with no word to the program.
    static void jumpWallClock(qint64 seconds)
    {
        QFile f(qEnvironmentVariable("RZ_FAKETIME_FILE"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const qint64 offset = f.readAll().trimmed().toLongLong();
        f.close();
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::number(offset + seconds).prepend(offset + seconds >= 0 ? "+" : ""));
    }

    NotePropsPtr m_p;
};

// Started at 01:59:58 on the night the clocks go forward.
TEST_F(SystemClockAlarm, SpringChangeRingsAtTheRealTimeLeft)
{
    const QDateTime now = QDateTime::currentDateTime();
    ASSERT_EQ(now.date(), QDate(2026, 3, 29));
    ASSERT_EQ(now.time().hour(), 1);
    withAlarmAt(QDateTime(QDate(2026, 3, 29), QTime(3, 0, 2)));
    const double rang = secondsToRing(10);
    EXPECT_GT(rang, 2.0);
    EXPECT_LT(rang, 6.0);
}

TEST_F(SystemClockAlarm, WallClockJumpPastTheAlarmRingsAtOnce)
{
    withAlarmAt(QDateTime::currentDateTime().addSecs(3600));
    jumpWallClock(2 * 3600);
    const double rang = secondsToRing(5);
    EXPECT_GE(rang, 0.0);
    EXPECT_LT(rang, 3.0);
}

} // namespace
