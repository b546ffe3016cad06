// Timers on the manual scheduler: order, enabling, quiet ticks, and the
// refusal of the window system to start one.
#include "LayerTest.h"

#include <algorithm>
#include <cstdint>
#include <memory>

class TimerTest : public LayerTest {
protected:
    TTimer* Add(const std::string& name, int interval, bool enabled = true)
    {
        return a->AddTimer({.Name = name, .Interval = interval, .Enabled = enabled, .OnTimer = [this, name](TObject*) {
                                log.push_back(name + "@" + std::to_string(scheduler.Elapsed()));
                            }});
    }
    std::vector<std::string> log;
};

TEST_F(TimerTest, TicksComeInTimeOrderTiesInCreationOrder)
{
    Add("slow", 30);
    Add("fast", 20);
    Add("off", 10, false);
    scheduler.Advance(60);
    EXPECT_EQ(log, (std::vector<std::string>{"fast@20", "slow@30", "fast@40", "slow@60", "fast@60"}));
}

TEST_F(TimerTest, TimersTickWhileTheirFormIsHidden)
{
    Add("t", 10);
    ASSERT_FALSE(a->Visible());
    scheduler.Advance(20);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TimerTest, EnablingARunningTimerKeepsItsRhythmDisablingStopsIt)
{
    TTimer* t = Add("t", 10);
    scheduler.Advance(15);
    t->SetEnabled(true);
    scheduler.Advance(5);
    EXPECT_EQ(log, (std::vector<std::string>{"t@10", "t@20"}));
    t->SetEnabled(false);
    scheduler.Advance(50);
    EXPECT_EQ(log.size(), 2u);
    t->SetEnabled(true);  // a new period from now, at 70
    scheduler.Advance(15);
    EXPECT_EQ(log, (std::vector<std::string>{"t@10", "t@20", "t@80"}));
}

TEST_F(TimerTest, ATimerStoppedByAnotherInTheSameMomentDoesNotTick)
{
    TTimer* second = nullptr;
    a->AddTimer({.Name = "first", .Interval = 10, .OnTimer = [&](TObject*) { second->SetEnabled(false); }});
    second = Add("second", 10);
    scheduler.Advance(100);
    EXPECT_TRUE(log.empty());
}

TEST_F(TimerTest, WithNoTimerLeftEnablingRaisesAndLeavesItStopped)
{
    TTimer* running = Add("running", 10);
    TTimer* t = Add("t", 10, false);
    scheduler.LimitTimers(1);
    try {
        t->SetEnabled(true);
        FAIL() << "no error raised";
    } catch (const EOutOfResources& e) {
        EXPECT_STREQ(e.what(), "Pas assez de timers disponibles");
    }
    EXPECT_FALSE(t->Enabled());
    scheduler.Advance(10);
    EXPECT_EQ(log, std::vector<std::string>{"running@10"});

    running->SetEnabled(false);  // frees one
    t->SetEnabled(true);
    EXPECT_TRUE(t->Enabled());
}

TEST_F(TimerTest, TheRefusalInAHandlerGoesToTheErrorBox)
{
    TTimer* t = Add("t", 10, false);
    auto* button =
        a->Add<TButton>({.Name = "Go", .Box = {0, 0, 10, 10}, .OnClick = [&](TObject*) { t->SetEnabled(true); }});
    app.Run();
    scheduler.LimitTimers(0);
    app.Click(*button);
    ASSERT_EQ(backend.errors.size(), 1u);
    EXPECT_EQ(backend.errors[0].Text, "Pas assez de timers disponibles.");
}

TEST_F(TimerTest, ChangingTheIntervalStartsANewPeriod)
{
    TTimer* t = Add("t", 10);
    scheduler.Advance(5);
    t->SetInterval(20);
    scheduler.Advance(30);
    EXPECT_EQ(log, std::vector<std::string>{"t@25"});
}

// Quiet: ticks that can change nothing pass unseen, and the timer keeps its
// rhythm, so the first tick that runs again comes when it would have come.
TEST_F(TimerTest, AQuietTimerWakesAtTheNextMomentOfItsRhythm)
{
    auto* label = a->Add<TLabel>({.Name = "Read", .Caption = "still"});
    TTimer* t = Add("t", 30);
    t->Quiet = [&] { return label->Caption() == "still" ? TTimer::Forever : 0; };
    scheduler.Advance(100);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(scheduler.WakeUps(), 0);
    label->SetCaption("moved");  // what its tick reads changed, at 100
    scheduler.Advance(50);
    EXPECT_EQ(log, (std::vector<std::string>{"t@120", "t@150"}));
    EXPECT_EQ(scheduler.WakeUps(), 2);
}

struct QuietRow {
    const char* name;
    std::int64_t quietUntil;  // the moment its ticks may change something again
    std::vector<std::string> ticks;
};

class QuietForAWhile : public TimerTest, public ::testing::WithParamInterface<QuietRow> {};

TEST_P(QuietForAWhile, TicksBeforeTheEndOfTheQuietPass)
{
    TTimer* t = Add("t", 30);
    const std::int64_t until = GetParam().quietUntil;
    t->Quiet = [&] { return std::max<std::int64_t>(0, until - scheduler.Elapsed()); };
    scheduler.Advance(120);
    EXPECT_EQ(log, GetParam().ticks);
}

INSTANTIATE_TEST_SUITE_P(Table, QuietForAWhile,
                         ::testing::Values(QuietRow{"None", 0, {"t@30", "t@60", "t@90", "t@120"}},
                                           QuietRow{"EndsOnATick", 60, {"t@60", "t@90", "t@120"}},
                                           QuietRow{"EndsJustAfterATick", 61, {"t@90", "t@120"}},
                                           QuietRow{"EndsBetweenTicks", 70, {"t@90", "t@120"}},
                                           QuietRow{"OutlastsTheRun", 500, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimerTest, ATimerWokenByAnotherTicksWhenItWouldHaveWithEveryTickRun)
{
    std::int64_t early = TTimer::Forever;
    std::int64_t late = TTimer::Forever;
    Add("early", 20)->Quiet = [&] { return early; };
    a->AddTimer({.Name = "waker", .Interval = 40, .OnTimer = [&](TObject*) {
                     log.push_back("waker@" + std::to_string(scheduler.Elapsed()));
                     early = late = 0;
                 }});
    Add("late", 20)->Quiet = [&] { return late; };
    scheduler.Advance(80);
    // At 40 "early" ticked before the waker, "late" after it.
    EXPECT_EQ(log, (std::vector<std::string>{"waker@40", "late@40", "early@60", "late@60", "early@80", "waker@80",
                                             "late@80"}));
    EXPECT_EQ(scheduler.WakeUps(), 3);
}

TEST_F(TimerTest, AQuietThatFailsLetsTheTickRun)
{
    Add("t", 10)->Quiet = []() -> std::int64_t { throw EConvertError("?"); };
    scheduler.Advance(20);
    EXPECT_EQ(log, (std::vector<std::string>{"t@10", "t@20"}));
    EXPECT_TRUE(backend.errors.empty());
}

TEST_F(TimerTest, TheNextTickIsTheNextOneThatRuns)
{
    std::int64_t quiet = TTimer::Forever;
    Add("t", 30)->Quiet = [&] { return quiet; };
    Add("u", 70)->Quiet = [&] { return std::max<std::int64_t>(0, 100 - scheduler.Elapsed()); };
    EXPECT_TRUE(scheduler.AdvanceToNextTick());
    EXPECT_EQ(scheduler.Elapsed(), 140);
    EXPECT_EQ(log, std::vector<std::string>{"u@140"});
}

TEST(TimerLifetime, ATimerStopsWithItsForm)
{
    ManualScheduler scheduler;
    RecordingBackend backend;
    auto app = std::make_unique<TApplication>(backend, scheduler, scheduler);
    ProbeForm<4>* form = nullptr;
    app->CreateForm(form);
    form->AddTimer({.Name = "t", .Interval = 10});
    EXPECT_EQ(scheduler.RunningTimers(), 1);
    app.reset();
    EXPECT_EQ(scheduler.RunningTimers(), 0);
    EXPECT_EQ(Application, nullptr);
}
