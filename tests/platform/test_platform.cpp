/*
 * Exercises the message box, timer, form list and clock helpers of the platform layer without
 * opening a window. Boxes are answered by a recorder, forms are plain QObjects, and timers are
 * fired by hand except in the one test that waits for a real expiry. Timers, the form list, its
 * hook and the clock offset outlive a single call, so a test has to undo what it set up or it
 * would disturb the next one. The moc include at the end is needed because a Q_OBJECT class is
 * declared in this source file.
 */
#include "platform/Clock.h"
#include "platform/Forms.h"
#include "platform/MsgBox.h"
#include "platform/Timers.h"

#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace pf;

TEST(MsgBoxRecorder, RecordsAndAnswersInOrderThenDefaults)
{
    // One answer is queued for three boxes. The first box takes No; after that the default button
    // decides, so YesNo gives Yes and OKCancel with DefaultButton2 gives Cancel.
    MsgBox::Recorder rec({MsgBox::No});
    EXPECT_EQ(MsgBox::show("first", MsgBox::YesNo | MsgBox::Question, "T"), MsgBox::No);
    EXPECT_EQ(MsgBox::show("second", MsgBox::YesNo), MsgBox::Yes);
    EXPECT_EQ(MsgBox::show("third", MsgBox::OKCancel | MsgBox::DefaultButton2), MsgBox::Cancel);
    ASSERT_EQ(rec.count(), 3);
    EXPECT_EQ(rec.shown()[0].title, "T");
    EXPECT_EQ(rec.shown()[0].icon(), MsgBox::Question);
    EXPECT_EQ(rec.shown()[1].title, "Razozodi"); // no title: the program's own
}

TEST(Timers, OwnedTimerReplacesSameIdAndFiresOnDemand)
{
    QObject owner;
    int fired = 0;
    SetTimer(&owner, 7, 60000, [&](int id) { fired += id; });
    // Same owner and id, so this replaces the first timer. One fire then adds 10 * 7 = 70; a
    // surviving first callback would have added 7 as well.
    SetTimer(&owner, 7, 30000, [&](int id) { fired += 10 * id; });
    EXPECT_EQ(Timers::intervalOf(&owner, 7), 30000);
    EXPECT_TRUE(Timers::fire(&owner, 7));
    EXPECT_EQ(fired, 70);
    EXPECT_TRUE(KillTimer(&owner, 7));
    EXPECT_FALSE(Timers::fire(&owner, 7));
    EXPECT_FALSE(KillTimer(&owner, 7));
}

TEST(Timers, OwnerlessTimersGetDistinctIdsAndDieWithOwner)
{
    // Without an owner the id passed in is not the one to use later: the returned id is needed to
    // kill the timer.
    const int a = SetTimer(nullptr, 0, 1000, [](int) {});
    const int b = SetTimer(nullptr, 0, 1000, [](int) {});
    EXPECT_NE(a, 0);
    EXPECT_NE(a, b);
    KillTimer(nullptr, a);
    KillTimer(nullptr, b);
    {
        QObject owner;
        SetTimer(&owner, 1, 1000, [](int) {});
        EXPECT_TRUE(Timers::isActive(&owner, 1));
    }
    // This counts the timers of every owner, so it also fails if an earlier test leaves one
    // running.
    EXPECT_EQ(Timers::activeCount(), 0);
}

TEST(Timers, NeverFireBeforeTheirInterval)
{
    // A timer that would be rounded to a whole second fires up to a twentieth
    // of its interval early, and an alarm looking then finds itself not yet due.
    using Clock = std::chrono::steady_clock;
    const auto fraction = [] {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch());
        return ms.count() % 1000;
    };
    // Start so that the expiry falls just after a whole second.
    while (fraction() < 30 || fraction() > 40)
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    QObject owner;
    QEventLoop loop;
    Clock::time_point firedAt;
    const Clock::time_point armed = Clock::now();
    SetTimer(&owner, 1, 1000, [&](int) {
        firedAt = Clock::now();
        KillTimer(&owner, 1);
        loop.quit();
    });
    // Ends the loop if the timer never fires; firedAt then still has its default value and the
    // assertion fails instead of the test hanging.
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_NE(firedAt, Clock::time_point());
    using Ms = std::chrono::duration<double, std::milli>;
    EXPECT_GE(Ms(firedAt - armed).count(), 1000.0);
}

TEST(Timers, CallbackMayKillItsOwnTimer)
{
    QObject owner;
    int fired = 0;
    SetTimer(&owner, 3, 1000, [&](int id) {
        ++fired;
        // The kill happens while the callback is still running, so the callable must outlive the
        // removal of its timer.
        KillTimer(&owner, id);
    });
    EXPECT_TRUE(Timers::fire(&owner, 3));
    EXPECT_FALSE(Timers::isActive(&owner, 3));
    EXPECT_EQ(fired, 1);
}

class Invokable : public QObject
{
    Q_OBJECT
public:
    int calls = 0;
    // Q_INVOKABLE enters the method in the meta-object, which is what makes a call by its name as
    // a string possible.
    Q_INVOKABLE void SaveThisNote() { ++calls; }
};

TEST(Forms, LoadOrderNamesTagsAndCallsByName)
{
    Invokable a, b;
    QObject plain;
    Forms::add(&a, "frmNote");
    Forms::add(&plain, "frmMenu");
    Forms::add(&b, "frmNote");
    Forms::setTag(&b, "1");
    EXPECT_EQ(Forms::loaded(), (QList<QObject*>{&a, &plain, &b}));
    EXPECT_EQ(Forms::loadedNamed("frmNote"), (QList<QObject*>{&a, &b}));
    // Two loaded forms share a name but it is listed once. Sorting keeps the check independent of
    // the order the names come in.
    QStringList names = Forms::loadedFormNames();
    names.sort();
    EXPECT_EQ(names, (QStringList{"frmMenu", "frmNote"}));
    EXPECT_EQ(Forms::tag(&b), "1");
    EXPECT_EQ(Forms::tag(&a), "");
    for (QObject* f : Forms::loaded())
        Forms::callByName(f, "SaveThisNote");
    EXPECT_EQ(a.calls + b.calls, 2);
    EXPECT_FALSE(Forms::callByName(&plain, "SaveThisNote"));
    Forms::remove(&a);
    Forms::remove(&plain);
    EXPECT_EQ(Forms::loadedFormNames(), QStringList{"frmNote"});
    Forms::remove(&b);
    EXPECT_TRUE(Forms::loaded().isEmpty());
    EXPECT_TRUE(Forms::loadedFormNames().isEmpty());
}

TEST(Forms, LastUnloadedHookRunsOnceWhenTheListEmpties)
{
    int ends = 0;
    Forms::setLastUnloadedHook([&] { ++ends; });
    QObject a;
    auto* b = new QObject;
    Forms::add(&a, "frmMenu");
    Forms::add(b, "frmNote");
    Forms::remove(&a);
    EXPECT_EQ(ends, 0);
    delete b; // went away without leaving the list: its removal still ends
    // The pointer dangles by now, so the removal may compare the address but must not dereference
    // it.
    Forms::remove(b);
    EXPECT_EQ(ends, 1);
    Forms::remove(b);
    Forms::remove(&a);
    EXPECT_EQ(ends, 1);
    // The hook refers to a local variable, so it must be gone before the test returns.
    Forms::setLastUnloadedHook(nullptr);
}

TEST(Clock, SetNowKeepsRunning)
{
    Clock::setNow(QDateTime(QDate(2030, 1, 2), QTime(23, 59, 59)));
    EXPECT_EQ(Clock::today(), QDate(2030, 1, 2));
    EXPECT_GE(Clock::secondsSinceMidnight(), 86399.0);
    // 23:59:59 plus 2000 ms is 00:00:01 on the following day, so the date has to roll over.
    Clock::advance(2000);
    EXPECT_EQ(Clock::today(), QDate(2030, 1, 3));
    Clock::reset();
    EXPECT_EQ(Clock::today(), QDate::currentDate());
}

#include "test_platform.moc"
