#include "TimerEngine.h"

#include <algorithm>
#include <limits>

namespace {

// Before any quiet was set: no time of its rhythm passes unseen.
constexpr std::int64_t NoQuiet = std::numeric_limits<std::int64_t>::min();

// A timer's rhythm: it ticks at `due` and every `interval` after that. The
// first of its times at or after `t`.
constexpr std::int64_t FirstTickAtOrAfter(std::int64_t due, std::int64_t interval, std::int64_t t)
{
    return due >= t ? due : due + (t - due + interval - 1) / interval * interval;
}

// The first of its times that a quiet lasting until `quietUntil` does not
// let pass: Forever when the quiet has no end.
constexpr std::int64_t FirstTickAfterQuiet(std::int64_t due, std::int64_t interval, std::int64_t quietUntil)
{
    if (due < quietUntil && quietUntil == IScheduler::Forever)
        return IScheduler::Forever;
    return FirstTickAtOrAfter(due, interval, quietUntil);
}

static_assert(FirstTickAtOrAfter(100, 50, 100) == 100);
static_assert(FirstTickAtOrAfter(100, 50, 101) == 150);
static_assert(FirstTickAfterQuiet(100, 50, 260) == 300);
static_assert(FirstTickAfterQuiet(100, 50, IScheduler::Forever) == IScheduler::Forever);

}  // namespace

IScheduler::TimerId TimerEngine::StartTimer(int intervalMs, int order, std::function<void()> tick)
{
    // A timer of no interval would tick on every pass of the loop: the
    // layer never starts one, and the engine refuses it.
    if (intervalMs <= 0 || RunningTimers() >= limit_)
        return 0;
    const std::int64_t now = Now();
    const TimerId id = nextId_++;
    entries_.emplace(id, Entry{intervalMs, order, now + intervalMs, NoQuiet, std::move(tick)});
    Arm();
    return id;
}

void TimerEngine::StopTimer(TimerId id)
{
    if (entries_.erase(id) > 0)
        Arm();
}

void TimerEngine::SetQuiet(TimerId id, std::int64_t ms)
{
    const auto found = entries_.find(id);
    if (found == entries_.end())
        return;
    const std::int64_t now = Now();
    std::int64_t& until = found->second.quietUntil;
    if (ms <= 0)
        // Woken inside a tick, its ticks due at that same moment still run.
        until = std::min(until, now);
    else
        until = ms >= Forever / 4 ? Forever : now + ms;
    Arm();
}

std::int64_t TimerEngine::Now()
{
    if (running_)
        return moment_;
    if (!fresh_) {
        reading_ = clock_.Read();
        fresh_ = true;
        // The times that passed unseen since the last reading are gone: a
        // timer woken now ticks at the next time of its rhythm after now.
        LetPassBefore(FirstToRun(reading_), reading_);
    }
    if (!checking_)
        seen_ = std::max(seen_, reading_);
    return reading_;
}

void TimerEngine::Refresh()
{
    Check();
    Arm();
}

TimerEngine::Entries::iterator TimerEngine::FirstToRun(std::int64_t limit)
{
    auto first = entries_.end();
    std::int64_t firstAt = 0;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        const Entry& e = it->second;
        const std::int64_t at = FirstTickAfterQuiet(e.due, e.interval, e.quietUntil);
        if (at > limit)
            continue;
        // The map is in id order: on a tie of both, the first started wins.
        if (first == entries_.end() || at < firstAt || (at == firstAt && e.order < first->second.order)) {
            first = it;
            firstAt = at;
        }
    }
    return first;
}

void TimerEngine::LetPassBefore(Entries::iterator first, std::int64_t limit)
{
    if (first == entries_.end()) {
        for (auto& [id, e] : entries_)
            if (e.due <= limit)
                e.due = FirstTickAtOrAfter(e.due, e.interval, limit + 1);
        return;
    }
    const Entry& f = first->second;
    const std::int64_t at = FirstTickAfterQuiet(f.due, f.interval, f.quietUntil);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        Entry& e = it->second;
        e.due = FirstTickAtOrAfter(e.due, e.interval, at);
        // Due at the same moment but before it in order: still quiet then.
        if (e.due == at && (e.order < f.order || (e.order == f.order && it->first < first->first)))
            e.due += e.interval;
    }
}

void TimerEngine::RunDue()
{
    if (running_)
        return;
    reading_ = clock_.Read();
    fresh_ = true;
    moment_ = reading_;
    running_ = true;
    struct Done {
        TimerEngine& engine;
        ~Done()
        {
            engine.running_ = false;
            engine.Arm();
        }
    } done{*this};
    for (;;) {
        // Each tick may have ended another timer's quiet, at its own moment.
        Check();
        const auto first = FirstToRun(reading_);
        LetPassBefore(first, reading_);
        if (first == entries_.end())
            break;
        Entry& e = first->second;
        // Late behind an event that has seen a later moment: it runs after
        // that event, so it sees that moment too.
        moment_ = std::max(e.due, seen_);
        seen_ = moment_;
        // One tick however late: ticks never pile up.
        e.due = FirstTickAtOrAfter(e.due + e.interval, e.interval, reading_ + 1);
        if (moment_ != lastWake_)
            ++wakeUps_;
        lastWake_ = moment_;
        // The handler may stop or start timers, this one included.
        const std::function<void()> tick = e.tick;
        tick();
    }
}

void TimerEngine::Check()
{
    if (!check_)
        return;
    checking_ = true;
    struct Done {
        bool& checking;
        ~Done() { checking = false; }
    } done{checking_};
    check_();
}

void TimerEngine::Arm()
{
    if (running_ || checking_)
        return;
    std::int64_t next = Forever;
    for (const auto& [id, e] : entries_)
        next = std::min(next, FirstTickAfterQuiet(e.due, e.interval, e.quietUntil));
    alarm_ = next;
    clock_.SetAlarm(next);
}
