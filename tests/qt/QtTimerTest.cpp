// The Qt timer host of the program, on a real Qt event loop with a fake
// clock: the timer cases of the test scheduler, and the idle scripts of the
// whole program, which must show the same things at the same moments as on
// the test scheduler with every tick run.
#include "IdleScripts.h"
#include "QtManualTime.h"
#include "StallCases.h"
#include "TimerSuite.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdint>
#include <string>
#include <vector>

INSTANTIATE_TYPED_TEST_SUITE_P(QtHost, TimerSuite, QtManualTime);

namespace {

// The host's one Qt timer is set for the next tick that may change
// something: quiet timers do not count, and a woken one keeps its rhythm.
TEST(QtTimerHost, SetsItsQtTimerForTheNextTickThatMayChangeSomething)
{
    QtManualTime time;
    IScheduler& timers = time.Timers();
    const auto slow = timers.StartTimer(1000, 1, [] {});
    const auto fast = timers.StartTimer(300, 2, [] {});
    EXPECT_EQ(time.Host().ArmedFor(), 300);
    timers.SetQuiet(fast, IScheduler::Forever);
    EXPECT_EQ(time.Host().ArmedFor(), 1000);
    timers.SetQuiet(fast, 450);  // its tick at 300 passes; the one at 600 comes after the quiet
    EXPECT_EQ(time.Host().ArmedFor(), 600);
    timers.SetQuiet(slow, IScheduler::Forever);
    timers.SetQuiet(fast, IScheduler::Forever);
    EXPECT_EQ(time.Host().ArmedFor(), IScheduler::Forever) << "nothing to wake for";
    time.Advance(700);
    timers.SetQuiet(fast, 0);
    EXPECT_EQ(time.Host().ArmedFor(), 900) << "woken, at the next time of its rhythm";
    EXPECT_EQ(time.Timers().WakeUps(), 0);
    timers.StopTimer(fast);
    timers.StopTimer(slow);
    EXPECT_EQ(time.Host().ArmedFor(), IScheduler::Forever);
}

// The real wait: on a clock that stands still, nothing falls due, and the
// host's Qt timer lets Qt's loop sleep. A loop run for 50 ms of real time
// finds nothing to do: the host never reads its clock, as it does each time
// its alarm goes off.
TEST(QtTimerHost, ItsQtTimerSleepsWhileNothingIsDue)
{
    int reads = 0;
    qtforms::TimerHost host([&reads] {
        ++reads;
        return std::int64_t{0};
    });
    int ticks = 0;
    host.Engine().StartTimer(60'000, 1, [&ticks] { ++ticks; });
    host.Refresh();
    ASSERT_EQ(host.ArmedFor(), 60'000);
    const int before = reads;
    // A Qt timer of its own wakes the loop now and then, so that it asks the
    // host before each wait.
    QTimer wake;
    wake.start(5);
    QElapsedTimer real;
    real.start();
    while (real.elapsed() < 50)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(reads - before, 0) << "the alarm went off while nothing was due";
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(host.ArmedFor(), 60'000);
}

class OnTheQtTimerHost : public ::testing::TestWithParam<idle::ScriptRow> {};

TEST_P(OnTheQtTimerHost, EverythingShowsAtTheSameMomentAsWithEveryTickRun)
{
    QtManualTime time;
    const std::vector<std::string> seen = idle::Seen(GetParam().script, false, &time);
    EXPECT_GT(seen.size(), 10u);
    EXPECT_EQ(seen, idle::Seen(GetParam().script, true));
}

INSTANTIATE_TEST_SUITE_P(IdleScripts, OnTheQtTimerHost, ::testing::ValuesIn(idle::Scripts()), idle::NameOf);

class ClockAfterAStallOnTheQtTimerHost : public ::testing::TestWithParam<stall::Row> {};

TEST_P(ClockAfterAStallOnTheQtTimerHost, RestartsFromZeroWithoutReadingBackwards)
{
    QtManualTime time;
    EXPECT_EQ(stall::Shown(GetParam(), &time), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, ClockAfterAStallOnTheQtTimerHost, ::testing::ValuesIn(stall::Rows()), stall::NameOf);

}  // namespace
