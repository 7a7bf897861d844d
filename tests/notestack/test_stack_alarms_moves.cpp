// Stacked alarms over clock changes, and the move of all Jotlings to the desktop
// with its progress window, Cancel and alarms coming due during the run.
#include "StackActionsFixture.h"

#include "mainwindow/frmStatus.h"
#include "notewindow/modAlarm.h"
#include "platform/Clock.h"
#include "platform/Timers.h"
#include "platformgui/WindowSystem.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTimeZone>

namespace
{

// Changes the Jotling it is given and returns the same pointer, so it can wrap makeNote in one
// expression. The alarm's time of day is left as it was; a test that depends on it sets the time
// fields itself.
NotePropsPtr withAlarm(NotePropsPtr p, int year, int month, int day)
{
    p->AlarmOn = vbTrue;
    p->AlarmDateYear = qint16(year);
    p->AlarmDateMonth = qint16(month);
    p->AlarmDateDay = qint16(day);
    return p;
}

// Keeps the order of the list it is given, so comparing the result checks the order of the moves
// too, unless the test sorts it first.
QList<qint32> tagsOf(const QList<frmNote*>& notes)
{
    QList<qint32> tags;
    for (frmNote* n : notes)
        tags.append(n->GetThisNoteProps()->Tag);
    return tags;
}

} // namespace

class StackClock : public StackActions
{
protected:
    // The clock is reached through static calls and outlives the fixture, so a shifted time or
    // zone would leak into the next test if it were not reset here. GoogleTest also runs TearDown
    // after a failed ASSERT, which covers tests that stop halfway.
    void TearDown() override
    {
        pf::Clock::reset();
        StackActions::TearDown();
    }
};

// An alarm two days off is not armed for its full distance: the delay stops at one day, 86,400,000
// ms, and the timer has to look again when it fires. The first firing must therefore leave the
// Jotling on the stack and arm a new delay.
TEST_F(StackClock, AlarmDaysAheadIsLookedAtAgainAfterADayThenMoves)
{
    const QDate today = pf::Clock::today();
    const QDate in2 = today.addDays(2);
    auto p = withAlarm(makeNote(4, "later"), in2.year(), in2.month(), in2.day());
    add(p);
    EXPECT_EQ(pf::Timers::intervalOf(st, 4), 86400 * 1000);
    // Advancing moves the clock, and the test then runs the timer by hand, so no real waiting is
    // involved.
    pf::Clock::advance(qint64(86400) * 1000);
    ASSERT_TRUE(pf::Timers::fire(st, 4));
    EXPECT_EQ(tagsInTabOrder(), QList<qint32>{4});
    EXPECT_TRUE(pf::Timers::isActive(st, 4));
    // What is left after one day depends on the time of day at which the test runs, so a range is
    // checked: above zero and at most the one-day cap.
    EXPECT_GT(pf::Timers::intervalOf(st, 4), 0);
    EXPECT_LE(pf::Timers::intervalOf(st, 4), 86400 * 1000);
    // The clock now stands three days after the start, which is past the alarm day whatever the
    // time of day.
    pf::Clock::advance(qint64(2) * 86400 * 1000);
    ASSERT_TRUE(pf::Timers::fire(st, 4));
    EXPECT_TRUE(st->isStackEmpty());
    EXPECT_EQ(tagsOf(desktopNotes()), QList<qint32>{4});
    // The move must not use up the alarm, since the desktop note still has to act on it.
    EXPECT_EQ(desktopNotes()[0]->GetThisNoteProps()->AlarmOn, vbTrue);
}

TEST_F(StackClock, ClockChangeReArmsEveryAlarmAndShowsTheSelectedJotlingsState)
{
    const QDate soon = pf::Clock::today().addDays(3);
    auto first = withAlarm(makeNote(1, "soon"), soon.year(), soon.month(), soon.day());
    add(first);
    auto last = makeNote(2, "no alarm");
    add(last);
    // clickTab counts tabs from 1, while the indexed controls and calls such as isEditing count
    // from 0. The Jotling added last was selected, so this brings back the one with the alarm.
    NoteStackProbe::clickTab(st, 1);
    // The clock jumps past the alarm: its timer comes due at once.
    pf::Clock::advance(qint64(5) * 86400 * 1000);
    // The armed delay was worked out from the old time, so it has to be computed again. An alarm
    // already passed gives a delay of 0, not a negative one.
    st->ResetAlarms();
    EXPECT_EQ(colourOf(st->imgAlarm), QColor(Qt::red));
    EXPECT_EQ(pf::Timers::intervalOf(st, 1), 0);
    EXPECT_FALSE(pf::Timers::isActive(st, 2));
    ASSERT_TRUE(pf::Timers::fire(st, 1));
    EXPECT_EQ(tagsInTabOrder(), QList<qint32>{2});
    // With the first Jotling gone the selection falls to the second, and the shared alarm picture
    // must follow it from red to green.
    EXPECT_EQ(colourOf(st->imgAlarm), QColor(Qt::green));
}

// The machine sleeps past a stacked alarm; on waking the clock is announced as
// set, or it is not and only the look at the clock sees the jump.
TEST_F(StackClock, AlarmThatCameDueInSleepMovesOnceOnWaking)
{
    st->Initialize(); // hears the clock-set signal as the running program's stack does
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "with the clock-set signal" : "without it");
        // Each round uses its own tag because the desktop note of the first round is still there
        // in the second. The clock is not set back between rounds either, so the alarm date is
        // taken afresh from today.
        const qint32 tag = announced ? 1 : 2;
        const QDate soon = pf::Clock::today().addDays(1);
        add(withAlarm(makeNote(tag, "soon"), soon.year(), soon.month(), soon.day()));
        EXPECT_GT(pf::Timers::intervalOf(st, tag), 0);
        pf::Clock::advance(qint64(2) * 86400 * 1000);
        if (announced)
            pf::WindowSystem::simulateClockChange();
        // Runs in both rounds. After the signal the jump has already been dealt with, and the
        // extra look must leave the delay at 0.
        modAlarm::lookAtClock();
        EXPECT_EQ(pf::Timers::intervalOf(st, tag), 0);
        ASSERT_TRUE(pf::Timers::fire(st, tag));
        EXPECT_TRUE(st->isStackEmpty());
        ASSERT_EQ(tagsOf(desktopNotes()).count(tag), 1);
        // Once the Jotling has moved, neither a further look nor a further signal may produce a
        // second desktop note.
        modAlarm::lookAtClock();
        pf::WindowSystem::simulateClockChange();
        EXPECT_EQ(tagsOf(desktopNotes()).count(tag), 1);
    }
}

TEST_F(StackClock, SpringChangeArmsTheRealTimeLeft)
{
    const QTimeZone berlin("Europe/Berlin");
    // An unknown zone name gives an invalid QTimeZone on systems without that zone's data, and the
    // dates below would then mean nothing.
    ASSERT_TRUE(berlin.isValid());
    pf::Clock::setZone(berlin);
    // On this night the clocks go from 02:00 straight to 03:00. From 01:59:46 to the alarm at
    // 03:00:20 is 14 s up to the change plus 20 s after it, so 34,000 ms. Subtracting wall-clock
    // times would give 3,634 s, an hour too much.
    pf::Clock::setNow(QDateTime(QDate(2026, 3, 29), QTime(1, 59, 46), berlin));
    auto p = withAlarm(makeNote(1, "spring"), 2026, 3, 29);
    p->AlarmTimeHour = 3;
    p->AlarmTimeSecond = 20;
    add(p);
    EXPECT_EQ(pf::Timers::intervalOf(st, 1), 34000);
}

TEST_F(StackClock, ClockSetBackGivesLongerDelays)
{
    const QDate soon = pf::Clock::today().addDays(1);
    auto p = withAlarm(makeNote(1, "a"), soon.year(), soon.month(), soon.day());
    add(p);
    const int before = pf::Timers::intervalOf(st, 1);
    // Twelve hours back adds twelve hours to the wait, up to the one-day cap: 9 hours left become
    // 21. Without ResetAlarms the timer would keep the shorter delay.
    pf::Clock::advance(-qint64(12) * 3600 * 1000);
    st->ResetAlarms();
    EXPECT_GT(pf::Timers::intervalOf(st, 1), before);
    EXPECT_EQ(tagsInTabOrder(), QList<qint32>{1});
}

// --- moving all Jotlings ---

TEST_F(StackActions, TransferAllCountsEachJotlingAndStopsOnCancel)
{
    for (int t = 1; t <= 3; ++t)
        add(makeNote(t, QString("T%1").arg(t)));
    QList<int> progress;
    // Runs inside TransferAllToDesktop while a record is being written, which is the moment the
    // progress window can be observed. An ASSERT in a lambda leaves just the lambda, not the test.
    onWrite = [&] {
        frmStatus* status = frmStatus::ifLoaded();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->proStatus->maximum(), 3);
        EXPECT_EQ(status->windowTitle(), "Transferring ... - Razozodi");
        progress.append(status->proStatus->value());
        if (progress.size() == 2)
            status->cmdCancel_Click();
    };
    st->TransferAllToDesktop();
    // The bar is advanced before the write, so the first value seen is 1. Cancel during the second
    // write lets that move finish and stops before the third. The run starts at the selected
    // Jotling, the last one added, hence 3 and then 2 on the desktop and 1 left behind.
    EXPECT_EQ(progress, (QList<int>{1, 2}));
    EXPECT_EQ(tagsInTabOrder(), QList<qint32>{1});
    EXPECT_EQ(tagsOf(desktopNotes()), (QList<qint32>{3, 2}));
    EXPECT_FALSE(frmStatus::ifLoaded());
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(StackActions, AlarmDuringTransferAllShortensTheRun)
{
    add(makeNote(1, "a"));
    add(makeNote(2, "b"));
    add(dueNote(3, "due"));
    NoteStackProbe::clickTab(st, 1);
    bool fired = false;
    onWrite = [&] {
        if (fired)
            return;
        // Set before the timer is fired, because the alarm's own move writes a record too and
        // would enter this hook again.
        fired = true;
        pf::Timers::fire(st, 3);
    };
    st->TransferAllToDesktop();
    EXPECT_TRUE(st->isStackEmpty());
    // The alarm's move is nested inside the first one, so the order is not what matters here. The
    // sorted list shows that no Jotling is lost or moved twice, although the run began with three
    // to go.
    QList<qint32> tags = tagsOf(desktopNotes());
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (QList<qint32>{1, 2, 3}));
    EXPECT_FALSE(frmStatus::ifLoaded());
}

// --- the controls reach their handlers ---

TEST_F(StackActions, MouseAndKeysOnTheControlsRunTheirHandlers)
{
    // Sends the event straight to the widget, so its handler has finished when the call returns.
    // On a release the button state is NoButton, because Qt reports the buttons still held after
    // the event.
    auto send = [](QWidget* w, QEvent::Type type, Qt::MouseButton b) {
        QMouseEvent e(type, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), b,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : b, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    };
    auto click = [&](QWidget* w, Qt::MouseButton b = Qt::LeftButton) {
        send(w, QEvent::MouseButtonPress, b);
        send(w, QEvent::MouseButtonRelease, b);
    };
    click(st->imgAdd, Qt::RightButton);
    EXPECT_TRUE(st->isStackEmpty());
    click(st->imgAdd);
    ASSERT_FALSE(st->isStackEmpty());
    const NotePropsPtr p = st->notePropsAt(0);

    // Answers for the popup layer until the test ends. A null action means that nothing was
    // chosen; a real menu would wait for input.
    pf::PopupMenu::ScopedHook menus([&](QMenu* menu, const QPoint&) -> QAction* {
        shown.append(menu->objectName());
        return nullptr;
    });
    send(st->lblDisplay[0], QEvent::MouseButtonPress, Qt::RightButton);
    send(st->imgMenu, QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_EQ(shown, (QStringList{"mnuPopup", "mnuPopup2"}));

    send(st->lblDisplay[0], QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_TRUE(st->isEditing(0));
    send(st->lblTitle, QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_FALSE(st->isEditing(0));

    st->mnuTitle_Click();
    st->txtTitle->setText("Typed");
    // The text "\r" is character 13, the value with which the other tests call txtTitle_KeyPress
    // directly.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::sendEvent(st->txtTitle, &enter);
    EXPECT_EQ(p->TitleBarTitle, "Typed");

    send(st->imgAlarm, QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_TRUE(shown.contains("frmAlarmSettings"));

    // Cancel keeps the Jotling at the exit button's question, so there is still one for the delete
    // button to remove.
    boxes.answer(pf::MsgBox::Cancel);
    click(st->imgExit);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Note Deletion");
    click(st->imgDelete);
    EXPECT_TRUE(st->isStackEmpty());
}
