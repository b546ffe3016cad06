// The forms layer's timers on Qt's event loop: the timer engine of the
// layer, given the monotonic clock and one precise Qt timer as its alarm.
// Before every wait of the loop the timers' quiets are asked and the alarm
// set for the next tick that may change something.
#pragma once

#include "TimerEngine.h"

#include <QBasicTimer>
#include <QObject>

#include <cstdint>
#include <functional>

namespace qtforms {

class TimerHost : public QObject, private TimerEngine::IAlarmClock {
public:
    // Milliseconds on a steady clock.
    using Clock = std::function<std::int64_t()>;
    // On the monotonic clock, unless given another (a test's, which then
    // calls ClockSet each time it moves it).
    explicit TimerHost(Clock clock = {});

    // The program's timers, on this host's clock and Qt timer.
    TimerEngine& Engine() { return engine_; }
    // How far the clock has moved on since the moment of the event being
    // handled (TimerEngine::Now).
    std::int64_t SinceNow() { return Read() - engine_.Now(); }

    // When the Qt timer is set to go off, by the clock, or
    // IScheduler::Forever when it is not set.
    std::int64_t ArmedFor() const { return armedFor_; }
    // The clock was moved by hand: the Qt timer is set again from its new
    // time, at once if the alarm is due.
    void ClockSet();

    // Asks the timers' quiets and sets the alarm, as before a wait.
    void Refresh();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    std::int64_t Read() override;
    void SetAlarm(std::int64_t at) override;

    Clock clock_;
    TimerEngine engine_{*this};
    QBasicTimer alarm_;
    std::int64_t armedFor_ = IScheduler::Forever;
};

}  // namespace qtforms
