// Virtual time for tests and benchmarks: the layer's timer engine on a clock
// that moves only when the test moves it, with the time of day moving along.
// Setting the time of day leaves the steady clock alone, as a change of the
// computer's clock does.
#pragma once

#include "Services.h"
#include "TimerEngine.h"

#include <cstdint>
#include <functional>

// A steady clock that a test sets by hand.
class ManualClock {
public:
    std::int64_t Read() { return time_ + step_ * reads_++; }
    void Set(std::int64_t t)
    {
        time_ = t;
        reads_ = 0;
    }
    std::int64_t Time() const { return time_; }
    // Each reading after the first since the clock was set comes `ms` after
    // the one before: the time that passes while the program works.
    void SetReadingStep(std::int64_t ms) { step_ = ms; }

private:
    std::int64_t time_ = 0;
    std::int64_t step_ = 0;
    std::int64_t reads_ = 0;
};

// Time that a test or a benchmark moves by hand under a program: the
// scheduler and the clock the program runs on, and what moves them.
// ManualScheduler is the timer engine on virtual time; the Qt backend's tests
// put its timer host on a ManualClock in the same way.
class IManualTime : public IClock {
public:
    virtual IScheduler& Scheduler() = 0;
    // Moves the clock on by `ms`, stopping at each moment the alarm is set
    // for: every tick that falls due runs at its moment, in time order, ties
    // in timer order. Ticks of a quiet timer pass unseen.
    virtual void Advance(std::int64_t ms) = 0;
    // Runs time on to the next tick that is not let pass, if any, and fires
    // it (and any tie).
    virtual bool AdvanceToNextTick() = 0;
    // The program is busy for `ms`: the clock moves on and no alarm goes off
    // meanwhile, so what falls due runs late, at the next Advance.
    virtual void Stall(std::int64_t ms) = 0;
    virtual void SetReadingStep(std::int64_t ms) = 0;
    // The clock, as the test last set it.
    virtual std::int64_t Elapsed() const = 0;
    // Sets the time of day from now on, e.g. 10:00:00.700.
    virtual void SetTimeOfDay(TTime t) = 0;
    // The moments at which at least one tick ran so far: how often a real
    // program would have woken up for its timers.
    virtual std::int64_t WakeUps() const = 0;
};

class ManualScheduler : public IScheduler, public IManualTime, private TimerEngine::IAlarmClock {
public:
    TimerId StartTimer(int intervalMs, int order, std::function<void()> tick) override;
    void StopTimer(TimerId id) override { engine_.StopTimer(id); }
    void SetQuiet(TimerId id, std::int64_t ms) override { engine_.SetQuiet(id, ms); }
    void SetQuietCheck(std::function<void()> check) override { engine_.SetQuietCheck(std::move(check)); }

    IScheduler& Scheduler() override { return *this; }
    TTime Now() override;
    std::int64_t Ticks() override { return engine_.Now(); }
    void Advance(std::int64_t ms) override;
    bool AdvanceToNextTick() override;
    void Stall(std::int64_t ms) override { MoveTo(clock_.Time() + ms); }
    void SetReadingStep(std::int64_t ms) override { clock_.SetReadingStep(ms); }
    std::int64_t Elapsed() const override { return clock_.Time(); }
    void SetTimeOfDay(TTime t) override { dayBase_ = t - engine_.Now(); }
    std::int64_t WakeUps() const override { return engine_.WakeUps(); }

    // From now on at most `n` timers may run at once.
    void LimitTimers(int n) { limit_ = n; }
    int RunningTimers() const { return engine_.RunningTimers(); }

private:
    std::int64_t Read() override { return clock_.Read(); }
    // The alarm is read from the engine as time is moved on.
    void SetAlarm(std::int64_t) override {}
    void MoveTo(std::int64_t t);
    // The alarm goes off: late, if the clock has already passed it.
    void Fire(std::int64_t alarm);

    ManualClock clock_;
    TimerEngine engine_{*this};
    TTime dayBase_ = 0;
    int limit_ = 1 << 30;
};
