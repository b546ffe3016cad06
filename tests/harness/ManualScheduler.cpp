#include "ManualScheduler.h"

#include <algorithm>

void ManualScheduler::Fire(std::int64_t alarm)
{
    MoveTo(std::max(alarm, Elapsed()));
    engine_.RunDue();
}

void ManualScheduler::Advance(std::int64_t ms)
{
    const std::int64_t until = Elapsed() + ms;
    for (;;) {
        // The program is about to wait: the quiets are asked, the alarm set.
        engine_.Refresh();
        if (engine_.Alarm() > until)
            break;
        Fire(engine_.Alarm());
    }
    MoveTo(until);
}

bool ManualScheduler::AdvanceToNextTick()
{
    engine_.Refresh();
    if (engine_.Alarm() == IScheduler::Forever)
        return false;
    Fire(engine_.Alarm());
    return true;
}
