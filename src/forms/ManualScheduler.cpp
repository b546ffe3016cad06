/*
 * Runs timers on a clock moved by hand, stepping from alarm to alarm and letting the engine run
 * what is due at each.
 */
#include "ManualScheduler.h"

#include <algorithm>

IScheduler::TimerId ManualScheduler::StartTimer(int intervalMs, int order, std::function<void()> tick)
{
    if (engine_.RunningTimers() >= limit_)
        return 0;
    return engine_.StartTimer(intervalMs, order, std::move(tick));
}

TTime ManualScheduler::Now()
{
    // The second modulo keeps the time of day from going negative when the sum is.
    return ((dayBase_ + engine_.Now()) % MsPerDay + MsPerDay) % MsPerDay;
}

void ManualScheduler::MoveTo(std::int64_t t)
{
    clock_.Set(t);
    engine_.NewEvent();
}

void ManualScheduler::Fire(std::int64_t alarm)
{
    // An overdue alarm fires at the present time, so the clock never runs back.
    MoveTo(std::max(alarm, clock_.Time()));
    engine_.RunDue();
}

void ManualScheduler::Advance(std::int64_t ms)
{
    const std::int64_t until = clock_.Time() + ms;
    for (;;) {
        // The program is about to wait: the quiets are asked, the alarm set.
        engine_.Refresh();
        // An alarm exactly at the end still fires.
        if (engine_.Alarm() > until)
            break;
        Fire(engine_.Alarm());
    }
    MoveTo(until);
}

bool ManualScheduler::AdvanceToNextTick()
{
    engine_.Refresh();
    if (engine_.Alarm() == Forever)
        return false;
    Fire(engine_.Alarm());
    return true;
}
