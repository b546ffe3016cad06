#include "ManualScheduler.h"

IScheduler::TimerId ManualScheduler::StartTimer(int intervalMs, int order, std::function<void()> tick)
{
    if (static_cast<int>(timers_.size()) >= limit_ || intervalMs <= 0)
        return 0;
    const TimerId id = nextId_++;
    timers_.emplace(id, Entry{intervalMs, order, now_ + intervalMs, std::move(tick)});
    return id;
}

void ManualScheduler::StopTimer(TimerId id)
{
    timers_.erase(id);
}

TTime ManualScheduler::Now()
{
    return ((dayBase_ + now_) % MsPerDay + MsPerDay) % MsPerDay;
}

void ManualScheduler::SetTimeOfDay(TTime t)
{
    dayBase_ = t - now_;
}

bool ManualScheduler::FireNext(std::int64_t until)
{
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        const Entry& e = it->second;
        if (e.due > until)
            continue;
        if (next == timers_.end() || e.due < next->second.due ||
            (e.due == next->second.due && e.order < next->second.order))
            next = it;
    }
    if (next == timers_.end())
        return false;
    now_ = next->second.due;
    next->second.due += next->second.interval;
    // The handler may stop or start timers, this one included.
    auto tick = next->second.tick;
    tick();
    return true;
}

void ManualScheduler::Advance(std::int64_t ms)
{
    const std::int64_t until = now_ + ms;
    while (FireNext(until)) {
    }
    now_ = until;
}

bool ManualScheduler::AdvanceToNextTick()
{
    std::int64_t first = -1;
    for (const auto& [id, e] : timers_)
        if (first < 0 || e.due < first)
            first = e.due;
    if (first < 0)
        return false;
    while (FireNext(first)) {
    }
    now_ = first;
    return true;
}
