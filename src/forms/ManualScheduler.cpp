#include "ManualScheduler.h"

#include <algorithm>

IScheduler::TimerId ManualScheduler::StartTimer(int intervalMs, int order, std::function<void()> tick)
{
    if (static_cast<int>(timers_.size()) >= limit_ || intervalMs <= 0)
        return 0;
    const TimerId id = nextId_++;
    timers_.emplace(id, Entry{intervalMs, order, now_ + intervalMs, 0, std::move(tick)});
    return id;
}

void ManualScheduler::StopTimer(TimerId id)
{
    timers_.erase(id);
}

void ManualScheduler::SetQuiet(TimerId id, std::int64_t ms)
{
    const auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    std::int64_t& until = it->second.quietUntil;
    if (ms <= 0)
        until = std::min(until, now_);
    else
        until = ms >= Forever - now_ ? Forever : now_ + ms;
}

TTime ManualScheduler::Now()
{
    return ((dayBase_ + now_) % MsPerDay + MsPerDay) % MsPerDay;
}

void ManualScheduler::SetTimeOfDay(TTime t)
{
    dayBase_ = t - now_;
}

// Every tick of every timer is visited in order, those let pass included,
// so that a timer woken by another's tick at the same moment ticks after it
// exactly when it would have, had no tick been let pass.
bool ManualScheduler::FireNext(std::int64_t until)
{
    // Only a tick or the test between two advances changes what the
    // timers read: a tick let pass changes nothing.
    if (check_ && unchecked_)
        check_();
    unchecked_ = false;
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
    if (now_ < next->second.quietUntil)
        return true;
    if (lastRun_ != now_)
        ++wakeUps_;
    lastRun_ = now_;
    unchecked_ = true;
    // The handler may stop or start timers, this one included.
    auto tick = next->second.tick;
    tick();
    return true;
}

void ManualScheduler::Advance(std::int64_t ms)
{
    const std::int64_t until = now_ + ms;
    unchecked_ = true;
    while (FireNext(until)) {}
    now_ = until;
}

bool ManualScheduler::AdvanceToNextTick()
{
    if (check_)
        check_();
    unchecked_ = false;
    std::int64_t first = Forever;
    for (const auto& [id, e] : timers_)
        first = std::min(first, FirstTickAfterQuiet(e.due, e.interval, e.quietUntil));
    if (first == Forever)
        return false;
    while (FireNext(first)) {}
    now_ = first;
    return true;
}
