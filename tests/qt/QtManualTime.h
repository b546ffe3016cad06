// The Qt timer host, as the program runs it, on a real Qt event loop, but
// on a fake steady clock that the test moves by hand. Moving the clock to the
// host's alarm also sets the alarm off: the host's Qt timer is set again for
// a wait of nothing and goes off at the loop's next pass. Nothing waits in
// real time.
#pragma once

#include "ManualTime.h"
#include "TimerHost.h"

#include <cstdint>

class QtManualTime final : public ManualTime {
public:
    TimerEngine& Timers() override { return host_.Engine(); }
    void Advance(std::int64_t ms) override;
    bool AdvanceToNextTick() override;

    qtforms::TimerHost& Host() { return host_; }

private:
    // One pass of Qt's event loop: it is about to wait, so the host asks the
    // timers' quiets and sets its alarm; then what is ready is delivered.
    static void Pass();
    // Passes until the host's Qt timer is no longer set for a time the clock
    // has reached.
    void Deliver();
    void ClockMoved() override { host_.ClockSet(); }
    // Passes, then moves the clock to the alarm if it is due by `until`, and
    // delivers it: false when it is not.
    bool FireBy(std::int64_t until);

    qtforms::TimerHost host_{[this] { return ReadClock(); }};
};
