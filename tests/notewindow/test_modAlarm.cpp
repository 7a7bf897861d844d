/*
 * Checks the time left until an alarm against a clock that the tests set themselves. Each table
 * row sets the clock, turns six date and time fields into note properties and compares both
 * results of GetAlarmDelay, the seconds and the valid flag. That delay stops at one day, and an
 * alarm at or before the present second gives 0 and vbFalse. The two check functions tested after
 * the tables follow other rules: the present second is accepted and the seconds are not capped.
 * The last test fires an alarm timer whose owner is no note window.
 */
#include "NoteFixture.h"

#include "notewindow/modAlarm.h"

#include <QObject>
#include <QTimeZone>

namespace
{

class AlarmDelay : public ::testing::Test
{
protected:
    // The clock is set through static calls and so outlives a test. The reset stands here because
    // TearDown also runs when an ASSERT ends a test early.
    void TearDown() override { pf::Clock::reset(); }

    static void at(int y, int mo, int d, int h, int mi, int s)
    {
        pf::Clock::setNow(QDateTime(QDate(y, mo, d), QTime(h, mi, s)));
    }

    static clsNoteProps alarm(int y, int mo, int d, int h, int mi, int s)
    {
        clsNoteProps p;
        // The note stores its fields as 16-bit numbers, hence the casts; the largest value in the
        // tables, the year 9999, fits.
        p.AlarmDateYear = qint16(y);
        p.AlarmDateMonth = qint16(mo);
        p.AlarmDateDay = qint16(d);
        p.AlarmTimeHour = qint16(h);
        p.AlarmTimeMinute = qint16(mi);
        p.AlarmTimeSecond = qint16(s);
        return p;
    }

    // The delay asked now for an alarm at these six fields.
    static void expectDelay(const int (&when)[6], qint32 expectedSeconds, VBBool expectedValid)
    {
        // Start values that no row expects, so a result left unwritten by GetAlarmDelay fails the
        // comparison.
        qint32 seconds = -5;
        VBBool valid = 7;
        modAlarm::GetAlarmDelay(seconds, valid,
                                alarm(when[0], when[1], when[2], when[3], when[4], when[5]));
        EXPECT_EQ(seconds, expectedSeconds);
        EXPECT_EQ(valid, expectedValid);
    }
};

TEST_F(AlarmDelay, Table)
{
    struct Case {
        const char* what;
        int now[6];
        int when[6];
        qint32 seconds;
        VBBool valid;
    };
    // The cap in numbers: from 20:00 on the 10th to 23:00 on the 11th is 27 hours, or 97200
    // seconds, and 86400 comes back. The next row asks for the same alarm a day later and gets the
    // 3 hours that remain, 10800. Six zeros count as no alarm, while month 13 is accepted as a
    // moment more than a day ahead.
    const Case cases[] = {
        {"present second is due", {2024, 5, 10, 12, 0, 0}, {2024, 5, 10, 12, 0, 0}, 0, vbFalse},
        {"one second ahead", {2024, 5, 10, 12, 0, 0}, {2024, 5, 10, 12, 0, 1}, 1, vbTrue},
        {"end of today from midnight",
         {2024, 5, 10, 0, 0, 0},
         {2024, 5, 10, 23, 59, 59},
         86399,
         vbTrue},
        {"next morning", {2024, 5, 10, 20, 0, 0}, {2024, 5, 11, 8, 0, 0}, 43200, vbTrue},
        {"capped at a day", {2024, 5, 10, 20, 0, 0}, {2024, 5, 11, 23, 0, 0}, 86400, vbTrue},
        {"a day later", {2024, 5, 11, 20, 0, 0}, {2024, 5, 11, 23, 0, 0}, 10800, vbTrue},
        {"three days ahead", {2024, 5, 10, 9, 0, 0}, {2024, 5, 13, 9, 0, 0}, 86400, vbTrue},
        {"earlier date", {2024, 5, 10, 9, 0, 0}, {2024, 5, 9, 23, 0, 0}, 0, vbFalse},
        {"earlier time today", {2024, 5, 10, 9, 0, 0}, {2024, 5, 10, 8, 59, 59}, 0, vbFalse},
        {"never set", {2024, 5, 10, 9, 0, 0}, {0, 0, 0, 0, 0, 0}, 0, vbFalse},
        {"month before day", {2024, 5, 31, 23, 0, 0}, {2024, 6, 1, 0, 0, 0}, 3600, vbTrue},
        {"next year", {2024, 12, 31, 23, 59, 59}, {2025, 1, 1, 0, 0, 0}, 1, vbTrue},
        {"far future", {2024, 1, 1, 0, 0, 0}, {9999, 12, 31, 0, 0, 0}, 86400, vbTrue},
        {"damaged month rolls over", {2024, 1, 1, 0, 0, 0}, {2024, 13, 1, 0, 0, 0}, 86400, vbTrue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        at(c.now[0], c.now[1], c.now[2], c.now[3], c.now[4], c.now[5]);
        expectDelay(c.when, c.seconds, c.valid);
    }
}

// Local readings around the daylight-saving changes of 2026 in Berlin: the
// delay is the real time left, not the difference of the two readings.
TEST_F(AlarmDelay, AcrossDaylightSavingChanges)
{
    const QTimeZone berlin("Europe/Berlin");
    // Qt needs time zone data for this name. Without it the test stops here, before the clock is
    // given an invalid zone.
    ASSERT_TRUE(berlin.isValid());
    // The six alarm fields carry no zone, so the clock has to supply the one they are read in;
    // otherwise the results would hang on the machine's own zone.
    pf::Clock::setZone(berlin);
    struct Case {
        const char* what;
        QDateTime now;
        int when[6];
        qint32 seconds;
        VBBool valid;
    };
    const auto local = [&](int mo, int d, int h, int mi, int s) {
        return QDateTime(QDate(2026, mo, d), QTime(h, mi, s), berlin);
    };
    // On the autumn night a reading such as 02:10 comes twice. UTC names one of the two moments
    // without doubt.
    const auto utc = [](int mo, int d, int h, int mi, int s) {
        return QDateTime(QDate(2026, mo, d), QTime(h, mi, s), QTimeZone::utc());
    };
    // First row: the readings lie 3634 seconds apart, less the skipped 3600 leaves 34. Repeated
    // hour: 01:50 to 03:10 reads as 80 minutes but lasts 140, or 8400 seconds. Last two rows: the
    // first 02:30 is 00:30 UTC, so 00:29:50 UTC is 10 seconds early, and 01:10 UTC, which reads
    // 02:10 in Berlin, is already 40 minutes late.
    const Case cases[] = {
        {"spring: the skipped hour does not count",
         local(3, 29, 1, 59, 46),
         {2026, 3, 29, 3, 0, 20},
         34,
         vbTrue},
        {"spring: a day ahead is 23 hours",
         local(3, 28, 12, 0, 0),
         {2026, 3, 29, 12, 0, 0},
         82800,
         vbTrue},
        {"spring: a skipped reading rings at the end of the gap",
         local(3, 29, 1, 59, 50),
         {2026, 3, 29, 2, 30, 0},
         10,
         vbTrue},
        {"spring: the gap is over", local(3, 29, 3, 0, 0), {2026, 3, 29, 2, 30, 0}, 0, vbFalse},
        {"autumn: the repeated hour counts twice",
         local(10, 25, 1, 50, 0),
         {2026, 10, 25, 3, 10, 0},
         8400,
         vbTrue},
        {"autumn: a repeated reading means its first time",
         utc(10, 25, 0, 29, 50),
         {2026, 10, 25, 2, 30, 0},
         10,
         vbTrue},
        {"autumn: after its first time it is due",
         utc(10, 25, 1, 10, 0),
         {2026, 10, 25, 2, 30, 0},
         0,
         vbFalse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pf::Clock::setNow(c.now);
        expectDelay(c.when, c.seconds, c.valid);
    }
}

TEST_F(AlarmDelay, DialogCheckAcceptsThePresentSecond)
{
    at(2024, 5, 10, 12, 0, 0);
    clsAlarmProps a;
    a.AlarmDateYear = 2024;
    a.AlarmDateMonth = 5;
    a.AlarmDateDay = 10;
    a.AlarmTimeHour = 12;
    // Minute and second of the alarm are left at their defaults of 0, which makes it exactly the
    // present second. GetAlarmDelay would call that moment due and answer vbFalse.
    qint32 s = 0;
    VBBool valid = vbFalse;
    modAlarm::CheckAlarmTime(s, valid, a);
    EXPECT_EQ(valid, vbTrue);
    EXPECT_EQ(s, 0);

    // One second before the set clock, the nearest time that is refused.
    a.AlarmTimeHour = 11;
    a.AlarmTimeMinute = 59;
    a.AlarmTimeSecond = 59;
    modAlarm::CheckAlarmTime(s, valid, a);
    EXPECT_EQ(valid, vbFalse);

    clsSettingsProps st;
    st.AlarmDateYear = 2024;
    st.AlarmDateMonth = 5;
    st.AlarmDateDay = 13;
    st.AlarmTimeHour = 12;
    modAlarm::CheckSettingsAlarmTime(s, valid, st);
    EXPECT_EQ(valid, vbTrue);
    EXPECT_EQ(s, 3 * 86400); // uncapped
}

TEST(AlarmCallbacks, TimerOfAGoneWindowIsKilled)
{
    pf::Timers::setPaused(true);
    QObject owner;
    // The owner is a plain QObject, so AlarmTimerProc finds no note window behind it and has to
    // stop the timer; a repeating timer would otherwise go on firing for nothing.
    pf::SetTimer(&owner, 5, 1000, [&owner](int id) { modAlarm::AlarmTimerProc(&owner, id); });
    EXPECT_TRUE(pf::Timers::fire(&owner, 5));
    EXPECT_FALSE(pf::Timers::isActive(&owner, 5));
    // The pause is static too and has to be lifted for the tests that follow.
    pf::Timers::setPaused(false);
}

} // namespace
