// Virtual time for tests and benchmarks: the layer's timer engine on a
// clock that moves only when the test moves it, with nothing else under it.
#pragma once

#include "ManualTime.h"
#include "TimerEngine.h"

#include <cstdint>

class ManualScheduler final : public ManualTime, private TimerEngine::IAlarmClock {
public:
    TimerEngine& Timers() override { return engine_; }
    void Advance(std::int64_t ms) override;
    bool AdvanceToNextTick() override;

private:
    std::int64_t Read() override { return ReadClock(); }
    // The alarm is read from the engine as time is moved on.
    void SetAlarm(std::int64_t) override {}
    void ClockMoved() override { engine_.NewEvent(); }
    // The alarm goes off: late, if the clock has already passed it.
    void Fire(std::int64_t alarm);

    TimerEngine engine_{*this};
};
