// The Qt timer host, as the program runs it, on a real Qt event loop, but
// on a fake steady clock that the test moves by hand. Moving the clock to the
// host's alarm also sets the alarm off: the host's Qt timer is set again for
// a wait of nothing and goes off at the loop's next pass. Nothing waits in
// real time.
#pragma once

#include "ManualScheduler.h"
#include "TimerHost.h"

#include <cstdint>

class QtManualTime : public IManualTime {
public:
    IScheduler& Scheduler() override { return host_.Scheduler(); }
    TTime Now() override;
    std::int64_t Ticks() override { return host_.Now(); }
    void Advance(std::int64_t ms) override;
    bool AdvanceToNextTick() override;
    void Stall(std::int64_t ms) override { MoveTo(clock_.Time() + ms); }
    void SetReadingStep(std::int64_t ms) override { clock_.SetReadingStep(ms); }
    std::int64_t Elapsed() const override { return clock_.Time(); }
    void SetTimeOfDay(TTime t) override { dayBase_ = t - host_.Now(); }
    std::int64_t WakeUps() const override { return host_.WakeUps(); }

    qtforms::TimerHost& Host() { return host_; }

private:
    // One pass of Qt's event loop: it is about to wait, so the host asks the
    // timers' quiets and sets its alarm; then what is ready is delivered.
    static void Pass();
    // Passes until the host's Qt timer is no longer set for a time the clock
    // has reached.
    void Deliver();
    void MoveTo(std::int64_t t);

    ManualClock clock_;
    qtforms::TimerHost host_{[this] { return clock_.Read(); }};
    TTime dayBase_ = 0;
};
