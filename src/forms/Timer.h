// A timer owned by a form: an interval, an enabled flag and one tick event.
// It runs once the application has adopted its form: an enabled timer built
// with the form starts then.
#pragma once

#include "Controls.h"
#include "Services.h"

#include <cstdint>
#include <functional>
#include <string>

// A timer's quiet: how long from now, in milliseconds, its ticks can change
// nothing; 0 when the next tick may change something, TTimer::Forever when
// none can until something the tick reads has changed. The ticks within
// that time pass unseen and are never run later; the timer keeps its rhythm.
//
// What it may read: what its tick reads (controls, the unit's variables) and
// the steady clock (TickCount). Its answer counts from that reading of the
// clock, the moment of the event, so a quiet that depends on the clock says
// how long until the clock makes a difference to the tick.
// What wakes it: it is asked again after every event and every tick the
// application dispatches, since either may have changed what it reads, and
// when the second of the time of day changes; its timer also ticks at the
// first time of its rhythm once its answer has run out. Nothing else changes
// what a tick reads: anything else the tick depends on must be in the answer.
// It changes nothing. When it throws, the tick runs.
using TQuietEvent = std::function<std::int64_t()>;

class TTimer : public TObject {
public:
    static constexpr std::int64_t Forever = IScheduler::Forever;

    struct Props {
        std::string Name;
        int Interval = 1000;
        bool Enabled = true;
        TNotifyEvent OnTimer;
        // Without it every tick runs OnTimer.
        TQuietEvent Quiet;
    };
    TTimer(TFormBase& owner, Props props);
    ~TTimer() override;
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    const std::string& Name() const { return name_; }
    TForm& Owner() const;
    bool Enabled() const { return enabled_; }
    // Enabling a running timer changes nothing and keeps its rhythm.
    // Raises EOutOfResources when the window system has no timer left.
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }
    void SetInterval(int interval);

    // Asks Quiet whether the coming ticks can change anything. Those that
    // cannot pass without waking the program; the timer keeps its rhythm,
    // so the first tick that runs comes exactly when it would have come.
    void CheckQuiet();

    TNotifyEvent OnTimer;
    TQuietEvent Quiet;

private:
    friend class TForm;
    // The owner's application has adopted it: takes its place in the
    // timers' order and starts, if enabled.
    void Attach();
    void Start();
    void Stop();
    void Tick();

    TFormBase& owner_;
    std::string name_;
    int interval_;
    bool enabled_ = false;
    int order_ = 0;
    IScheduler::TimerId id_ = 0;
};
