// Time that a test or a benchmark moves by hand under a program: the timer
// engine the program runs on, a steady clock that moves only when told, and
// the time of day moving along with it. Setting the time of day leaves the
// steady clock alone, as a change of the computer's clock does, or a resume
// from sleep. ManualScheduler runs the engine on this time alone; the Qt
// backend's tests run the program's own timer host on it (QtManualTime).
#pragma once

#include "Services.h"
#include "TimerEngine.h"

#include <cstdint>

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

class ManualTime : public IClock {
public:
    ManualTime() = default;
    ManualTime(const ManualTime&) = delete;
    ManualTime& operator=(const ManualTime&) = delete;

    // The timers the program runs on.
    virtual TimerEngine& Timers() = 0;
    TTime Now() override { return TimeOfDay(dayBase_ + Timers().Now()); }
    std::int64_t Ticks() override { return Timers().Now(); }

    // Moves the clock on by `ms`, stopping at each moment the alarm is set
    // for: every tick that falls due runs at its moment, in time order, ties
    // in timer order. Ticks of a quiet timer pass unseen.
    virtual void Advance(std::int64_t ms) = 0;
    // Runs time on to the next tick that is not let pass, if any, and fires
    // it (and any tie).
    virtual bool AdvanceToNextTick() = 0;
    // The program is busy for `ms`: the clock moves on and no alarm goes off
    // meanwhile, so what falls due runs late, at the next Advance.
    void Stall(std::int64_t ms) { MoveTo(clock_.Time() + ms); }
    void SetReadingStep(std::int64_t ms) { clock_.SetReadingStep(ms); }
    // The clock, as the test last set it.
    std::int64_t Elapsed() const { return clock_.Time(); }
    // Sets the time of day from now on, e.g. 10:00:00.700.
    void SetTimeOfDay(TTime t) { dayBase_ = t - Timers().Now(); }

protected:
    // What the engine reads.
    std::int64_t ReadClock() { return clock_.Read(); }
    // Sets the clock to `t`, then tells the timers (ClockMoved).
    void MoveTo(std::int64_t t)
    {
        clock_.Set(t);
        ClockMoved();
    }
    virtual void ClockMoved() = 0;

private:
    ManualClock clock_;
    TTime dayBase_ = 0;
};
