// Virtual time for tests and benchmarks: timers tick only when the test
// advances the time, and the time of day and the steady clock move with it.
// Setting the time of day leaves the steady clock alone, as a change of the
// computer's clock does.
#pragma once

#include "Services.h"

#include <cstdint>
#include <functional>
#include <map>

class ManualScheduler : public IScheduler, public IClock {
public:
    TimerId StartTimer(int intervalMs, int order, std::function<void()> tick) override;
    void StopTimer(TimerId id) override;
    void SetQuiet(TimerId id, std::int64_t ms) override;
    void SetQuietCheck(std::function<void()> check) override { check_ = std::move(check); }
    TTime Now() override;
    std::int64_t Ticks() override { return now_; }

    // Fires every tick that falls due within the next `ms` milliseconds, in
    // time order, ties in timer order; each timer ticks at most once per due
    // time. Ticks of a quiet timer pass unseen.
    void Advance(std::int64_t ms);
    // Runs time on to the next tick that is not let pass, if any, and fires
    // it (and any tie).
    bool AdvanceToNextTick();
    // Sets the time of day from now on, e.g. 10:00:00.700.
    void SetTimeOfDay(TTime t);
    std::int64_t Elapsed() const { return now_; }
    // From now on at most `n` timers may run at once.
    void LimitTimers(int n) { limit_ = n; }
    int RunningTimers() const { return static_cast<int>(timers_.size()); }
    // The moments at which at least one tick ran so far: how often a real
    // program would have woken up for its timers.
    std::int64_t WakeUps() const { return wakeUps_; }

private:
    struct Entry {
        int interval;
        int order;
        std::int64_t due;
        // Ticks due before this moment pass unseen.
        std::int64_t quietUntil;
        std::function<void()> tick;
    };
    // Returns false when no timer is due at or before `until`.
    bool FireNext(std::int64_t until);

    std::map<TimerId, Entry> timers_;
    std::function<void()> check_;
    TimerId nextId_ = 1;
    std::int64_t now_ = 0;
    TTime dayBase_ = 0;
    int limit_ = 1 << 30;
    std::int64_t wakeUps_ = 0;
    // Something may have changed since the timers were last asked.
    bool unchecked_ = true;
    std::int64_t lastRun_ = -1;
};
