#include "TimerHost.h"

#include <QAbstractEventDispatcher>
#include <QTimerEvent>

#include <algorithm>
#include <chrono>

namespace qtforms {

namespace {

constexpr std::int64_t NsPerMs = 1'000'000;
// The clock a quiet is measured by (the time of day) and the monotonic
// clock its end is set on are both read in whole milliseconds and never
// quite agree: a quiet ends this much early, so that no tick that may
// change something is let pass. Ending early costs at most one tick that
// finds nothing to do.
constexpr std::int64_t QuietMargin = 2 * NsPerMs;

}  // namespace

TimerHost::TimerHost()
{
    // Whatever happened since the last wait may have ended a quiet: the
    // timers are asked before every wait, and the one Qt timer is set for
    // the next tick that may change something.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { Refresh(); });
}

void TimerHost::Refresh()
{
    Check();
    Arm();
}

std::int64_t TimerHost::Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

IScheduler::TimerId TimerHost::Start(int intervalMs, int order, std::function<void()> tick)
{
    // A timer of no interval ticks on every pass of the loop.
    const std::int64_t interval = std::max<std::int64_t>(1, std::int64_t{intervalMs} * NsPerMs);
    const IScheduler::TimerId id = nextId_++;
    entries_.emplace(
        id, Entry{interval, order, Now() + std::int64_t{std::max(intervalMs, 0)} * NsPerMs, 0, std::move(tick)});
    Arm();
    return id;
}

void TimerHost::Stop(IScheduler::TimerId id)
{
    if (entries_.erase(id) > 0)
        Arm();
}

void TimerHost::SetQuiet(IScheduler::TimerId id, std::int64_t ms)
{
    const auto found = entries_.find(id);
    if (found == entries_.end())
        return;
    std::int64_t& until = found->second.quietUntil;
    if (ms >= IScheduler::Forever / NsPerMs)
        until = IScheduler::Forever;
    else if (ms > 0 && ms * NsPerMs > QuietMargin)
        until = Now() + ms * NsPerMs - QuietMargin;
    else
        // Woken by a tick, the timer's ticks after that one run, those due
        // at the same moment included; woken by anything else, those from
        // now on.
        until = std::min(until, running_ ? ticking_ : Now());
}

void TimerHost::Check()
{
    if (check_)
        check_();
}

void TimerHost::Arm()
{
    if (running_)
        return;
    std::int64_t next = IScheduler::Forever;
    for (const auto& [id, e] : entries_)
        next = std::min(next, FirstTickAfterQuiet(e.due, e.interval, e.quietUntil));
    if (next == IScheduler::Forever) {
        alarm_.stop();
        armedFor_ = -1;
        return;
    }
    if (alarm_.isActive() && armedFor_ == next)
        return;
    // A precise timer never fires early; a coarse one may fire 5 % early or
    // late, which for a quiet second is a whole tick of a 50 ms timer.
    const std::int64_t wait = std::max<std::int64_t>(0, next - Now());
    alarm_.start(static_cast<int>(std::min<std::int64_t>((wait + NsPerMs - 1) / NsPerMs, 1 << 30)), Qt::PreciseTimer,
                 this);
    armedFor_ = next;
}

void TimerHost::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != alarm_.timerId())
        return;
    alarm_.stop();
    armedFor_ = -1;
    RunDue();
}

// Every time of every rhythm up to now is visited in order, the quiet ones
// included, so that a timer woken by another's tick at the same moment
// ticks after it, exactly as it would have with no tick let pass.
void TimerHost::RunDue()
{
    const std::int64_t now = Now();
    running_ = true;
    ticking_ = now;
    struct Finish {
        TimerHost& host;
        ~Finish()
        {
            host.running_ = false;
            host.Arm();
        }
    } finish{*this};
    for (;;) {
        Check();
        auto next = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            const Entry& e = it->second;
            if (e.due <= now && (next == entries_.end() || e.due < next->second.due ||
                                 (e.due == next->second.due && e.order < next->second.order)))
                next = it;
        }
        if (next == entries_.end())
            break;
        Entry& e = next->second;
        if (e.due < e.quietUntil) {
            // Passes unseen, up to the end of the quiet or to now.
            e.due = std::max(e.due + e.interval, FirstTickAtOrAfter(e.due, e.interval, std::min(e.quietUntil, now)));
            continue;
        }
        // One tick however late: ticks never pile up.
        ticking_ = e.due;
        e.due = FirstTickAtOrAfter(e.due, e.interval, now + 1);
        // The handler may stop or start timers, this one included.
        const std::function<void()> tick = e.tick;
        tick();
    }
}

}  // namespace qtforms
