// The one algorithm of the layer's timers, for the program's real timers and
// the tests' virtual ones alike: which tick comes next (time order, ties in
// creation order), which ticks a quiet lets pass with the rhythm kept, and
// when a late timer ticks again. Around it the program puts a steady clock
// and one alarm (the Qt backend: the monotonic clock and one precise Qt
// timer); the tests put a clock they move by hand.
#pragma once

#include "Services.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

class TimerEngine final : public IScheduler {
public:
    // A steady clock in milliseconds, and the one alarm the engine sets on it.
    class IAlarmClock {
    public:
        virtual ~IAlarmClock() = default;
        virtual std::int64_t Read() = 0;
        // RunDue is to be called once the clock reads `at` or later
        // (IScheduler::Forever: never). Called again after every change and
        // after every RunDue, also with the same moment.
        virtual void SetAlarm(std::int64_t at) = 0;
    };

    explicit TimerEngine(IAlarmClock& clock) : clock_(clock) {}
    TimerEngine(const TimerEngine&) = delete;
    TimerEngine& operator=(const TimerEngine&) = delete;

    TimerId StartTimer(int intervalMs, int order, std::function<void()> tick) override;
    void StopTimer(TimerId id) override;
    void SetQuiet(TimerId id, std::int64_t ms) override;
    void SetQuietCheck(std::function<void()> check) override { check_ = std::move(check); }

    // The moment of the event being handled, on the clock: while a tick
    // runs, the time it was due; otherwise one reading of the clock, taken
    // when first asked and kept until NewEvent. Everything an event does
    // (timers started, quiets set, the program's own reading of the steady
    // clock) counts from that one moment, so timers started together tie.
    // Moments never go back: a tick that runs late, after an event that was
    // given a later moment, runs at that moment instead of the time it was
    // due. What the quiets read while they are asked does not count: they
    // change nothing.
    std::int64_t Now();
    // The event is over: the next moment asked for is read from the clock.
    void NewEvent() { fresh_ = false; }

    // Asks the timers' quiets and sets the alarm: done before the program
    // waits for its next event.
    void Refresh();
    // Runs, in order, every tick due by the clock's reading now. Each timer
    // ticks once however late it is, at the moment it was due (or the last
    // moment given out, if that is later); its next tick is the first of
    // its rhythm after that reading.
    void RunDue();

    // When the alarm is set for: the next tick that a quiet does not let
    // pass, or Forever.
    std::int64_t Alarm() const { return alarm_; }
    int RunningTimers() const { return static_cast<int>(entries_.size()); }
    // From now on at most `n` timers run at once: StartTimer refuses more,
    // as a window system that has run out of timers does. Without a limit
    // it refuses none.
    void LimitTimers(int n) { limit_ = n; }
    // The moments at which at least one tick ran so far: how often the
    // program woke for its timers.
    std::int64_t WakeUps() const { return wakeUps_; }

private:
    struct Entry {
        std::int64_t interval;
        int order;
        // The next time of its rhythm not yet visited.
        std::int64_t due;
        // Times of its rhythm before this one pass unseen.
        std::int64_t quietUntil;
        std::function<void()> tick;
    };
    using Entries = std::map<TimerId, Entry>;

    // The first tick that a quiet does not let pass, in time order, ties in
    // creation order, if it is due by `limit`; otherwise end().
    Entries::iterator FirstToRun(std::int64_t limit);
    // Every time of every rhythm that comes before the tick of `first` (or,
    // with none, up to `limit`) passes: nothing ran before it to end a quiet.
    void LetPassBefore(Entries::iterator first, std::int64_t limit);
    void Check();
    void Arm();

    IAlarmClock& clock_;
    Entries entries_;
    std::function<void()> check_;
    TimerId nextId_ = 1;
    int limit_ = INT_MAX;
    std::int64_t alarm_ = Forever;
    // The reading of the clock for the current event, while fresh_.
    std::int64_t reading_ = 0;
    bool fresh_ = false;
    // While ticks run (running_), the moment of the last one.
    bool running_ = false;
    bool checking_ = false;
    std::int64_t moment_ = 0;
    // The latest moment given to an event or a tick: no tick runs before it.
    std::int64_t seen_ = INT64_MIN;
    std::int64_t wakeUps_ = 0;
    std::int64_t lastWake_ = INT64_MIN;
};
