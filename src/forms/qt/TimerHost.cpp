#include "TimerHost.h"

#include <QAbstractEventDispatcher>
#include <QTimerEvent>

#include <algorithm>
#include <chrono>
#include <utility>

namespace qtforms {

TimerHost::TimerHost(Clock clock) : clock_(std::move(clock))
{
    // Whatever happened since the last wait may have ended a quiet: the
    // timers are asked before every wait, and the one Qt timer is set for
    // the next tick that may change something. The events after the wait
    // are new ones, with a moment of their own.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { Refresh(); });
}

void TimerHost::Refresh()
{
    engine_.Refresh();
    engine_.NewEvent();
}

std::int64_t TimerHost::Read()
{
    if (clock_)
        return clock_();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TimerHost::SetAlarm(std::int64_t at)
{
    if (at == IScheduler::Forever) {
        alarm_.stop();
        armedFor_ = IScheduler::Forever;
        return;
    }
    if (alarm_.isActive() && armedFor_ == at)
        return;
    // A precise timer never goes off early by the monotonic clock, which the
    // steady clock reads in whole milliseconds: it goes off at a reading of
    // `at` or later. A coarse one may go off 5 % early or late, which for a
    // quiet second is a whole tick of a 50 ms timer.
    const std::int64_t wait = std::clamp<std::int64_t>(at - Read(), 0, 1 << 30);
    alarm_.start(static_cast<int>(wait), Qt::PreciseTimer, this);
    armedFor_ = at;
}

void TimerHost::ClockSet()
{
    engine_.NewEvent();
    if (armedFor_ == IScheduler::Forever)
        return;
    alarm_.stop();
    SetAlarm(armedFor_);
}

void TimerHost::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != alarm_.timerId())
        return;
    alarm_.stop();
    armedFor_ = IScheduler::Forever;
    // Sets the alarm again when it is done.
    engine_.RunDue();
}

}  // namespace qtforms
