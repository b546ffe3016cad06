// The timer cases that every time the layer runs on must pass: the test
// scheduler's virtual time (TimerTest.cpp) and the Qt timer host on a real
// Qt event loop with a fake clock (tests/qt/QtTimerTest.cpp). `Time` is an
// ManualTime; each tick is logged as "name@moment", the moment being the
// steady clock as the tick's handler reads it.
#pragma once

#include "LayerTest.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using TickLog = std::vector<std::string>;

template <class Time>
class TimerSuite : public ::testing::Test {
protected:
    TimerSuite()
    {
        app.CreateForm(ProbeForm<1>::Self());
        form = ProbeForm<1>::Self();
    }

    TTimer* Add(const std::string& name, int interval, bool enabled = true)
    {
        return form->AddTimer(
            {.Name = name, .Interval = interval, .Enabled = enabled, .OnTimer = [this, name](TObject*) { Log(name); }});
    }
    // Each tick with its moment; the times of day the ticks read, in order.
    void Log(const std::string& name)
    {
        log.push_back(name + "@" + std::to_string(time.Ticks() - base));
        days.push_back(time.Now());
    }
    // A row of a table, on timers of its own, with moments counted from
    // now: the earlier rows' timers stop, and `setup` runs as a handler
    // does, so the timers' quiets are asked before time passes.
    template <class Setup>
    void NewRow(const Setup& setup)
    {
        for (const auto& timer : form->Timers())
            timer->SetEnabled(false);
        log.clear();
        days.clear();
        base = time.Elapsed();
        app.Dispatch(setup);
    }

    Time time;
    RecordingBackend backend;
    TApplication app{backend, time.Timers(), time};
    ProbeForm<1>* form = nullptr;
    TickLog log;
    std::vector<TTime> days;
    std::int64_t base = 0;
};

TYPED_TEST_SUITE_P(TimerSuite);

TYPED_TEST_P(TimerSuite, TicksComeInTimeOrderTiesInCreationOrder)
{
    this->Add("slow", 30);
    this->Add("fast", 20);
    this->Add("off", 10, false);
    this->time.Advance(60);
    EXPECT_EQ(this->log, (TickLog{"fast@20", "slow@30", "fast@40", "slow@60", "fast@60"}));
    EXPECT_EQ(this->time.Timers().WakeUps(), 4);
}

TYPED_TEST_P(TimerSuite, EnablingARunningTimerKeepsItsRhythmDisablingStopsIt)
{
    TTimer* t = this->Add("t", 10);
    this->time.Advance(15);
    t->SetEnabled(true);
    this->time.Advance(5);
    EXPECT_EQ(this->log, (TickLog{"t@10", "t@20"}));
    t->SetEnabled(false);
    this->time.Advance(50);
    EXPECT_EQ(this->log.size(), 2u);
    t->SetEnabled(true);  // a new period from now, at 70
    this->time.Advance(15);
    EXPECT_EQ(this->log, (TickLog{"t@10", "t@20", "t@80"}));
}

TYPED_TEST_P(TimerSuite, ChangingTheIntervalStartsANewPeriod)
{
    TTimer* t = this->Add("t", 10);
    this->time.Advance(5);
    t->SetInterval(20);
    this->time.Advance(30);
    EXPECT_EQ(this->log, TickLog{"t@25"});
}

TYPED_TEST_P(TimerSuite, ATimerStoppedInATickDoesNotTickAgain)
{
    // By another due at the same moment, before its own tick; by itself.
    TTimer* second = nullptr;
    this->form->AddTimer({.Name = "first", .Interval = 10, .OnTimer = [&](TObject*) {
                              this->Log("first");
                              second->SetEnabled(false);
                          }});
    second = this->Add("second", 10);
    TTimer* once = nullptr;
    once = this->form->AddTimer({.Name = "once", .Interval = 15, .OnTimer = [&](TObject*) {
                                     this->Log("once");
                                     once->SetEnabled(false);
                                 }});
    this->time.Advance(100);
    EXPECT_EQ(this->log, (TickLog{"first@10", "once@15", "first@20", "first@30", "first@40", "first@50", "first@60",
                                  "first@70", "first@80", "first@90", "first@100"}));
}

// One event, one moment: timers started by one click tick together, in
// creation order, however long the click takes; a timer started by a tick
// counts from the moment that tick was due.
TYPED_TEST_P(TimerSuite, TimersStartedInOneEventTie)
{
    this->time.Advance(7);
    this->time.SetReadingStep(1);  // the clock moves on at every reading
    TTimer* first = this->Add("first", 30, false);
    TTimer* second = this->Add("second", 30, false);
    TTimer* later = this->Add("later", 20, false);
    first->OnTimer = [&](TObject*) {
        this->Log("first");
        later->SetEnabled(true);
    };
    auto* button = this->form->template Add<TButton>({.Name = "Go", .OnClick = [&](TObject*) {
                                                          second->SetEnabled(true);
                                                          first->SetEnabled(true);
                                                      }});
    this->app.Run();
    this->app.Click(*button);
    this->time.Advance(60);
    EXPECT_EQ(this->log, (TickLog{"first@37", "second@37", "later@57", "first@67", "second@67"}));
}

TYPED_TEST_P(TimerSuite, IntervalZeroIsRefused)
{
    EXPECT_EQ(this->time.Timers().StartTimer(0, 0, [] {}), 0u);
    EXPECT_EQ(this->time.Timers().StartTimer(-10, 0, [] {}), 0u);
    // The layer never asks: such a timer is enabled and never ticks.
    TTimer* t = this->Add("zero", 0);
    this->time.Advance(100);
    EXPECT_TRUE(t->Enabled());
    EXPECT_TRUE(this->log.empty());
    EXPECT_TRUE(this->backend.errors.empty());
}

// Quiet: ticks that can change nothing pass unseen, and the timer keeps its
// rhythm, so the first tick that runs again comes when it would have come.
TYPED_TEST_P(TimerSuite, AfterALongQuietATimerWakesAtTheNextMomentOfItsRhythm)
{
    auto* label = this->form->template Add<TLabel>({.Name = "Read", .Caption = "still"});
    TTimer* t = this->Add("t", 30);
    t->Quiet = [&] { return label->Caption() == "still" ? TTimer::Forever : 0; };
    this->time.Advance(600'037);
    EXPECT_TRUE(this->log.empty());
    EXPECT_EQ(this->time.Timers().WakeUps(), 0);
    label->SetCaption("moved");  // what its tick reads changed, at 600037
    this->time.Advance(60);
    EXPECT_EQ(this->log, (TickLog{"t@600060", "t@600090"}));
    EXPECT_EQ(this->time.Timers().WakeUps(), 2);
}

TYPED_TEST_P(TimerSuite, TicksBeforeTheEndOfAQuietPass)
{
    const struct {
        const char* name;
        std::int64_t quietUntil;  // the moment its ticks may change something again
        TickLog ticks;
    } rows[] = {
        {"None", 0, {"t@30", "t@60", "t@90", "t@120"}},
        {"EndsOnATick", 60, {"t@60", "t@90", "t@120"}},
        {"EndsJustAfterATick", 61, {"t@90", "t@120"}},
        {"EndsBetweenTicks", 70, {"t@90", "t@120"}},
        {"OutlastsTheRun", 500, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        this->NewRow([&] {
            TTimer* t = this->Add("t", 30);
            const std::int64_t until = this->base + row.quietUntil;
            t->Quiet = [this, until] { return std::max<std::int64_t>(0, until - this->time.Ticks()); };
        });
        this->time.Advance(120);
        EXPECT_EQ(this->log, row.ticks);
    }
}

// A tick that ends the quiet of a timer due at the same moment: the woken
// timer ticks then if it comes later in creation order, as it would have
// with every tick run.
TYPED_TEST_P(TimerSuite, ATimerWokenByAnotherTicksWhenItWouldHaveWithEveryTickRun)
{
    for (const int scale : {1, 10}) {
        SCOPED_TRACE(scale);
        const std::int64_t wakeUps = this->time.Timers().WakeUps();
        std::int64_t early = TTimer::Forever;
        std::int64_t late = TTimer::Forever;
        this->NewRow([&] {
            this->Add("early", 20 * scale)->Quiet = [&] { return early; };
            this->form->AddTimer({.Name = "waker", .Interval = 40 * scale, .OnTimer = [&](TObject*) {
                                      this->Log("waker");
                                      early = late = 0;
                                  }});
            this->Add("late", 20 * scale)->Quiet = [&] { return late; };
        });
        this->time.Advance(80 * scale);
        const auto at = [scale](const char* name, int moment) {
            return std::string(name) + "@" + std::to_string(moment * scale);
        };
        // At 40 "early" had passed before the waker, "late" came after it.
        EXPECT_EQ(this->log, (TickLog{at("waker", 40), at("late", 40), at("early", 60), at("late", 60), at("early", 80),
                                      at("waker", 80), at("late", 80)}));
        EXPECT_EQ(this->time.Timers().WakeUps() - wakeUps, 3);
    }
}

TYPED_TEST_P(TimerSuite, AQuietThatFailsLetsTheTickRun)
{
    this->Add("t", 10)->Quiet = []() -> std::int64_t { throw EConvertError("?"); };
    this->time.Advance(20);
    EXPECT_EQ(this->log, (TickLog{"t@10", "t@20"}));
    EXPECT_TRUE(this->backend.errors.empty());
}

TYPED_TEST_P(TimerSuite, TheNextTickIsTheNextOneThatRuns)
{
    std::int64_t quiet = TTimer::Forever;
    this->Add("t", 30)->Quiet = [&] { return quiet; };
    this->Add("u", 70)->Quiet = [&] { return std::max<std::int64_t>(0, 100 - this->time.Ticks()); };
    EXPECT_TRUE(this->time.AdvanceToNextTick());
    EXPECT_EQ(this->time.Elapsed(), 140);
    EXPECT_EQ(this->log, TickLog{"u@140"});
    this->form->Timers()[1]->SetEnabled(false);
    EXPECT_FALSE(this->time.AdvanceToNextTick()) << "nothing left to wake for";
}

// The program was busy from 10 to the end of a stall: every timer due
// meanwhile ticks once, in the order they were due, a quiet that ended
// meanwhile included; then each goes on with its rhythm from the first time
// after the delay. An event handled at the end of the stall takes none of
// those late ticks away; a late tick runs at the moment it was due, unless
// the event has already seen a later one: no tick sees a moment, or a time
// of day, earlier than one the program was given before it.
TYPED_TEST_P(TimerSuite, LateTicksRunOnceAndNeverBeforeAMomentSeen)
{
    auto* label = this->form->template Add<TLabel>({.Name = "Read", .Caption = "still"});
    const struct {
        const char* name;
        // How long the machine slept before the stall: the time of day
        // moved on, the steady clock did not.
        std::int64_t slept;
        std::int64_t stall;
        std::function<void()> event;  // handled at the end of the stall
        TickLog ticks;
    } rows[] = {
        {"NoEvent", 0, 100, nullptr, {"t@30", "u@50", "q@90", "t@120", "q@120", "t@150", "u@150", "q@150"}},
        {"AnEventThatChangesALabel",
         0,
         100,
         [&] { label->SetCaption("moved"); },
         {"t@30", "u@50", "q@90", "t@120", "q@120", "t@150", "u@150", "q@150"}},
        {"AnEventThatReadsTheClock",
         0,
         100,
         [this] { this->Log("click"); },
         {"click@110", "t@110", "u@110", "q@110", "t@120", "q@120", "t@150", "u@150", "q@150"}},
        {"AResumeFromSleepThenAShortStall",
         2 * 3600'000 + 333,
         40,
         [this] { this->Log("click"); },
         {"click@50", "t@50", "u@50", "t@60", "t@90", "q@90", "u@100"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        this->NewRow([&] {
            this->Add("t", 30);
            this->Add("u", 50);
            const std::int64_t until = this->base + 70;
            this->Add("q", 30)->Quiet = [this, until] { return std::max<std::int64_t>(0, until - this->time.Ticks()); };
        });
        this->time.Advance(10);
        this->time.SetTimeOfDay(this->time.Now() + row.slept);
        this->time.Stall(row.stall);
        EXPECT_TRUE(this->log.empty());
        if (row.event)
            this->app.Dispatch(row.event);
        this->time.Advance(50);
        EXPECT_EQ(this->log, row.ticks);
        EXPECT_TRUE(std::ranges::is_sorted(this->days)) << "the time of day went back";
    }
}

REGISTER_TYPED_TEST_SUITE_P(TimerSuite, TicksComeInTimeOrderTiesInCreationOrder,
                            EnablingARunningTimerKeepsItsRhythmDisablingStopsIt, ChangingTheIntervalStartsANewPeriod,
                            ATimerStoppedInATickDoesNotTickAgain, TimersStartedInOneEventTie, IntervalZeroIsRefused,
                            AfterALongQuietATimerWakesAtTheNextMomentOfItsRhythm, TicksBeforeTheEndOfAQuietPass,
                            ATimerWokenByAnotherTicksWhenItWouldHaveWithEveryTickRun, AQuietThatFailsLetsTheTickRun,
                            TheNextTickIsTheNextOneThatRuns, LateTicksRunOnceAndNeverBeforeAMomentSeen);
