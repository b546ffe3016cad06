// The benchmarks' twin of the program runs every tick of every timer: its
// scheduler lets no tick pass, whatever the timers' quiets say. Beside it
// the program shows what letting ticks pass saves, and that it adds no lag
// to what a player sees. Only that twin, bench/every_tick.cpp, uses it.
#pragma once

#include "Services.h"

class EveryTick : public IScheduler {
public:
    explicit EveryTick(IScheduler& timers) : timers_(timers) {}
    TimerId StartTimer(int intervalMs, int order, std::function<void()> tick) override
    {
        return timers_.StartTimer(intervalMs, order, std::move(tick));
    }
    void StopTimer(TimerId id) override { timers_.StopTimer(id); }
    void SetQuiet(TimerId id, std::int64_t) override { timers_.SetQuiet(id, 0); }
    void SetQuietCheck(std::function<void()> check) override { timers_.SetQuietCheck(std::move(check)); }

private:
    IScheduler& timers_;
};
