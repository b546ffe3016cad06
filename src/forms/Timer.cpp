#include "Timer.h"

#include <utility>

TTimer::TTimer(TFormBase& owner, Props p)
    : OnTimer(std::move(p.OnTimer)), Quiet(std::move(p.Quiet)), owner_(owner), name_(std::move(p.Name)),
      interval_(p.Interval), enabled_(p.Enabled)
{
    if (owner_.Host())
        Attach();
}

TTimer::~TTimer()
{
    Stop();
}

void TTimer::Attach()
{
    order_ = owner_.Host()->NextTimerOrder();
    if (enabled_)
        Start();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    if (owner_.Host()) {
        if (enabled)
            Start();
        else
            Stop();
    }
    enabled_ = enabled;
}

void TTimer::SetInterval(int interval)
{
    if (interval_ == interval)
        return;
    interval_ = interval;
    if (enabled_ && owner_.Host()) {
        Stop();
        Start();
    }
}

void TTimer::Start()
{
    if (interval_ <= 0)
        return;
    id_ = owner_.Host()->Scheduler().StartTimer(interval_, order_, [this] { Tick(); });
    if (id_ == 0)
        throw EOutOfResources("Pas assez de timers disponibles");
}

void TTimer::Stop()
{
    if (id_ != 0)
        owner_.Host()->Scheduler().StopTimer(id_);
    id_ = 0;
}

void TTimer::Tick()
{
    owner_.Host()->Dispatch([this] {
        if (enabled_ && OnTimer)
            OnTimer(this);
    });
}

void TTimer::CheckQuiet()
{
    if (id_ == 0)
        return;
    std::int64_t ms = 0;
    try {
        ms = Quiet ? Quiet() : 0;
    } catch (...) {
        // Not sure: let the tick run, and its handler's error be shown.
        ms = 0;
    }
    owner_.Host()->Scheduler().SetQuiet(id_, ms);
}
