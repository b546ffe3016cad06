#include "Timer.h"

#include "Application.h"

TTimer::TTimer(TForm& owner, Props p)
    : OnTimer(std::move(p.OnTimer)), Quiet(std::move(p.Quiet)), owner_(owner), name_(std::move(p.Name)), interval_(p.Interval),
      order_(Application->NextTimerOrder())
{
    SetEnabled(p.Enabled);
}

TTimer::~TTimer()
{
    Stop();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    if (enabled)
        Start();
    else
        Stop();
    enabled_ = enabled;
}

void TTimer::SetInterval(int interval)
{
    if (interval_ == interval)
        return;
    interval_ = interval;
    if (enabled_) {
        Stop();
        Start();
    }
}

void TTimer::Start()
{
    if (interval_ <= 0)
        return;
    id_ = Application->Scheduler().StartTimer(interval_, order_, [this] { Tick(); });
    if (id_ == 0)
        throw EOutOfResources("Pas assez de timers disponibles");
}

void TTimer::Stop()
{
    if (id_ != 0)
        Application->Scheduler().StopTimer(id_);
    id_ = 0;
}

void TTimer::Tick()
{
    Application->Dispatch([this] {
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
    Application->Scheduler().SetQuiet(id_, ms);
}
