// The forms layer's timers on Qt's event loop: one precise Qt timer, armed
// for the next tick that may change something, stands for all of them.
#pragma once

#include "Services.h"

#include <QBasicTimer>
#include <QObject>

#include <cstdint>
#include <functional>
#include <map>

namespace qtforms {

class TimerHost : public QObject {
public:
    // Runs `check` each time Qt's loop is about to wait.
    TimerHost();

    IScheduler::TimerId Start(int intervalMs, int order, std::function<void()> tick);
    void Stop(IScheduler::TimerId id);
    void SetQuiet(IScheduler::TimerId id, std::int64_t ms);
    void SetCheck(std::function<void()> check) { check_ = std::move(check); }

    // Asks the forms layer for its timers' quiets and sets the one Qt timer
    // for the next tick that may change something: done before every wait.
    void Refresh();

    // Nanoseconds on the monotonic clock.
    static std::int64_t Now();
    // When the single Qt timer is set to fire, or -1 when it is not.
    std::int64_t ArmedFor() const { return armedFor_; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct Entry {
        std::int64_t interval;
        int order;
        // The next time of its rhythm that has not passed yet.
        std::int64_t due;
        // Times of its rhythm before this one pass unseen.
        std::int64_t quietUntil;
        std::function<void()> tick;
    };
    void RunDue();
    void Check();
    void Arm();

    std::map<IScheduler::TimerId, Entry> entries_;
    std::function<void()> check_;
    IScheduler::TimerId nextId_ = 1;
    QBasicTimer alarm_;
    std::int64_t armedFor_ = -1;
    // Ticks are being run, and the one running is due at ticking_.
    bool running_ = false;
    std::int64_t ticking_ = 0;
};

}  // namespace qtforms
